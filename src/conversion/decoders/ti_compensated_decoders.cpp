// The inner-temperature-compensated recorders: three records hold the temperatures, pressures
// and inner temperatures of two samples, and each pressure is corrected with the inner
// temperature of its sample.
#include <memory>

#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/sample_pair.h"
#include "conversion/temperature_pressure.h"
#include "conversion/ti_corrected_store.h"

namespace velmora {
namespace {

// The store that writes the compensated samples, common to both record layouts.
class TiCompensatedDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override {
    const TiCorrectedStore::Outputs outputs{io.rows, &io.oorLog, &io.btdBuffer, io.fieldSep};
    store_ =
        std::make_unique<TiCorrectedStore>(io.clock, io.result.statistics, io.oor, io.job.range,
                                           io.ctx.settings.gUnitBarCorrection, io.job.recorder.serialNumber, outputs);
  }

 protected:
  std::unique_ptr<TiCorrectedStore> store_;
};

// The pass reads the three records itself; their echo is written after the decoder, once.
class TiCorrectedDecoder : public TiCompensatedDecoder {
 public:
  void Decode(PassIo& io) override {
    TiCorrectedChannel first, second;
    TDadReader& reader = io.reader;
    if (!reader.ReadRecord3(false)) return;
    SamplePair(reader.gRecordWords, first.rawT, second.rawT);
    io.dac.FinishDacFirstBlock();
    if (!reader.ReadRecord3(true)) return;
    SamplePair(reader.gRecordWords, first.rawP, second.rawP);
    io.dac.FinishDacFirstBlock();
    if (!reader.ReadRecord3(true)) return;
    SamplePair(reader.gRecordWords, first.rawTi, second.rawTi);
    const ConversionJob& job = io.job;
    const TiCorrectedStore::SampleOptions options{job.linearCorrectionTi, job.offsetAdjustTi, job.offsetAdjustPress,
                                                  job.offsetAdjustTemp, job.isReconvert};
    store_->ConvertTiCorrectedRecord(io.ctx, io.gMeasNr, first, second, options);
    io.WriteBtdLines();
  }
};

// Firmware version 1: the first of the three records (two temperatures) is read and its first
// temperature converted by the pass; the decoder reads the pressures and the inner temperatures.
class TiVersion1Decoder : public TiCompensatedDecoder {
 public:
  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    io.dac.FinishDacFirstBlock();
    if (!reader.ReadRecord3(true)) return;
    uint16_t p1 = 0, p2 = 0, ti1 = 0, ti2 = 0;
    SamplePair(reader.gRecordWords, p1, p2);
    io.dac.FinishDacFirstBlock();
    if (!reader.ReadRecord3(true)) return;
    SamplePair(reader.gRecordWords, ti1, ti2);
    TemperatureSteps& steps = io.steps;
    steps.t2.raw = io.counts.TempCount2;
    steps.ConvertTemperature2(io.gMeasNr);
    StoreSample(io, steps.t1, steps.gTempDvOor1, p1, ti1, false);
    StoreSample(io, steps.t2, steps.gTempDvOor2, p2, ti2, true);
  }

 private:
  void StoreSample(PassIo& io, const TemperatureChannel& t, bool tempDvOor, uint16_t rawP, uint16_t rawTi,
                   bool second) {
    FormulaContext& ctx = io.ctx;
    const ConversionSettings& s = ctx.settings;
    const ConversionJob& job = io.job;
    TiCorrectedChannel ch;
    ch.rawT = t.raw;
    ch.rawP = rawP;
    ch.rawTi = rawTi;
    ch.temperatureDvCode = t.dvCode;
    TTiCorrectedSample& sample = ch.sample;
    const bool useReference = job.isReconvert && ctx.recorder.HasPressureChannel && s.gPressTcorOn;
    sample.TiDisplay =
        InnerTemperatureFromCounts(ctx, rawTi, ctx.cal.gCalTi, job.linearCorrectionTi, job.offsetAdjustTi, useReference,
                                   io.oor.OOR_Ti, sample.TiDvCode, sample.TiUvCode, sample.TiReference);
    const long double ref = GetTemperatureReference(ctx, sample.TiReference, io.gMeasNr, s.gUseFreeze);
    sample.Pressure =
        TemperatureCorrectPressure(ctx, rawP, ctx.cal.gPressCalTemp, ref, tempDvOor, ctx.cal.gCalTempRef,
                                   ctx.cal.gCalPres, job.isReconvert, job.offsetAdjustPress, io.oor.OOR_Press);
    sample.TemperatureDisplay = t.sample.Display;
    sample.TemperatureCelsius = t.sample.Celsius;
    sample.TemperatureUvCode = t.uvCode;
    if (second)
      store_->StoreTiCorrectedSample2(io.gMeasNr, ch, true, false);
    else
      store_->StoreTiCorrectedSample1(io.gMeasNr, ch, true, false);
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTiCorrectedDecoder() { return std::make_unique<TiCorrectedDecoder>(); }
std::unique_ptr<RecordDecoder> MakeTiVersion1Decoder() { return std::make_unique<TiVersion1Decoder>(); }

}  // namespace velmora
