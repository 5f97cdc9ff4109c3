/*
 * Gathers count, sums and extremes per conversion column and derives averages and middles from
 * them. The order is reset, one add per sample, then finish; columns count from 1.
 * FitLineThroughThreePoints stands apart and uses none of this state.
 */
#include "core/channel_statistics.h"

#include <stdexcept>

#include "core/rounding.h"

namespace velmora {

void TChannelStatistics::ResetChannelStatistics() {
  for (int c = 1; c <= gConvSeriesCount && c <= kColumns; ++c) {
    gStatCount[c] = 0;
    gStatDvSum[c] = 0;
    gStatUvSum[c] = 0;
    gStatUvTable3[c] = 0;
    gStatUvTable4[c] = 0;
    gStatDvAverage[c] = 0;
    gStatDvMiddle[c] = 0;
    gStatMemUsed[c] = 0;
    gStatBytesUsed[c] = 0;
    // The extremes start reversed, so the first value between -2e7 and 2e7 sets both maximum and
    // minimum.
    gStatUvTable1[c] = -2e7L;
    gStatUvTable2[c] = 2e7L;
    gStatDvMax[c] = 0;
    gStatDvMin[c] = 65535;
  }
}

void TChannelStatistics::AddChannelStatistic(int column, uint16_t raw, long double value) {
  if (column < 1 || column > kColumns) throw std::out_of_range("Range check error");
  ++gStatCount[column];
  gStatDvSum[column] += raw;
  gStatUvSum[column] += value;
  if (raw > gStatDvMax[column]) gStatDvMax[column] = raw;
  if (raw < gStatDvMin[column]) gStatDvMin[column] = raw;
  if (value > gStatUvTable1[column]) gStatUvTable1[column] = value;
  if (value < gStatUvTable2[column]) gStatUvTable2[column] = value;
}

namespace {
// Titles are UTF-8; the width counts characters, not bytes.
void padRight(std::string& s, size_t width) {
  // UTF-8 continuation bytes are skipped: "°C" is three bytes but two characters and gets 18
  // spaces for a width of 20. Longer titles are not cut.
  size_t chars = 0;
  for (const char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++chars;
  if (chars < width) s.append(width - chars, ' ');
}
}  // namespace

void TChannelStatistics::FinishChannelStatistics() {
  const int last = gConvSeriesCount < kColumns ? gConvSeriesCount : kColumns;
  for (int c = last; c >= 1; --c) {
    // An empty column keeps its reset figures, which avoids dividing by zero; its titles are still
    // padded.
    if (gStatCount[c] > 0) {
      gStatUvTable3[c] = gStatUvSum[c] / gStatCount[c];
      gStatUvTable4[c] = (gStatUvTable1[c] + gStatUvTable2[c]) / 2;
      const int64_t mean = Round(gStatDvSum[c] / gStatCount[c]);
      if (mean < 0 || mean > 65535) throw std::range_error("Range check error");
      gStatDvAverage[c] = static_cast<uint16_t>(mean);
      gStatDvMiddle[c] = static_cast<uint16_t>((gStatDvMax[c] + gStatDvMin[c]) >> 1);
      gStatBytesUsed[c] = gStatCount[c] * 15 / 10;
    }
    padRight(gColumnTitles[c], 20);
    padRight(gBinColumnTitles[c], 20);
  }
}

// Least-squares line; at least two X values must differ or the divisor is 0. The points (0,1),
// (1,3), (2,5) give slope (39 - 27) / (15 - 9) = 2 and offset (9 - 6) / 3 = 1.
LineFit FitLineThroughThreePoints(const std::array<FitPoint, 3>& points) {
  long double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& p : points) {
    sx += p.X;
    sy += p.Y;
    sxx += p.X * p.X;
    sxy += p.X * p.Y;
  }
  LineFit fit;
  fit.gFitSlope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
  fit.gFitOffset = (sy - sx * fit.gFitSlope) / 3;
  return fit;
}

}  // namespace velmora
