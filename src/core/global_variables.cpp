#include "core/global_variables.h"

namespace velmora {

TApplicationType gApplicationType = atInvalid;
bool gLtsBuild = false;
std::string gVersionText;
std::string gTypeDir;
bool& gConnected = gProgramSession.gConnected;
uint8_t& gSensorMode = gProgramSession.gSensorMode;
uint16_t gPuLimit = 60;
std::string gPuTempRefText = "60";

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

TUnitsT gUnitsT{eCelsius, 3};
TUnitsTi gUnitsTi;
TUnitsP gUnitsP{eBar, 2};
TUnitsL gUnitsL;
TUnitsLC gUnitsLC{eKilogram, 2};
TUnitsPR gUnitsPR;
TUnitsS gUnitsS{0, 0};
TUnitsPu gUnitsPu;
int32_t gUnitsV = 0;
int32_t gUnitsA = 0;

TDatHeader DatSettings;
TChTType ChartTitles;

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
  gUnitsT = {eCelsius, 3};
  gUnitsTi = {};
  gUnitsP = {eBar, 2};
  gUnitsL = {};
  gUnitsLC = {eKilogram, 2};
  gUnitsPR = {};
  gUnitsS = {0, 0};
  gUnitsPu = {};
  gUnitsV = 0;
  gUnitsA = 0;
  DatSettings = {};
  ChartTitles = {};
}

}  // namespace velmora
