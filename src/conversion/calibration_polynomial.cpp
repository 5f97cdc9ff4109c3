#include "conversion/calibration_polynomial.h"

#include <cmath>
#include <stdexcept>

namespace velmora {
namespace {

void CheckDegree(int degree) {
  if (degree < 0 || degree > kMaxPolynomialDegree)
    throw std::out_of_range("calibration polynomial degree out of range");
}

// The terms c[i]·x^i for i = 1..degree added to `sum`. Each power is the one before times x,
// as the integer power 1·x·x·…·x rounds step by step (0^i = 0 for i ≥ 1, negative bases
// allowed): the same values with a multiplication a term rather than i of them.
long double AddTerms(long double sum, const THC& c, int degree, long double x) {
  long double power = 1.0L;
  for (int i = 1; i <= degree; ++i) {
    power *= x;
    sum += c[static_cast<size_t>(i)] * power;
  }
  return sum;
}

long double PolynomialWithoutConstant(const THC& hc, int degree, long double x) { return AddTerms(0.0L, hc, degree, x); }

}  // namespace

long double CalibrationPolynomial(const THC& c, int degree, long double x) {
  CheckDegree(degree);
  return AddTerms(c[0], c, degree, x);
}

long double TemperatureCorrectRawValue(long double tRef, long double bin, long double t, const THC& hc, int degree) {
  CheckDegree(degree);
  return TemperatureCorrectRawValueFrom(PolynomialWithoutConstant(hc, degree, tRef), bin, t, hc, degree);
}

long double CorrectionPolynomial(const THC& hc, int degree, long double x) {
  CheckDegree(degree);
  return PolynomialWithoutConstant(hc, degree, x);
}

long double TemperatureCorrectRawValueFrom(long double atReference, long double bin, long double t, const THC& hc,
                                           int degree) {
  CheckDegree(degree);
  const long double moved = bin + atReference;
  return moved - PolynomialWithoutConstant(hc, degree, t);
}

long double AcceptCalibrationConstant(long double value) {
  const long double magnitude = std::fabs(value);
  if (magnitude > 1e50L || magnitude < 1e-50L) return 0.0L;
  return value;
}

}  // namespace velmora
