#include "core/global_variables.h"

namespace velmora {

TApplicationType gApplicationType = atInvalid;
bool gLtsBuild = false;
std::string gVersionText;
std::string gTypeDir;
bool& gConnected = gProgramSession.gConnected;
uint8_t& gSensorMode = gProgramSession.gSensorMode;

bool& gType0OldSerial = gProgramSession.gType0OldSerial;
bool& gType0Fw22 = gProgramSession.gType0Fw22;
bool& gType2OldSerial = gProgramSession.gType2OldSerial;
bool& gType3Fw30Mode1 = gProgramSession.gType3Fw30Mode1;
bool& gType13Fw11 = gProgramSession.gType13Fw11;
bool& gType16Fw8 = gProgramSession.gType16Fw8;
bool& gType19Fw30 = gProgramSession.gType19Fw30;
bool& gType41Fw37 = gProgramSession.gType41Fw37;
bool& gUsbTypeReg2 = gProgramSession.gUsbTypeReg2;
bool& gType35NewFw = gProgramSession.gType35NewFw;

RegisterImage& gRidImage = gProgramSession.gRidImage;
RegisterImage& gSettingsImage = gProgramSession.gSettingsImage;
RegisterImage& gMidImage = gProgramSession.gMidImage;
RegisterImage& gRbdImage = gProgramSession.gRbdImage;

void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize) {
  gProgramSession.AllocateImages(registerCount, ramSize);
}

void ReleaseRegisterImages() { gProgramSession.ReleaseImages(); }

void InitGlobalDefaults() {
  gApplicationType = atInvalid;
  gLtsBuild = false;
  gVersionText.clear();
  gTypeDir.clear();
}

}  // namespace velmora
