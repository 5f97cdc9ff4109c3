/*
 * Runs a sample through the tilt step and sorts the results into the columns of the TNR, ACC and
 * ACT rows.
 */
#include "conversion/decoders/activity_tilt.h"

namespace velmora {

SampleRows ConvertActivitySample(PassIo& io, TiltSampleStep& step, const AxisCounts& sample,
                                 std::string_view timeText) {
  const TTiltResult r = step.Convert(io, sample.x, sample.y, sample.z, timeText);
  // Read after Convert, so the raw length and axis values in the state are those of this sample,
  // not of the one before.
  const TTiltPassState& state = step.State();
  SampleRows rows;
  rows.tnr = {r.LengthMg,
              static_cast<double>(state.gTiltRawLength),
              static_cast<double>(state.gTiltAxisMg[0]),
              static_cast<double>(state.gTiltAxisMg[1]),
              static_cast<double>(state.gTiltAxisMg[2]),
              static_cast<double>(r.RoundX),
              static_cast<double>(r.RoundY),
              static_cast<double>(r.RoundZ)};
  rows.acc = {r.Acc, r.AccX, r.AccY, r.AccZ};
  rows.actTilt = {r.AxisMg[0], r.AxisMg[1], r.AxisMg[2], r.Deviation, static_cast<double>(r.EalFlag)};
  rows.deviation = r.Deviation;
  return rows;
}

}  // namespace velmora
