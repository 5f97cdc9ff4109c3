// A temperature and a conductivity a record: the QBX CTD with its conductivity-temperature
// sub-type active (no pressure sensor; salinity at the user's fixed depth).
#include "conversion/decoders/conductivity_step.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

// Turns each record into one measurement. Decode expects the pass to have filled io.counts and
// converted steps.t1 already, since nothing here converts the temperature. The class keeps no
// fields of its own, so no record depends on the one before through it.
class CtSampleDecoder : public RecordDecoder {
 public:
  void Decode(PassIo& io) override {
    TemperatureSteps& steps = io.steps;
    const TemperatureChannel& t = steps.t1;
    const uint16_t count = io.counts.CondCount;
    const long double depth = io.ctx.settings.gCTPref;
    // This runs before io.Next moves the measurement on, so the number is passed as gMeasNr + 1:
    // with gMeasNr at 4, the offset and drift are taken for measurement 5. Both correction sets
    // get the one temperature the record holds.
    TTemperatureCorrectConductivity c = ConductivityStep(io, {.count = count,
                                                              .pressureDbar = depth,
                                                              .measNr = io.gMeasNr + 1,
                                                              .celsiusA = t.sample.Celsius,
                                                              .celsiusB = t.sample.Celsius,
                                                              .temperatureDvOor = steps.gTempDvOor1});
    // The sound speed is taken before the zero rules, from the salinity as converted.
    const double sound = TConvVelocity::Mackenzie(static_cast<double>(t.sample.Celsius), static_cast<double>(c.SE),
                                                  static_cast<double>(depth));
    // Moves on before the data check, so a record of erased memory still takes its place in the
    // numbering and the later rows keep their times.
    io.Next(true);
    // Erased memory gives no measurement, as with the other recorders.
    if (io.reader.gRecordHasData) {
      // Statistics are added ahead of the range check and the zero rules, so they include
      // measurements outside the range and hold the converted values, not the zeros shown in the
      // rows.
      TChannelStatistics& stats = io.result.statistics;
      stats.AddChannelStatistic(1, t.raw, t.sample.Display);
      stats.AddChannelStatistic(2, count, c.SE);
      stats.AddChannelStatistic(3, count, c.CoE);
      if (io.InRange()) WriteRows(io, t, count, c, sound);
    }
    io.RecordLast();
  }

  // Pressure is reported as absent because the depth used here is a setting, not a measured
  // channel.
  OorSummaryChannels EndOfPass(PassIo&) override {
    return {.temperature = true, .pressure = false, .conductivity = true};
  }

 private:
  // Takes c by reference because the zero rules change it in place; the caller must have finished
  // with the converted values by then.
  static void WriteRows(PassIo& io, const TemperatureChannel& t, uint16_t count, TTemperatureCorrectConductivity& c,
                        double sound) {
    const ConversionOor& oor = io.oor;
    io.oorLog.WriteOorTempLines(io.Stamp(), t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                t.sample.Display);
    WriteConductivityOorLines(io, c);
    // Placed between the log lines and the rows: the log gets the values as converted, while the
    // .DAT row may show 0 for them.
    ApplyQbxZeroRules(io, c);
    const TDateTime when = io.clock.gMeasDateTime;
    const double dab[] = {static_cast<double>(t.raw), static_cast<double>(count)};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    const double dat[] = {static_cast<double>(t.sample.Display), static_cast<double>(c.SE), static_cast<double>(c.CoE),
                          sound};
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
    WriteBcdLine(io, c);
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeCtSampleDecoder() { return std::make_unique<CtSampleDecoder>(); }

}  // namespace velmora
