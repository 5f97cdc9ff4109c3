#pragma once
#include "core/units.h"

namespace velmora {

// Unit constants of the conversion, to the digit the data files were always written with.
constexpr long double gStandardGravity = 9.80665L;
constexpr long double gMetersPerBarDefault = 10.197162129779283L;  // 100 / 9.80665
constexpr long double gSeawaterFactor = 1.0L / 1.026L;
constexpr long double gMetersPerFathom = static_cast<long double>(1.8288f);  // held as single
constexpr long double gPsiPerBar = 14.5037744L;
constexpr long double gPsiPerAtmosphere = 14.69595L;
constexpr long double gFootCandlePerLux = 0.09290226681531029L;
constexpr long double gDbarPerBar = 10.0L;

inline long double CelsiusToFahrenheit(long double c) { return c * 1.8L + 32.0L; }
inline long double KilogramsToPounds(long double kg) { return kg / 0.45359237L; }

}  // namespace velmora
