// The second-generation activity recorders (QBX Vessa-ACT, QBX Ulvo-ACT G2, QBX Wisk-ACT): a
// summary of each minute's accelerometer burst computed on the recorder, with the burst itself
// when the interval type asks for it, and secondary temperature records.
#include <algorithm>

#include "conversion/decoders/activity_g2_decoding.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

class ActivityG2Decoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  bool SelectsPrimarySecondary() const override { return true; }

  void Decode(PassIo& io) override {
    ActivityG2Decoding d(io, tilt_, nullptr);
    if (!DecodeRecord(io, d)) return;
    io.dac.WriteRecordLine(io.gMeasNr);
    io.RecordLast();
  }

 private:
  TiltSampleStep tilt_;

  static bool DecodeRecord(PassIo& io, ActivityG2Decoding& d) {
    if (io.gMeasNr == 0) return d.DecodeActivityFirstRecord();
    const TIntervalSlotSettings& slot =
        io.intervals.gIntervalSlots[static_cast<size_t>(std::clamp(io.clock.gCurrentSlot, 1, 7) - 1)];
    const TPrimSecSettings primSec = PrimSecFromSlot(slot);
    bool primary = false;
    SelectPrimarySecondaryActivity(primSec, io.gMeasNr, io.clock.gPrimSecCounter, primary);
    if (primSec.On && !primary) return d.DecodeActivitySecondaryRecord();
    return d.IntervalSaveActBuffer() ? d.DecodeActivityBufferRecord(false) : d.DecodeActivityRecord(false);
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeActivityG2Decoder() { return std::make_unique<ActivityG2Decoder>(); }

}  // namespace velmora
