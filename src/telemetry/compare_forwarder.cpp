/*
 * Hands a six-byte packet and its tag to SendCopyData with a 2000 ms timeout.
 */
#include "telemetry/compare_forwarder.h"

#include "platform/local_window_message.h"

namespace velmora {

void CompareProgramForwarder::Forward(uint32_t tag, std::span<const uint8_t, 6> packet) {
  platform::SendCopyData(kCompareWindowClass, tag, packet, kCompareTimeoutMs);
}

}  // namespace velmora
