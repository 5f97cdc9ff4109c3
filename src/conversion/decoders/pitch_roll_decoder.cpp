// The pitch-and-roll recorders: two inclinometer counts give pitch and roll.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/two_axis_decoder.h"
#include "core/number_text.h"

namespace velmora {
namespace {

// Supplies the angle step of TwoAxisDecoder: PitchRollFromAxes turns both counts into angles and
// codes together, using the inherited `tilt_`.
class PitchRollDecoder : public TwoAxisDecoder {
 protected:
  bool AdvancesFirst() const override { return false; }
  std::array<const char*, 2> AngleNames() const override { return {"Pitch", "Roll"}; }
  TwoAxisAngles Angles(PassIo& io, std::array<uint16_t, 2> counts) override {
    // The two out-of-range states go in as a local array and are copied back after the call, so
    // that what one record leaves in them is there for the next.
    std::array<TOOR, 2> oor{io.oor.OOR_Angle[0], io.oor.OOR_Angle[1]};
    const TPitchRollResult r = PitchRollFromAxes(tilt_, io.ctx.oor, counts[0], counts[1], oor);
    io.oor.OOR_Angle[0] = oor[0];
    io.oor.OOR_Angle[1] = oor[1];
    const FormatSettings point;
    return {r.Angles, r.RawCodes, r.EngineeringCodes, {FloatToStr(r.Angles[0], point), FloatToStr(r.Angles[1], point)}};
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakePitchRollDecoder() { return std::make_unique<PitchRollDecoder>(); }

}  // namespace velmora
