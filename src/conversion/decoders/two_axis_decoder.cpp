/*
 * Turns the records of a two-axis recorder into out-of-range lines, data rows and channel
 * statistics. SetUp prepares tilt_ and compass_; Decode then takes one of two paths by the
 * primary/secondary flags: an angle record alone, or a temperature-and-pressure record with or
 * without an angle record behind it. The derived class supplies the angle formula and names, and
 * tells whether the move to the measurement comes before or after the conversion. Output is
 * written only for a measurement in range.
 */
#include "conversion/decoders/two_axis_decoder.h"

#include <algorithm>

#include "conversion/temperature_pressure.h"
#include "conversion/two_axis_calibration.h"
#include "core/recorder_families.h"
#include "data/data_set.h"

namespace velmora {

// Word 3 carries the top four bits of both counts. Words 1 to 3 of 52, 205 and 0xB2 give 52 + 256
// · 2 = 564 and 205 + 256 · 11 = 3021. The words are 16 bits wide, so the clamp holds a sum such
// as 65535 + 256 at 65535 instead of letting it wrap.
std::array<uint16_t, 2> TwoAxisCounts(const std::array<uint16_t, 22>& w) {
  const auto count = [](int low, int nibble) { return uint16_t(std::clamp(low + 256 * nibble, 0, 0xFFFF)); };
  return {count(w[1], w[3] % 16), count(w[2], (w[3] / 16) % 16)};
}

void TwoAxisDecoder::SetUp(PassIo& io) {
  const ConversionRecorder& rec = io.job.recorder;
  tilt_ = io.job.tilt;
  compass_ = io.job.compass;
  compass_.points = io.job.gUnitsPR.FType;
  compass_.gDatDecimalPoint = io.job.choices.decimalPoint;
  const TwoAxisCalibration cal =
      LoadTwoAxisCalibration({rec.rid, rec.rbd, io.job.gUseRbd, rec.typeNr, rec.recVersion}, io.ctx.oor);
  // The calibration goes on last, onto the decoder's own copies, once the job's settings are in
  // place.
  ApplyTwoAxisCalibration(cal, tilt_, compass_);
  // The report tells the limits the angles were tested with, and where they came from.
  io.result.appliedOor.gOorDvAngle = io.ctx.oor.gOorDvAngle;
  io.result.ranges.angle1 = cal.range1.Status;
  io.result.ranges.angle2 = cal.range2.Status;
}

void TwoAxisDecoder::Decode(PassIo& io) {
  // The logic recorder measures both every time.
  const bool logic = IsLogicModel(io.job.recorder.typeNr);
  // With both flags set the angle path wins, since angleOnly is tested first below.
  const bool angleOnly = !logic && io.primSec.secondChannelOnly;
  const bool tpOnly = !logic && io.primSec.firstChannelOnly;
  // The temperature belongs to the measurement number the record was read at, even where the
  // clock moves first: the dive shift keeps its counts by that number.
  const int countMeasNr = io.gMeasNr;
  // A decoder that moves here skips the later Next in either path, so no measurement moves twice.
  if (AdvancesFirst()) io.Next(true);
  if (angleOnly)
    AngleOnly(io);
  else
    WithTemperature(io, !tpOnly, countMeasNr);
  io.RecordLast();
}

void TwoAxisDecoder::CountSingleMeasurement(PassIo& io) {
  if (!io.clock.gSlotChanged) ++io.clock.gPrimSecCounter;
}

void TwoAxisDecoder::AngleOnly(PassIo& io) {
  const std::array<uint16_t, 2> counts = TwoAxisCounts(io.reader.gRecordWords);
  const TwoAxisAngles a = Angles(io, counts);
  if (!AdvancesFirst()) io.Next(true);
  CountSingleMeasurement(io);
  if (!io.InRange()) return;
  WriteAngleLines(io, counts, a);
  const TDateTime when = io.clock.gMeasDateTime;
  // The null values hold the places of temperature and pressure, so the angles stay in columns 3
  // and 4 as in a full row.
  const double dab[] = {kNullValue, kNullValue, double(counts[0]), double(counts[1])};
  io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
  io.AddDatRow({kNullValue, kNullValue, a.values[0], a.values[1]}, when);
  io.result.statistics.AddChannelStatistic(3, counts[0], a.values[0]);
  io.result.statistics.AddChannelStatistic(4, counts[1], a.values[1]);
}

void TwoAxisDecoder::WithTemperature(PassIo& io, bool angles, int countMeasNr) {
  FormulaContext& ctx = io.ctx;
  TemperatureChannel& t = io.steps.t1;
  // Taken out now because ReadRecord3 below refills gRecordWords with the angle record.
  const std::array<uint16_t, 2> tp = TwoAxisCounts(io.reader.gRecordWords);
  t.raw = tp[0];
  io.steps.ConvertTemperature1(countMeasNr);
  const uint16_t pressCount = tp[1];
  const long double ref = GetTemperatureReference(ctx, t.sample.Reference, io.gMeasNr, ctx.settings.gUseFreeze);
  const TTemperatureCorrectPressure p =
      TemperatureCorrectPressure(ctx, pressCount, ctx.cal.gPressCalTemp, ref, io.steps.gTempDvOor1, ctx.cal.gCalTempRef,
                                 ctx.cal.gCalPres, io.job.isReconvert, io.job.offsetAdjustPress, io.oor.OOR_Press);
  if (!AdvancesFirst()) io.Next(true);

  std::array<uint16_t, 2> counts{};
  TwoAxisAngles a;
  if (angles) {
    // The temperature-and-pressure record's echo goes before the angle record is read.
    io.dac.WriteRawEcho(io.gMeasNr);
    io.clock.gPrimSecCounter = 0;
    // When this read fails the measurement gives no rows, lines or statistics, not even for its
    // temperature and pressure; Decode still calls RecordLast.
    if (!io.reader.ReadRecord3(false)) return;
    counts = TwoAxisCounts(io.reader.gRecordWords);
    a = Angles(io, counts);
  } else {
    CountSingleMeasurement(io);
  }
  // Tested only after the angle record is read, so a measurement out of range still consumes both
  // its records and the next one starts at the right place.
  if (!io.InRange()) return;
  const OorLineStamp stamp = io.Stamp();
  io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                              t.sample.Display);
  io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, io.oor.OOR_Press.DV.TcSt, io.oor.OOR_Press.UV.Ori, p.Ptc,
                               p.PressureUnit);
  if (angles) WriteAngleLines(io, counts, a);
  const TDateTime when = io.clock.gMeasDateTime;
  const double bpd[] = {double(p.Ptc), double(p.PCorDiff)};
  io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when);
  if (angles) {
    const double dab[] = {double(t.raw), double(pressCount), double(counts[0]), double(counts[1])};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    io.AddDatRow({double(t.sample.Display), double(p.PressureUnit), a.values[0], a.values[1]}, when);
  } else {
    const double dab[] = {double(t.raw), double(pressCount)};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    io.AddDatRow({double(t.sample.Display), double(p.PressureUnit)}, when);
  }
  io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
  io.result.statistics.AddChannelStatistic(2, pressCount, p.PR);
  if (angles) {
    io.result.statistics.AddChannelStatistic(3, counts[0], a.values[0]);
    io.result.statistics.AddChannelStatistic(4, counts[1], a.values[1]);
  }
}

// Both callers come here after the move to the measurement and the range test, so the stamp
// belongs to the measurement whose rows follow.
void TwoAxisDecoder::WriteAngleLines(PassIo& io, std::array<uint16_t, 2> counts, const TwoAxisAngles& a) {
  const OorLineStamp stamp = io.Stamp();
  const std::array<const char*, 2> names = AngleNames();
  for (std::size_t i = 0; i < 2; ++i) {
    const TOOR& oor = io.oor.OOR_Angle[i];
    io.oorLog.WriteOorLines(stamp, names[i], a.rawCodes[i], a.engineeringCodes[i], oor.DV.TcSt, oor.UV.Ori, counts[i],
                            a.texts[i]);
  }
}

}  // namespace velmora
