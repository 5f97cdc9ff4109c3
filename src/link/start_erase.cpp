/*
 * Erases the current recorder's flash and, if the session asks for it, checks afterwards that
 * block 0 is blank. SmartErase steps a TSmartEraseIterator through RunIterator when the model has
 * the block probe; otherwise it hands over to ModelErase, which picks a procedure by recorder
 * type. Outcomes travel as kErase codes while progress goes to the log, where the current line is
 * rewritten in place. One model can pass through both routes in a single call.
 */
#include "link/start_erase.h"

#include "core/link_model_rows.h"
#include "core/link_variant_model_rows.h"
#include "core/packet_layout_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

namespace {

constexpr std::size_t kRegFlashChips = 11;

// Asks for a cancel before each step, so a cancel already pending stops the erase before the
// iterator does anything. `statusText` receives the iterator's last phase name, which the caller
// puts into its error box.
std::uint8_t RunIterator(LinkSession& link, const RecorderSession& session, EraseLog& log, std::string& statusText) {
  const TCurrentLogger& logger = CurrentLogger(session);
  log.addLine("Smart erase:\tInit");
  TSmartEraseIterator it(link, logger, log, session.gRidImage.at(kRegFlashChips), session);
  bool cancelled = false;
  for (;;) {
    if (log.UserCancelled()) {
      cancelled = true;
      break;
    }
    // Next() returns false for success and failure alike, so the outcome is read from Status()
    // after the loop.
    if (!it.Next()) break;
    switch (it.Status()) {
      case seAnalysis: log.replaceLastLine("Smart erase:\tAnalysing memory"); break;
      case seTotalErase: log.replaceLastLine("Smart erase:\tTotal erase"); break;
      case seBlockErase:
        // Both ends count: with LastBlock() 9 and StartBlock() 3 the line says 7 blocks remaining.
        log.replaceLastLine("Smart erase:\tBlock erase " + std::to_string(it.LastBlock() - it.StartBlock() + 1) +
                            " blocks remaining");
        break;
      default: break;
    }
  }
  statusText = it.TextStatus;
  // Failure is the default; only a cancel or the status seDone replaces it.
  std::uint8_t result = kEraseFailed;
  // A Cancel inside a step (the chip erase's wait) ends that step first.
  if (cancelled || log.UserCancelled()) {
    log.addLine("Smart erase:\tUser cancelled");
    result = kEraseCancelled;
  } else if (it.Status() == seDone) {
    log.addLine("Smart erase:\tFinished OK");
    result = kEraseDone;
  } else {
    log.addLine("Smart erase:\tFault");
  }
  link.gDelay.Delay(100, true);
  return result;
}

// Probes block 0 after the erase; false when it is not blank or does not answer.
bool PostEraseTest(LinkSession& link, const RecorderSession& session, EraseLog& log, bool& secondProbe) {
  const TCurrentLogger& logger = CurrentLogger(session);
  log.addLine("Flash post-erase test: ");
  link.gDelay.Delay(1000, true);
  link.Form2.ClearBuffer();  // stale bytes of the erase
  link.ConnectRecorder(logger.TypeNr());
  bool used = false;
  ByteString raw;
  std::uint8_t error = 0;
  bool answered = TFeatureBlocksUsed::IsBlockUsed(link, logger, 0, used, raw, error);
  std::string caption = "Smart Erase failed";
  if (!answered) {
    // Stays set even if the second probe finds block 0 blank, because SmartErase also uses it to
    // choose the older erase for one model.
    secondProbe = true;
    link.gDelay.Delay(2000, true);
    answered = TFeatureBlocksUsed::IsBlockUsed(link, logger, 0, used, raw, error);
    caption = "Smart Erase fail";
    if (!answered) {
      log.replaceLastLine("Flash post-erase test: \tFault");
      EraseErrorBox("Blank test", "Flash blank test error", ProbeErrorText(error), session);
      return false;
    }
  }
  if (used) {
    log.replaceLastLine("Flash post-erase test: \tFault");
    EraseErrorBox("Blank test", caption, "First block was not erased", session);
    return false;
  }
  log.replaceLastLine("Flash post-erase test: \tOK");
  return true;
}

}  // namespace

// The first matching family decides, so the order of the tests matters. A type that matches none
// returns kEraseDone without a command being sent.
std::uint8_t ModelErase(LinkSession& link, RecorderSession& session, EraseLog& log) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const TLoggerType t = logger.TypeNr();
  if (HasPagedFlashMemory(t)) {
    ResetEraseProgress(session);
    return PageSectorErase(link, session, log, 5, 5, kErasePageFirst, 1);
  }
  if (IsUsbLineModel(t)) {
    PrepareBlockErase(session);
    const std::string_view total = TotalEraseBlockText(t);
    const std::uint8_t r = TotalEraseFlash(link, log, 1, 33, total, kTotalEraseSilence, session);
    // The second erase runs only after the first succeeded, and only with gSecondFlash and at
    // least one of the two register flags set. Otherwise the first result stands, be it success or
    // failure.
    if (r != kEraseDone || !session.gSecondFlash || !(session.gType21Reg2 || session.gUsbTypeReg2)) return r;
    return TotalEraseFlash(link, log, 2, 34, total, kTotalEraseSilence, session);
  }
  // Must come before the next test, which accepts the same type: version 5 ends here with nothing
  // erased, version 6 goes on to command 42.
  if (t == QbxVessaHRTnr && logger.RecVersion() < 6) return kEraseDone;
  if (t == QbxVessaHRTnr || PreparesCommand42(t)) {
    PrepareBlockErase(session);
    return TotalEraseFlash(link, log, 1, 42, "13", kTotalEraseSilence, session);
  }
  if (StartsWithCommand42Erase(t)) return TotalEraseFlash(link, log, 1, 42, "13", kTotalEraseSilence, session);
  if (IsSatelliteTagModel(t)) return TotalEraseFlash(link, log, 1, 33, "31", kTotalEraseSilence, session);
  return kEraseDone;
}

std::uint8_t SmartErase(LinkSession& link, RecorderSession& session, EraseLog& log) {
  const TCurrentLogger& logger = CurrentLogger(session);
  if (!TFeatureBlocksUsed::Supported(logger)) return ModelErase(link, session, log);
  std::string statusText;
  std::uint8_t result = RunIterator(link, session, log, statusText);
  bool secondProbe = false;
  if (result == kEraseFailed) {
    // Only a failure opens this box; a cancel passes through without one and also skips the blank
    // test.
    EraseErrorBox(statusText, "Smart Erase fail in " + statusText, "Can be an indication off a failing battery", session);
  } else if (result == kEraseDone && session.gFlashErasePostTest) {
    if (!PostEraseTest(link, session, log, secondProbe)) result = kEraseFailed;
  }
  // These recorders get their older erase when the smart erase went wrong.
  if (logger.TypeNr() == QbxUlvoHrtActG2Nr && session.gType41Fw37 && (result == kEraseFailed || secondProbe))
    result = ModelErase(link, session, log);
  return result;
}

}  // namespace velmora
