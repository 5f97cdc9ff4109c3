// The least-squares fit: its four refusals, an exact line, and the coefficients it leaves alone.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "calibration/curve_fit.h"

namespace velmora {
namespace {

struct Refusal {
  std::vector<long double> x, y;
  int points, terms;
  const char* message;
};

TEST(CurveFit, EachRefusalCarriesItsMessage) {
  const std::vector<Refusal> cases{
      {{1, 2, 3}, {1, 2, 3}, 1, 0, "PolyFit called with less than one term"},  // terms are tested first
      {{1}, {1}, 1, 1, "PolyFit called with less than two points"},
      // All x equal: the second step finds no pivot and the final check refuses.
      {{2, 2, 2}, {1, 2, 3}, 3, 2, "Error in GaussJordan: matrix is singular"},
      // All x zero: no pivot beyond the constant term, and the next step meets the used column.
      {{0, 0, 0}, {1, 2, 3}, 3, 3, "Error in GaussJordan2: matrix is singular"},
  };
  for (const Refusal& c : cases) {
    std::array<long double, 12> coefficients{};
    try {
      PolyFit(c.x, c.y, coefficients, c.points, c.terms);
      ADD_FAILURE() << "no refusal for " << c.message;
    } catch (const MathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(CurveFit, SingularFlagIsSetWithTheRefusal) {
  ExtendedMatrix a{{3, 6}, {6, 12}};
  std::vector<long double> rhs{6, 12}, solution(2);
  bool singular = false;
  EXPECT_THROW(GaussJordan(a, rhs, solution, 2, singular), MathError);
  EXPECT_TRUE(singular);

  ExtendedMatrix zero{{0, 0}, {0, 0}};
  singular = false;
  EXPECT_THROW(GaussJordan(zero, rhs, solution, 2, singular), MathError);
  EXPECT_TRUE(singular);
}

TEST(CurveFit, ThreePointsOnALineGiveItsCoefficientsAndCorrelationOne) {
  const std::vector<long double> x{0, 1, 2}, y{1, 3, 5};
  std::array<long double, 12> c;
  c.fill(7);
  const long double r = PolyFit(x, y, c, 3, 2);
  // To extended precision: within a few units of the last of its 64 mantissa bits.
  constexpr long double ulps = 4 * LDBL_EPSILON;
  EXPECT_LE(std::fabs(c[0] - 1), ulps) << double(c[0] - 1);
  EXPECT_LE(std::fabs(c[1] - 2), 2 * ulps) << double(c[1] - 2);
  EXPECT_LE(std::fabs(r - 1), ulps) << double(r - 1);
  for (std::size_t i = 2; i < c.size(); ++i) EXPECT_EQ(c[i], 7.0L) << "coefficient " << i << " is not the fit's";
}

TEST(CurveFit, SixTermsLeaveTheRestOfTwelveUntouched) {
  std::vector<long double> x, y;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    y.push_back(0.5L * i * i - 3 * i + 2);
  }
  std::array<long double, 12> c;
  c.fill(-1);
  const long double r = PolyFit(x, y, c, 10, 6);
  EXPECT_NEAR(double(c[0]), 2, 1e-12);
  EXPECT_NEAR(double(c[1]), -3, 1e-12);
  EXPECT_NEAR(double(c[2]), 0.5, 1e-12);
  EXPECT_NEAR(double(r), 1, 1e-12);
  for (std::size_t i = 6; i < c.size(); ++i) EXPECT_EQ(c[i], -1.0L);
}

TEST(CurveFit, AllEqualValuesCorrelateFullyAndAPoorFitNotAtAll) {
  const std::vector<long double> x{1, 2, 3, 4}, flat{5, 5, 5, 5}, zigzag{1, -1, -1, 1};
  std::array<long double, 12> c{};
  EXPECT_EQ(PolyFit(x, flat, c, 4, 2), 1.0L);
  // The best line through a symmetric zigzag is flat: no better than the mean.
  EXPECT_NEAR(double(PolyFit(x, zigzag, c, 4, 2)), 0.0, 1e-6);
}

TEST(CurveFit, ShortArraysAreRangeErrors) {
  const std::vector<long double> x{1, 2}, y{1, 2};
  std::array<long double, 1> one{};
  EXPECT_THROW(PolyFit(x, y, one, 2, 2), std::out_of_range);
  std::array<long double, 12> c{};
  EXPECT_THROW(PolyFit(x, y, c, 3, 2), std::out_of_range);
}

}  // namespace
}  // namespace velmora
