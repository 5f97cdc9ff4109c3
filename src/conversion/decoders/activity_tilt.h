#pragma once
// One accelerometer sample of an activity recorder through the tilt conversion: the values of
// its rows in the tilt (TNR), acceleration (ACC) and activity (ACT) data sets.
#include <array>

#include "conversion/decoders/activity_records.h"
#include "conversion/pass_io.h"
#include "conversion/tilt_from_accelerometer.h"

namespace velmora {

struct SampleRows {
  std::array<double, 8> tnr{};      // gn, gr, Xn, Yn, Zn, Xr, Yr, Zr
  std::array<double, 4> acc{};      // G, Xacc, Yacc, Zacc
  std::array<double, 5> actTilt{};  // Xn, Yn, Zn, EA(mg), EAL
  double deviation = 0;             // the external acceleration in mg
};

// Converts one sample of the measurement in hand with the job's tilt settings; `state` carries
// the roll hold from sample to sample through the pass.
SampleRows ConvertActivitySample(PassIo& io, TTiltPassState& state, const AxisCounts& sample);

}  // namespace velmora
