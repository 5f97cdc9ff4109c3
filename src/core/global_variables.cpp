#include "core/global_variables.h"

namespace velmora {

TApplicationType gApplicationType = atInvalid;
bool gLtsBuild = false;
std::string gVersionText;
std::string gTypeDir;
uint16_t gPuLimit = 60;
std::string gPuTempRefText = "60";


void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize, RecorderSession& session) {
  session.AllocateImages(registerCount, ramSize);
}

void ReleaseRegisterImages(RecorderSession& session) { session.ReleaseImages(); }

void InitGlobalDefaults() {
  gApplicationType = atInvalid;
  gLtsBuild = false;
  gVersionText.clear();
  gTypeDir.clear();
  gPuLimit = 60;
  gPuTempRefText = "60";
}

}  // namespace velmora
