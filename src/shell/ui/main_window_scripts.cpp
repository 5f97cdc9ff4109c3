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

void MainWindow::RegisterScriptItems(MenuCommands& commands) {
  const auto linked = [this] { return form_ && linkSession_; };
  commands.BindWhen(MenuId::ScriptWindow, linked, [this] { OpenScriptWindow(); });
}

}  // namespace velmora
