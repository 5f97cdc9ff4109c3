/*
 * Chooses one of three message boxes from the connection state and turns the answer into leave to
 * close. Both hooks run only after OK on a powered port; the plain question calls neither.
 */
#include "shell/close_question.h"

#include <string>

namespace velmora {

bool AskMayClose(const CloseState& state, std::string_view applicationName, const CloseActions& actions) {
  const std::string name(applicationName);
  if (state.connected && state.type0OldSerial) {
    // The answer is ignored: the box has only OK, and closing is refused either way.
    actions.ask("Sorry!",
                "The recorder is on-line!\rPlease put the recorder to sleep or start a new measurement sequence",
                kMbOk | kMbIconWarning | kMbSetForeground);
    return false;
  }
  const std::string caption = "Exit " + name;
  std::string question = "Quit " + name + "?";
  if (state.portPowered) {
    question += "\r";
    unsigned icon = kMbIconQuestion;
    if (state.cableReset) {
      question += "IMPORTANT!\rUnplug cable from recorder before quitting!";
      icon = kMbIconWarning;
    }
    if (actions.ask(caption, question, kMbOkCancel | icon | kMbSetForeground) != kIdOk) return false;
    // Either hook may be empty, whereas ask is called unchecked.
    if (actions.closePort) actions.closePort();
    if (actions.logClosed) actions.logClosed();
    return true;
  }
  return actions.ask(caption, question, kMbOkCancel | kMbIconQuestion | kMbSetForeground) == kIdOk;
}

}  // namespace velmora
