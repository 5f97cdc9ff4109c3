// The telemetry transmitter's block: group size, pulse settings and the
// transmission start.
#include <algorithm>

#include "core/bcd.h"
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

void EncodeTelemetryTxSetup(RegisterImage& image, const TMeasurementDefinition& def, const EncoderContext& context) {
  PutByte(image, 59, 10);
  // A negative member count is stored as 1 and a large one is capped at 255, so 300 becomes 255,
  // while 0 stays 0.
  PutByte(image, 60, context.groupMemberCount < 0 ? 1 : std::min(context.groupMemberCount, 255));
  PutWord(image, 133, def.NmsKrestTxPulse.FPulse);
  PutWord(image, 135, def.NmsKrestTxPulse.FPulseInterval);
  PutByte(image, 137, def.NmsKrestTxPulse.FPackageInterval);
  PutByte(image, 138, def.NmsKrestTestTP ? 1 : 0);
  const auto bcd = DateTimeToBcd5(def.gTransmissionDateTime);
  // The fixed tail starts at register 144, so the date bytes must fit in 139..143.
  for (std::size_t i = 0; i < bcd.size(); ++i) PutByte(image, 139 + i, bcd[i]);
  constexpr uint8_t kTail[] = {0, 171, 0, 0, 171, 0, 0, 0, 0, 0};
  // Ten bytes go to registers 144..153.
  for (std::size_t i = 0; i < std::size(kTail); ++i) PutByte(image, 144 + i, kTail[i]);
}

}  // namespace velmora
