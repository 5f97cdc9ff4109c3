/*
 * Copies ECG blocks from the raw data into two outputs: the raw values as echo lines into the
 * .DAC, the unpacked samples as timed lines into the .HAT. A burst has a known number of groups
 * and is written while it is read. A continuous block is first collected up to its end mark,
 * because the time between its samples follows from their number. Both then pass each five-value
 * group to WriteHatSamples, with one sample index running through the block.
 */
#include "conversion/ecg_block_writer.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace velmora {
namespace {

constexpr std::array<uint16_t, 5> kEndMarker = {'-', 'E', 'C', 'G', '-'};
constexpr const char* kBlockClose = "----------------------";
constexpr int64_t kMillisecondsPerDay = 86'400'000;

// The floor keeps the fraction positive for dates before the epoch too. A time within half a
// second of midnight rounds to 86400, which the remainder turns into 0.
int64_t SecondOfDay(TDateTime when) {
  const long double fraction = static_cast<long double>(when) - std::floor(static_cast<long double>(when));
  return static_cast<int64_t>(std::llround(fraction * 86400.0L)) % 86400;
}

}  // namespace

// The fifth value holds the two top bits of each sample, lowest pair for the fourth value. The
// group 1, 2, 3, 4, 0xE4 gives 4, 3 + 256 = 259, 2 + 512 = 514 and 1 + 768 = 769.
std::array<uint16_t, 4> EcgGroupSamples(std::span<const uint16_t, 5> g) {
  const unsigned h = g[4];
  const auto sample = [h](uint16_t low, int shift) { return static_cast<uint16_t>(low + 256 * ((h >> shift) & 3)); };
  return {sample(g[3], 0), sample(g[2], 2), sample(g[1], 4), sample(g[0], 6)};
}

std::string EcgSampleTime(int64_t secondOfDay, long double offsetSeconds, char timeSeparator, char decimal) {
  // Second 86399 with an offset of 1.5 gives 86400500 ms, which wraps to 500 and reads
  // 00:00:00.500.
  int64_t ms = secondOfDay * 1000 + static_cast<int64_t>(std::llround(offsetSeconds * 1000.0L));
  ms %= kMillisecondsPerDay;
  char text[32];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d%c%03d", static_cast<int>(ms / 3'600'000), timeSeparator,
                static_cast<int>(ms / 60'000 % 60), timeSeparator, static_cast<int>(ms / 1000 % 60), decimal,
                static_cast<int>(ms % 1000));
  return text;
}

EcgBlockWriter::EcgBlockWriter(OutputText& hat, OutputText& dac, TDadReader& reader, const EcgSettings& settings)
    : hat_(hat), dac_(dac), reader_(reader), s_(settings) {}

void EcgBlockWriter::WriteHatSamples(uint16_t& index, std::span<const uint16_t, 5> group, long double interval,
                                     int measNr, const TMeasurementClock& clock) {
  const int64_t second = SecondOfDay(clock.gMeasDateTime);
  const char decimal = s_.decimalPoint == 1 ? '.' : ',';
  const char dateTimeGap = s_.separateDateColumn ? s_.fieldSeparator : ' ';
  std::string& b = hat_.buffer();
  for (uint16_t sample : EcgGroupSamples(group)) {
    b += std::to_string(measNr);
    b += s_.fieldSeparator;
    b += clock.gDateText;
    b += dateTimeGap;
    // The offset is multiplied out from the index, not summed up, so rounding errors do not build
    // up along the block.
    b += EcgSampleTime(second, index * interval, s_.timeSeparator, decimal);
    b += s_.fieldSeparator;
    b += std::to_string(sample);
    b += "\r\n";
    ++index;
  }
  hat_.FlushWhenFull();
}

bool EcgBlockWriter::WriteEcgBurstBlock(bool longBurst, int measNr, const TMeasurementClock& clock) {
  dac_.Line("");
  dac_.Line("  Burst-" + std::to_string(measNr) + " ---------------");
  // A frequency of 0 would divide by zero below; the replacement stays in s_ for later bursts.
  if (s_.hrSetting == 0) s_.hrSetting = 600;
  const long double interval = 1.0L / s_.hrSetting;
  const int groups = longBurst ? kLongBurstGroups : kShortBurstGroups;
  uint16_t index = 0;
  for (int g = 0; g < groups; ++g) {
    if (!reader_.ReadRecord5(true)) return false;
    // Five groups make one echo line of 25 values. Both burst lengths, 150 and 375 groups, are
    // multiples of five, so a complete burst leaves no echo over.
    if (g % 5 == 4) {
      dac_.Line(reader_.gRecordEcho.view());
      reader_.gRecordEcho.clear();
    }
    const auto& w = reader_.gRecordWords;
    const std::array<uint16_t, 5> group = {w[1], w[2], w[3], w[4], w[5]};
    WriteHatSamples(index, group, interval, measNr, clock);
  }
  dac_.Line(kBlockClose);
  return true;
}

void EcgBlockWriter::WriteEcgContinuousBlock(int measNr, const TMeasurementClock& clock) {
  dac_.Line("");
  dac_.Line("  Continuous-" + std::to_string(measNr) + " ---------------");
  std::vector<uint16_t> values;
  size_t matched = 0;
  uint16_t v = 0;
  // The match is tested before the read, so the value after the end mark stays unread for the next
  // record.
  while (matched < kEndMarker.size() && reader_.ReadDadWord(v)) {
    ++reader_.gRecordBytes;
    if (values.size() == kContinuousCapacity)
      throw OutputFailure{"Conversion Error", "The continuous ECG block of measurement " + std::to_string(measNr) +
                                                  " has no end mark within " + std::to_string(kContinuousCapacity) +
                                                  " values: the raw data is damaged. Conversion stopped."};
    values.push_back(v);
    // A mismatching '-' may itself open the mark: in "-E-ECG-" the second '-' restarts the match
    // at 1 instead of 0.
    matched = v == kEndMarker[matched] ? matched + 1 : (v == kEndMarker[0] ? 1 : 0);
  }
  // Without its end mark (the raw data ended) every value read belongs to the block.
  const size_t n = matched == kEndMarker.size() ? values.size() - matched : values.size();
  // Five values carry four samples: a period of 10 s with 5000 values gives 4000 samples, 0.0025 s
  // apart.
  const long double interval = n == 0 ? 0.0L : s_.continuousPeriod / (n / 5.0L * 4.0L);
  uint16_t index = 0;
  for (size_t at = 0; at < n; at += 5) {
    const size_t count = std::min<size_t>(5, n - at);
    for (size_t i = 0; i < count; ++i) reader_.gRecordEcho.AppendValue(1, values[at + i]);
    if (at % 25 == 20) {
      dac_.Line(reader_.gRecordEcho.view());
      reader_.gRecordEcho.clear();
    }
    // A last group cut short by the marker carries no whole sample set.
    if (count == 5)
      WriteHatSamples(index, std::span<const uint16_t, 5>(values.data() + at, 5), interval, measNr, clock);
  }
  dac_.Line(kBlockClose);
}

}  // namespace velmora
