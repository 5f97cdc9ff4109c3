#pragma once
#include <cstddef>

namespace velmora {

// The state a conversion's threads write for every record is kept on cache lines of its own:
// a neighbour that another thread writes would make each of their writes wait for the line.
inline constexpr std::size_t kCacheLine = 64;

}  // namespace velmora
