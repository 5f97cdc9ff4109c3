#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "conversion/calibration_polynomial.h"
#include "conversion/channel_range.h"
#include "conversion/formula_memo.h"
#include "conversion/out_of_range.h"
#include "conversion/units.h"
#include "core/load_correction.h"
#include "core/cache_line.h"

namespace velmora {

struct TSettingsOffset {
  long double FValue = 0.0L;
  bool FOn = false;
  bool FOnRetrieveData = false;
  int FStartFromPointNr = 0;
};

// What the conversion needs to know of the recorder being converted.
struct RecorderInfo {
  int TypeNr = 0;
  int RecVersion = 0;
  int SerialNumber = 0;
  bool SubTypeActive = false;
  bool HasPressureChannel = false;  // the model's entry in gPressureTypes
  bool IsTarvikZellFreeze = false;
  uint8_t TypeCalLevel = 8;  // highest valid level of the temperature load correction
  bool PasteurisationEdition = false;
  bool ProductionMode = false;
};

// The settings the re-conversion and unit dialogs leave for the conversion.
struct ConversionSettings {
  TUnitsT gUnitsT, gUnitsTi;
  TUnitsP gUnitsP;
  TUnitsS gUnitsS;
  TUnitsL gUnitsL;
  int32_t gUnitsV = 2;  // decimals of the sound velocity
  int32_t gUnitsA = 0;  // angle decimals of the activity and tilt types (the out-of-range lines of the angles)
  TSettingsOffset gOffsetT, gOffsetTi, gOffsetP, gOffsetSal;
  long double gPressTcorRef = 0.0L;
  bool gPressTcorOn = false;
  bool gUseFreeze = false;
  int gFreezeFrom = 0, gFreezeTo = 0;
  long double gFreezeTemp = 0.0L;
  bool gTocrClamp = false, gTocrOption2 = false, gPressCurChk = false;
  bool gOcrLinCalc = false;
  bool gPressDriftOn = false;
  long double gPressDriftRate = 0.0L;  // bar per second
  bool gZeroNegativePressure = false;
  bool gUseSWD = false;
  long double gMetersPerBar = gMetersPerBarDefault;
  // The user's gravity behind gMetersPerBar, m/s².
  long double gDepthG = 9.80665L;
  bool gDepthByLatitude = false;  // use gMetersPerBar
  bool gDepthLatitudeOn = false;  // use the latitude formula
  double gLatitude = 0.0;
  bool gSalPressCorr = false;
  long double gCTPref = 0.0L;
  bool gAtmCorrection = false, gUnitBarCorrection = false;
  bool gDisableInnerTempCorrection = false, gDisablePreTempCorrection = false;
  bool gWithPress = false, gWithPress2 = false;
  long double gTlcCoefficient = kDefaultTlcCoefficient;
  bool gType2Fw21Option = false;
  bool gEnabledTSD = false;
  uint16_t gShiftTSD = 0, gStartTSD = 0, gEndTSD = 0;
  bool gSalNoTempCorr = false;            // the salinity without its temperature correction
  bool gZeroOorSal = false;               // a conductivity count above the range shows 0
  bool gZeroNegativeConductivity = true;  // a negative conductivity shows 0
  bool gBinaryZeroCorrection = false;     // a count of 0 takes its channel's last count
  bool gCondDriftOn = false;
  int gCondDriftStart = 1;              // the drift counts from this measurement number
  long double gCondDriftRate = 0.0L;  // mS/cm per second
  bool gTempCorPonly = false;         // pressure-only variant: correct with gJustPTref
  long double gJustPTref = 0.0L;      // °C
};

// Calibration sets and the values derived from them, loaded before a conversion.
struct CalibrationSets {
  THC gCalTemp{}, gCalPres{}, gCalTempRef{}, gCalTi{}, gCalTtic{}, gCalPtic{}, gCalT2ohm{}, gCalP2volt{}, gCalCond{},
      gCalCondTempRef{}, gCalCondTempRef1{}, gCalLight{}, gCalLightTempRef{};
  THC gCalGeoMagU{}, gCalGeoMagV{}, gCalGeoMagW{}, gCalLoadCell{};
  THC gCalUtc{}, gCalVtc{}, gCalWtc{}, gCalXtc{}, gCalYtc{}, gCalZtc{};
  THC gConvLightSet{}, gConvLightTempSet{};
  std::array<double, 6> gCalPcor{};
  uint8_t gCalSource = 3;
  uint16_t gMagFieldCal = 0;
  long double gCalRefTemp1 = 0.0L, gCalRefTemp2 = 0.0L;
  long double gPressCalTemp = 0.0L;
  long double gCondRefTemp = 27.0L;
  uint16_t gLowOhmBinHigh = 1500, gHighOhmBinLow = 2500;
  uint8_t gCalMinVersion = 1;  // sensor level of the temperature load correction
  float gCalVersionValue = 0.0f;
  long double gTempRangeMin = -2.0L, gTempRangeMax = 45.0L;  // temperature calibration range, °C
  std::span<const uint8_t> gRidImage, gRbdImage;             // indexed from register 1
  bool gUseRbd = false;
  // Calibration ranges as the range loaders left them (defaults until loaded).
  ChannelRange gTempRange{0, 0, 0, -2, 45}, gPressRange{0, 0, 0, 0, 900}, gTiRange{0, 0, 0, -5, 100};
};

// Lines y = slope·count + offset used outside the calibration range.
struct LinearEstimation {
  long double gLinEstTSlope = 0, gLinEstTOffset = 0;
  long double gLinEstTiSlope = 0, gLinEstTiOffset = 0;
  long double gLinEstPSlope = 0, gLinEstPOffset = 0;
  long double gLinEstLSlope = 0, gLinEstLOffset = 0;
};

struct FormulaCounters {
  int gLinEstCountT = 0, gLinEstCountTi = 0, gLinEstCountP = 0;
  int gTocrClampCount = 0;
  long double gTocrLastValue = 0.0L;
};

// Everything the formulas read and the little they count; one per conversion (or online window).
struct alignas(kCacheLine) FormulaContext {
  RecorderInfo recorder;
  ConversionSettings settings;
  CalibrationSets cal;
  OorSettings oor;
  LinearEstimation linEst;
  FormulaCounters counters;
  bool gDataNullFlag = false;        // an online window shows data: tests are skipped
  int64_t measDuration1Seconds = 0;  // seconds since the first converted measurement
  FormulaMemo* memo = nullptr;       // a pass's values worked out once; null: each time
};

}  // namespace velmora
