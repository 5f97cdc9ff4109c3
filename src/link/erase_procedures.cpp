/*
 * Runs two kinds of flash erase over a link session. TotalEraseFlash sends one command and then
 * counts progress bytes until an ack, a refusal, silence or a cancel ends the wait.
 * PageSectorErase hands its pages and then its sectors to EraseUnits, which sends a command per
 * unit and retries it. Both hold an EchoOptionsScope, so the data-echo settings return to their
 * former values on every exit. Text goes to the EraseLog, while the unit reached and the done
 * flags go into the session.
 */
#include "link/erase_procedures.h"

#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "link/com_error.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdPageErase = 14;
constexpr std::uint8_t kCmdSectorErase = 18;
constexpr std::uint8_t kProgressByte = 1;

using Clock = std::chrono::steady_clock;

// One of the two loops of the page-and-sector erase.
struct UnitLoop {
  std::string_view label;      // "Erasing page:\t"
  std::string_view retryText;  // before the retries left
  std::uint8_t command;
  int failureCode;
  std::string_view caption;
  std::string_view boxText;
  // Like done, a reference into the session, so the last unit tried stays readable after the loop
  // has failed; count is a copy taken at setup.
  std::uint16_t& current;
  std::uint16_t count;
  bool& done;
};

// Sends the command for each unit from first to count inclusive. The retry budget belongs to a
// unit, not to the run: with retries 2, every unit may be tried three times. When first is above
// count nothing is sent and the result is kEraseDone, with done left as it was.
std::uint8_t EraseUnits(LinkSession& link, EraseLog& log, const UnitLoop& loop, std::uint8_t first,
                        std::uint8_t retries) {
  const std::string label(loop.label);
  log.addLine(label + std::to_string(first));
  std::uint8_t left = retries;
  for (unsigned unit = first; unit <= loop.count;) {
    // The user's Cancel stops the erase between units, and an exchange it broke off is no
    // fault of the recorder: no retry, no failure code, no "Fault".
    if (link.gDelay.Canceled()) return kEraseCancelled;
    // Neither this pause nor the one before a retry is forced, so both are skipped while a USB
    // device is attached.
    link.gDelay.Delay(100);
    log.replaceLastLine(label + std::to_string(unit));
    loop.current = static_cast<std::uint16_t>(unit);
    link.gIoBuffer[1] = static_cast<std::uint8_t>(unit);
    if (!link.SendCommandAckedData(loop.command, 1, 2)) {
      if (link.gDelay.Canceled()) return kEraseCancelled;
      if (left > 0) {
        log.replaceLastLine(label + std::to_string(unit) + "\t" + std::string(loop.retryText) + std::to_string(left));
        link.gDelay.Delay(1000);
        --left;
        // Leaves unit unchanged, so the same page or sector is sent again.
        continue;
      }
      log.replaceLastLine(label + "Fault");
      log.WriteStartErrorReport(loop.failureCode);
      // Only wrong data gets a message box here, and its separate result tells the caller that the
      // user has already seen the fault. Other link errors return without a box.
      if (link.gComError != ceWrongData) return kEraseFailed;
      TComHost::ComErrorInfo(link.gComError, "");
      ShowMessageBox(loop.caption, loop.boxText, MB_ICONERROR | MB_SETFOREGROUND);
      return kEraseDataEchoError;
    }
    left = retries;
    if (unit == loop.count) {
      log.replaceLastLine(label + std::to_string(unit) + "  Finished OK");
      loop.done = true;
    }
    ++unit;
  }
  return kEraseDone;
}

}  // namespace

// The initializers save both old values before the body overwrites them. The scope keeps a
// reference, so the settings must outlive it.
EchoOptionsScope::EchoOptionsScope(LinkSettings& settings, bool snms, bool update)
    : settings_(settings), snms_(settings.gCheckDataEchoSnms), update_(settings.gCheckDataEchoUpdate) {
  settings.gCheckDataEchoSnms = snms;
  settings.gCheckDataEchoUpdate = update;
}

EchoOptionsScope::~EchoOptionsScope() {
  settings_.gCheckDataEchoSnms = snms_;
  settings_.gCheckDataEchoUpdate = update_;
}

std::uint8_t TotalEraseFlash(LinkSession& link, EraseLog& log, std::uint8_t chip, std::uint8_t command,
                             std::string_view expected, std::chrono::milliseconds silence,
                             const RecorderSession& session) {
  EchoOptionsScope echo(link.settings, true, false);
  const std::string prefix = "Total Erasing Flash-" + std::to_string(chip) + ":     ";
  const std::string total = " / " + std::string(expected);
  const int failureCode = chip == 1 ? kStartErrorTotalEraseChip1 : kStartErrorTotalEraseChip2;
  int count = 0;
  // Captures count by reference and so reports the progress at the moment of failure: after 7
  // units of an expected "64" the line ends in "7 / 64..", a tab and "Fault".
  auto fault = [&] {
    log.replaceLastLine(prefix + std::to_string(count) + total + "..\tFault");
    log.WriteStartErrorReport(failureCode);
  };

  log.addLine(prefix + "0" + total);
  link.gDelay.Delay(100);
  link.gIoBuffer[1] = chip;
  if (!link.SendCommandAckedData(command, 0, 1)) {
    fault();
    if (link.gComError != ceWrongData) return kEraseFailed;
    TComHost::ComErrorInfo(link.gComError, "");
    ShowMessageBox("Total Erase: Replay error",
                   "Total Erasing Flash Chip " + std::to_string(chip) +
                       "\rPlease retry the \"Recorder\\Start new measurement sequence\" operation",
                   MB_ICONERROR | MB_SETFOREGROUND);
    return kEraseDataEchoError;
  }

  // The satellite tag may accept the command with a 'U' before its first progress byte.
  const bool earlyAckIgnored = IsSatelliteTagModel(CurrentLogger(session).TypeNr());
  // Limits the silence between bytes, not the whole erase. Each byte received moves it on: with
  // 5000 ms, a byte after 4900 ms allows waiting until 9900 ms.
  auto deadline = Clock::now() + silence;
  for (;;) {
    // The user's Cancel is no fault of the recorder: no failure code, no "Fault".
    if (link.gDelay.Canceled()) return kEraseCancelled;
    ByteString byte;
    if (link.Form2.ComportReadStr(byte, 1) < 1) {
      // A read that brings no byte is not yet a failure; the loop polls again, checking for a
      // cancel each time, until the deadline has passed.
      if (Clock::now() >= deadline) break;
      continue;
    }
    deadline = Clock::now() + silence;
    // A byte that is neither progress, ack, refusal nor end of transfer changes no count, but it
    // has already renewed the deadline.
    if (byte[0] == kProgressByte) {
      ++count;
      log.replaceLastLine(prefix + std::to_string(count) + total);
    } else if (byte[0] == kAck) {
      // Once a progress byte has been counted, an ack means the end for the satellite tag too.
      // Without this test its early ack would report the erase as done before it had begun.
      if (earlyAckIgnored && count == 0) continue;
      return kEraseDone;
    } else if (byte[0] == kRefuse || byte[0] == kEndOfTransfer) {
      break;
    }
  }
  fault();
  return kEraseFailed;
}

std::uint8_t PageSectorErase(LinkSession& link, RecorderSession& session, EraseLog& log, std::uint8_t pageRetries,
                             std::uint8_t sectorRetries, std::uint8_t firstPage, std::uint8_t firstSector) {
  EchoOptionsScope echo(link.settings, true, true);
  if (!session.gErasePagesDone) {
    const UnitLoop pages{"Erasing page:\t",
                         "Retry --> ",
                         kCmdPageErase,
                         kStartErrorPageErase,
                         "Page Erase: Replay error",
                         "Erasing Pages in the recorder failed!\rPlease retry the \"Recorder\\Start new measurement "
                         "sequence\" operation",
                         session.gErasePage,
                         session.gErasePageCount,
                         session.gErasePagesDone};
    // Sectors are started only after the pages are done; a failed or cancelled page erase returns
    // here with its own result.
    if (auto r = EraseUnits(link, log, pages, firstPage, pageRetries); r != kEraseDone) return r;
  }
  if (!session.gEraseSectorsDone) {
    const UnitLoop sectors{"Erasing sector:\t",
                           "Retry-> ",
                           kCmdSectorErase,
                           kStartErrorSectorErase,
                           "Sector Erase: Replay error",
                           "Erasing Sectors in the recorder failed!\rPlease retry the \"Recorder\\Start new "
                           "measurement sequence\" operation",
                           session.gEraseSector,
                           session.gEraseSectorCount,
                           session.gEraseSectorsDone};
    if (auto r = EraseUnits(link, log, sectors, firstSector, sectorRetries); r != kEraseDone) return r;
  }
  return kEraseDone;
}

void EraseErrorBox(std::string_view logText, std::string_view caption, std::string_view text,
                   const RecorderSession& session) {
  RegisterEvent("SmartErase error in " + std::string(logText) + " (" + CurrentLogger(session).RecorderName + ")");
  ShowMessageBox(caption, text, MB_ICONWARNING | MB_SETFOREGROUND);
}

}  // namespace velmora
