/*
 * Converts one raw three-axis sample into a tilt result, hands it to the A90 output and writes the
 * TNR and ACC rows. Convert passes state_ to the conversion and then to the A90 output, and
 * callers pass the same state to WriteTiltRows, so a sample's rows belong after its own Convert
 * and before the next.
 */
#include "conversion/decoders/tilt_sample_step.h"

#include "core/date_time.h"
#include "data/data_environment.h"

namespace velmora {

TTiltResult TiltSampleStep::Convert(PassIo& io, uint16_t x, uint16_t y, uint16_t z, std::string_view timeText) {
  const TTiltResult r = ConvertTiltSample(io.job.tilt, io.job.recorder.typeNr, x, y, z, MeasurementSeconds(io), state_,
                                          &io.result.statistics);
  // Built at the first sample and then kept, so later changes to these settings have no effect on
  // it.
  if (!a90_) {
    const DataEnvironment& env = io.job.dataEnvironment ? *io.job.dataEnvironment : gDataEnvironment();
    A90Settings s;
    s.recorderText = io.header->recorderText;
    s.decimals = A90Decimals(io.job.applicationType, io.job.gUnitsPR.FDecimals);
    s.format.dateTimeText = io.header->dateTimeText;
    s.format.dateAndTimeTogether = !io.job.clock.text.separateColumns;
    s.format.datFormat = env.datFormatSettings;
    s.format.convertFromNr = io.job.range.gConvertFromNr;
    a90_ = std::make_unique<TiltA90Output>(std::move(s));
  }
  // Called for samples out of range as well, with the range result as an argument.
  a90_->Sample(*io.files, io.InRange(), io.gMeasNr, timeText, state_);
  return r;
}

// The start in days becomes seconds, then the clock's total is added: a start at 06:00 adds 0.25 *
// 86400 = 21600 to its date's seconds, and a total of 90 makes that 21690.
long double MeasurementSeconds(const PassIo& io) {
  const TStartDateTimeParts& s = io.job.clock.start;
  const TDateTime start = EncodeDate(2000 + s.year, s.month, s.day) + EncodeTime(s.hour, s.minute, s.second, 0);
  return static_cast<long double>(start) * 86400.0L + io.clock.gClockTotal;
}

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
