// One 16-bit temperature a record, converted by the pass.
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

class TdEquivalentDecoder : public RecordDecoder {
 public:
  bool StoresThroughStage() const override { return true; }
  void Decode(PassIo& io) override {
    io.Next(true);
    io.WriteTemperature(io.steps.t1, {});
    io.RecordLast();
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTdEquivalentDecoder() { return std::make_unique<TdEquivalentDecoder>(); }

}  // namespace velmora
