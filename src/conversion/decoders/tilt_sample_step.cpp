#include "conversion/decoders/tilt_sample_step.h"

namespace velmora {

TTiltResult TiltSampleStep::Convert(PassIo& io, uint16_t x, uint16_t y, uint16_t z) {
  return ConvertTiltSample(io.job.tilt, io.job.recorder.typeNr, x, y, z, MeasurementSeconds(io), state_,
                           &io.result.statistics);
}

long double MeasurementSeconds(const PassIo& io) { return static_cast<long double>(io.clock.gMeasDateTime) * 86400.0L; }

void WriteTiltRows(PassIo& io, const TTiltResult& r, const TTiltPassState& state, TDateTime when) {
  if (!io.InRange()) return;
  const double tnr[] = {r.LengthMg,
                        static_cast<double>(state.gTiltRawLength),
                        static_cast<double>(state.gTiltAxisMg[0]),
                        static_cast<double>(state.gTiltAxisMg[1]),
                        static_cast<double>(state.gTiltAxisMg[2]),
                        static_cast<double>(r.RoundX),
                        static_cast<double>(r.RoundY),
                        static_cast<double>(r.RoundZ)};
  io.rows.Add(ConvFileKind::TNR, io.gMeasNr, tnr, when);
  const double acc[] = {r.Acc, r.AccX, r.AccY, r.AccZ};
  io.rows.Add(ConvFileKind::ACC, io.gMeasNr, acc, when);
}

}  // namespace velmora
