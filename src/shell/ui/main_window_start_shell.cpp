#include "shell/ui/main_window_start_shell.h"


#include "core/current_logger.h"
#include "core/global_variables.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "shell/group_report_lines.h"
#include "shell/radio_group_start.h"
#include "shell/recorder_group.h"
#include "link/ui/gui_thread_call.h"
#include "shell/ui/main_window.h"

namespace velmora {

MainWindowStartShell::MainWindowStartShell(MainWindow& window, uint32_t baudRate, std::function<TDateTime()> now)
    : ProgramStartShell(baudRate, std::move(now), window.settings(), window.session()), window_(window) {}

// An error of the window's step reaches the worker, which ends its run with it; thrown into
// the window's event loop it would leave the worker waiting for a window that waits for it.
void MainWindowStartShell::OnGuiThread(const std::function<void()>& work) { CallOnGuiThread(&window_, work); }

void MainWindowStartShell::SetStatusBar(std::string_view text, int index) {
  window_.PostStatusBar({std::string(text), index});
}

unsigned MainWindowStartShell::LastUplMeasNr() {
  unsigned last = 0;
  OnGuiThread([&] { last = window_.mainForm()->LastUplMeasNr; });
  return last;
}

// The sequence files go next to the recorder's own files.
std::filesystem::path MainWindowStartShell::DataPath() {
  std::filesystem::path path;
  OnGuiThread([&] {
    const std::string& data = window_.mainForm()->GetDataPath();
    path = data.empty() ? std::filesystem::path(gTypeDir) : std::filesystem::path(data);
  });
  return path;
}

std::filesystem::path MainWindowStartShell::ProgramDir() {
  std::filesystem::path dir;
  OnGuiThread([&] { dir = window_.mainForm()->Dir; });
  return dir;
}

void MainWindowStartShell::RemoveRecorderPrompt(bool boxType, int timeoutSeconds) {
  OnGuiThread([&] {
    TRemoveLogger prompt(&window_);
    prompt.Execute(boxType, timeoutSeconds);
  });
}

// The start's own step refuses a radio recorder outside the open group, so with none
// there is nothing to match.
bool MainWindowStartShell::ApplyGroup(RegisterImage& image, const TMeasurementDefinition& def, uint32_t newSequence,
                                      std::string& caption, std::string& text) {
  bool fits = true;
  OnGuiThread([&] {
    if (TLoggerGroup* group = ActiveGroup())
      fits = ApplyRadioGroup(*group, image, CurrentLogger(session()), def, newSequence, caption, text);
  });
  return fits;
}

int MainWindowStartShell::GroupMemberCount() {
  int count = -1;
  OnGuiThread([&] {
    if (const TLoggerGroup* group = ActiveGroup()) count = group->LoggerCount();
  });
  return count;
}

std::string MainWindowStartShell::StartedGroupLines() {
  std::string text;
  OnGuiThread([&] {
    const TCurrentLogger& logger = CurrentLogger(session());
    GroupReportLines(logger.TypeNr(), uint16_t(logger.SerialNumber()), session().gNewSequenceNumber, text);
  });
  return text;
}

// The settings dumps just written: the recorder's with the new sequence number, then the sequence's.
void MainWindowStartShell::WriteRddListing(const std::string& rddFile, unsigned sequence) {
  listings_.writer().WriteRddListing(rddFile, sequence, true);
}

void MainWindowStartShell::WriteMddListing(const std::string& mddFile) { listings_.writer().WriteMddListing(mddFile); }

}  // namespace velmora
