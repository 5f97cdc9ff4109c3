#pragma once
// Least-squares polynomial fit in 80-bit extended precision: normal equations solved by
// Gauss-Jordan elimination with full pivoting.
#include <cfloat>
#include <span>
#include <stdexcept>
#include <vector>

namespace velmora {

// The calibration coefficients are fitted and stored as x87 extended values; long double is that
// format on the platforms this program is built for.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "long double must be the 80-bit extended format");

// A fit that cannot be made: too few terms or points, or a singular matrix.
class MathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ExtendedMatrix = std::vector<std::vector<long double>>;

// Fits y = c0 + c1·x + ... + c(terms-1)·x^(terms-1) to the first `points` values of x and y;
// writes coefficients[0..terms-1] and leaves the others as they were; returns the correlation.
// Raises MathError for fewer than one term or two points and for a singular system, and
// std::out_of_range for arrays shorter than points or terms.
long double PolyFit(std::span<const long double> x, std::span<const long double> y, std::span<long double> coefficients,
                    int points, int terms);

// Solves a·s = rhs for an n × n matrix; `a` is replaced by its inverse. `singular` is set when
// the matrix is found singular, which also raises MathError.
void GaussJordan(ExtendedMatrix& a, std::span<const long double> rhs, std::span<long double> solution, int n,
                 bool& singular);

}  // namespace velmora
