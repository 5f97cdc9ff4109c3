#include "conversion/decoders/activity_tilt.h"

#include "core/date_time.h"

namespace velmora {
namespace {

// Seconds since the calendar epoch of the measurement in hand: the sequence start plus the
// measurement clock, which the position-based gravity correction reads.
long double MeasurementSeconds(const PassIo& io) {
  const TStartDateTimeParts& s = io.job.clock.start;
  const TDateTime start = EncodeDate(2000 + s.year, s.month, s.day) + EncodeTime(s.hour, s.minute, s.second, 0);
  return static_cast<long double>(start) * 86400.0L + io.clock.gClockTotal;
}

}  // namespace

SampleRows ConvertActivitySample(PassIo& io, TTiltPassState& state, const AxisCounts& sample) {
  const TTiltResult r = ConvertTiltSample(io.job.tilt, io.job.recorder.typeNr, sample.x, sample.y, sample.z,
                                          MeasurementSeconds(io), state, &io.result.statistics);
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
