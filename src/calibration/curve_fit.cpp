/*
 * Fits a polynomial by building the normal equations from powers of x and solving them. PolyFit
 * fills the matrix and right-hand side; GaussJordan runs one GaussJordan2 step per unknown on a
 * shared Elimination, then puts the inverse's columns back in order and hands out the solution.
 * The elimination works in place on the caller's matrix. A singular system surfaces as MathError,
 * either during a step or in the final check of the pivot counts.
 */
#include "calibration/curve_fit.h"

#include <cmath>
#include <utility>

namespace velmora {
namespace {

// The elimination's working state: the matrix, the right-hand sides and, per step, the pivot
// row and column, with each column's pivot count (-1: not used yet).
struct Elimination {
  ExtendedMatrix& a;
  ExtendedMatrix b;
  // A count rises from -1 to 0 when its column first serves as pivot; 1 or more means the column
  // was chosen twice, which shows a singular matrix.
  std::vector<int> pivotRow, pivotColumn, pivotCount;
  bool& singular;
  int n;
  int m = 1;
};

long double& At(ExtendedMatrix& m, int row, int column) { return m.at(std::size_t(row)).at(std::size_t(column)); }

[[noreturn]] void Singular(bool& flag, const char* text) {
  flag = true;
  throw MathError(text);
}

// One pivot step: the largest remaining element, moved onto the diagonal, then eliminated from
// every other row.
void GaussJordan2(Elimination& e, int step) {
  long double big = 0;
  // Starting from the previous pivot makes a step that finds only zeros or NaNs reuse that column.
  // Its count then reaches 1, and the next step or the final check in GaussJordan reports the
  // matrix as singular.
  int row = step > 0 ? e.pivotRow.at(std::size_t(step - 1)) : -1;
  int column = step > 0 ? e.pivotColumn.at(std::size_t(step - 1)) : -1;
  for (int j = 0; j < e.n; ++j) {
    if (e.pivotCount.at(std::size_t(j)) == 0) continue;
    for (int k = 0; k < e.n; ++k) {
      const int count = e.pivotCount.at(std::size_t(k));
      if (count > 0) Singular(e.singular, "Error in GaussJordan2: matrix is singular");
      if (count < 0 && std::fabs(At(e.a, j, k)) > big) {
        big = std::fabs(At(e.a, j, k));
        row = j;
        column = k;
      }
    }
  }
  // An all-zero matrix offers no pivot at all, and no earlier step to fall back on.
  if (column < 0) Singular(e.singular, "Error in GaussJordan2: matrix is singular");
  ++e.pivotCount.at(std::size_t(column));
  e.pivotRow.at(std::size_t(step)) = row;
  e.pivotColumn.at(std::size_t(step)) = column;
  if (row != column) {
    // Swapping whole rows in both a and b keeps each equation with its right-hand side, so the
    // solution needs no reordering afterwards; only the inverse's columns do.
    std::swap(e.a.at(std::size_t(row)), e.a.at(std::size_t(column)));
    std::swap(e.b.at(std::size_t(row)), e.b.at(std::size_t(column)));
  }
  const long double p = At(e.a, column, column);
  // Writing 1 before the division leaves 1/p here, which builds the inverse in the space of the
  // eliminated column.
  At(e.a, column, column) = 1;
  for (int q = 0; q < e.n; ++q) At(e.a, column, q) = At(e.a, column, q) / p;
  for (int q = 0; q < e.m; ++q) At(e.b, column, q) = At(e.b, column, q) / p;
  for (int l = 0; l < e.n; ++l) {
    if (l == column) continue;
    const long double d = At(e.a, l, column);
    At(e.a, l, column) = 0;
    for (int q = 0; q < e.n; ++q) At(e.a, l, q) = At(e.a, l, q) - d * At(e.a, column, q);
    for (int q = 0; q < e.m; ++q) At(e.b, l, q) = At(e.b, l, q) - d * At(e.b, column, q);
  }
}

}  // namespace

void GaussJordan(ExtendedMatrix& a, std::span<const long double> rhs, std::span<long double> solution, int n,
                 bool& singular) {
  singular = false;
  Elimination e{a,
                ExtendedMatrix(std::size_t(n), std::vector<long double>(1)),
                std::vector<int>(std::size_t(n)),
                std::vector<int>(std::size_t(n)),
                std::vector<int>(std::size_t(n), -1),
                singular,
                n};
  for (int i = 0; i < n; ++i) At(e.b, i, 0) = rhs[std::size_t(i)];
  for (int r = 0; r < n; ++r) GaussJordan2(e, r);
  // The swaps are undone from last to first, since each later one was made on an already permuted
  // matrix.
  for (int r = n - 1; r >= 0; --r) {
    const int row = e.pivotRow[std::size_t(r)], column = e.pivotColumn[std::size_t(r)];
    if (row == column) continue;
    for (int k = 0; k < n; ++k) std::swap(At(a, k, row), At(a, k, column));
  }
  for (int count : e.pivotCount)
    if (count != 0) Singular(singular, "Error in GaussJordan: matrix is singular");
  if (solution.size() < std::size_t(n)) throw std::out_of_range("Solution array shorter than the system");
  for (int i = 0; i < n; ++i) solution[std::size_t(i)] = At(e.b, i, 0);
}

long double PolyFit(std::span<const long double> x, std::span<const long double> y, std::span<long double> coefficients,
                    int points, int terms) {
  if (terms < 1) throw MathError("PolyFit called with less than one term");
  if (points < 2) throw MathError("PolyFit called with less than two points");
  if (x.size() < std::size_t(points) || y.size() < std::size_t(points))
    throw std::out_of_range("Fewer values than points in the fit");
  if (coefficients.size() < std::size_t(terms)) throw std::out_of_range("Coefficient array shorter than the fit");
  const auto t = std::size_t(terms), n = std::size_t(points);
  std::vector<long double> b(t);
  ExtendedMatrix a(t, std::vector<long double>(t));
  ExtendedMatrix d(n, std::vector<long double>(t));
  for (std::size_t k = 0; k < n; ++k) {
    d[k][0] = 1;
    // Row k holds the powers of x[k]: for x = 3 and three terms, 1, 3, 9.
    for (std::size_t i = 1; i < t; ++i) d[k][i] = d[k][i - 1] * x[k];
  }
  for (std::size_t i = 0; i < t; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      long double sum = 0;
      for (std::size_t k = 0; k < n; ++k) sum += d[k][j] * d[k][i];
      a[i][j] = sum;
      a[j][i] = sum;
    }
    long double sum = 0;
    for (std::size_t k = 0; k < n; ++k) sum += y[k] * d[k][i];
    b[i] = sum;
  }
  bool singular = false;
  GaussJordan(a, b, coefficients, terms, singular);

  long double sse = 0, sy = 0, syy = 0;
  for (std::size_t k = 0; k < n; ++k) {
    long double fitted = 0;
    for (std::size_t i = 0; i < t; ++i) fitted += coefficients[i] * d[k][i];
    sse += (fitted - y[k]) * (fitted - y[k]);
    sy += y[k];
    syy += y[k] * y[k];
  }
  // The squares about the mean: for y = 1, 2, 3 this is 14 - 36 / 3 = 2, and an sse of 0.5 then
  // gives q = 0.25 and a result of about 0.866.
  const long double sst = syy - sy * sy / static_cast<long double>(points);
  const long double q = sst != 0 ? sse / sst : 0;  // a NaN counts as not zero
  // A q of 1 or more, or a NaN, gives 0 instead of the root of a negative number.
  return q < 1 ? std::sqrt(1 - q) : 0;
}

}  // namespace velmora
