#pragma once
// What the decoders of the USB recorder line share: little-endian counts with the binary zero
// correction, and the burst step that spreads the measurements of one burst over one second.
#include <array>
#include <cstdint>
#include <string>

#include "conversion/pass_io.h"

namespace velmora {

// A count of 0 is a known fault of the USB line's memory: with the correction on, it is replaced
// by the last count of its channel. The memory lives for one pass.
class BinaryZeroCorrection {
 public:
  explicit BinaryZeroCorrection(bool on) : on_(on) {}
  // The count low + 256 · high of channel `channel` (0 or 1).
  uint16_t Count(uint16_t low, uint16_t high, std::size_t channel);

 private:
  bool on_;
  std::array<uint16_t, 2> last_{};
};

// The burst cursor: the measurements of a burst share the clock time of its first measurement and
// carry a millisecond offset; any other record is one measurement of its own.
class BurstStep {
 public:
  // Advances the measurement number (and the clock where a measurement or burst starts).
  // `rowTime`: keep the row's time text (RowTime); a caller whose rows take only their
  // date-time number leaves it, the text being a copy a record.
  void Step(PassIo& io, bool rowTime = true);
  // The time text of the row: the clock's time text, with the milliseconds inside a burst.
  const std::string& RowTime() const { return rowTime_; }
  // A burst is under way: its next measurement is not the first.
  bool InBurst() const { return inBurst_; }
  // The row's date-time: the clock's date-time plus the burst offset.
  TDateTime When(const PassIo& io) const { return io.clock.gMeasDateTime + milliseconds_ / 86400000.0; }
  int Milliseconds() const { return milliseconds_; }

 private:
  bool inBurst_ = false;
  int position_ = 0;
  int option_ = 0;
  int milliseconds_ = 0;
  std::string rowTime_;
};

// The end of every USB-line row writer, written or not: the statistics' last measurement, and
// a fresh count for the primary/secondary selection.
void FinishUsbRow(PassIo& io);

// Reads a record of `bytes` values with `read`; false only when no whole record is left. A
// record read whole keeps its place in time whatever it holds: a value that is no number stands
// as 255, the substitute of every record of bytes, and the record is converted; a value above
// 255 is no byte, and its record makes no rows (its values taken as 255 meanwhile).
bool ReadUsbRecord(TDadReader& reader, bool (TDadReader::*read)(), int bytes);

// Builds the row's joined date-time text from the date text and `time`.
void SetRowDateTime(PassIo& io, const std::string& time);

}  // namespace velmora
