#pragma once
#include <cstdint>

namespace velmora {

// Rows between vertical rescalings of a chart while an online measurement runs.
extern uint16_t gChartRefreshEvery;
// Set by an undo-zoom of an online chart; the next load refits its vertical axes.
extern bool gRefitVerticalAxes;

}  // namespace velmora
