/*
 * Turns temperatures and samples into rows of the activity data sets. Full, AccelerationOnly and
 * TemperatureOnly first open a measurement with io.Next, then convert the temperature if there is
 * one, then add rows through SampleStep or TemperatureRows. A caller may also open the measurement
 * and call SampleStep itself. DAB, DAT and ACT rows pass through held_, because a closing minute
 * or a late temperature may still change them; TNR and ACC rows go straight to io.rows.
 */
#include "conversion/decoders/activity_g1_measurements.h"

#include <vector>

#include "data/data_set.h"

namespace velmora {
namespace {

double Or(const std::optional<uint16_t>& v) { return v ? static_cast<double>(*v) : kNullValue; }

}  // namespace

// Only a full count passes: 4 bytes of a 6-byte sample give false.
bool ActivityG1Measurements::Read(PassIo& io, std::vector<uint8_t>& record, std::size_t n, bool continued) {
  record.assign(n, 0);
  return io.reader.ReadDadBytes(record, continued) == static_cast<int>(n);
}

// The result refers to t1 or t2 inside io.steps, so the next conversion of the same channel
// overwrites it. raw is set first, as the convert call is handed only the measurement number.
const TemperatureChannel& ActivityG1Measurements::Temperature(PassIo& io, uint16_t count, bool second) {
  TemperatureSteps& steps = io.steps;
  TemperatureChannel& ch = second ? steps.t2 : steps.t1;
  ch.raw = count;
  if (second)
    steps.ConvertTemperature2(io.gMeasNr);
  else
    steps.ConvertTemperature1(io.gMeasNr);
  return ch;
}

void ActivityG1Measurements::TemperatureOorAndStatistics(PassIo& io, const TemperatureChannel& t) {
  io.oorLog.WriteOorTempLines(io.Stamp(), t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                              t.sample.Display);
  io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
}

void ActivityG1Measurements::SampleStep(PassIo& io, const AxisCounts& s, const TemperatureChannel* temperature,
                                        const G1Heart* heart) {
  const SampleRows r = ConvertActivitySample(io, tilt_, s, io.clock.gDateText + " " + io.clock.gTimeText);
  // Tilt and minute take the sample even when the measurement is out of range, as the range test
  // comes after them. The ACT index is that of the last row so far, because this measurement's row
  // is added further down.
  const bool closed =
      minutes_->Add(io.gMeasNr - 1, Count(io, ConvFileKind::ACT) - 1, io.clock.gMeasDateTime, r.deviation);
  if (!io.InRange()) return;
  if (closed) {
    // The closed minute's variance and category go to its last rows, before the rows of this
    // measurement let them go to their files. Its last DAT row is the last one so far, not the
    // one the measurement number gives: a continuous ECG measurement has no row.
    const ActivityMinuteResult& m = minutes_->Result();
    // DAT rows run temperature, variance, category, deviation; with heart columns, heart rate and
    // quality index come after the temperature and move the variance from column 1 to 3.
    const int datColumn = heart_ ? 3 : 1;
    const int lastDatRow = Count(io, ConvFileKind::DAT) - 1;
    for (const auto& [kind, row, column] :
         {std::tuple{ConvFileKind::DAT, lastDatRow, datColumn}, {ConvFileKind::ACT, m.indexACT, 1}}) {
      SetValue(io, kind, row, column, m.variance);
      SetValue(io, kind, row, column + 1, static_cast<double>(m.category));
    }
  }
  const TDateTime when = io.clock.gMeasDateTime;
  const double tc = temperature ? double(temperature->raw) : kNullValue;
  const double t = temperature ? static_cast<double>(temperature->sample.Display) : kNullValue;
  if (temperature) TemperatureOorAndStatistics(io, *temperature);
  std::vector<double> dab{tc};
  std::vector<double> dat{t};
  if (heart_) {
    dab.push_back(heart ? double(heart->word) : kNullValue);
    dat.insert(dat.end(), {heart ? Or(heart->filtered.heartRate) : kNullValue,
                           heart ? Or(heart->filtered.qualityIndex) : kNullValue});
  }
  dab.insert(dab.end(), {double(s.x), double(s.y), double(s.z)});
  // The two nulls keep the places of variance and category until the minute closes.
  dat.insert(dat.end(), {kNullValue, kNullValue, r.deviation});
  held_.Add(io.rows, ConvFileKind::DAB, io.gMeasNr, dab, when);
  held_.Add(io.rows, ConvFileKind::DAT, io.gMeasNr, dat, when);
  io.rows.Add(ConvFileKind::TNR, io.gMeasNr, r.tnr, when);
  io.rows.Add(ConvFileKind::ACC, io.gMeasNr, r.acc, when);
  std::vector<double> act{t, kNullValue, kNullValue};
  act.insert(act.end(), r.actTilt.begin(), r.actTilt.end());
  held_.Add(io.rows, ConvFileKind::ACT, io.gMeasNr, act, when);
}

void ActivityG1Measurements::Full(PassIo& io, const AxisCounts& s, uint16_t count, bool second, const G1Heart* heart) {
  io.Next(true);
  const TemperatureChannel& t = Temperature(io, count, second);
  SampleStep(io, s, &t, heart);
}

void ActivityG1Measurements::AccelerationOnly(PassIo& io, const AxisCounts& s) {
  io.Next(true);
  SampleStep(io, s, nullptr);
}

void ActivityG1Measurements::TemperatureOnly(PassIo& io, uint16_t count, bool second, const G1Heart* heart) {
  io.Next(true);
  TemperatureRows(io, Temperature(io, count, second), heart);
}

// A measurement without a sample feeds neither tilt nor minute and adds no ACT, TNR or ACC row.
// Its heart columns depend on the pointer passed in, not on heart_.
void ActivityG1Measurements::TemperatureRows(PassIo& io, const TemperatureChannel& t, const G1Heart* heart) {
  if (!io.InRange()) return;
  TemperatureOorAndStatistics(io, t);
  const TDateTime when = io.clock.gMeasDateTime;
  std::vector<double> dab{double(t.raw)};
  std::vector<double> dat{static_cast<double>(t.sample.Display)};
  if (heart) {
    dab.push_back(double(heart->word));
    dat.insert(dat.end(), {Or(heart->filtered.heartRate), Or(heart->filtered.qualityIndex)});
  }
  held_.Add(io.rows, ConvFileKind::DAB, io.gMeasNr, dab, when);
  held_.Add(io.rows, ConvFileKind::DAT, io.gMeasNr, dat, when);
}

}  // namespace velmora
