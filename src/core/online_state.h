#pragma once
// Set while an online measurement runs: the data sets, the chart loader and the conversion's
// temperature step behave as for live data.
namespace velmora {

extern bool gOnlineMeasuring;

}  // namespace velmora
