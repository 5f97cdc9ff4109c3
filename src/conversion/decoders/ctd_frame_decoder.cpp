// Three records a frame of two measurements: temperature and pressure of each, then both
// conductivities. The QBX CTD without its sub-type, and the QBX logic CTD, whose frames are
// spread over the sub-steps of its blocks.
#include "conversion/decoders/ctd_measurement.h"
#include "conversion/decoders/decoder_makers.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

class CtdFrameDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override {
    const ConversionRecorder& rec = io.job.recorder;
    model_.typeNr = rec.typeNr;
    model_.recVersion = rec.recVersion;
    model_.type5Fw20 = rec.type5Fw20;
    model_.hasSubType = IsQbxConductivityModel(rec.typeNr) && IsCtSubTypeModel(rec.typeNr);
    logic_ = IsLogicModel(rec.typeNr);
  }

  bool PassConvertsTemperature() const override { return false; }

  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    TakeRecord(io);
    if (logic_ && counter_ == 2 && !reader.AtEnd()) {
      // The logic recorder's third record follows in the same sub-step; a memory block that
      // ends after the second record ends before the third is read.
      io.dac.FinishBlock(io.blockEnd);
      if (reader.AtEnd() || !reader.ReadRecord3(true)) return;
      TakeRecord(io);
    }
    if (logic_ && counter_ == 1) {
      io.clock.NextMeasurement(io.gMeasNr, true, false);
      first_ = Saved(io);
    }
    if (counter_ == 3) {
      WriteFrame(io);
      counter_ = 0;
    }
    io.RecordLast();
  }

  OorSummaryChannels EndOfPass(PassIo&) override {
    return {.temperature = true, .pressure = true, .conductivity = true};
  }

  // The identity reply's conductivity completes a frame cut off after its first record.
  void ClosingRows(PassIo& io) override {
    const ConversionRecorder& rec = io.job.recorder;
    if (!rec.extraCondValid || counter_ != 1) return;
    io.Next(true);
    const TemperatureSteps& steps = io.steps;
    WriteCtdMeasurement(io, FirstRecord(steps, rec.extraCondRaw), true, {.pressure = false});
    io.RecordLast();
  }

 private:
  // The measurement of the frame's first record, with the conductivity count it goes with.
  CtdMeasurement FirstRecord(const TemperatureSteps& steps, uint16_t conductivityCount) const {
    return {.temperature = &steps.t1,
            .temperatureDvOor = steps.gTempDvOor1,
            .celsiusB = steps.t1.sample.Celsius,
            .correctionDvOor = steps.gTempDvOor1,
            .pressureCount = counts_.PressCount,
            .conductivityCount = conductivityCount};
  }

  struct ClockTexts {
    int measNr = 0;
    std::string date, time, joined;
    TDateTime when = 0;
  };

  static ClockTexts Saved(const PassIo& io) {
    const TMeasurementClock& c = io.clock;
    return {io.gMeasNr, c.gDateText, c.gTimeText, c.gDateTimeText, c.gMeasDateTime};
  }
  static void Restore(PassIo& io, const ClockTexts& s) {
    TMeasurementClock& c = io.clock;
    io.gMeasNr = s.measNr;
    c.gDateText = s.date;
    c.gTimeText = s.time;
    c.gDateTimeText = s.joined;
    c.gMeasDateTime = s.when;
  }

  // Assembles the record in hand by its place in the frame; the first converts its temperature.
  void TakeRecord(PassIo& io) {
    TDadReader& reader = io.reader;
    AssembleRawCounts(model_, reader.gRecordWords, counter_, counts_);
    hasData_ = (counter_ > 0 && hasData_) || reader.gRecordHasData;
    if (counter_ == 0) {
      io.steps.t1.raw = counts_.TempCount;
      io.steps.ConvertTemperature1(io.gMeasNr);
    }
    ++counter_;
  }

  void WriteFrame(PassIo& io) {
    TemperatureSteps& steps = io.steps;
    // The first measurement: the logic recorder dates it at its first record.
    if (logic_) {
      const ClockTexts now = Saved(io);
      Restore(io, first_);
      WriteFirst(io);
      Restore(io, now);
    } else {
      io.Next(true);
      WriteFirst(io);
    }
    io.Next(true);
    steps.t2.raw = counts_.TempCount2;
    steps.ConvertTemperature2(io.gMeasNr);
    WriteCtdMeasurement(io,
                        {.temperature = &steps.t2,
                         .temperatureDvOor = steps.gTempDvOor2,
                         .celsiusB = steps.t1.sample.Celsius,
                         .correctionDvOor = steps.gTempDvOor1,
                         .pressureCount = counts_.PressCount2,
                         .conductivityCount = counts_.CtdCondCount2},
                        hasData_);
  }

  void WriteFirst(PassIo& io) { WriteCtdMeasurement(io, FirstRecord(io.steps, counts_.CtdCondCount), hasData_); }

  AssemblyModel model_;
  bool logic_ = false;
  int counter_ = 0;  // records of the frame in hand
  bool hasData_ = false;
  RawCounts counts_;
  ClockTexts first_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeCtdFrameDecoder() { return std::make_unique<CtdFrameDecoder>(); }

}  // namespace velmora
