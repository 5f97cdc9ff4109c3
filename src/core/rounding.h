#pragma once
#include <cmath>
#include <cstdint>

namespace velmora {

// The original's Round: halves go to the even neighbour (banker's rounding). The current
// rounding mode is never changed, so llrint rounds to nearest-even; it is much cheaper than
// nearbyint, which saves and restores the floating-point environment on every call.
inline int64_t Round(long double x) { return static_cast<int64_t>(std::llrintl(x)); }
inline int64_t Round(double x) { return static_cast<int64_t>(std::llrint(x)); }

// The original's Trunc: toward zero.
inline int64_t Trunc(long double x) { return static_cast<int64_t>(std::truncl(x)); }
inline int64_t Trunc(double x) { return static_cast<int64_t>(std::trunc(x)); }

inline double Frac(double x) { return x - std::trunc(x); }

}  // namespace velmora
