#pragma once
// The connection question at start-up, by the stored choice: 0 ask, 1 open the
// port without asking, 2 run the connection wizard without asking.
#include <functional>
#include <optional>

namespace velmora {

enum class StartupAction { None, OpenPort, RunConnectionWizard };

struct RememberAnswer {
  bool yes = false;
  bool remember = false;
};

struct StartupDecision {
  StartupAction action = StartupAction::None;
  std::optional<int> store;  // the choice to remember, when it changes
};

inline constexpr const char* kStartupQuestion = "Run recorder connection wizard?";
inline constexpr const char* kRememberSetting = "Remember this setting ";

// Whether this build has the connection wizard.
inline constexpr bool kConnectionWizardBuilt = true;

// Without the wizard there is nothing to ask about and nothing to run: only a stored
// "open the port" still opens it.
StartupDecision DecideStartupConnection(int stored, const std::function<RememberAnswer()>& ask,
                                        bool wizardBuilt = true);

}  // namespace velmora
