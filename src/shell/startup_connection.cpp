/*
 * Maps the stored choice, or a fresh answer when it is 0, to an action and any new value to store.
 */
#include "shell/startup_connection.h"

namespace velmora {

StartupDecision DecideStartupConnection(int stored, const std::function<RememberAnswer()>& ask, bool wizardBuilt) {
  if (!wizardBuilt) return stored == 1 ? StartupDecision{StartupAction::OpenPort, std::nullopt} : StartupDecision{};
  switch (stored) {
    case 0: {
      const RememberAnswer answer = ask();
      if (answer.yes) return {StartupAction::RunConnectionWizard, answer.remember ? std::optional(2) : std::nullopt};
      // A remembered No becomes 1, so later starts open the port without asking.
      if (answer.remember) return {StartupAction::OpenPort, 1};
      return {};
    }
    case 1: return {StartupAction::OpenPort, std::nullopt};
    case 2: return {StartupAction::RunConnectionWizard, std::nullopt};
    default: return {};
  }
}

}  // namespace velmora
