// A temperature and a pressure a record: the temperature-depth recorders, with their bursts and
// their primary/secondary records of two temperatures or two pressures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "conversion/decoders/decoder_makers.h"
#include "conversion/temperature_pressure.h"
#include "data/data_set.h"
#include "conversion/formula_lane.h"
#include "conversion/staged_outputs.h"

namespace velmora {
namespace {

// The temperature-corrected pressure of channel 1's count for measurement `measNr`, by the
// formula state given.
TTemperatureCorrectPressure CorrectedPressure(FormulaContext& ctx, const TemperatureSteps& steps, ConversionOor& oor,
                                              const ConversionJob& job, uint16_t count, int measNr) {
  const long double ref = GetTemperatureReference(ctx, steps.t1.sample.Reference, measNr, ctx.settings.gUseFreeze);
  return TemperatureCorrectPressure(ctx, count, ctx.cal.gPressCalTemp, ref, steps.gTempDvOor1, ctx.cal.gCalTempRef,
                                    ctx.cal.gCalPres, job.isReconvert, job.offsetAdjustPress, oor.OOR_Press);
}

TTemperatureCorrectPressure CorrectedPressure(PassIo& io, uint16_t count, int measNr) {
  return CorrectedPressure(io.ctx, io.steps, io.oor, io.job, count, measNr);
}

// A measurement's temperature and pressure with their out-of-range lines on a formula lane,
// its rows and statistics on the storing thread. Only where no pasteurisation column follows.
class TpFinisher final : public MeasurementFinisher {
 public:
  explicit TpFinisher(PassIo& io) : out_(io) {}

  void Finish(FormulaLane& lane, const StagedMeasurement& m, FinishedMeasurement& done) override {
    const TemperatureChannel& t = lane.Temperature(m);
    lane.Ctx().measDuration1Seconds = m.seconds;
    const TTemperatureCorrectPressure p =
        CorrectedPressure(lane.Ctx(), lane.Steps(), lane.Oor(), lane.Job(), m.pressureCount, m.measNr);
    done.writesRow = m.writesRow;
    if (!m.writesRow) return;
    if ((t.dvCode | t.uvCode | p.POOR_DV | p.POOR_UV) != 0) Log(lane, m, t, p);
    done.measNr = m.measNr;
    done.plain = m.plain;
    done.milliseconds = m.milliseconds;
    done.raw = {t.raw, m.pressureCount};
    // The pressure in its unit is the value of its statistic: the row takes it from there.
    done.counts = {p.Ptc, static_cast<int32_t>(p.PCorDiff)};
    done.statistics = {t.sample.Display, p.PR};
  }

  void StoreLines(std::string_view lines) override { out_.Lines(lines); }
  void Flush() override { out_.FlushLog(); }

  void Store(const FinishedMeasurement& done) override {
    if (!done.writesRow) return;
    const TDateTime when = done.When();
    const double bpd[] = {static_cast<double>(done.counts[0]), static_cast<double>(done.counts[1])};
    out_.Row(ConvFileKind::BPD, done.measNr, bpd, done.plain);
    const double dab[] = {static_cast<double>(done.raw[0]), static_cast<double>(done.raw[1])};
    out_.Row(ConvFileKind::DAB, done.measNr, dab, when);
    const double dat[] = {static_cast<double>(done.statistics[0]), static_cast<double>(done.statistics[1])};
    out_.Row(ConvFileKind::DAT, done.measNr, dat, when);
    out_.Statistic(1, done.raw[0], done.statistics[0]);
    out_.Statistic(2, done.raw[1], done.statistics[1]);
  }

 private:
  static void Log(FormulaLane& lane, const StagedMeasurement& m, const TemperatureChannel& t,
                  const TTemperatureCorrectPressure& p) {
    const ConversionOor& oor = lane.Oor();
    const OorLineStamp stamp = lane.Stamp(m);
    lane.Log().WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                 t.sample.Display);
    lane.Log().WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                                  p.PressureUnit);
  }

  StagedOutputs out_;
};

class DefaultDecoder : public RecordDecoder {
 public:
  bool StoresThroughStage() const override { return true; }
  bool PassConvertsTemperature() const override { return finisher_ == nullptr; }
  // A data line of text (a model without the data set) takes the burst's time text: that stays
  // here, as does the pasteurisation column.
  MeasurementFinisher* FinishesOnStage(PassIo& io, bool temperatureStep) override {
    if (!temperatureStep || !io.rows.Has(ConvFileKind::DAB) || !io.rows.Has(ConvFileKind::DAT) || io.pu.applies)
      return nullptr;
    finisher_ = std::make_unique<TpFinisher>(io);
    return finisher_.get();
  }
  void Decode(PassIo& io) override {
    if (io.primSec.firstChannelOnly && !inBurst_) return WriteTwoTemperatures(io);
    if (io.primSec.secondChannelOnly && !inBurst_) return WriteTwoPressures(io);
    TMeasurementClock& clock = io.clock;
    const int countMeasNr = io.gMeasNr;  // the temperature count is read before the clock moves
    const int slot = std::clamp(clock.gCurrentSlot, 1, 7);
    const TIntervalSlotSettings& settings = io.intervals.gIntervalSlots[static_cast<size_t>(slot - 1)];
    int msOffset = 0;
    if (inBurst_ || (settings[6] != 0 && io.gMeasNr > 0)) {
      inBurst_ = true;
      if (burstPosition_ > 0) {
        ++io.gMeasNr;
        ++clock.gCountedMeas;
      } else {
        burstOption_ = settings[7];
        clock.NextMeasurement(io.gMeasNr, true, false);
      }
      const std::vector<uint8_t>& counts = io.job.recorder.burstCounts;
      burstCount_ = static_cast<size_t>(burstOption_) < counts.size() ? counts[static_cast<size_t>(burstOption_)] : 0;
      // A burst of no measurements is taken as one: no division by zero.
      if (burstCount_ < 1) burstCount_ = 1;
      msOffset = static_cast<int>(std::trunc(burstPosition_ * 1000.0L / burstCount_ + 0.5L));
      burstTime_ = true;
      // Staged rows take the date-time as a number, and the clock makes no texts meanwhile.
      if (finisher_ == nullptr) BurstRowTime(io, msOffset);
      if (++burstPosition_ >= burstCount_) {
        inBurst_ = false;
        burstPosition_ = 0;
      }
    } else {
      clock.NextMeasurement(io.gMeasNr, true, false);
      burstTime_ = false;
      inBurst_ = false;
      burstPosition_ = 0;
    }
    if (finisher_ != nullptr) return StageTpRow(io, countMeasNr, msOffset);
    WriteTpRows(io, msOffset);
  }

 private:
  // A burst row's time: the clock's with the milliseconds of its place in the burst.
  void BurstRowTime(const PassIo& io, int msOffset) {
    rowTime_ = io.clock.gTimeText;
    rowTime_ += io.job.choices.decimalPoint == 1 ? '.' : ',';
    const char digits[3] = {static_cast<char>('0' + msOffset / 100), static_cast<char>('0' + msOffset / 10 % 10),
                            static_cast<char>('0' + msOffset % 10)};
    rowTime_.append(digits, 3);
  }

  // The record's counts and clock to the finisher, whose thread runs the formulas.
  void StageTpRow(PassIo& io, int countMeasNr, int msOffset) {
    TMeasurementClock& clock = io.clock;
    io.storing->AddMeasurement([&](StagedMeasurement& m) {
      m.measNr = io.gMeasNr;
      m.countMeasNr = countMeasNr;
      m.plain = clock.gMeasDateTime;
      m.milliseconds = static_cast<int16_t>(msOffset);
      m.seconds = clock.gMeasDuration1.seconds;
      m.temperatureCount = io.counts.TempCount;
      m.pressureCount = io.counts.DefaultPressCount;
      m.writesRow = io.reader.gRecordHasData && io.InRange();
    });
    io.RecordLast();
    clock.gPrimSecCounter = 0;
  }

  void WriteTpRows(PassIo& io, int msOffset) {
    TMeasurementClock& clock = io.clock;
    ConversionOor& oor = io.oor;
    const TemperatureChannel& t = io.steps.t1;
    const uint16_t pressCount = io.counts.DefaultPressCount;
    const TTemperatureCorrectPressure p = CorrectedPressure(io, pressCount, io.gMeasNr);
    const std::string pu = io.PuText(p.PECo2, t.sample.Celsius);
    if (io.reader.gRecordHasData && io.InRange()) {
      const OorLineStamp stamp = io.Stamp();
      io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                  t.sample.Display);
      io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                                   p.PressureUnit);
      const TDateTime plain = clock.gMeasDateTime;
      const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
      io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, plain);
      // The row's joined text carries the burst time; only text lines read it, data sets take
      // the row's date.
      if (!io.rows.Has(ConvFileKind::DAB) || !io.rows.Has(ConvFileKind::DAT)) {
        std::string& joined = clock.gDateTimeText;
        joined = clock.gDateText;
        joined += io.job.clock.text.separateColumns ? io.job.clock.text.fieldSeparator : ' ';
        joined += burstTime_ ? rowTime_ : clock.gTimeText;
      }
      const TDateTime when = plain + msOffset / 86400000.0;
      if (io.rows.Has(ConvFileKind::DAB)) {
        const double v[] = {static_cast<double>(t.raw), static_cast<double>(pressCount)};
        io.rows.Add(ConvFileKind::DAB, io.gMeasNr, v, when);
      } else {
        io.DabLine({std::to_string(t.raw), std::to_string(pressCount)});
      }
      if (io.rows.Has(ConvFileKind::DAT)) {
        io.AddDatRow({static_cast<double>(t.sample.Display), static_cast<double>(p.PressureUnit)}, when);
      } else {
        io.DatLine({io.formats.FormatTemperature(t.sample.Display), io.formats.FormatPressure(p.PressureUnit)}, pu);
      }
      io.AddStatistic(1, t.raw, t.sample.Display);
      io.AddStatistic(2, pressCount, p.PR);
    }
    io.RecordLast();
    clock.gPrimSecCounter = 0;
  }

  static void CountSecondMeasurement(TMeasurementClock& clock, bool changedAtFirst) {
    if (changedAtFirst) {
      clock.gSlotMeasCount = 2;
      clock.gPrimSecCounter += 2;
    } else if (!clock.gSlotChanged) {
      ++clock.gPrimSecCounter;
    }
  }

  void WriteTwoTemperatures(PassIo& io) {
    TemperatureSteps& steps = io.steps;
    TMeasurementClock& clock = io.clock;
    // The temperature-only record holds the first measurement in its second count.
    steps.t1.raw = io.counts.TempCount;
    io.Next(true);
    const bool changed = clock.gSlotChanged;
    if (!changed) ++clock.gPrimSecCounter;
    io.WriteTemperature(steps.t1, io.PuText(0, steps.t1.sample.Celsius, true));
    io.Next(true);
    steps.t2.raw = io.counts.TempCount2;
    steps.ConvertTemperature2(io.gMeasNr);
    CountSecondMeasurement(clock, changed);
    io.WriteTemperature(steps.t2, io.PuText(0, steps.t2.sample.Celsius, true));
    io.RecordLast();
  }

  void WriteTwoPressures(PassIo& io) {
    const TemperatureSteps& steps = io.steps;
    bool changed = false;
    int i = 0;
    for (uint16_t count : {io.counts.PressCount, io.counts.PressCount2}) {
      io.Next(true);
      if (i == 0) {
        changed = io.clock.gSlotChanged;
        if (!changed) ++io.clock.gPrimSecCounter;
      } else {
        CountSecondMeasurement(io.clock, changed);
      }
      const TTemperatureCorrectPressure p = CorrectedPressure(io, count, io.gMeasNr);
      io.WritePressure(count, p, io.PuText(p.PECo2, steps.t1.sample.Celsius));
      ++i;
    }
    io.RecordLast();
  }

  std::unique_ptr<TpFinisher> finisher_;  // set when a thread of its own runs the formulas
  // The burst cursor.
  bool inBurst_ = false;
  int burstPosition_ = 0, burstOption_ = 0, burstCount_ = 1;
  std::string rowTime_;     // the time text of a burst's measurement, with its milliseconds
  bool burstTime_ = false;  // the row takes rowTime_, else the clock's time text
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeDefaultDecoder() { return std::make_unique<DefaultDecoder>(); }

}  // namespace velmora
