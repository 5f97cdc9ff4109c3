/*
 * Connects the start's erase and trim steps to the link's own routines. SmartErase rewires the
 * host's callbacks into an erase log first, while WriteClockTrim forwards its arguments directly.
 */
#include "setup/start_erase_steps.h"

#include "link/start_erase.h"

namespace velmora {
namespace {

EraseProgressCounters CurrentEraseProgress(const RecorderSession& s) {
  EraseProgressCounters c;
  c.page = s.gErasePage, c.pageCount = s.gErasePageCount;
  c.sector = s.gEraseSector, c.sectorCount = s.gEraseSectorCount;
  for (int chip = 0; chip < 2; ++chip)
    c.block[chip] = s.gEraseBlock[chip], c.blockCount[chip] = s.gEraseBlockCount[chip];
  return c;
}

}  // namespace

uint8_t LinkEraseSteps::SmartErase(StartEraseHost& host) {
  CallbackEraseLog log;
  log.onAddLine = host.addLine;
  log.onLastLine = host.lastLine;
  log.onUserCancelled = host.userCancelled;
  // The counters are read from the session when the failure is reported, so they show where the
  // erase stopped.
  log.onStartError = [&host](int code) { host.fail(code, CurrentEraseProgress(host.session)); };
  return velmora::SmartErase(host.link, host.session, log);
}

bool LinkEraseSteps::WriteClockTrim(StartEraseHost& host, uint8_t trim, bool ack) {
  return velmora::WriteClockTrim(host.link, trim, ack, host.session);
}

}  // namespace velmora
