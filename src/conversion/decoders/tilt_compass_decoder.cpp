// The QBX tilt, compass-tilt, magnetic and geomagnetic recorders: a temperature-and-pressure
// record, an accelerometer record and, for all but the tilt recorder, a magnetometer record a
// measurement; the interval's primary and secondary settings may leave out either part. The
// tilt recorder also records bursts of accelerometer samples and feeds the activity minutes.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "conversion/activity_accumulator.h"
#include "conversion/calibration_check.h"
#include "conversion/decoders/decoder_makers.h"
#include "conversion/magnetic_headers.h"
#include "conversion/compass_heading.h"
#include "conversion/decoders/tilt_sample_step.h"
#include "conversion/temperature_pressure.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

constexpr std::string_view kNullText = "____";

uint16_t WordAt(const TDadReader& reader, std::size_t first) {
  return static_cast<uint16_t>(reader.gRecordWords[first] + 256 * reader.gRecordWords[first + 1]);
}

// The temperature and pressure of a measurement that has them.
struct TpValues {
  double t = kNullValue, p = kNullValue, tr = kNullValue, pr = kNullValue;
};

class TiltCompassDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override {
    type_ = io.job.recorder.typeNr;
    activity_ = ActivityAccumulatorFor(io.job);
    // The compass points and the field texts' decimal point are the data files' choices.
    compass_ = io.job.compass;
    compass_.points = io.job.gUnitsPR.FType;
    compass_.gDatDecimalPoint = io.job.choices.decimalPoint;
    compass_.gTiltOption1 = io.job.tilt.gTiltOption1;
    // A memory block may end inside an angle record: its trailer values are no record values.
    io.reader.onTiltBlockStep = [dac = &io.dac, kind = io.blockEnd] { dac->FinishBlock(kind); };
    if (!IsMagneticFieldModel(type_)) return;
    if (LoadsMagnetometerCompensation(type_, compass_.gMagneticNewLayout)) TakeCompensation(io.ctx.cal);
    mnr_ = &Open(io, ".MNR", WriteMnrHeader(*io.header));
    mhn_ = &Open(io, ".MHN", WriteMhnHeader(*io.header));
    mag_ = &Open(io, ".MAG", WriteMagHeader(*io.header));
    if (HasBmd(io)) bmd_ = &Open(io, ".BMD", WriteBmdHeader(*io.header));
    if (HasBad(io)) Open(io, ".BAD", WriteBadHeader(*io.header));
  }

  void Decode(PassIo& io) override {
    const bool angleOnly = io.primSec.secondChannelOnly, tpOnly = io.primSec.firstChannelOnly;
    StartBurst(io, tpOnly);
    if (angleOnly) {
      if (AngleMeasurement(io, {}, false) && !io.clock.gSlotChanged) ++io.clock.gPrimSecCounter;
      io.RecordLast();
      return;
    }
    const TpValues tp = PressureStep(io);
    if (tpOnly) {
      TpOnlyRows(io, tp);
      if (!io.clock.gSlotChanged) ++io.clock.gPrimSecCounter;
    } else {
      io.dac.WriteRawEcho(io.gMeasNr);
      if (io.InRange()) AddBpd(io);
      AngleMeasurement(io, tp, true);
      io.clock.gPrimSecCounter = 0;
    }
    io.RecordLast();
  }

  void ClosingRows(PassIo& io) override { FlushAct(io); }
  OorSummaryChannels EndOfPass(PassIo& io) override {
    FlushAct(io);
    return {};
  }

 private:
  OutputText& Open(PassIo& io, const char* extension, const std::string& header) {
    OutputText& text = io.files->Create(extension);
    text.Write(platform::Utf8ToCp1252(header));
    return text;
  }
  // The pass loaded these from the image the conversion calibrates with.
  void TakeCompensation(const CalibrationSets& cal) {
    compass_.gCalUtc = cal.gCalUtc;
    compass_.gCalVtc = cal.gCalVtc;
    compass_.gCalWtc = cal.gCalWtc;
    compass_.gMagFieldCal = cal.gMagFieldCal;
    compass_.gCalRefTemp1 = cal.gCalRefTemp1;
    compass_.gCalRefTemp2 = cal.gCalRefTemp2;
  }
  bool HasBmd(const PassIo& io) const {
    const CompassConversionSettings& s = io.job.compass;
    return (s.gMagneticNewLayout && s.gMagCorrOn) || type_ == 17;
  }
  bool HasBad(const PassIo& io) const { return (io.job.gMagneticLayout2 || type_ == 17) && io.job.gMagCorr2On; }

  // Bursts of the tilt recorder from firmware 5: the measurement's interval slot names the
  // burst; its first sample is this record's.
  void StartBurst(PassIo& io, bool tpOnly) {
    const int measBefore = io.gMeasNr;
    const int slot = std::clamp(io.clock.gCurrentSlot, 1, 7);
    const uint8_t index = io.intervals.gIntervalSlots[static_cast<size_t>(slot - 1)][7];
    io.clock.NextMeasurement(io.gMeasNr, true, false);
    counter_ = 0;
    burstOn_ = false;
    if (index == 0 || measBefore < 1 || type_ != 14 || io.job.recorder.recVersion < 5 || tpOnly) return;
    const std::vector<uint8_t>& counts = io.job.recorder.burstCounts;
    samples_ = index < counts.size() ? counts[index] : 0;
    // A burst option without samples (beyond the recorder's list) is no burst: the record is
    // one measurement of its own.
    if (samples_ == 0) return;
    burstOn_ = true;
    io.clock.gTimeText += Separator(io);
    io.clock.gTimeText += "000";
  }

  static char Separator(const PassIo& io) { return io.job.choices.decimalPoint == 1 ? '.' : ','; }

  TpValues PressureStep(PassIo& io) {
    FormulaContext& ctx = io.ctx;
    const TemperatureChannel& t = io.steps.t1;
    const uint16_t pressCount = io.counts.DefaultPressCount;
    const long double ref = GetTemperatureReference(ctx, t.sample.Reference, io.gMeasNr, ctx.settings.gUseFreeze);
    pressure_ = TemperatureCorrectPressure(ctx, pressCount, ctx.cal.gPressCalTemp, ref, io.steps.gTempDvOor1,
                                           ctx.cal.gCalTempRef, ctx.cal.gCalPres, io.job.isReconvert,
                                           io.job.offsetAdjustPress, io.oor.OOR_Press);
    if (io.InRange()) {
      const OorLineStamp stamp = io.Stamp();
      io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                                  t.sample.Display);
      io.oorLog.WriteOorPressLines(stamp, pressure_.POOR_DV, pressure_.POOR_UV, io.oor.OOR_Press.DV.TcSt,
                                   io.oor.OOR_Press.UV.Ori, pressure_.Ptc, pressure_.PressureUnit);
    }
    io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
    io.result.statistics.AddChannelStatistic(2, pressCount, pressure_.PR);
    return {static_cast<double>(t.sample.Display), static_cast<double>(pressure_.PressureUnit),
            static_cast<double>(t.raw), static_cast<double>(pressCount)};
  }

  void AddBpd(PassIo& io) {
    const double bpd[] = {static_cast<double>(pressure_.Ptc), static_cast<double>(pressure_.PCorDiff)};
    io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, io.clock.gMeasDateTime);
  }

  void TpOnlyRows(PassIo& io, const TpValues& tp) {
    if (!io.InRange()) return;
    io.clock.JoinDateTimeText();
    AddBpd(io);
    const TDateTime when = io.clock.gMeasDateTime;
    if (type_ == 14) {
      const std::string tr = std::to_string(static_cast<int>(tp.tr)), pr = std::to_string(static_cast<int>(tp.pr));
      // Where the raw counts are a data set, its file replaces the text file at the end of the
      // conversion: the counts go to the data set, or they would be lost.
      if (io.rows.Has(ConvFileKind::DAB))
        AddRow(io, ConvFileKind::DAB, {tp.tr, tp.pr, kNullValue, kNullValue, kNullValue}, when);
      else
        io.DabLine({tr, pr, kNullText, kNullText, kNullText});
      AddRow(io, ConvFileKind::DAT, {tp.t, tp.p, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue}, when);
    } else if (type_ == 15) {
      AddRow(io, ConvFileKind::DAB, {tp.tr, tp.pr}, when);
      AddRow(io, ConvFileKind::DAT, {tp.t, tp.p}, when);
      // The last magnetometer measurement's vector; its heading texts belong to it alone.
      VectorLines(io);
    } else {
      AddRow(io, ConvFileKind::DAB,
             {tp.tr, tp.pr, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue}, when);
      AddRow(
          io, ConvFileKind::DAT,
          {tp.t, tp.p, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue, kNullValue},
          when);
    }
  }

  static void AddRow(PassIo& io, ConvFileKind kind, std::initializer_list<double> values, TDateTime when) {
    io.rows.Add(kind, io.gMeasNr, std::span<const double>(values.begin(), values.size()), when);
  }

  // The accelerometer record and what follows it; false when the input ended first.
  bool AngleMeasurement(PassIo& io, const TpValues& tp, bool combined) {
    if (!io.reader.ReadTiltRecord6(false)) return false;
    const uint16_t x = WordAt(io.reader, 1), y = WordAt(io.reader, 3), z = WordAt(io.reader, 5);
    axes_ = {x, y, z};
    tilt_ = tiltStep_.Convert(io, x, y, z, io.clock.gDateText + " " + io.clock.gTimeText);
    io.clock.JoinDateTimeText();
    const bool inRange = io.InRange();
    const TDateTime when = io.clock.gMeasDateTime;
    if (inRange) TiltRows(io, when);
    if (type_ == 14) return TiltRecorder(io, tp, inRange, when);
    if (type_ == 15) {
      if (!io.reader.ReadTiltRecord4(true)) return false;
      heading_ = TiltCompassHeading(compass_, Magnetometer(io, WordAt(io.reader, 1), WordAt(io.reader, 3), 1), false,
                                    field_, tilt_.RoundZ, tilt_.AngleZ, tiltStep_.State(), compassPass_, mag_out_,
                                    &io.result.statistics);
      if (!inRange) return true;
      AddRow(
          io, ConvFileKind::DAB,
          {tp.tr, tp.pr, double(x), double(y), double(z), double(WordAt(io.reader, 1)), double(WordAt(io.reader, 3))},
          when);
      AddRow(io, ConvFileKind::DAT,
             {tp.t, tp.p, tilt_.AngleX, tilt_.AngleY, tilt_.AngleZ, double(tilt_.EalFlag), double(heading_.Heading),
              double(heading_.Sector)},
             when);
      MagneticLines(io, false);
      return true;
    }
    if (!io.reader.ReadTiltRecord6(true)) return false;
    const uint16_t u = WordAt(io.reader, 1), v = WordAt(io.reader, 3), w = WordAt(io.reader, 5);
    heading_ = TiltCompassHeadingFromCounts(compass_, Magnetometer(io, u, v, w), field_, tiltStep_.State(),
                                            compassPass_, mag_out_, &io.result.statistics);
    if (!inRange) return true;
    if (combined) MagneticLines(io, true);
    AddRow(io, ConvFileKind::DAB, {tp.tr, tp.pr, double(x), double(y), double(z), double(u), double(v), double(w)},
           when);
    const std::array<double, 11> dat = MagnetometerDat(io, tp);
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
    if (!combined) MagneticLines(io, true);
    return true;
  }

  std::array<double, 11> MagnetometerDat(const PassIo& io, const TpValues& tp) const {
    double angleX = tilt_.AngleX, angleZ = tilt_.AngleZ;
    if (io.job.gSwapXZ) std::swap(angleX, angleZ);
    // The geomagnetic recorder's field is the length of its three calibrated field values. Like
    // every count, the field goes to the nearest whole nT with halves to the even neighbour.
    const double field = static_cast<double>(Round(type_ == 17 ? mag_out_.fieldValues[3] : field_));
    return {tp.t,
            tp.p,
            angleX,
            tilt_.AngleY,
            angleZ,
            double(tilt_.EalFlag),
            double(heading_.Heading),
            double(heading_.Sector),
            double(mag_out_.dip),
            field,
            tilt_.Roll};
  }

  void TiltRows(PassIo& io, TDateTime when) { WriteTiltRows(io, tilt_, tiltStep_.State(), when); }

  // The magnetometer's counts with the measurement's temperature, for the heading.
  MagnetometerSample Magnetometer(const PassIo& io, uint16_t u, uint16_t v, uint16_t w) const {
    MagnetometerSample m;
    m.typeNr = type_;
    m.firmware = io.job.recorder.recVersion;
    m.u = u;
    m.v = v;
    m.w = w;
    m.seconds = MeasurementSeconds(io);
    m.temperature.celsius = io.steps.t1.sample.Celsius;
    m.temperature.outsideCalibration = io.steps.gTempDvOor1;
    m.temperature.noCorrectionOutside = io.ctx.settings.gTocrOption2;
    FormulaContext& ctx = io.ctx;
    m.temperature.clampToLimits = [&ctx](long double& celsius) { return ClampToLimits(ctx, celsius); };
    return m;
  }

  // The tilt recorder: its rows, its activity minute, then the rest of a burst.
  bool TiltRecorder(PassIo& io, const TpValues& tp, bool inRange, TDateTime when) {
    const bool minuteDone = activity_.Add(0, actRows_ - 1, when, tilt_.Deviation);
    if (inRange) {
      const std::array<double, 5> axes{tp.tr, tp.pr, double(axes_[0]), double(axes_[1]), double(axes_[2])};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, axes, when);
      AddRow(io, ConvFileKind::DAT,
             {tp.t, tp.p, tilt_.AngleX, tilt_.AngleY, tilt_.AngleZ, double(tilt_.EalFlag), tilt_.Roll}, when);
      if (minuteDone) StoreMinute();  // into the closed minute's last row, before this one
      AddAct(io, when);
    }
    if (!burstOn_) return true;
    ++counter_;
    while (burstOn_)
      if (!BurstSample(io)) return false;
    return true;
  }

  // One further sample of a burst; false when the input ended first.
  bool BurstSample(PassIo& io) {
    TMeasurementClock& clock = io.clock;
    const std::string base = clock.gTimeText.substr(0, 8);
    if (!io.reader.ReadTiltRecord6(true)) return false;
    ++io.gMeasNr;
    ++clock.gCountedMeas;
    const int ms = static_cast<int>(std::trunc(counter_ * 1000.0L / samples_ + 0.5L));
    std::string msText = std::to_string(ms);
    if (msText.size() < 3) msText.insert(0, 3 - msText.size(), '0');
    ++counter_;
    const std::string sampleTime = base + Separator(io) + msText;
    if (counter_ >= samples_) {
      counter_ = 0;
      burstOn_ = false;
    }
    clock.gDateTimeText = clock.gDateText;
    clock.gDateTimeText += io.job.clock.text.separateColumns ? io.job.clock.text.fieldSeparator : ' ';
    clock.gDateTimeText += sampleTime;
    const uint16_t x = WordAt(io.reader, 1), y = WordAt(io.reader, 3), z = WordAt(io.reader, 5);
    tilt_ = tiltStep_.Convert(io, x, y, z, clock.gDateText + " " + sampleTime);
    const TDateTime first = clock.gMeasDateTime, at = first + ms / 86400000.0;
    const bool inRange = io.InRange();
    if (inRange) {
      AddRow(io, ConvFileKind::DAB, {kNullValue, kNullValue, double(x), double(y), double(z)}, at);
      AddRow(io, ConvFileKind::DAT,
             {kNullValue, kNullValue, tilt_.AngleX, tilt_.AngleY, tilt_.AngleZ, double(tilt_.EalFlag)}, at);
      TiltRows(io, first);
      AddAct(io, first);
    }
    if (activity_.Add(0, actRows_ - 1, first, tilt_.Deviation) && inRange) StoreMinute();
    return true;
  }

  // The ACT rows wait one row: a closed minute's values go to the last row written before it.
  // The row fills the activity file's own columns: the minute's VAR and ACT where a minute closed,
  // the axes in mg, the external acceleration and its flag.
  void AddAct(PassIo& io, TDateTime when) {
    FlushAct(io);
    const std::array<int32_t, 3>& mg = tiltStep_.State().gTiltAxisMg;
    pendingAct_ = PendingAct{io.gMeasNr,
                             when,
                             {kNullValue, kNullValue, kNullValue, double(mg[0]), double(mg[1]), double(mg[2]),
                              tilt_.Deviation, double(tilt_.EalFlag)}};
    ++actRows_;
  }
  void StoreMinute() {
    const ActivityMinuteResult& m = activity_.Result();
    if (!pendingAct_ || m.indexACT != actRows_ - 1) return;
    pendingAct_->values[1] = m.variance;
    pendingAct_->values[2] = m.category;
  }
  void FlushAct(PassIo& io) {
    if (!pendingAct_) return;
    io.rows.Add(ConvFileKind::ACT, pendingAct_->number, pendingAct_->values, pendingAct_->when);
    pendingAct_.reset();
  }

  // The .MNR, .MHN and .MAG lines of the measurement, and the .BMD line where it is kept.
  void MagneticLines(PassIo& io, bool withBmd) {
    const TMagnetometerOutputs& m = mag_out_;
    VectorLines(io);
    Line(io, *mag_, {m.gMagText1, m.gMagText2, m.gMagText3, m.gMagText4});
    if (withBmd && bmd_ && io.job.compass.gMagCorrOn && (type_ == 17 || io.job.compass.gMagneticNewLayout))
      Line(io, *bmd_,
           {std::to_string(m.offsets[0]), std::to_string(m.offsets[1]), std::to_string(m.offsets[2]),
            std::to_string(m.tempCorrectedOffsets[0]), std::to_string(m.tempCorrectedOffsets[1]),
            std::to_string(m.tempCorrectedOffsets[2])});
  }

  // The .MNR and .MHN lines of the last magnetometer measurement.
  void VectorLines(PassIo& io) {
    const TMagnetometerOutputs& m = mag_out_;
    Line(io, *mnr_,
         {std::to_string(m.gMagVectorMilli), std::to_string(m.gMagRawLength), std::to_string(m.gMagAxisScaled[0]),
          std::to_string(m.gMagAxisScaled[1]), std::to_string(m.gMagAxisScaled[2]), std::to_string(m.gMagAxisCounts[0]),
          std::to_string(m.gMagAxisCounts[1]), std::to_string(m.gMagAxisCounts[2])});
    Line(io, *mhn_,
         {std::to_string(m.gMagHorizontalMilli), std::to_string(m.gMagHorizontal[0]),
          std::to_string(m.gMagHorizontal[1])});
  }

  static void Line(PassIo& io, OutputText& text, std::initializer_list<std::string> fields) {
    std::string line = std::to_string(io.gMeasNr);
    line += io.fieldSep;
    line += io.clock.gDateTimeText;
    for (const std::string& f : fields) {
      line += io.fieldSep;
      line += f;
    }
    line += "\r\n";
    text.Write(platform::Utf8ToCp1252(line));
  }

  struct PendingAct {
    int number;
    TDateTime when;
    std::array<double, 8> values;
  };

  int type_ = 0;
  OutputText *mnr_ = nullptr, *mhn_ = nullptr, *mag_ = nullptr, *bmd_ = nullptr;
  bool burstOn_ = false;
  int counter_ = 0, samples_ = 0;
  TTemperatureCorrectPressure pressure_{};
  std::array<uint16_t, 3> axes_{};
  TiltSampleStep tiltStep_;
  CompassConversionSettings compass_;
  TCompassPassState compassPass_;
  TMagnetometerOutputs mag_out_;
  TTiltResult tilt_{};
  THeadingResult heading_{};
  long double field_ = 0;
  TActivityConvertion activity_;
  int actRows_ = 0;
  std::optional<PendingAct> pendingAct_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTiltCompassDecoder() { return std::make_unique<TiltCompassDecoder>(); }

}  // namespace velmora
