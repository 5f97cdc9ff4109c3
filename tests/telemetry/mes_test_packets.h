#pragma once
// Telemetry packets built from the bit layout of a MES packet, for the tests.
#include <array>
#include <cstdint>

namespace velmora::test {

// Byte 1: marker 0x80, measurement ID bits 0-2 in bits 4-6, recorder ID in bits 0-3.
// Byte 2: marker, ID bits 3-9. Byte 3: marker, temperature bits 0-2 in bits 4-6, ID bits 10-13.
// Byte 4: marker, temperature bits 3-9. Byte 5: marker, pressure bits 0-5 in bits 1-6,
// temperature bit 10. Byte 6: marker 0x20, pressure bits 6-10 in bits 0-4.
inline std::array<uint8_t, 6> MatPacket(int recorderId, int measurementId, int temp11 = 0, int press11 = 0) {
  const unsigned m = unsigned(measurementId), t = unsigned(temp11), p = unsigned(press11);
  return {uint8_t(0x80 | ((m & 7) << 4) | (unsigned(recorderId) & 0x0F)),
          uint8_t(0x80 | ((m >> 3) & 0x7F)),
          uint8_t(0x80 | ((t & 7) << 4) | ((m >> 10) & 0x0F)),
          uint8_t(0x80 | ((t >> 3) & 0x7F)),
          uint8_t(0x80 | ((p & 0x3F) << 1) | ((t >> 10) & 1)),
          uint8_t(0x20 | ((p >> 6) & 0x1F))};
}

}  // namespace velmora::test
