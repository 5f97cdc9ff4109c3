#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// True when the first `count` bytes of both are equal.
inline bool CompareArrays(std::span<const uint8_t> a, std::span<const uint8_t> b, size_t count) {
  return a.size() >= count && b.size() >= count && std::equal(a.begin(), a.begin() + count, b.begin());
}

// True when both have the same length and the same bytes (a prefix is not equal).
inline bool CompareBuffers(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace velmora
