// The satellite tag: records of temperature, pressure, inner temperature and light (in its
// calibration run mode also a conductivity count and a three-axis accelerometer), converted with
// the tag's own constant sets. Every measurement also gets the compressed values the tag
// transmits in its satellite messages (the CBT set).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "conversion/calibration_check.h"
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/tilt_sample_step.h"
#include "conversion/temperature_pressure.h"
#include "conversion/units.h"
#include "core/range_loaders.h"

namespace velmora {
namespace {

// Sets a value below `lo`, or one that is not a number, to `lo`, and one above `hi` to `hi`.
void ClampDouble(double& x, double lo, double hi) {
  if (std::isnan(x) || x < lo) x = lo;
  if (x > hi) x = hi;
}

constexpr uint8_t kCalibrationRunMode = 1;
constexpr double kDecibarsPerBar = 10.1972, kSeawaterDensity = 1.026;

// The words of a record in their stored order.
struct TagRecord {
  uint16_t ti = 0, t = 0, p = 0, l = 0, c = 0, x = 0, y = 0, z = 0;
  bool allErased = false;  // every byte 255: memory never written
};

TagRecord WordsOf(std::span<const uint8_t> bytes) {
  std::array<uint16_t, 8> w{};
  for (std::size_t i = 0; 2 * i + 1 < bytes.size(); ++i)
    w[i] = static_cast<uint16_t>(bytes[2 * i] + 256 * bytes[2 * i + 1]);
  TagRecord r{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]};
  r.allErased = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 255; });
  return r;
}

// The tag's calibration ranges, each count turned into its value by the tag's own constant set:
// they fill the limit sets of the register and backup image, as the connect's do, and bound the
// temperature the pressure correction may be clamped to. The 12-bit defaults would flag every
// 16-bit count of the tag (and under a correction mode replace it).
void LoadTagRanges(PassIo& io, const SatelliteTagConstants& sets) {
  const ConversionRecorder& rec = io.job.recorder;
  const RangeImages images{rec.rid, rec.rbd, io.job.gUseRbd, rec.typeNr, rec.recVersion};
  const auto by = [](const IConstantsPtr& set) {
    return RangeCurve{nullptr, 5, [set](long double count) {
                        return static_cast<long double>(set->Convert(static_cast<double>(count)));
                      }};
  };
  CalibrationSets& cal = io.ctx.cal;
  OorSettings& oor = io.ctx.oor;
  cal.gTempRange =
      LoadTemperatureRangeEx(images, by(sets.gConstT5), oor.gOorDvTemp, false, io.job.applicationType == 3);
  cal.gTempRangeMin = cal.gTempRange.Low;
  cal.gTempRangeMax = cal.gTempRange.High;
  cal.gPressRange = LoadPressureRangeEx(images, by(sets.gConstP5), oor.gOorDvPress);
  cal.gTiRange = LoadTiRangeEx(images, by(sets.gConstTi5), oor.gOorDvTi);
  LoadLightRangeEx(images, by(sets.gConstL5), oor.gOorDvLight);
  LoadLightRangeEx(images, by(sets.gConstL5Alt), oor.gOorDvLight);
  // The report tells the limits and sources the pass tested with.
  OorSettings& applied = io.result.appliedOor;
  applied.gOorDvTemp = oor.gOorDvTemp;
  applied.gOorDvPress = oor.gOorDvPress;
  applied.gOorDvTi = oor.gOorDvTi;
  applied.gOorDvLight = oor.gOorDvLight;
  io.result.ranges.temperature = cal.gTempRange.Status;
  io.result.ranges.pressure = cal.gPressRange.Status;
  io.result.ranges.innerTemperature = cal.gTiRange.Status;
}

class SatTagDecoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  // The tag's records carry no primary/secondary scheme.
  bool SelectsPrimarySecondary() const override { return true; }

  void SetUp(PassIo& io) override {
    const ConversionRecorder& rec = io.job.recorder;
    calibrationMode_ = rec.satTagRunMode == kCalibrationRunMode;
    const CalibrationSource source{rec.mid, rec.rid, rec.rbd, io.job.calibrationImageSelector};
    const CheckModel model =
        CheckModelFor(rec.typeNr, rec.recVersion, rec.serialNumber, false, rec.sensorMode, rec.oldFwType5);
    CheckConstantsObjects(sets_, io.ctx.cal, model, source.Selected(), source.Name());
    LoadTagRanges(io, sets_);
  }

  void Decode(PassIo& io) override {
    io.Next(true);
    std::array<uint8_t, 16> bytes{};
    const std::span<uint8_t> record(bytes.data(), calibrationMode_ ? 16 : 8);
    // The clock has moved on already: a short record at the end of the data is no measurement.
    if (io.reader.ReadDadBytes(record, false) < static_cast<int>(record.size())) return;
    const TagRecord r = WordsOf(record);
    if (io.InRange()) Measurement(io, r);
    io.dac.WriteRawEcho(io.gMeasNr);
    io.RecordLast();
  }

 private:
  void Measurement(PassIo& io, const TagRecord& r) {
    FormulaContext& ctx = io.ctx;
    const ConversionSettings& s = ctx.settings;
    const TDateTime when = io.clock.gMeasDateTime;
    TTiltResult tilt;
    if (calibrationMode_) tilt = tiltStep_.Convert(io, r.x, r.y, r.z, io.clock.gDateText + " " + io.clock.gTimeText);

    if (calibrationMode_) {
      const double dab[] = {double(r.t), double(r.p), double(r.ti), double(r.l),
                            double(r.c), double(r.x), double(r.y),  double(r.z)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    } else {
      const double dab[] = {double(r.t), double(r.p), double(r.ti), double(r.l)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    }

    const double celsius = sets_.gConstT5->Convert(r.t);
    const double innerCelsius = sets_.gConstTi5->Convert(r.ti);
    const long double reference = GetTemperatureReference(ctx, celsius, io.gMeasNr, s.gUseFreeze);
    // The offset switch of the conversion in hand: the retrieval's on an upload, the user's
    // reconversion setting on a reconversion.
    const TTemperatureCorrectPressure p =
        TemperatureCorrectPressure(ctx, r.p, ctx.cal.gPressCalTemp, reference, false, sets_.gConstP5TCor->GetHC(),
                                   sets_.gConstP5->GetHC(), false, io.job.offsetAdjustPress, io.oor.OOR_Press);
    const double bpd[] = {double(p.Ptc), double(p.PCorDiff)};
    io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when);

    const double x = io.job.light.gLightTempCorr ? double(r.l) : sets_.gConstL5TCor->ConvertTCorrect(r.l, celsius);
    long double lux = sets_.gConstL5->Convert(x);

    // Written in the units the data file's headers name.
    long double temperature = celsius, inner = innerCelsius;
    if (s.gUnitsT.FType == eFahrenheit) temperature = CelsiusToFahrenheit(temperature);
    if (s.gUnitsTi.FType == eFahrenheit) inner = CelsiusToFahrenheit(inner);
    if (s.gUnitsL.FType == eFootCandle) lux *= gFootCandlePerLux;
    if (calibrationMode_) {
      const double dat[] = {double(temperature), double(p.PressureUnit),
                            double(inner),       double(lux),
                            double(r.c),         tilt.AngleX,
                            tilt.AngleY,         tilt.AngleZ};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
      WriteTiltRows(io, tilt, tiltStep_.State(), when);
    } else {
      const double dat[] = {double(temperature), double(p.PressureUnit), double(inner), double(lux)};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
    }
    if (calibrationMode_ || !r.allErased) WriteCompressedRow(io, r);
  }

  // The values as the tag compresses them for a satellite message.
  void WriteCompressedRow(PassIo& io, const TagRecord& r) const {
    const double t = sets_.gConstT5->Convert(r.t);
    double tc = (t + 3) * 10;
    const double pressure = sets_.gConstP5->Convert(sets_.gConstP5TCor->ConvertTCorrect(r.p, t));
    const double depth = pressure * kDecibarsPerBar / kSeawaterDensity;
    double pc = std::isfinite(depth) ? std::trunc(depth) + 10 : 0;
    // The tag corrects its light with the temperature it transmits, by the light's own
    // temperature-correction set (as the light column does).
    const double logLight = io.job.light.gLightTempCorr
                                ? sets_.gConstL5Alt->Convert(r.l)
                                : sets_.gConstL5Alt->Convert(sets_.gConstL5TCor->ConvertTCorrect(r.l, tc / 10 - 3));
    double lc = logLight * 20 + 100;
    if (!std::isfinite(lc)) lc = 0;
    ClampDouble(tc, 0, 511);
    ClampDouble(pc, 0, 2047);
    ClampDouble(lc, 0, 255);
    const double cbt[] = {tc,
                          pc,
                          lc,
                          t,
                          pc - 10,
                          (std::trunc(lc + 0.5) - 100) / 20,
                          sets_.gConstL5Alt->Convert(r.l),
                          sets_.gConstL5->Convert(r.l)};
    io.rows.Add(ConvFileKind::CBT, io.gMeasNr, cbt, io.clock.gMeasDateTime);
  }

  bool calibrationMode_ = false;
  SatelliteTagConstants sets_;
  TiltSampleStep tiltStep_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeSatTagDecoder() { return std::make_unique<SatTagDecoder>(); }

}  // namespace velmora
