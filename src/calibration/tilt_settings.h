#pragma once
// The tilt recorders' re-conversion settings: angle offsets, user axis ranges and options.
#include <array>
#include <cstdint>

namespace velmora {

// Tilt options the conversion reads; not kept in any INI file.
extern bool gTiltOption1;  // "Use 90° sum correction"
extern bool gTiltChb;      // "Use Quiescent 2° level correction"
extern bool gSwapXZ;       // type 16: swap X-tilt and Z-tilt in the data file
extern bool gTiltChk2;     // types 14, 16 and 35: no pitch limit in the roll calculation

// A user range of raw counts and what follows from it.
struct AxisRange {
  uint16_t min = 1500, max = 2500;
  int Mid() const { return (int(min) + int(max)) / 2; }
  int Span() const { return max > min ? max - min : min - max; }
};

}  // namespace velmora
