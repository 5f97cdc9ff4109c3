/*
 * Erases a recorder's flash in two passes, pages and then sectors, on a thread of its own.
 * TotalFlashEraseThread starts the worker's Run, which calls EraseFlashPagesAndSectors; that
 * describes each pass as a Loop and gives it to EraseUnits. A pass that fails ends the whole
 * erase, so sectors are not tried after a page fault. Position and done flags live in the session,
 * and the result reaches the window through finished() and the owner through Join.
 */
#include "link/total_flash_erase.h"

#include <string>
#include <string_view>

#include "core/current_logger.h"
#include "core/message_box.h"
#include "link/com_error.h"
#include "link/erase_progress.h"

namespace velmora {

namespace {
// Counts failures in a row on one unit; a success sets the count back to zero.
constexpr int kAttempts = 5;
}  // namespace

// One of the two loops: pages, then sectors.
struct TotalFlashEraseWorker::Loop {
  std::string_view label;  // "Erasing page:\t"
  std::uint8_t command;
  int failureCode;
  std::string_view caption;
  std::string_view boxText;
  std::uint16_t first;
  // `current` and `done` refer to session fields, so the pass moves the session's own progress,
  // while `count` is a copy taken when the Loop is built.
  std::uint16_t& current;
  std::uint16_t count;
  bool& done;
};

TotalFlashEraseWorker::TotalFlashEraseWorker(LinkSession& link, RecorderSession& session,
                                             TotalFlashEraseProgress& progress)
    : link_(link), session_(session), progress_(progress) {}

void TotalFlashEraseWorker::Run() {
  // Whatever goes wrong, the window gets its result, so that its Close button comes back.
  try {
    EraseFlashPagesAndSectors();
  } catch (const std::exception& e) {
    ShowMessageBox("Unhandled error occured", e.what(), MB_ICONERROR | MB_SETFOREGROUND);
  } catch (...) {
    ShowMessageBox("Unhandled error occured", "Unknown error", MB_ICONERROR | MB_SETFOREGROUND);
  }
  // result_ starts as failed and changes only after both passes, so an early return or an
  // exception reports a failure here.
  progress_.finished(result_.load());
}

void TotalFlashEraseWorker::EraseFlashPagesAndSectors() {
  link_.gDelay.Reset();
  link_.gDelay.ClearCanceled();
  ResetEraseProgress(session_);
  const Loop pages{"Erasing page:\t",
                   14,
                   kStartErrorPageErase,
                   "Page Erase: Replay error",
                   "Erasing Pages in the recorder failed !\rPlease retry the \"Recorder\\Start new measurement "
                   "sequence\" operation",
                   kErasePageFirst,
                   session_.gErasePage,
                   session_.gErasePageCount,
                   session_.gErasePagesDone};
  if (!EraseUnits(pages)) return;
  // With the flag already set EraseUnits would send nothing, but it would still add a line and put
  // gEraseSector back to 1.
  if (!session_.gEraseSectorsDone) {
    const Loop sectors{"Erasing sector:\t",
                       18,
                       kStartErrorSectorErase,
                       "Sector Erase: Replay error",
                       "Erasing Sectors in the recorder failed !\rPlease retry the \"Recorder\\Start new "
                       "measurement sequence\" operation",
                       1,
                       session_.gEraseSector,
                       session_.gEraseSectorCount,
                       session_.gEraseSectorsDone};
    if (!EraseUnits(sectors)) return;
  }
  result_ = kTotalFlashEraseOk;
}

// Sends one command per unit, from `first` up to and including `count`: first 1 and count 3 erase
// 1, 2 and 3. The end is tested after a success, so unit `first` is sent even when `count` is
// smaller.
bool TotalFlashEraseWorker::EraseUnits(const Loop& loop) {
  const std::string label(loop.label);
  progress_.addLine(label + std::to_string(loop.first));
  loop.current = loop.first;
  int failures = 0;
  while (!loop.done) {
    progress_.replaceLastLine(label + std::to_string(loop.current));
    link_.gIoBuffer[1] = static_cast<std::uint8_t>(loop.current);
    if (link_.SendCommandAckedData(loop.command, 1, 2)) {
      failures = 0;
      if (loop.current < loop.count) {
        ++loop.current;
      } else {
        loop.done = true;
        progress_.replaceLastLine(label + std::to_string(loop.current) + "  Finished OK");
      }
      continue;
    }
    // Failures one to four wait and send the same unit again; the fifth gives up and returns
    // false.
    if (++failures < kAttempts) {
      link_.gDelay.Delay(100);
      continue;
    }
    progress_.replaceLastLine(label + "Fault");
    progress_.WriteStartErrorReport(loop.failureCode);
    if (link_.gComError == ceWrongData) {
      // The recorder answered wrongly: the conversation stays open for a retry.
      TComHost::ComErrorInfo(link_.gComError, "");
      ShowMessageBox(loop.caption, loop.boxText, MB_ICONERROR | MB_SETFOREGROUND);
    } else {
      ReportEraseComFault();
    }
    return false;
  }
  return true;
}

void TotalFlashEraseWorker::ReportEraseComFault() {
  // Kept across EndSession, so that the code shown and left in gComError is the one that stopped
  // the erase.
  const auto code = link_.gComError;
  link_.EndSession(CurrentLogger(session_).TypeNr());
  link_.gComError = code;
  TComHost::ComErrorInfo(code, "");
}

// worker_ is declared before thread_ and so is complete when the new thread calls Run.
TotalFlashEraseThread::TotalFlashEraseThread(LinkSession& link, RecorderSession& session,
                                             TotalFlashEraseProgress& progress)
    : worker_(link, session, progress), thread_([this] { worker_.Run(); }) {}

TotalFlashEraseThread::~TotalFlashEraseThread() {
  // Destroying a std::thread that is still joinable terminates the program.
  if (thread_.joinable()) thread_.join();
}

bool TotalFlashEraseThread::Join() {
  if (thread_.joinable()) thread_.join();
  return worker_.Result() == kTotalFlashEraseOk;
}

}  // namespace velmora
