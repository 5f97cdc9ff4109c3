#pragma once
#include <array>

namespace velmora {

// Twelve calibration coefficients, c[0] the constant term.
using THC = std::array<long double, 12>;

constexpr int kMaxPolynomialDegree = 11;

// c[0] + c[1]·X + ... + c[degree]·X^degree, accumulated term by term in extended precision.
// Throws std::out_of_range for a degree above 11.
long double CalibrationPolynomial(const THC& coefficients, int degree, long double x);

// Moves a count measured at temperature t to the count it would show at tRef:
// bin + P(tRef) − P(t), with P(x) = Σ_{i=1..degree} hc[i]·x^i (hc[0] unused).
long double TemperatureCorrectRawValue(long double tRef, long double bin, long double t, const THC& hc, int degree);
// P(x) of TemperatureCorrectRawValue; and that correction with P(tRef) given, the same value.
long double CorrectionPolynomial(const THC& hc, int degree, long double x);
long double TemperatureCorrectRawValueFrom(long double atReference, long double bin, long double t, const THC& hc,
                                           int degree);

// The program-wide acceptance range of stored calibration constants: finite values of
// magnitude above 1e50 or below 1e-50 are taken as 0.
long double AcceptCalibrationConstant(long double value);

}  // namespace velmora
