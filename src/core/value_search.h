#pragma once
#include <span>

namespace velmora {

// Binary search over the first `count` of ascending values. True with `index` at an equal
// element; otherwise False with `index` at the last element below the value (-1 when none).
bool FindValueIndex(std::span<const double> values, int count, int& index, double value);

}  // namespace velmora
