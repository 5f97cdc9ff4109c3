/*
 * Reads bath temperatures from a text file and turns reference readings into conductivities.
 * ConvertReferenceReadings chains the steps: SalinityFromReading gives a bounded salinity at the
 * first temperature, then ConductivityFromSalinity searches for the ratio that has this salinity
 * at the second. Both directions share the polynomial in Salinity, and SalinityDerivative supplies
 * the slope for the search. Apart from the file read, results depend on the arguments alone.
 */
#include "calibration/reference_salinity.h"

#include <array>
#include <cmath>
#include <string>

#include "calibration/curve_fit.h"
#include "calibration/text_input.h"
#include "conversion/conductivity_salinity.h"

namespace velmora {
namespace {

// PSS-78 (UNESCO 1983).
constexpr std::array<long double, 6> a{0.0080L, -0.1692L, 25.3851L, 14.0941L, -7.0261L, 2.7081L};
constexpr std::array<long double, 6> b{0.0005L, -0.0056L, -0.0066L, -0.0375L, 0.0636L, -0.0144L};
constexpr std::array<long double, 5> c{0.6766097L, 2.00564e-2L, 1.104259e-4L, -6.9698e-7L, 1.0031e-9L};
constexpr long double k = 0.0162L;

// Σ coefficient_i · ratio^(i/2), and the temperature term of the scale.
long double HalfPowerSum(const std::array<long double, 6>& coefficients, long double ratio) {
  const long double h = std::sqrt(ratio);
  long double sum = 0, power = 1;
  for (long double coefficient : coefficients) {
    sum += coefficient * power;
    power *= h;
  }
  return sum;
}

// The temperature weight d / (1 + k·d): d = 10 gives 10 / 1.162, about 8.606. A divisor of exactly
// 0 is replaced by 1 to keep the division defined.
long double TemperatureFactor(long double d) {
  long double divisor = 1 + k * d;
  if (divisor == 0) divisor = 1;
  return d / divisor;
}

// At ratio 1 the a coefficients add up to 35 and the b coefficients to 0, so the result is 35
// whatever d is.
long double Salinity(long double ratio, long double d) {
  return HalfPowerSum(a, ratio) + TemperatureFactor(d) * HalfPowerSum(b, ratio);
}

// Σ_{i=1..5} (i/2)·coefficient_i·ratio^(i/2 − 1).
long double HalfPowerDerivative(const std::array<long double, 6>& coefficients, long double ratio) {
  const long double h = std::sqrt(ratio);
  // At ratio 0 this is infinite and the sum is not finite; ConductivityFromSalinity tests for that
  // before dividing.
  long double sum = 0, power = 1 / h;  // ratio^(-1/2)
  for (std::size_t i = 1; i < coefficients.size(); ++i) {
    sum += static_cast<long double>(i) / 2 * coefficients[i] * power;
    power *= h;
  }
  return sum;
}

const std::string kDashLine(79, '-');

// The number after a label; whatever follows it on the line (a unit, a remark) is not read.
std::string_view FirstWord(std::string_view text) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !blank(text[end])) ++end;
  return text.substr(0, end);
}

}  // namespace

bool ReadReferenceTemperatures(const std::filesystem::path& file, ReferenceTemperatures& temperatures) {
  std::ifstream in = OpenTextInput(file);
  std::string line;
  bool found = false;
  while (ReadTextLine(in, line)) {
    if (line != kDashLine) continue;
    found = true;
    ReadTextLine(in, line);  // the heading under the dashes
    // Each value starts after the first 28 characters of its line; a shorter line yields empty
    // text, which ParseNumber rejects. Targets filled before a throw keep their new values, and a
    // later dash line overwrites all three.
    long double* targets[] = {&temperatures.t1, &temperatures.second, &temperatures.t2};
    for (long double* target : targets) {
      if (!ReadTextLine(in, line)) throw std::out_of_range("Read beyond end of file " + file.string());
      *target = ParseNumber(FirstWord(line.size() > 28 ? std::string_view(line).substr(28) : std::string_view()));
    }
  }
  return found;
}

long double SalinityFromReading(long double reading, long double t) {
  const long double s = Salinity(reading / 2, t - 15);
  // The negated test also turns NaN, which a negative reading produces through the square root,
  // into 0.
  if (!(s >= 0)) return 0;
  return s > 100 ? 100 : s;
}

long double SalinityFromRatio(bool divide, long double r, long double t, long double tRef) {
  long double rt = c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t + c[4] * t * t * t * t;
  if (rt == 0) rt = 0.0001L;
  return Salinity(divide ? r / rt : r, t - tRef);
}

long double SalinityDerivative(long double r, long double d) {
  return HalfPowerDerivative(a, r) + TemperatureFactor(d) * HalfPowerDerivative(b, r);
}

long double ConductivityFromSalinity(long double s, long double t, long double tRef) {
  // Salinity 35 belongs to ratio 1, which makes s / 35 the first guess.
  long double r = s / 35;
  long double sc = SalinityFromRatio(true, r, t, tRef);
  int steps = 0;
  // At least one step is taken, and the counter stops a search that does not settle after 1001
  // steps.
  do {
    const long double derivative = SalinityDerivative(r, t - tRef);
    // A flat (or undefined) slope would send the ratio to NaN and every later value with it.
    if (derivative == 0 || !std::isfinite(derivative))
      throw MathError("Conductivity of salinity " + std::to_string(double(s)) +
                      ": zero derivative of the salinity at conductivity ratio " + std::to_string(double(r)));
    r = r + (s - sc) / derivative;
    sc = SalinityFromRatio(true, r, t, tRef);
    ++steps;
  } while (std::fabs(sc - s) >= 1e-7L && steps <= 1000);
  return r * kStandardSeawaterConductivity;
}

TExtendeds ConvertReferenceReadings(std::span<const long double> readings, long double t1, long double t2) {
  TExtendeds conductivities;
  conductivities.reserve(readings.size());
  for (long double x : readings) conductivities.push_back(ConductivityFromSalinity(SalinityFromReading(x, t1), t2, 15));
  return conductivities;
}

}  // namespace velmora
