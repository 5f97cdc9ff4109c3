#pragma once
#include <array>
#include <cstdint>

namespace velmora {

// The counts of a record of two 12-bit samples: the high count is the first sample.
inline void SamplePair(const std::array<uint16_t, 22>& w, uint16_t& first, uint16_t& second) {
  first = static_cast<uint16_t>(w[2] + 256 * ((w[3] >> 4) & 15));
  second = static_cast<uint16_t>(w[1] + 256 * (w[3] & 15));
}

}  // namespace velmora
