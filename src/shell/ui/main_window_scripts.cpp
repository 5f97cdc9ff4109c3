// Script > Script: the command-script window on the program's link (production mode).
#include "link/link_session.h"
#include "link/ui/recorder_command_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

void MainWindow::OpenScriptWindow() {
  TRecorderCommandForm* form = findChild<TRecorderCommandForm*>();
  if (!form) {
    // The scripts talk on the port as it is; the port opens here when it is closed.
    if (!linkSession_->Form2.UsbActive() && !linkSession_->Form2.ComPort.isOpen()) EnsureComPort();
    form = new TRecorderCommandForm(linkSession_->Form2, form_->Dir, this);
  }
  form->show();
  form->raise();
  form->activateWindow();
}

bool MainWindow::HandleScriptItem(MenuId id) {
  if (id != MenuId::ScriptWindow || !form_ || !linkSession_) return false;
  OpenScriptWindow();
  return true;
}

}  // namespace velmora
