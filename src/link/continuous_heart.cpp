/*
 * Runs one collect cycle over the link: two commands, a raw byte, a wait, then a three-byte reply.
 */
#include "link/continuous_heart.h"

#include "link/link_session.h"

namespace velmora {

namespace {
constexpr uint8_t kStartCommand = 41, kContinuousCommand = 43, kCollectByte = 22;
}  // namespace

std::optional<int32_t> CollectContinuousHeart(LinkSession& link, const std::function<void(int)>& wait) {
  link.gIoBuffer[1] = 0;
  if (!link.SendCommandAckedData(kStartCommand, 1, 0)) return std::nullopt;
  if (!link.SendCommand(kContinuousCommand, 0)) return std::nullopt;
  const uint8_t collect = kCollectByte;
  link.Form2.ComportWriteStr(std::span<const uint8_t>(&collect, 1));
  if (wait)
    wait(kContinuousHeartCollectMs);
  else
    link.gDelay.Delay(kContinuousHeartCollectMs, true);
  // A cancelled wait ends early without a result, so the flag is tested before reading.
  if (link.gDelay.Canceled()) return std::nullopt;
  ByteString count;
  if (link.Form2.ComportReadStr(count, 3) < 3) return std::nullopt;
  // Bytes 0x10, 0x27, 0x00 give 16 + 9984 = 10000.
  return int32_t(count[0] | (count[1] << 8) | (count[2] << 16));
}

}  // namespace velmora
