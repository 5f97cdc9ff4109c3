// The Recorder menu's retrieval: the retrieval worker behind its window, with
// the program's conversion of what was read.
#include "core/global_variables.h"
#include "data/data_environment.h"
#include "link/retrieval_state.h"
#include "link/ui/retrieval_form.h"
#include "shell/program_retrieval_shell.h"
#include "shell/ui/main_window.h"

namespace velmora {

int64_t MainWindow::RetrieveFromRecorder() {
  if (!linkSession_ || !form_) return 0;
  ProgramRetrievalShell shell(*form_);
  shell.now = retrievalOptions.now;
  if (prepareRetrieval) prepareRetrieval(shell);
  gRetrievePageNr = 1;  // the whole memory, from the first packet
  auto statusBar = [this](const std::string& text, int index) { SetPanelText(index, QString::fromStdString(text)); };
  return RetrieveWithWindow(*linkSession_, shell, true, false, this, gDataEnvironment().progress, statusBar,
                            retrievalOptions);
}

}  // namespace velmora
