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
