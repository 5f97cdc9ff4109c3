#pragma once
// The tilt recorders' re-conversion settings: angle offsets and user axis ranges.
#include <array>
#include <cstdint>

namespace velmora {

// A user range of raw counts and what follows from it.
struct AxisRange {
  uint16_t min = 1500, max = 2500;
  int Mid() const { return (int(min) + int(max)) / 2; }
  int Span() const { return max > min ? max - min : min - max; }
};

}  // namespace velmora
