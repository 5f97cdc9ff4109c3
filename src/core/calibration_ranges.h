#pragma once
#include <cstdint>

namespace velmora {

// The calibration count range of one channel as the connect worker loads it from the RID.
struct TRangeBins {
  uint16_t Bin1 = 0;  // lower count bin
  uint16_t Bin2 = 0;  // upper count bin
  uint8_t Status = 0;
  uint8_t Spare = 0;
};

}  // namespace velmora
