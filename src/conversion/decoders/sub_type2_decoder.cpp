// Two pressures a record: the pressure-only sub-type, which has no temperature channel.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/temperature_pressure.h"

namespace velmora {
namespace {

class SubType2Decoder : public RecordDecoder {
 public:
  // Holds because Decode hands its rows to io.rows and its statistics to io.AddStatistic; a direct
  // write to io.result.statistics here would break it.
  bool StoresThroughStage() const override { return true; }
  void Decode(PassIo& io) override {
    const FormulaContext& ctx = io.ctx;
    const ConversionSettings& s = ctx.settings;
    // The correction temperature is a setting or the calibration's own, as no temperature is
    // measured.
    const long double tcPc = s.gTempCorPonly ? s.gJustPTref : ctx.cal.gPressCalTemp;
    for (uint16_t count : {io.counts.PressCount, io.counts.PressCount2}) {
      const long double ref = GetTemperatureReference(io.ctx, tcPc, io.gMeasNr, s.gUseFreeze);
      const TTemperatureCorrectPressure p =
          TemperatureCorrectPressure(io.ctx, count, ctx.cal.gPressCalTemp, ref, false, ctx.cal.gCalTempRef,
                                     ctx.cal.gCalPres, io.job.isReconvert, io.job.offsetAdjustPress, io.oor.OOR_Press);
      // The formulas above take gMeasNr as it stands before this step, while InRange, the stamp
      // and the clock time are read after it, so the call cannot simply move.
      io.Next(true);
      if (io.InRange()) {
        io.oorLog.WriteOorPressLines(io.Stamp(), p.POOR_DV, p.POOR_UV, io.oor.OOR_Press.DV.TcSt,
                                     io.oor.OOR_Press.UV.Ori, p.Ptc, p.PressureUnit);
        const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
        io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, io.clock.gMeasDateTime);
        io.DabLine({std::to_string(count)});
        io.DatLine({io.formats.FormatPressure(p.PressureUnit)});
      }
      // Outside the range test: a measurement that gets no rows is still handed to the statistics.
      io.AddStatistic(1, count, p.PR);
    }
    io.RecordLast();
  }

  OorSummaryChannels EndOfPass(PassIo&) override { return {.temperature = false}; }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeSubType2Decoder() { return std::make_unique<SubType2Decoder>(); }

}  // namespace velmora
