/*
 * Unpacks the byte records of the USB tilt recorders into counts and starts their temperature and
 * pressure conversion. ReadFullRecord reads, decodes and converts in one step, under the
 * measurement number current at the call.
 */
#include "conversion/decoders/usb_tilt.h"

#include <algorithm>

namespace velmora {
namespace {

uint16_t Word(std::span<const uint8_t> b, std::size_t at) { return static_cast<uint16_t>(b[at] + 256 * b[at + 1]); }

}  // namespace

AxisCounts DecodeAxisCounts(std::span<const uint8_t, 6> bytes) {
  AxisCounts a;
  a.y = Word(bytes, 0);
  a.x = Word(bytes, 2);
  a.z = Word(bytes, 4);
  return a;
}

// The axes bypass the zero correction, so an axis count of 0 stays 0.
FiveCounts DecodeFiveCounts(std::span<const uint8_t, 10> bytes, BinaryZeroCorrection& zero) {
  FiveCounts f;
  f.temperature = zero.Count(bytes[0], bytes[1], 0);
  f.pressure = zero.Count(bytes[2], bytes[3], 1);
  f.axes = DecodeAxisCounts(bytes.subspan<4, 6>());
  return f;
}

// On false, `full` and the channels' raw counts keep their earlier values.
bool ReadFullRecord(PassIo& io, BinaryZeroCorrection& zero, FiveCounts& full) {
  if (!ReadUsbRecord(io.reader, &TDadReader::ReadRecord10, 10)) return false;
  full = DecodeFiveCounts(RecordBytes<10>(io.reader), zero);
  io.steps.t1.raw = full.temperature;
  io.steps.p1.raw = full.pressure;
  io.steps.ConvertTemperaturePressureStep(io.gMeasNr);
  return true;
}

uint8_t CurrentSlotByte(const PassIo& io, std::size_t at) {
  // A slot of 0 reads the first row, a slot of 9 the seventh.
  const int slot = std::clamp(io.clock.gCurrentSlot, 1, 7);
  return io.intervals.gIntervalSlots[static_cast<size_t>(slot - 1)][at];
}

}  // namespace velmora
