#include "shell/program_sleep_shell.h"

#include <utility>

#include "setup/battery_estimate.h"

namespace velmora {

ProgramSleepShell::ProgramSleepShell(StatusBar statusBar, RecorderSession& session)
    : statusBar_(std::move(statusBar)), session_(session) {}

void ProgramSleepShell::SetStatusBar(std::string_view text, int index) {
  if (statusBar_) statusBar_(text, index);
}

// From the RID, with a byte count beyond the memory reported, as the sequence's workers do.
TMBC_RES ProgramSleepShell::EstimateBatteryAndMemory(TDateTime now) {
  return velmora::EstimateBatteryAndMemory(1, true, now, session_).result;
}

}  // namespace velmora
