#include "conversion/decoders/usb_tilt.h"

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

FiveCounts DecodeFiveCounts(std::span<const uint8_t, 10> bytes, BinaryZeroCorrection& zero) {
  FiveCounts f;
  f.temperature = zero.Count(bytes[0], bytes[1], 0);
  f.pressure = zero.Count(bytes[2], bytes[3], 1);
  f.axes = DecodeAxisCounts(bytes.subspan<4, 6>());
  return f;
}

}  // namespace velmora
