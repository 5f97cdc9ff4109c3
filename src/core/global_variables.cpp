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
bool& gType0Fw12to14 = gProgramSession.gType0Fw12to14;
bool& gType0Fw15to17 = gProgramSession.gType0Fw15to17;
bool& gType0Fw22 = gProgramSession.gType0Fw22;
bool& gType0Reg15or23 = gProgramSession.gType0Reg15or23;
bool& gType0Reg31 = gProgramSession.gType0Reg31;
bool& gType2OldSerial = gProgramSession.gType2OldSerial;
bool& gType2Reg11 = gProgramSession.gType2Reg11;
bool& gType3Fw14 = gProgramSession.gType3Fw14;
bool& gType3Fw30Mode1 = gProgramSession.gType3Fw30Mode1;
bool& gType4Reg11 = gProgramSession.gType4Reg11;
bool& gType5Fw20 = gProgramSession.gType5Fw20;
bool& gType13Fw11 = gProgramSession.gType13Fw11;
bool& gType16Fw8 = gProgramSession.gType16Fw8;
bool& gType19Fw30 = gProgramSession.gType19Fw30;
bool& gType21Reg2 = gProgramSession.gType21Reg2;
bool& gType22Fw30 = gProgramSession.gType22Fw30;
bool& gType41Fw37 = gProgramSession.gType41Fw37;
bool& gUsbTypeReg2 = gProgramSession.gUsbTypeReg2;
bool& gHrtExtLayout = gProgramSession.gHrtExtLayout;
bool& gHrtExtLayout2 = gProgramSession.gHrtExtLayout2;
bool& gFwAbove12 = gProgramSession.gFwAbove12;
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

bool& gWizardDeviceOnline = gProgramSession.gWizardDeviceOnline;
bool& gRetrieveRestart = gProgramSession.gRetrieveRestart;

RegisterImage& gRidImage = gProgramSession.gRidImage;
RegisterImage& gRidReadBack = gProgramSession.gRidReadBack;
RegisterImage& gSettingsImage = gProgramSession.gSettingsImage;
RegisterImage& gMidImage = gProgramSession.gMidImage;
RegisterImage& gMedImage = gProgramSession.gMedImage;
RegisterImage& gRbdImage = gProgramSession.gRbdImage;
RegisterImage& gCompareImage = gProgramSession.gCompareImage;
RegisterImage& gRamImage = gProgramSession.gRamImage;

void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize) {
  gProgramSession.AllocateImages(registerCount, ramSize);
}

void ReleaseRegisterImages() { gProgramSession.ReleaseImages(); }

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
