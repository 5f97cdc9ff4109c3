// The temperature-and-light recorder: four 10-bit samples a record, each a temperature or a
// light measurement as the primary/secondary scheme of its interval decides.
#include <algorithm>
#include <array>
#include <cmath>

#include "conversion/calibration_polynomial.h"
#include "conversion/decoders/decoder_makers.h"
#include "conversion/temperature_pressure.h"
#include "conversion/units.h"
#include "data/data_set.h"

namespace velmora {
namespace {

// The light in hand lives in light_, value_ and the two codes, the temperature in io.steps.t1, and
// both stay from record to record. A light count is corrected with whatever temperature t1 holds,
// so the order of the two conversions decides which temperature that is.
class BirdDecoder : public RecordDecoder {
 public:
  // The methods below call ConvertTemperature1 themselves, because a record may hold no
  // temperature at all.
  bool PassConvertsTemperature() const override { return false; }
  // The bird's own rule picks its records' channels (below).
  bool SelectsPrimarySecondary() const override { return true; }

  void Decode(PassIo& io) override {
    const auto& w = io.reader.gRecordWords;
    TMeasurementClock& clock = io.clock;
    if (io.gMeasNr == 0) {
      First(io, w);
      return;
    }
    const TIntervalSlotSettings& slot =
        io.intervals.gIntervalSlots[static_cast<size_t>(std::clamp(clock.gCurrentSlot, 1, 7) - 1)];
    BirdChannelFlags f;
    SelectPrimarySecondaryBird(PrimSecFromSlot(slot), io.gMeasNr, clock.gPrimSecCounter, f);
    std::array<uint16_t, 4> s{};
    // Words 1 to 4 give the low eight bits and word 5 the top two, with sample 0 in its bits 6 and
    // 7. For a word 1 of 0x2C and a word 5 of 0x40, sample 0 is 44 + 256 = 300.
    for (size_t i = 0; i < 4; ++i) s[i] = static_cast<uint16_t>((w[i + 1] & 0xFF) + ((w[5] >> (6 - 2 * i)) & 3) * 256);

    if (f.firstChannelOnly || f.secondChannelOnly) {
      for (uint16_t sample : s)
        if (!Single(io, sample, f.firstChannelOnly)) return;
    } else if (f.firstChannelMarker || f.secondChannelMarker) {
      const bool temperature = f.firstChannelMarker;
      // Two single measurements on the marked channel come first, then one pair. A changed
      // interval step in either single ends the record there.
      if (Single(io, s[0], temperature) && Single(io, s[1], temperature)) Combined(io, s[2], s[3], !temperature);
      clock.gPrimSecCounter = 0;
    } else {
      Combined(io, s[0], s[1], false);
      // The first pair may bring a new interval step, and the second pair is then dropped.
      if (!clock.gSlotChanged) Combined(io, s[2], s[3], false);
      clock.gPrimSecCounter = 0;
    }
  }

 private:
  // The first record of a pass: one temperature and one light count of up to 12 bits, held at
  // the 10-bit range.
  void First(PassIo& io, const std::array<uint16_t, 22>& w) {
    TemperatureSteps& steps = io.steps;
    // A low byte of 16 with a high part of 4 gives 1040, which is held at 1023.
    steps.t1.raw = static_cast<uint16_t>(std::min(w[1] + (w[3] & 15) * 256, 1023));
    light_ = static_cast<uint16_t>(std::min(w[2] + ((w[3] >> 4) & 15) * 256, 1023));
    steps.t2.raw = 0;
    steps.ConvertTemperature1(io.gMeasNr);
    // Comes after the temperature, which the light correction reads.
    LightFromCount(io);
    io.Next(true);
    WriteBoth(io);
    io.clock.gPrimSecCounter = 0;
    io.RecordLast();
  }

  // One temperature or light measurement; false when the interval step changed with it, which
  // drops the rest of the record.
  bool Single(PassIo& io, uint16_t sample, bool temperature) {
    TemperatureSteps& steps = io.steps;
    if (temperature) {
      steps.t1.raw = sample;
      steps.ConvertTemperature1(io.gMeasNr);
      io.Next(true);
      io.WriteTemperature(steps.t1, {});
    } else {
      light_ = sample;
      LightFromCount(io);
      io.Next(true);
      if (io.InRange()) {
        WriteTemperatureLog(io);
        WriteLightLog(io);
        Rows(io, kNullValue, light_, kNullValue, value_);
      }
      // Stands outside the range test, so light measurements out of range count too.
      io.result.statistics.AddChannelStatistic(2, light_, value_);
    }
    io.RecordLast();
    // The counter restarts with the new step. Otherwise it moves on, and
    // SelectPrimarySecondaryBird gets it with the next record.
    if (io.clock.gSlotChanged) {
      io.clock.gPrimSecCounter = 0;
      return false;
    }
    ++io.clock.gPrimSecCounter;
    return true;
  }

  // Temperature and light together. After a run of light measurements the light is corrected
  // with the temperature before this one.
  void Combined(PassIo& io, uint16_t temperature, uint16_t light, bool lightFirst) {
    TemperatureSteps& steps = io.steps;
    io.Next(true);
    steps.t1.raw = temperature;
    light_ = light;
    // Before ConvertTemperature1 runs, t1 still holds the previous temperature.
    if (lightFirst) LightFromCount(io);
    steps.ConvertTemperature1(io.gMeasNr);
    if (!lightFirst) LightFromCount(io);
    // WriteBoth adds the statistics itself, so either branch counts the measurement once.
    if (io.InRange())
      WriteBoth(io);
    else
      AddStatistics(io);
    io.RecordLast();
  }

  void WriteBoth(PassIo& io) {
    const TemperatureChannel& t = io.steps.t1;
    WriteTemperatureLog(io);
    WriteLightLog(io);
    Rows(io, t.raw, light_, static_cast<double>(t.sample.Display), value_);
    AddStatistics(io);
  }

  void AddStatistics(PassIo& io) {
    const TemperatureChannel& t = io.steps.t1;
    io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
    io.result.statistics.AddChannelStatistic(2, light_, value_);
  }

  static void WriteTemperatureLog(PassIo& io) {
    const TemperatureChannel& t = io.steps.t1;
    io.oorLog.WriteOorTempLines(io.Stamp(), t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                                t.sample.Display);
  }

  void WriteLightLog(PassIo& io) const {
    io.oorLog.WriteOorLightLines(io.Stamp(), dvCode_, uvCode_, io.oor.OOR_Light.DV.TcSt, io.oor.OOR_Light.UV.Ori,
                                 light_, value_);
  }

  // The rows of a measurement; a missing channel's cell stays empty.
  void Rows(PassIo& io, double tCount, double lCount, double t, long double light) const {
    const TDateTime when = io.clock.gMeasDateTime;
    const auto text = [&io](double v, bool count, bool isLight) -> std::string {
      if (v == kNullValue) return "____";
      if (count) return std::to_string(static_cast<int>(v));
      return isLight ? io.formats.FormatLight(v) : io.formats.FormatTemperature(v);
    };
    // A data set that is present gets numbers; without one the values go out as a text line, with
    // ____ for a missing channel.
    if (io.rows.Has(ConvFileKind::DAB)) {
      const double v[] = {tCount, lCount};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, v, when);
    } else {
      io.DabLine({text(tCount, true, false), text(lCount, true, true)});
    }
    if (io.rows.Has(ConvFileKind::DAT)) {
      io.AddDatRow({t, static_cast<double>(light)}, when);
    } else {
      io.DatLine({text(t, false, false), text(static_cast<double>(light), false, true)});
    }
  }

  // The light count in hand to lux (or foot-candles), with its out-of-range codes.
  void LightFromCount(PassIo& io) {
    FormulaContext& ctx = io.ctx;
    const ConversionSettings& s = ctx.settings;
    const LightChannelSettings& l = io.job.light;
    TemperatureSteps& steps = io.steps;
    const long double measured = GetTemperatureReference(ctx, steps.t1.sample.Celsius, io.gMeasNr, false);
    long double x = TemperatureCorrectRawValue(ctx.cal.gPressCalTemp, light_, measured, ctx.cal.gConvLightTempSet, 5);
    CheckLimit(x, 0, 1023);
    // The raw count replaces the corrected one when gLightTempCorr is set, or when the temperature
    // count was out of range and gTocrOption2 is on.
    if (l.gLightTempCorr || (steps.gTempDvOor1 && s.gTocrOption2)) x = light_;
    TOOR& oor = io.oor.OOR_Light;
    dvCode_ = TestOORLight(ctx.oor, static_cast<uint16_t>(std::trunc(x)), oor.DV);
    bool estimated = false;
    if (dvCode_ != 0) {
      // An out-of-range count either goes through the straight-line estimate, which bypasses the
      // polynomial, or is replaced by oor.DV.TC and then converted as usual.
      if (l.gLightOcrLinCalc) {
        value_ = x * ctx.linEst.gLinEstLSlope + ctx.linEst.gLinEstLOffset;
        estimated = true;
      } else {
        x = oor.DV.TC;
      }
    }
    if (!estimated) value_ = CalibrationPolynomial(ctx.cal.gConvLightSet, 5, x);
    if (io.job.offsetAdjustLight) value_ -= l.gOffsetL.FValue;
    // Adds a fixed amount for each second of gMeasDuration1: 0.001 over 5000 s adds 5.
    if (l.gLightCorrOn) value_ += l.gLightCorrValue * static_cast<long double>(io.clock.gMeasDuration1.seconds);
    // Tested before the next two steps, so the limits see a negative value as it is and apply to
    // the value before any change to foot-candles.
    uvCode_ = TestOORELight(ctx.oor, value_, oor.UV);
    // Written as a negation so that a value that is not a number becomes 0 as well.
    if (!(value_ >= 0)) value_ = 0;
    if (s.gUnitsL.FType == eFootCandle) value_ *= gFootCandlePerLux;
  }

  uint16_t light_ = 0;
  long double value_ = 0;
  uint8_t dvCode_ = 0, uvCode_ = 0;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeBirdDecoder() { return std::make_unique<BirdDecoder>(); }

}  // namespace velmora
