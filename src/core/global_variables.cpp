#include "core/global_variables.h"

namespace velmora {

TApplicationType gApplicationType = atInvalid;
bool gLtsBuild = false;
std::string gVersionText;
std::string gTypeDir;
bool gConnected = false;
uint8_t gSensorMode = 0;
uint16_t gPuLimit = 60;
std::string gPuTempRefText = "60";

bool gType0OldSerial, gType0Fw12to14, gType0Fw15to17, gType0Fw22, gType0Reg15or23, gType0Reg31;
bool gType2OldSerial, gType2Reg11, gType3Fw14, gType3Fw30Mode1, gType4Reg11, gType5Fw20;
bool gType13Fw11, gType16Fw8, gType19Fw30, gType21Reg2, gType22Fw30, gType41Fw37;
bool gUsbTypeReg2, gHrtExtLayout, gHrtExtLayout2, gFwAbove12;
bool gType35NewFw = false;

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

bool gWizardDeviceOnline = false;
bool gRetrieveRestart = false;

RegisterImage gRidImage, gRidReadBack, gSettingsImage, gMidImage, gMedImage, gRbdImage, gCompareImage, gRamImage;

namespace {

RegisterImage* const kRegisterImages[] = {&gRidImage, &gRidReadBack, &gSettingsImage, &gMidImage,
                                          &gMedImage, &gRbdImage,    &gCompareImage};

}  // namespace

void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize) {
  for (RegisterImage* image : kRegisterImages) image->allocate(registerCount);
  gRamImage.allocate(ramSize);
}

void ReleaseRegisterImages() {
  for (RegisterImage* image : kRegisterImages) image->release();
  gRamImage.release();
}

void InitGlobalDefaults() {
  gApplicationType = atInvalid;
  gLtsBuild = false;
  gVersionText.clear();
  gTypeDir.clear();
  gConnected = false;
  gSensorMode = 0;
  gPuLimit = 60;
  gPuTempRefText = "60";
  for (bool* flag :
       {&gType0OldSerial, &gType0Fw12to14, &gType0Fw15to17, &gType0Fw22,      &gType0Reg15or23, &gType0Reg31,
        &gType2OldSerial, &gType2Reg11,    &gType3Fw14,     &gType3Fw30Mode1, &gType4Reg11,     &gType5Fw20,
        &gType13Fw11,     &gType16Fw8,     &gType19Fw30,    &gType21Reg2,     &gType22Fw30,     &gType41Fw37,
        &gUsbTypeReg2,    &gHrtExtLayout,  &gHrtExtLayout2, &gFwAbove12,      &gType35NewFw})
    *flag = false;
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
  gWizardDeviceOnline = false;
  gRetrieveRestart = false;
  ReleaseRegisterImages();
}

}  // namespace velmora
