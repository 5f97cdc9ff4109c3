// The Tarvik CTD of the USB line: temperature, pressure, conductivity and inner temperature a
// record, low byte first; the Tarvik CT sub-type has no pressure and stores its conductivity
// inverted. The conductivity is corrected with the inner temperature, where its cell sits.
#include <algorithm>

#include "conversion/decoders/conductivity_step.h"
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_line.h"
#include "conversion/temperature_pressure.h"

namespace velmora {
namespace {

// Below this raw count the cell is out of the water: conductivity and salinity show 0.
constexpr uint16_t kDryCellCount = 200;

// The raw counts of one record. For the sub-type without pressure, that count stays 0.
struct TarvikCtdCounts {
  uint16_t temperature = 0, pressure = 0, conductivity = 0, ti = 0;
};

class TarvikCtdDecoder : public RecordDecoder {
 public:
  // This one flag picks the record length, the word layout, the formulas run and the columns and
  // statistic channels written, so a change to one layout has to be followed through all of these.
  void SetUp(PassIo& io) override { ct_ = io.ctx.recorder.SubTypeActive; }

  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    // A failed read returns before Next, so the clock does not move for a measurement that is not
    // there.
    if (!ReadUsbRecord(reader, ct_ ? &TDadReader::ReadByteRecord6 : &TDadReader::ReadByteRecord8, ct_ ? 6 : 8)) return;
    const TarvikCtdCounts n = Counts(reader.gRecordWords);
    io.Next(true);
    TemperatureSteps& steps = io.steps;
    steps.t1.raw = n.temperature;
    // Temperature goes first: the pressure step takes its reference and its out-of-range flag, and
    // the conductivity step takes the flag and the pressure.
    steps.ConvertTemperature1(io.gMeasNr);
    FormulaContext& ctx = io.ctx;
    const ConversionJob& job = io.job;
    ConversionOor& oor = io.oor;
    uint8_t tiDv = 0, tiUv = 0;
    long double tiCelsius = 0;
    // All three must hold: a reconversion, a recorder with a pressure channel, and the pressure
    // temperature correction switched on.
    const bool useReference = job.isReconvert && ctx.recorder.HasPressureChannel && ctx.settings.gPressTcorOn;
    const long double ti =
        InnerTemperatureFromCounts(ctx, n.ti, ctx.cal.gCalTi, job.linearCorrectionTi, job.offsetAdjustTi, useReference,
                                   oor.OOR_Ti, tiDv, tiUv, tiCelsius);
    const TemperatureChannel& t = steps.t1;
    TTemperatureCorrectPressure p;
    if (!ct_) {
      const long double ref = GetTemperatureReference(ctx, t.sample.Reference, io.gMeasNr, ctx.settings.gUseFreeze);
      p = TemperatureCorrectPressure(ctx, n.pressure, ctx.cal.gPressCalTemp, ref, steps.gTempDvOor1,
                                     ctx.cal.gCalTempRef, ctx.cal.gCalPres, job.isReconvert, job.offsetAdjustPress,
                                     oor.OOR_Press);
    }
    // Both temperatures are the inner one in Celsius, not the displayed ti. Without a pressure
    // channel the step runs at 0 dbar, as p was never filled.
    TTemperatureCorrectConductivity c = ConductivityStep(io, {.count = n.conductivity,
                                                              .pressureDbar = ct_ ? 0 : p.Pd,
                                                              .measNr = io.gMeasNr + 1,
                                                              .celsiusA = tiCelsius,
                                                              .celsiusB = tiCelsius,
                                                              .temperatureDvOor = steps.gTempDvOor1});
    // An empty record goes through the formulas as well but gets no rows or statistics; RecordLast
    // is still called for it.
    if (reader.gRecordHasData && io.InRange()) WriteRows(io, n, p, c, ti);
    io.RecordLast();
  }

 private:
  TarvikCtdCounts Counts(const std::array<uint16_t, 22>& w) const {
    // The low byte comes first: 16 followed by 39 gives 16 + 256 * 39 = 10000.
    const auto word = [&w](size_t low) { return static_cast<uint16_t>(w[low] + 256 * w[low + 1]); };
    TarvikCtdCounts n;
    n.temperature = word(1);
    // The inverted count is turned back here, so later code sees one scale: a stored 30000 becomes
    // 2767, and 32700 becomes 67, which counts as a dry cell.
    if (ct_) {
      // A stored value above 32767 cannot come from the cell: it is taken as no conductivity.
      n.conductivity = static_cast<uint16_t>(std::max(0, 32767 - int(word(3))));
      n.ti = word(5);
    } else {
      n.pressure = word(3);
      n.conductivity = word(5);
      n.ti = word(7);
    }
    return n;
  }

  void WriteRows(PassIo& io, const TarvikCtdCounts& n, const TTemperatureCorrectPressure& p,
                 TTemperatureCorrectConductivity& c, long double ti) {
    const ConversionOor& oor = io.oor;
    const ConversionSettings& s = io.ctx.settings;
    const TemperatureChannel& t = io.steps.t1;
    const OorLineStamp stamp = io.Stamp();
    io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                t.sample.Display);
    if (!ct_)
      io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                                   p.PressureUnit);
    WriteConductivityOorLines(io, c);
    // Limit set 2 (the recorder's own ranges): its minimum is the third of the minima.
    const uint16_t condMin = io.ctx.oor.gOorDvCond[2];
    // The dry-cell test applies whatever gZeroOorSal says: a count of 199 gives zeros, 200 does
    // not. The limit test needs the switch. Both come after the out-of-range lines, which thus get
    // the values as converted, and before the sound speed, rows and statistics, which get the
    // zeros.
    if ((s.gZeroOorSal && c.BinTempCorrected <= condMin) || n.conductivity < kDryCellCount) c.CoE = c.SE = 0;
    // Here the sound speed follows the zero rule.
    const double depth = ct_ ? static_cast<double>(s.gCTPref) : p.meters;
    // Takes the water temperature in Celsius, not the displayed one, which may be in another unit.
    // Without a pressure channel the depth comes from the gCTPref setting.
    const double sound =
        TConvVelocity::Mackenzie(static_cast<double>(t.sample.Celsius), static_cast<double>(c.SE), depth);
    const TDateTime when = io.clock.gMeasDateTime;
    TChannelStatistics& stats = io.result.statistics;
    stats.AddChannelStatistic(1, t.raw, t.sample.Display);
    if (ct_) {
      const double dab[] = {double(t.raw), double(n.conductivity), double(n.ti)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
      const double dat[] = {double(t.sample.Display), double(c.SE), double(c.CoE), sound};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
      // Salinity and conductivity share one raw count. Without pressure they are channels 2 and 3;
      // with it pressure takes channel 2 and they move up to 3 and 4.
      stats.AddChannelStatistic(2, n.conductivity, c.SE);
      stats.AddChannelStatistic(3, n.conductivity, c.CoE);
    } else {
      const double bpd[] = {double(p.Ptc), double(p.PCorDiff)};
      io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when);
      const double dab[] = {double(t.raw), double(n.pressure), double(n.conductivity), double(n.ti)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
      // The inner temperature closes this row; the row without pressure leaves it out, though its
      // count is in the DAB row.
      const double dat[] = {
          double(t.sample.Display), double(p.PressureUnit), double(c.SE), double(c.CoE), sound, double(ti)};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
      stats.AddChannelStatistic(2, n.pressure, p.PR);
      stats.AddChannelStatistic(3, n.conductivity, c.SE);
      stats.AddChannelStatistic(4, n.conductivity, c.CoE);
    }
    // Comes after the zero rule, so it gets c with any zeros already set.
    WriteBcdLine(io, c);
  }

  bool ct_ = false;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTarvikCtdDecoder() { return std::make_unique<TarvikCtdDecoder>(); }

}  // namespace velmora
