#pragma once
// The conductivity measurement of the CTD recorders: the conductivity step with the pass's
// calibration and settings, the conductivity bin file line, and the rules that zero a
// conductivity the user does not want shown.
#include <cstdint>

#include "conversion/conductivity_salinity.h"
#include "conversion/pass_io.h"

namespace velmora {

// Degree of the conductivity polynomial: the twelve-constant sets of the newer recorders.
int ConductivityPolynomialDegree(const ConversionRecorder& recorder);

struct ConductivityInputs {
  uint16_t count = 0;
  long double pressureDbar = 0;  // for the salinity
  int measNr = 0;                // start of the offset and the drift
  long double celsiusA = 0;      // correction set A, and the salinity's temperature
  long double celsiusB = 0;      // correction set B
  bool temperatureDvOor = false;
};

TTemperatureCorrectConductivity ConductivityStep(PassIo& io, const ConductivityInputs& in);

// The conductivity and salinity log lines of a measurement.
void WriteConductivityOorLines(PassIo& io, const TTemperatureCorrectConductivity& c);

// The QBX zero rules: a corrected count at or above the raw maximum of limit set 2 (with the
// "out-of-range salinity to zero" option), or a conductivity below zero (with the "negative
// conductivity to zero" option), shows conductivity and salinity as 0.
void ApplyQbxZeroRules(const PassIo& io, TTemperatureCorrectConductivity& c);

// The .BCD line of the measurement: number, joined date-time, corrected count and its difference.
void WriteBcdLine(PassIo& io, const TTemperatureCorrectConductivity& c);

}  // namespace velmora
