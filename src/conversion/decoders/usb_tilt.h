#pragma once
// What the tilt and compass recorders of the USB line share: their record layouts, the axis
// counts handed to the tilt computation, and the tilt rows (TNR and ACC) of every sample.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "conversion/decoders/activity_records.h"
#include "conversion/decoders/usb_line.h"
#include "conversion/pass_io.h"

namespace velmora {

// A full record: temperature and pressure (with the binary zero correction), then the axes.
struct FiveCounts {
  uint16_t temperature = 0, pressure = 0;
  AxisCounts axes;
};

// Y, X, Z, two bytes each, low byte first.
AxisCounts DecodeAxisCounts(std::span<const uint8_t, 6> bytes);
// Temperature, pressure, then the axes as DecodeAxisCounts.
FiveCounts DecodeFiveCounts(std::span<const uint8_t, 10> bytes, BinaryZeroCorrection& zero);

// Reads a full record into `full` and converts its temperature and pressure; false when no
// record is left.
bool ReadFullRecord(PassIo& io, BinaryZeroCorrection& zero, FiveCounts& full);

// Byte `at` of the interval slot the measurement is in.
uint8_t CurrentSlotByte(const PassIo& io, std::size_t at);

// The bytes of the record the reader has just read (values 1 to n of the record words).
template <std::size_t N>
std::array<uint8_t, N> RecordBytes(const TDadReader& reader) {
  std::array<uint8_t, N> b{};
  for (std::size_t i = 0; i < N; ++i) b[i] = static_cast<uint8_t>(reader.gRecordWords[i + 1]);
  return b;
}

}  // namespace velmora
