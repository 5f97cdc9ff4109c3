#pragma once
// A run of recorder firmware versions that a per-model fact holds for.
#include <cstdint>

namespace velmora {

struct FirmwareSpan {
  uint8_t first = 255;  // an empty span: first above last
  uint8_t last = 0;
  constexpr bool Holds(int version) const { return version >= first && version <= last; }
};

}  // namespace velmora
