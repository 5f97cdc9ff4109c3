// The satellite tag's bench tools from the main window: Recorder > Test Controller opens the
// Argos controller frame (the Recorder menu waits until the frame is closed), and
// Recorder > Read Radio Program copies the radio program in the tag's flash into a file.
#include <QMainWindow>

#include <fstream>
#include <numeric>

#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "core/global_variables.h"
#include "data/ui/data_views.h"
#include "devices/sat_tag_basic.h"
#include "devices/sat_tag_firmware.h"
#include "devices/ui/argos_controller_frame.h"
#include "link/retrieval_inputs.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// The program length the header gives: its three memory sizes (low byte first), in whole
// upload blocks.
std::size_t ProgramLengthOf(std::span<const std::uint8_t> header) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i + 1 < header.size(); i += 2) bytes += std::size_t(header[i] | header[i + 1] << 8);
  return (bytes + kArticBlockBytes - 1) / kArticBlockBytes * kArticBlockBytes;
}

}  // namespace

void MainWindow::OpenArgosController() {
  if (!form_ || !linkSession_) return;
  ArgosFrameHost host;
  host.owner = this;
  host.link = linkSession_;
  host.layout = CurrentLayoutRecorder(false);
  host.programFolder = form_->Dir;
  host.formats = FormatSettings::FromUserLocale();
  host.folder = [this] { return TestFilesFolder(); };
  host.inform = [this](const std::string& text) { ask_("Argos Controller", text, kMbOk | kMbIconInformation); };
  host.closed = [this] { RefreshMenus(); };
  host.engagePauseMs = argosEngagePauseMs;
  try {
    TArgosControllerFrame::Execute(std::move(host));
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  RefreshMenus();
}

bool MainWindow::ArgosFrameOpen() const { return TArgosControllerFrame::Instance() != nullptr; }

void MainWindow::KillArgosController() { TArgosControllerFrame::Kill(); }

void MainWindow::ReadRadioProgram() {
  if (!form_ || !linkSession_) return;
  TPtHessalBasic driver(*linkSession_, CurrentLayoutRecorder(false));
  std::vector<std::uint8_t> header(hessal::kProgramHeaderSize);
  if (!driver.ReadArticProgramHeaderFromLogger(header)) {
    ask_("Read Radio Program", "The radio program header could not be read from the recorder.",
         kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  std::vector<std::uint8_t> program(ProgramLengthOf(header));
  if (program.empty()) {
    ask_("Read Radio Program", "The recorder holds no radio program.", kMbOk | kMbIconInformation | kMbSetForeground);
    return;
  }
  if (!driver.ReadArticProgramFromLogger(program)) {
    ask_("Read Radio Program", "The radio program could not be read from the recorder.",
         kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  // One byte value a line, the form of the program file the tag can be given again.
  const std::filesystem::path file = form_->Dir / "ARTIC read.APB";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (std::uint8_t b : program) out << int(b) << "\r\n";
    if (!out) {
      ask_("Read Radio Program", "The file " + file.string() + " could not be written.",
           kMbOk | kMbIconWarning | kMbSetForeground);
      return;
    }
  }
  LoadTableText(file.string(), false);
}

}  // namespace velmora
