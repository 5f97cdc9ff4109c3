#pragma once
// One accelerometer sample of an activity recorder through the tilt conversion: the values of
// its rows in the tilt (TNR), acceleration (ACC) and activity (ACT) data sets.
#include <array>
#include <string_view>

#include "conversion/decoders/activity_records.h"
#include "conversion/decoders/tilt_sample_step.h"
#include "conversion/pass_io.h"

namespace velmora {

struct SampleRows {
  std::array<double, 8> tnr{};      // gn, gr, Xn, Yn, Zn, Xr, Yr, Zr
  std::array<double, 4> acc{};      // G, Xacc, Yacc, Zacc
  std::array<double, 5> actTilt{};  // Xn, Yn, Zn, EA(mg), EAL
  double deviation = 0;             // the external acceleration in mg
};

// Converts one sample of the measurement in hand with the job's tilt settings and writes its
// line in the pass's 90° tilt file; `step` carries the roll hold from sample to sample through
// the pass. `timeText`: the sample's date text, a blank and its time text.
SampleRows ConvertActivitySample(PassIo& io, TiltSampleStep& step, const AxisCounts& sample, std::string_view timeText);

}  // namespace velmora
