/*
 * Holds the program-wide values and their start-up state, and passes image allocation and release
 * on to the given session.
 */
#include "core/global_variables.h"

namespace velmora {

TApplicationType gApplicationType = atInvalid;
bool gLtsBuild = false;
std::string gVersionText;
std::string gTypeDir;

void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize, RecorderSession& session) {
  session.AllocateImages(registerCount, ramSize);
}

void ReleaseRegisterImages(RecorderSession& session) { session.ReleaseImages(); }

// Repeats the initializers above, so both must change together.
void InitGlobalDefaults() {
  gApplicationType = atInvalid;
  gLtsBuild = false;
  gVersionText.clear();
  gTypeDir.clear();
}

}  // namespace velmora
