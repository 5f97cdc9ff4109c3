#include "conversion/decoders/usb_line.h"

#include <algorithm>
#include <cmath>

namespace velmora {

uint16_t BinaryZeroCorrection::Count(uint16_t low, uint16_t high, std::size_t channel) {
  const auto count = static_cast<uint16_t>(low + 256 * high);
  uint16_t& last = last_[channel];
  if (count == 0 && last != 0 && on_) return last;
  last = count;
  return count;
}

void BurstStep::Step(PassIo& io, bool rowTime) {
  TMeasurementClock& clock = io.clock;
  const int slot = std::clamp(clock.gCurrentSlot, 1, 7);
  const uint8_t burstIndex = io.intervals.gIntervalSlots[static_cast<size_t>(slot - 1)][7];
  if (!inBurst_ && (burstIndex == 0 || io.gMeasNr <= 0)) {
    clock.NextMeasurement(io.gMeasNr, true, false);
    if (rowTime) rowTime_ = clock.gTimeText;
    inBurst_ = false;
    position_ = 0;
    milliseconds_ = 0;
    return;
  }
  if (position_ == 0) {
    option_ = burstIndex;
    clock.NextMeasurement(io.gMeasNr, true, false);
    inBurst_ = true;
  } else {
    ++io.gMeasNr;
    ++clock.gCountedMeas;
  }
  const std::vector<uint8_t>& counts = io.job.recorder.burstCounts;
  int n = static_cast<size_t>(option_) < counts.size() ? counts[static_cast<size_t>(option_)] : 0;
  // A burst option without measurements is taken as bursts of one: no division by zero.
  if (n < 1) n = 1;
  milliseconds_ = static_cast<int>(std::trunc(position_ * 1000.0L / n + 0.5L));
  // The staged rows take the date-time as a number, and the clock makes no texts meanwhile.
  if (rowTime) {
    std::string ms = std::to_string(milliseconds_);
    if (ms.size() < 3) ms.insert(0, 3 - ms.size(), '0');
    rowTime_ = clock.gTimeText;
    rowTime_ += io.job.choices.decimalPoint == 1 ? '.' : ',';
    rowTime_ += ms;
  }
  if (++position_ >= n) {
    position_ = 0;
    inBurst_ = false;
  }
}

void FinishUsbRow(PassIo& io) {
  io.RecordLast();
  io.clock.gPrimSecCounter = 0;
}

bool ReadUsbRecord(TDadReader& reader, bool (TDadReader::*read)(), int bytes) {
  const int64_t truncated = reader.report.truncatedRecords;
  // The readers refuse a record with a value that is no number or no byte, though they read it
  // whole.
  if (!(reader.*read)() && !(reader.gRecordCorrupt && reader.report.truncatedRecords == truncated)) return false;
  auto& w = reader.gRecordWords;
  for (int i = 1; i <= bytes; ++i)
    if ((reader.gSubstitutedWords >> i & 1u) != 0) w[static_cast<size_t>(i)] = TDadReader::kByteSubstitute;
  // A reader that tested the bytes itself has told its values above 255 already.
  if (reader.gRecordNonByte || !reader.RecordHoldsBytes(1, bytes)) {
    reader.gRecordHasData = false;
    for (int i = 1; i <= bytes; ++i)
      w[static_cast<size_t>(i)] = std::min<uint16_t>(w[static_cast<size_t>(i)], TDadReader::kByteSubstitute);
  }
  return true;
}

void SetRowDateTime(PassIo& io, const std::string& time) {
  std::string& joined = io.clock.gDateTimeText;
  joined = io.clock.gDateText;
  joined += io.job.clock.text.separateColumns ? io.job.clock.text.fieldSeparator : ' ';
  joined += time;
}

}  // namespace velmora
