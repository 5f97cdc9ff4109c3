#include "conversion/calibration_polynomial.h"

#include <cmath>
#include <stdexcept>

namespace velmora {
namespace {

void CheckDegree(int degree) {
  if (degree < 0 || degree > kMaxPolynomialDegree)
    throw std::out_of_range("calibration polynomial degree out of range");
}

// Integer power as the general power function gives it: 0^i = 0 for i ≥ 1, negative bases allowed.
long double IntPower(long double x, int exponent) {
  long double result = 1.0L;
  for (int i = 0; i < exponent; ++i) result *= x;
  return result;
}

long double PolynomialWithoutConstant(const THC& hc, int degree, long double x) {
  long double sum = 0.0L;
  for (int i = 1; i <= degree; ++i) sum += hc[static_cast<size_t>(i)] * IntPower(x, i);
  return sum;
}

}  // namespace

long double CalibrationPolynomial(const THC& c, int degree, long double x) {
  CheckDegree(degree);
  long double result = c[0];
  for (int i = 1; i <= degree; ++i) result += c[static_cast<size_t>(i)] * IntPower(x, i);
  return result;
}

long double TemperatureCorrectRawValue(long double tRef, long double bin, long double t, const THC& hc, int degree) {
  CheckDegree(degree);
  const long double atReference = bin + PolynomialWithoutConstant(hc, degree, tRef);
  return atReference - PolynomialWithoutConstant(hc, degree, t);
}

long double AcceptCalibrationConstant(long double value) {
  const long double magnitude = std::fabs(value);
  if (magnitude > 1e50L || magnitude < 1e-50L) return 0.0L;
  return value;
}

}  // namespace velmora
