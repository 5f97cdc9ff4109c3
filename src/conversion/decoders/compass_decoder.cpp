// The two-axis compass: two magnetometer counts give the heading and its compass point.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/two_axis_decoder.h"

namespace velmora {
namespace {

// Both counts go into one CompassHeadingXY call, since a heading needs the two axes together. The
// two results are therefore heading and sector, not one value for each axis.
class CompassDecoder : public TwoAxisDecoder {
 protected:
  bool AdvancesFirst() const override { return true; }
  std::array<const char*, 2> AngleNames() const override { return {"Compass-X", "Compass-Y"}; }
  TwoAxisAngles Angles(PassIo& io, std::array<uint16_t, 2> counts) override {
    // The call takes the limits of both axes as one array, so they are copied in and then back,
    // which keeps its changes for later users of io.oor.
    std::array<TOOR, 2> oor{io.oor.OOR_Angle[0], io.oor.OOR_Angle[1]};
    TwoAxisAngles a;
    const THeadingResult h =
        CompassHeadingXY(compass_, io.ctx.oor, io.job.recorder.recVersion, counts[0], counts[1], oor, a.rawCodes);
    io.oor.OOR_Angle[0] = oor[0];
    io.oor.OOR_Angle[1] = oor[1];
    a.values = {double(h.Heading), double(h.Sector)};
    a.texts = {std::to_string(h.Heading), std::to_string(h.Sector)};
    return a;
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeCompassDecoder() { return std::make_unique<CompassDecoder>(); }

}  // namespace velmora
