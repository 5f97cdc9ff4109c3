// Two temperatures a record: the temperature recorders and the temperature-only sub-type.
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

class BasicDecoder : public RecordDecoder {
 public:
  bool StoresThroughStage() const override { return true; }
  void Decode(PassIo& io) override {
    TemperatureSteps& steps = io.steps;
    io.Next(true);
    io.WriteTemperature(steps.t1, io.PuText(0, steps.t1.sample.Celsius, true));
    // From firmware 30 in sensor mode 1 a record holds one 16-bit temperature.
    if (!io.job.recorder.type3Fw30Mode1) {
      io.Next(true);
      steps.t2.raw = io.counts.TempCount2;
      steps.ConvertTemperature2(io.gMeasNr);
      io.WriteTemperature(steps.t2, io.PuText(0, steps.t2.sample.Celsius, true));
    }
    io.RecordLast();
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeBasicDecoder() { return std::make_unique<BasicDecoder>(); }

}  // namespace velmora
