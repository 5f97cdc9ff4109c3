#pragma once
// After a reconversion the angle recorders keep the raw range of their angle
// columns in the recorder INI, from which the tilt and compass dialogs start.
#include <array>
#include <cstdint>

namespace velmora {

struct TChannelStatistics;

// Puts the minimum and maximum of the model's angle columns into `stat` (pairs X, Y, Z,
// U, V, W); false, and `stat` untouched, for a model without angle columns.
bool TakeAngleStatistics(int model, const TChannelStatistics& statistics, std::array<uint16_t, 12>& stat);

}  // namespace velmora
