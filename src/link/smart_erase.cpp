/*
 * Erases a recorder's flash with as little work as its use allows: the middle block is probed
 * first, and if it is used the memory is erased whole, otherwise the used blocks below it are
 * erased one by one. TFeatureSmartErase::Erase does this in one call, while TSmartEraseIterator
 * spreads the same plan over repeated calls of Next. The search relies on the used blocks lying
 * together from the first block up.
 */
#include "link/smart_erase.h"

#include "core/link_model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"
#include "link/erase_procedures.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdBlockEraseCable = 18;
constexpr std::uint8_t kCmdBlockErase = 41;
constexpr std::uint8_t kCmdTotalErase = 42;
constexpr std::uint8_t kCmdTotalEraseChip1 = 33;
constexpr std::uint8_t kCmdTotalEraseChip2 = 34;
constexpr int kLastSingleByteBlock = 255;

}  // namespace

bool TFeatureSmartErase::BlockErase(LinkSession& link, const TCurrentLogger& logger, int block) {
  // The block number goes out in one byte, so 256 would wrap to 0 and name the wrong block. Such
  // numbers are refused before anything is sent.
  if (block < 0 || block > kLastSingleByteBlock) return false;
  const std::uint8_t command = IsLaterGenerationModel(logger.TypeNr()) ? kCmdBlockEraseCable : kCmdBlockErase;
  link.gIoBuffer[1] = static_cast<std::uint8_t>(block);
  const bool ok = link.SendCommandAckedData(command, 1, 1);
  // The recorder needs the pause after every block command, whatever its answer.
  link.gDelay.Delay(100, true);
  return ok;
}

bool TFeatureSmartErase::TotalErase(LinkSession& link, const TCurrentLogger& logger, EraseLog& log,
                                    const RecorderSession& session) {
  const TLoggerType t = logger.TypeNr();
  if (ErasesWithCommand42(t)) return TotalEraseFlash(link, log, 1, kCmdTotalErase, "13", kTotalEraseSilence, session) == kEraseDone;
  if (IsSatelliteTagModel(t)) return TotalEraseFlash(link, log, 1, kCmdTotalEraseChip1, "30", kTotalEraseSilence, session) == kEraseDone;
  return false;
}

bool TFeatureSmartErase::Erase(LinkSession& link, const TCurrentLogger& logger, EraseLog& log,
                               const RecorderSession& session) {
  if (!Supported(logger)) return false;
  int first = 0, last = 0;
  GetFirstLastBlocks(logger, first, last, session);
  const int mid = first + (last - first) / 2;
  bool used = false;
  ByteString raw;
  std::uint8_t error = 0;
  if (!IsBlockUsed(link, logger, mid, used, raw, error)) return false;
  if (used) return TotalErase(link, logger, log, session);
  int lastUsed = 0;
  if (!LastBlockUsed(link, logger, lastUsed, first, mid - 1)) return false;
  // Erasing downward keeps the remaining used blocks together from first, so a stop midway leaves
  // a memory the search can still read correctly.
  for (int block = lastUsed; block >= first; --block)
    if (!BlockErase(link, logger, block)) return false;
  return true;
}

TSmartEraseIterator::TSmartEraseIterator(LinkSession& link, const TCurrentLogger& logger, EraseLog& log,
                                         std::uint8_t flashChips, const RecorderSession& session)
    : link_(link), FLogger(logger), session_(session), log_(log), FNrOfFlash(flashChips) {}

bool TSmartEraseIterator::Next() {
  switch (FStatus) {
    case seInit: Init(); break;
    case seAnalysis: Analyse(); break;
    case seTotalErase: EraseAll(); break;
    case seBlockErase: EraseNextBlock(); break;
    case seDone:
    case seError: break;
  }
  // True asks for another call. After seDone or seError a further call does nothing.
  return FStatus != seDone && FStatus != seError;
}

bool TSmartEraseIterator::Probe(int block, bool& used) {
  ByteString raw;
  std::uint8_t error = 0;
  return TFeatureBlocksUsed::IsBlockUsed(link_, FLogger, block, used, raw, error);
}

void TSmartEraseIterator::Init() {
  TFeatureBlocksUsed::GetFirstLastBlocks(FLogger, FFirst, FLast, session_);
  // Keeps the first block for the erase, because the search moves FFirst upward.
  FStart = FFirst;
  FLast = FFirst + (FLast - FFirst) / 2;
  bool used = false;
  if (!Probe(FLast, used))
    FStatus = seError;
  else
    FStatus = used ? seTotalErase : seAnalysis;
}

// Closes in on the last used block; the range still includes the middle block.
void TSmartEraseIterator::Analyse() {
  TextStatus = "Analysis";
  // With a first block of 0, FLast reaches -1 when no block is used, and there is nothing to
  // erase.
  if (FLast < 0) {
    FStatus = seDone;
    return;
  }
  // The range is empty and FLast is the last used block. With 0 to 63 to search and blocks 0 to 20
  // used, the probes 31, 15, 23, 19, 21, 20 end with FFirst 21 and FLast 20.
  if (FLast < FFirst) {
    // The block erase names its block in one byte: a memory of two chips in use beyond the
    // first 256 blocks is erased whole instead.
    FStatus = FLast > kLastSingleByteBlock ? seTotalErase : seBlockErase;
    return;
  }
  const int mid = FFirst + (FLast - FFirst) / 2;
  link_.gDelay.Delay(10);
  bool used = false;
  if (!Probe(mid, used)) {
    FStatus = seError;
    return;
  }
  if (used)
    FFirst = mid + 1;
  else
    FLast = mid - 1;
}

void TSmartEraseIterator::EraseAll() {
  TextStatus = "Total Erase";
  const TLoggerType t = FLogger.TypeNr();
  std::uint8_t command = 0;
  // For a model in neither group command stays 0, and the iterator ends in seError without sending
  // an erase.
  if (IsLaterGenerationModel(t))
    command = kCmdTotalEraseChip1;
  else if (ErasesStepwiseWithCommand42(t))
    command = kCmdTotalErase;
  if (command == 0) {
    FStatus = seError;
    return;
  }
  const char* total = command == kCmdTotalErase ? "13" : "44";
  link_.gDelay.Delay(10, true);
  bool ok = false;
  if (IsUsbLineModel(t) && FNrOfFlash == 2) {
    ok = TotalEraseFlash(link_, log_, 1, kCmdTotalEraseChip1, total, kTotalEraseSilence, session_) == kEraseDone;
    // The second chip's erase waits for the first to succeed; after a failure it is not sent.
    if (ok) {
      link_.gDelay.Delay(10, true);
      ok = TotalEraseFlash(link_, log_, 2, kCmdTotalEraseChip2, total, kTotalEraseSilence, session_) == kEraseDone;
    }
  } else {
    ok = TotalEraseFlash(link_, log_, 1, command, total, kTotalEraseSilence, session_) == kEraseDone;
  }
  FStatus = ok ? seDone : seError;
}

void TSmartEraseIterator::EraseNextBlock() {
  TextStatus = "Block Erase";
  // Erases from the last used block down to FStart, one block per call. If nothing was used and
  // FStart is above 0, FLast arrives as FStart - 1 and the work ends at once.
  if (FLast < FStart) {
    FStatus = seDone;
    return;
  }
  if (TFeatureSmartErase::BlockErase(link_, FLogger, FLast))
    --FLast;
  else
    FStatus = seError;
}

}  // namespace velmora
