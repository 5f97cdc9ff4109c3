#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "conversion/conversion_settings.h"

namespace velmora {

// The long doubles first: a record makes one of these, and without the padding between
// small members it is cleared in a few stores.
struct TTemperatureCorrectPressure {
  long double PR = 0.0L;  // working pressure; at the end the value in the output unit
  long double PressureUnit = 0.0L;
  long double PECo2 = 0.0L;  // bar after offset and drift, before the load correction
  long double Pd = 0.0L;     // dbar for the salinity formula
  int64_t PCorDiff = 0;      // Ptc minus the raw count
  double meters = 0.0;
  int Ptc = 0;  // temperature-corrected pressure count, clamped and rounded
  uint8_t POOR_DV = 0;
  uint8_t POOR_UV = 0;
};

struct TTemperatureSample {
  uint8_t DvCode = 0;
  uint8_t UvCode = 0;
  bool DvOutOfRange = false;
  uint16_t RawCount = 0;            // after the dive shift
  long double PolynomialCount = 0;  // the count given to the polynomial
  long double Display = 0;          // in the display unit
  long double Reference = 0;        // reference temperature for pressure, °C
  long double Celsius = 0;
};

struct TTemperaturePressureSample {
  uint16_t TemperatureCountUsed = 0;
  long double RawTemperature = 0, RawPressure = 0;
  int64_t Ptc = 0, PCorDiff = 0;
  TTemperatureSample Temperature;
  TTemperatureCorrectPressure Pressure;
};

struct TTiCorrectedSample {
  long double TiDisplay = 0, TiReference = 0;
  long double RawTemperature = 0, CorrectedTemperatureCount = 0;
  int64_t CorrectedTemperatureRounded = 0, CorrectedTemperatureDiff = 0;
  long double CorrectedPressureCount = 0;
  TTemperatureCorrectPressure Pressure;
  long double TemperatureDisplay = 0, TemperatureCelsius = 0;
  uint8_t TemperatureUvCode = 0;
  long double Volts = 0, Ohms = 0;
  uint8_t TiDvCode = 0, TiUvCode = 0;
  long double CorrectedBar = 0, BarCorrection = 0;
  long double UncorrectedCelsius = 0;
};

// Raw temperature counts in measurement order for the dive shift: index 0 is a placeholder so
// that entry n belongs to measurement n.
using DiveShiftList = std::vector<uint16_t>;

TTemperatureSample TemperatureFromCounts(FormulaContext& ctx, bool firstPass, DiveShiftList* list, int measNr,
                                         uint16_t raw, bool useReference, TOOR& oor, bool offsetOn,
                                         bool linearEstimationOn);

long double InnerTemperatureFromCounts(FormulaContext& ctx, uint16_t raw, const THC& coefficients,
                                       bool linearEstimationOn, bool offsetOn, bool useReference, TOOR& oor,
                                       uint8_t& dvCode, uint8_t& uvCode, long double& reference);

void TemperatureFromResistance(FormulaContext& ctx, long double resistance, bool offsetOn, TOOR& oor, uint8_t& uvCode,
                               long double& celsius, long double& display);

bool ShouldPerformTemperatureCorrection(const FormulaContext& ctx, bool correctWithTemperature);
long double GetTemperatureReference(FormulaContext& ctx, long double tcPc, int lineNumber, bool useFreeze);
// Stores the value; clamps it to the temperature calibration range when asked to.
bool ClampToLimits(FormulaContext& ctx, long double& value);
void CheckLimit(long double& value, int min, int max);

TTemperatureCorrectPressure TemperatureCorrectPressure(FormulaContext& ctx, long double pe, long double calibrationT,
                                                       long double measuredT, bool correctWithTemperature,
                                                       const THC& constants, const THC& pressureConstants,
                                                       bool doReconvert, bool offsetAdjustPress, TOOR& oorPress);

TTemperaturePressureSample ConvertTemperaturePressure(FormulaContext& ctx, uint16_t rawT, uint16_t rawP,
                                                      bool useReference, bool firstPass, DiveShiftList* list,
                                                      int measNr, TOOR& oorTemp, TOOR& oorPress, bool tempOffsetOn,
                                                      bool pressOffsetOn, bool linearEstimationOn, bool reconversion);

// The output temperature is tested against the conversion's temperature record, so its
// counters and log values are the conversion's; the uncorrected temperature that only feeds the
// correction is tested against a record of the sample alone.
TTiCorrectedSample ConvertTiCorrectedSample(FormulaContext& ctx, uint16_t rawTi, uint16_t rawT, uint16_t rawP,
                                            bool tiLinearEstimationOn, bool tiOffsetOn, bool pressOffsetOn,
                                            bool tempOffsetOn, bool reconversion, TOOR& oorTemp, TOOR& oorTi,
                                            TOOR& oorPress);

struct PressureFromCountsResult {
  long double Correction = 0, CorrectedBar = 0, Output = 0;
  uint8_t UvCode = 0;
};

// The transducer polynomial of the inner-temperature-compensated models.
PressureFromCountsResult PressureFromCounts(FormulaContext& ctx, long double volts, long double fahrenheit,
                                            bool reconversion, bool pressOffsetOn, TOOR& oorPress);

long double DoublePolynomial(const std::array<double, 6>& c, int degree, long double x);

// UNESCO 1983 depth in metres of a pressure in bar at a latitude in degrees.
double DepthFromPressure(double bar, double latitude);

double FloatMod(double x, int n);
void Pack4To3(const std::array<uint8_t, 4>& source, std::array<uint8_t, 3>& target);
void Pack4To3_2(const std::array<uint8_t, 4>& source, std::array<uint8_t, 3>& target);

}  // namespace velmora
