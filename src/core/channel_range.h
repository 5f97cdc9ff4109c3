#pragma once
#include <cstdint>

namespace velmora {

// A channel's calibrated count range: its bins, where they came from and the values there.
struct ChannelRange {
  uint16_t Bin1 = 0, Bin2 = 0;
  uint8_t Status = 0;  // 0 defaults, 1 from the register image, 2 from the backup image
  long double Low = 0, High = 0;
};

}  // namespace velmora
