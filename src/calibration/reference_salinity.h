#pragma once
// Reference conductivity-ratio readings of the calibration bath turned into conductivity by the
// practical salinity scale PSS-78.
#include <filesystem>
#include <span>

#include "calibration/calibration_tables.h"

namespace velmora {

// The temperatures of a reference-temperature file: T1 of the reference readings, a second value
// the tools do not use, and T2 at which the recorders measured. Taken from the last block after
// a line of 79 dashes; without such a line the values stay as they were and the result is false.
struct ReferenceTemperatures {
  long double t1 = 0, second = 0, t2 = 0;
};
bool ReadReferenceTemperatures(const std::filesystem::path& file, ReferenceTemperatures& temperatures);

// Practical salinity of a reading of twice the conductivity ratio at temperature t, limited to 0..100.
long double SalinityFromReading(long double reading, long double t);
// Practical salinity of ratio r (divided by rT when `divide` is set) at t against tRef; no limits.
long double SalinityFromRatio(bool divide, long double r, long double t, long double tRef);
// Derivative of the salinity polynomial with respect to the ratio, at ratio r and d = t - tRef.
long double SalinityDerivative(long double r, long double d);
// Conductivity in mS/cm of salinity s at t against tRef, by Newton's method on the ratio.
// A zero (or undefined) derivative raises MathError.
long double ConductivityFromSalinity(long double s, long double t, long double tRef);

TExtendeds ConvertReferenceReadings(std::span<const long double> readings, long double t1, long double t2);

}  // namespace velmora
