/*
 * Halves a range of ascending values until it meets an equal element or the range is empty.
 */
#include "core/value_search.h"

#include <algorithm>

namespace velmora {

bool FindValueIndex(std::span<const double> values, int count, int& index, double value) {
  int low = 0, high = std::min(count, static_cast<int>(values.size())) - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (values[middle] == value) {
      index = middle;
      return true;
    }
    if (values[middle] < value)
      low = middle + 1;
    else
      high = middle - 1;
  }
  // The bounds have crossed and high stands just below the value: searching {1, 3} for 2 gives 0.
  index = high;
  return false;
}

}  // namespace velmora
