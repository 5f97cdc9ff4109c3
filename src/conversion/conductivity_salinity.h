#pragma once
#include <cstdint>

#include "conversion/conversion_settings.h"

namespace velmora {

struct TTemperatureCorrectConductivity {
  long double CoE = 0;  // mS/cm
  long double SE = 0;   // practical salinity, 0..100
  uint8_t COOR_DV = 0;
  uint8_t COOR_UV = 0;
  uint8_t SOOR_UV = 0;
  int BinTempCorrected = 0;
  int BinTempCorrectedDiff = 0;
  uint16_t DvCount = 0;  // the count the raw-value test saw (the corrected one unless not corrected)
};

// Conductivity of standard seawater at salinity 35, 15 °C and atmospheric pressure.
constexpr long double kStandardSeawaterConductivity = 42.914L;

long double ConductivityRatio(long double c);

// PSS-78 salinity of conductivity ratio r at temperature t (°C) and pressure p (dbar).
long double PracticalSalinity(bool pressureCorrection, long double p, long double t0, long double t, long double r);

struct TConvVelocity {
  // Mackenzie (1981): speed of sound in m/s at t (°C), salinity s and depth z (m).
  static double Mackenzie(double t, double s, double z);
};

// One conductivity count to conductivity and salinity. The salinity is tested against a fresh
// state every sample; `oorSal` only gathers its counts and the tested value for the log.
TTemperatureCorrectConductivity TemperatureCorrectConductivity(
    FormulaContext& ctx, long double ref, long double count, long double tempCorrecA, long double tempCorrecB,
    bool qbxCtdOldIndOn, uint16_t lowOhmBinHigh, uint16_t highOhmBinLow, bool doNotPerformTemperatureCorrection,
    uint8_t oorNr, uint8_t sdeg, int lt, long double pd, bool offsetAdjustCond, TOOR& oorCond, TOOR& oorSal);

}  // namespace velmora
