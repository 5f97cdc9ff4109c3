#pragma once
// Records the corrections of one connected recorder are kept in: the measured
// durations and the GPS receive codes of model 6.
#include <cstdint>

namespace velmora {

struct TDuration {
  int64_t Days = 0, Hours = 0, Minutes = 0, Seconds = 0;
};

// GPS code formats of model 6 (the original's TFPS).
struct TGpsCodeFormats {
  uint8_t NS = 1, EW = 0, BK = 60, LK = 20, PRC = 0;
};

}  // namespace velmora
