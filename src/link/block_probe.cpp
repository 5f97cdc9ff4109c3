/*
 * Asks a flash recorder over the session's port how far its memory is filled. IsBlockUsed runs one
 * packet exchange: command, echo, block address, answer, one repeat if the answer is invalid, then
 * end of transfer. LastBlockUsed takes its default limits from GetFirstLastBlocks and calls
 * IsBlockUsed at each step, giving up at the first failed probe. The waits between the writes are
 * part of the exchange, and no state is kept here between calls.
 */
#include "link/block_probe.h"

#include <algorithm>

#include "core/link_model_rows.h"
#include "core/checksum.h"
#include "core/model_set.h"
#include "core/recorder_rules.h"
#include "core/retrieval_model_rows.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdReadPacket = '1';
constexpr std::uint8_t kCmdOldProbe = 138;
constexpr std::uint8_t kOldProbeRequest = 16;
constexpr int kOldProbeBytes = 16;
constexpr int kProbeData = 256;
constexpr int kProbeAnswer = kProbeData + 3;  // data, packet number, checksum high and low

// Every wait of the probe also runs over USB.
void forcedWait(LinkSession& link, std::uint16_t ms) { link.gDelay.Delay(ms, true); }

void writeByte(LinkSession& link, std::uint8_t b) { link.Form2.ComportWriteStr(std::span(&b, 1)); }

// Callers check the length first, because the indexes run up to kProbeData + 2. Over USB neither
// the packet number nor the checksum is compared; otherwise the number must be 0 and the checksum
// must match, high byte first.
bool validAnswer(const LinkSession& link, const ByteString& answer) {
  if (link.Form2.UsbActive()) return true;
  const std::uint16_t crc = Crc16Augmented(std::span(answer).first(kProbeData));
  return answer[kProbeData] == 0 && answer[kProbeData + 1] == (crc >> 8) && answer[kProbeData + 2] == (crc & 0xFF);
}

bool fail(LinkSession& link, std::uint8_t code, std::uint8_t& error) {
  writeByte(link, kEndOfTransfer);
  error = code;
  return false;
}

}  // namespace

std::string_view ProbeErrorText(std::uint8_t error) {
  return error < kProbeErrorTexts.size() ? kProbeErrorTexts[error] : std::string_view();
}

bool TFeatureBlocksUsed::Supported(const TCurrentLogger& logger) {
  const TLoggerType t = logger.TypeNr();
  const int v = logger.RecVersion();
  return ProbesBlocks(t, v) || UsesFeatureBlocksFrom(t, v);
}

void TFeatureBlocksUsed::GetFirstLastBlocks(const TCurrentLogger& logger, int& first, int& last,
                                            const RecorderSession& session) {
  const TLoggerType t = logger.TypeNr();
  if (IsSatelliteTagModel(t)) {
    first = 185, last = 511;
  } else if (ProbesWholeFlashArea(t)) {
    first = 0, last = 511;
  } else {
    // A capacity of 33554432 bytes gives 512 blocks, so last is 511; less than one full block
    // gives last = -1, an empty range.
    std::int32_t measurements = 0, bytes = 0;
    GetRecorderCapacity(measurements, bytes, session);
    first = 0;
    last = static_cast<int>(bytes / kFlashBlockBytes) - 1;
  }
}

bool TFeatureBlocksUsed::IsBlockUsed(LinkSession& link, const TCurrentLogger&, int block, bool& used,
                                     ByteString& rawData, std::uint8_t& error) {
  rawData.clear();
  error = kProbeBlank;
  used = false;
  TComHost& port = link.Form2;
  port.ClearBuffer();

  forcedWait(link, 10);
  ByteString echo;
  writeByte(link, kCmdReadPacket);
  forcedWait(link, 20);
  // A missing echo gets one more try; after the second miss the probe returns directly, without
  // the end of transfer that fail() sends.
  if (port.ComportReadStr(echo, 1) < 1) {
    forcedWait(link, 20);
    writeByte(link, kCmdReadPacket);
    forcedWait(link, 20);
    if (port.ComportReadStr(echo, 1) < 1) {
      error = kProbeNoEcho;
      return false;
    }
  }

  forcedWait(link, 20);
  // The block's byte address, least significant byte first.
  for (std::uint8_t b :
       {kAck, std::uint8_t(0), std::uint8_t(0), std::uint8_t(block & 0xFF), std::uint8_t((block >> 8) & 0xFF)})
    writeByte(link, b);

  forcedWait(link, 30);
  ByteString answer;
  if (port.ComportReadStr(answer, kProbeAnswer) < kProbeAnswer) {
    rawData = answer;
    return fail(link, kProbeShortAnswer, error);
  }
  if (!validAnswer(link, answer)) {
    forcedWait(link, 10);
    writeByte(link, kRefuse);  // asks for the packet once more
    forcedWait(link, 10);
    if (port.ComportReadStr(answer, kProbeAnswer) < kProbeAnswer) {
      rawData = answer;
      return fail(link, kProbeShortResend, error);
    }
    if (!validAnswer(link, answer)) {
      rawData = answer;
      return fail(link, kProbeBadPacket, error);
    }
  }
  rawData = answer;
  writeByte(link, kEndOfTransfer);
  // Erased flash reads as 0xFF, so one other value is enough. The scan stops at kProbeData because
  // the packet number and checksum behind it say nothing about the flash.
  used = std::any_of(answer.begin(), answer.begin() + kProbeData, [](std::uint8_t b) { return b != 0xFF; });
  if (used) error = kProbeUsed;
  return true;
}

// A failed exchange leaves `used` as the caller set it, so the result must be tested first.
bool TFeatureBlocksUsed::IsBlockUsedOld(LinkSession& link, const TCurrentLogger& logger, int block, bool& used) {
  if (!IsSatelliteTagModel(logger.TypeNr())) return false;
  if (!link.CommandAnswersAck(kCmdOldProbe)) return false;
  for (std::uint8_t b : {kOldProbeRequest, std::uint8_t(block & 0xFF), std::uint8_t((block >> 8) & 0xFF)})
    writeByte(link, b);
  ByteString answer;
  if (link.Form2.ComportReadStr(answer, kOldProbeBytes) < kOldProbeBytes) return false;
  used = std::any_of(answer.begin(), answer.end(), [](std::uint8_t b) { return b != 0xFF; });
  return true;
}

bool TFeatureBlocksUsed::LastBlockUsed(LinkSession& link, const TCurrentLogger& logger, int& blockIndex, int first,
                                       int last) {
  int lo = 0;
  GetFirstLastBlocks(logger, lo, blockIndex);
  if (first >= 0) lo = first;
  if (last >= 0) blockIndex = last;
  // Relies on the used blocks lying together from the start of the range. With limits 0 to 7 and
  // blocks 0 to 4 used, it probes 3 (used), 5 (blank) and 4 (used), and ends with blockIndex 4.
  // After a failed probe blockIndex is only the current upper limit.
  while (blockIndex >= lo) {
    const int mid = lo + (blockIndex - lo) / 2;
    bool used = false;
    ByteString raw;
    std::uint8_t error = 0;
    if (!IsBlockUsed(link, logger, mid, used, raw, error)) return false;
    if (used)
      lo = mid + 1;
    else
      blockIndex = mid - 1;
  }
  return true;
}

}  // namespace velmora
