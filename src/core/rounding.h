#pragma once
#include <cmath>
#include <cstdint>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace velmora {

// The original's Round: halves go to the even neighbour (banker's rounding). The current
// rounding mode is never changed, so llrint rounds to nearest-even; it is much cheaper than
// nearbyint, which saves and restores the floating-point environment on every call.
// On x86-64 both are the processor's own rounding store, which is what the library's functions
// run, without a call each: the conversions round several values a measurement.
inline int64_t Round(long double x) {
#if defined(__x86_64__) && defined(__GNUC__)
  int64_t r;
  __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
  return r;
#else
  return static_cast<int64_t>(std::llrintl(x));
#endif
}
inline int64_t Round(double x) {
#if defined(__x86_64__) && defined(__GNUC__)
  return _mm_cvtsd_si64(_mm_set_sd(x));
#else
  return static_cast<int64_t>(std::llrint(x));
#endif
}

// The original's Trunc: toward zero.
inline int64_t Trunc(long double x) { return static_cast<int64_t>(std::truncl(x)); }
inline int64_t Trunc(double x) { return static_cast<int64_t>(std::trunc(x)); }

inline double Frac(double x) { return x - std::trunc(x); }

}  // namespace velmora
