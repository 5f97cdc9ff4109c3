#pragma once
#include <cstdint>

namespace velmora {

// Start-time parts: year minus 2000, month, day, hour, minute, second.
struct TStartTimeParts {
  uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

}  // namespace velmora
