#pragma once
// The fields of a slot settings record, read by every heart-rate and activity decoder.
#include <cstddef>

namespace velmora {

inline constexpr std::size_t kSlotOn = 0, kSlotMode = 1, kSlotCount = 4, kSlotSaveBuffer = 5, kSlotContinuous = 8,
                             kSlotBigHrBuffer = 12;

}  // namespace velmora
