// The start of a satellite tag stores the radio program in the tag before the sequence:
// the firmware files of the program folder, checked whole, then erased, written and
// verified block by block.
#include "devices/sat_tag_radio.h"
#include "link/retrieval_inputs.h"
#include "shell/ui/main_window_start_shell.h"

namespace velmora {

std::optional<ArticProgram> MainWindowStartShell::WriteArticProgram(LinkSession& link, std::string& error) {
  try {
    TPtHessal driver(link, CurrentLayoutRecorder(false), ProgramDir());
    const ArticProgramImage image = LoadValidatedArticProgramImage(driver.programFolder());
    if (!driver.StoreArticProgramInPtHessal()) {
      error = "The radio program could not be written to the recorder";
      return std::nullopt;
    }
    return ArticProgram{image.header, image.crc, image.majorVersion, image.minorVersion};
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace velmora
