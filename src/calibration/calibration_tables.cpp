/*
 * Carries calibration samples from file to lookup table. ReadConversionFile fills a grid of points
 * and samples, ReduceConversions condenses each point to one pair without its outliers, and
 * InterpolateCalibrationTable puts extra pairs between neighbours. The column helpers sort, write
 * and extend parallel vectors, in which the same index means the same row.
 */
#include "calibration/calibration_tables.h"

#include <cfenv>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "calibration/text_input.h"
#include "core/interpolation.h"
#include "core/number_text.h"

namespace velmora {
namespace {

// Turns the file's numbering from 1 into an index from 0.
std::size_t CheckedIndex(long long number, long long count, const char* what) {
  if (number < 1 || number > count)
    throw std::out_of_range(std::string(what) + " number " + std::to_string(number) + " outside 1.." +
                            std::to_string(count));
  return std::size_t(number - 1);
}

void SkipRestOfLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

}  // namespace

TSalinityConversions ReadConversionFile(const std::filesystem::path& file) {
  std::ifstream in = OpenTextInput(file);
  const long long points = ReadInteger(in, file);
  const long long samples = ReadInteger(in, file);
  // Checked before anything is allocated, since a negative count would become a huge size.
  if (points < 0 || samples < 0 || points > 1'000'000 || samples > 1'000'000)
    throw std::out_of_range("Conversion file " + file.string() + " announces " + std::to_string(points) +
                            " points of " + std::to_string(samples) + " samples");
  // Without this the end of the header line would still be unread, and the peek below would take
  // it for another record.
  SkipRestOfLine(in);
  // A point and sample the file does not mention keeps zero for both values; one given twice keeps
  // the last.
  TSalinityConversions conversions(std::size_t(points),
                                   {TExtendeds(std::size_t(samples)), std::vector<int32_t>(std::size_t(samples))});
  while (in.peek() != std::char_traits<char>::eof()) {
    const long long p = ReadInteger(in, file);
    const long long s = ReadInteger(in, file);
    const long double value = ReadNumber(in, file);
    const long long count = ReadInteger(in, file);
    SkipRestOfLine(in);
    const std::size_t pi = CheckedIndex(p, points, "Point");
    const std::size_t si = CheckedIndex(s, samples, "Sample");
    if (count < std::numeric_limits<int32_t>::min() || count > std::numeric_limits<int32_t>::max())
      throw std::out_of_range("Raw count " + std::to_string(count) + " out of range in " + file.string());
    conversions[pi].Conductivity[si] = value;
    conversions[pi].Bin[si] = int32_t(count);
  }
  return conversions;
}

SampleStats SampleStatistics(std::span<const int32_t> counts) {
  SampleStats s;
  if (counts.empty()) return s;
  for (int32_t c : counts) s.sum += c;
  const auto n = static_cast<long double>(counts.size());
  s.mean = s.sum / n;
  long double squares = 0;
  for (int32_t c : counts) squares += (c - s.mean) * (c - s.mean);
  // Divides by n, not n - 1, so a single sample gives 0 instead of a division by zero. For 10, 12
  // and 14 the mean is 12 and the variance 8/3.
  s.variance = squares / n;
  s.sd = std::sqrt(s.variance);
  return s;
}

bool IsBetween(long double bound1, long double bound2, long double value) {
  return bound1 <= bound2 ? bound1 <= value && value <= bound2 : bound2 <= value && value <= bound1;
}

TSca ReduceConversions(const TSalinityConversions& conversions) {
  TSca reduced;
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    const TSalinityConversion& point = conversions[i];
    if (point.Conductivity.empty() || point.Bin.empty())
      throw std::out_of_range("Calibration point " + std::to_string(i + 1) + " has no samples");
    const SampleStats stats = SampleStatistics(point.Bin);
    // Averages again over the counts within one standard deviation of the mean. For 100, 100, 100
    // and 140 the mean is 110 and the deviation about 17.3, so 140 drops out and the result is
    // 100. The deviations cannot all exceed their own root mean square, so some count is kept.
    long double sum = 0;
    int kept = 0;
    for (int32_t c : point.Bin)
      if (IsBetween(stats.mean - stats.sd, stats.mean + stats.sd, c)) {
        sum += c;
        ++kept;
      }
    // The first sample's conductivity stands for the whole point.
    reduced.Add(point.Conductivity[0], sum / kept);
  }
  return reduced;
}

void SortColumnsByFirst(std::span<TExtendeds* const> columns) {
  if (columns.empty()) return;
  const std::size_t length = columns[0]->size();
  for (std::size_t n = 0; n < length; ++n)
    for (std::size_t m = 1; m + n < length; ++m) {
      const TExtendeds& key = *columns[0];
      if (key[m - 1] <= key[m]) continue;  // unordered pairs are exchanged too
      // The key column is among those exchanged, so rows stay together. A column shorter than the
      // first raises std::out_of_range once a swap reaches past its end, with the earlier swaps
      // already made.
      for (TExtendeds* column : columns) std::swap(column->at(m - 1), column->at(m));
    }
}

void WriteColumnsFile(const std::filesystem::path& file, std::span<const TExtendeds* const> columns) {
  std::size_t rows = 0;
  for (const TExtendeds* column : columns) rows = std::max(rows, column->size());
  std::string text;
  for (std::size_t r = 0; r < rows; ++r) {
    for (const TExtendeds* column : columns) {
      text += r < column->size() ? FormatFixed(double((*column)[r]), 5) : std::string("NA");
      text += '\t';
    }
    text += "\r\n";
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing first brings out errors of buffered writes; a file that could not be opened ends here
  // too.
  if (!out.flush()) throw std::runtime_error("Cannot write file " + file.string());
}

TSci InterpolateCalibrationTable(std::span<const long double> y, std::span<const long double> x, int step) {
  if (y.empty() || x.empty() || x.size() < y.size())
    throw std::out_of_range("Calibration table without values, or with fewer counts than references");
  TSci table;
  table.Add(y[0], x[0]);
  for (std::size_t i = 1; i < y.size(); ++i) {
    const long double delta = x[i - 1] - x[i];
    // The default rounding mode takes ties to the even integer.
    const long double nearest = std::nearbyint(delta / static_cast<long double>(step));
    // Written as a negated comparison so that NaN is refused as well, as when both the step and
    // the difference are 0.
    if (!(std::fabs(nearest) <= std::numeric_limits<int32_t>::max()))
      throw std::out_of_range("Interpolation step count outside the integer range");
    // Counts 1000 and 800 with step 50 give n = 4 and a spacing of 200 / 5 = 40: 960, 920, 880 and
    // 840 go between them. For rising counts delta is negative, and its sign turns the direction
    // below.
    const int n = std::abs(int(nearest));
    long double f = x[i - 1];
    for (int k = 0; k < n; ++k) {
      f = f - delta / static_cast<long double>(n + 1);
      const double g = LinearInterpolate(double(f), double(x[i - 1]), double(y[i - 1]), double(x[i]), double(y[i]));
      table.Add(g, f);
    }
    // The reference itself is added as given, not interpolated, so rounding in f does not reach
    // it.
    table.Add(y[i], x[i]);
  }
  return table;
}

void AppendExtendeds(TExtendeds& to, std::span<const long double> values) {
  // The values must not be a view of `to` itself, which insert does not allow.
  to.insert(to.end(), values.begin(), values.end());
}

void AppendIntegersAsExtendeds(TExtendeds& to, std::span<const int32_t> values) {
  for (int32_t v : values) to.push_back(v);
}

}  // namespace velmora
