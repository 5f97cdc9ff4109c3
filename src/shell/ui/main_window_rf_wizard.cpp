// Wizards > RF-Wizard: a group of radio recorders set up step by step, and the two
// application messages with which another program of the user's asks this one to run it.
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <system_error>

#include "core/current_logger.h"
#include "core/external_messages.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "core/ui/new_rec_form.h"
#include "core/wizard_handler.h"
#include "platform/sibling_handover.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// The radio recorders that are set up as a group.
bool IsRfGroupType(TLoggerType type) { return IsRadioModel(type); }

// Another program asks for the RF wizard (answered 30, or 60 while a dialog is open)...
constexpr uint32_t kAskRfWizard = 0x8000;
// ...which this program posts to itself to run it.
constexpr uint32_t kRunRfWizard = 0x8001;
constexpr int32_t kRfWizardComing = 30, kRfWizardBusy = 60;

QPointer<MainWindow>& MessageWindow() {
  static QPointer<MainWindow> window;
  return window;
}

void RegisterRfWizardMessages() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  gExternalMessages().RegisterApplicationMessage(kAskRfWizard, [](uint32_t, uint32_t) {
    MainWindow* window = MessageWindow();
    if (!window || QApplication::activeModalWidget()) return kRfWizardBusy;
    QMetaObject::invokeMethod(
        window, [] { gExternalMessages().Dispatch(kRunRfWizard, 0, 0); }, Qt::QueuedConnection);
    return kRfWizardComing;
  });
  gExternalMessages().RegisterApplicationMessage(kRunRfWizard, [](uint32_t, uint32_t) {
    if (MainWindow* window = MessageWindow()) window->action(MenuId::WizardRf)->trigger();
    return int32_t(1);
  });
}

}  // namespace

bool MainWindow::ChooseRfRecorderType() {
  RArrayOfLoggerType types;
  for (const TLoggerType type : CurrentLogger().ValidLoggerTypes())
    if (IsRfGroupType(type)) types.push_back(type);
  TLoggerType type = CurrentLogger().TypeNr();
  if (!TNewRecForm::GetRecorderType(types, type, this)) return false;
  if (type != CurrentLogger().TypeNr()) TakeChosenRecorderType(type);
  return true;
}

std::unique_ptr<TWizardHandler> MainWindow::MakeRfWizard() {
  const auto result = [](bool ok) { return ok ? wrOK : wrAbort; };
  return std::make_unique<TWizardHandler>(
      "RF-Wizard",
      std::vector<std::string>{"Recorder Type", "Create Group", "Define Measurement Sequence", "Start Recorder"},
      std::vector<TWizardAction>{[this, result] { return result(ChooseRfRecorderType()); },
                                 [this, result] { return result(createNewGroup && createNewGroup()); },
                                 [this, result] { return result(DoDefineSequence(std::nullopt)); },
                                 // One recorder after the other: the step runs again for the next one.
                                 [this] {
                                   if (InsertRecorderStep(session_) == wrAbort || !DoConnectAndGetId(std::nullopt) ||
                                       !DoStartNewSequence(std::nullopt))
                                     return wrAbort;
                                   return wrRepeatStep;
                                 }});
}

void MainWindow::RegisterRfWizardItems(MenuCommands& commands) {
  const auto wizardsBuilt = [this] { return form_ && StepWizardsBuilt(); };
  commands.BindWhen(MenuId::WizardRf, wizardsBuilt, [this] { RunShellWizard(MenuId::WizardRf); });
}

void MainWindow::ListenForApplicationMessages(std::string_view applicationName) {
  try {
    messageReceiver_ = std::make_unique<platform::HandoverReceiver>(applicationName);
  } catch (const std::system_error&) {
    return;  // no runtime folder, or another instance listens: this one takes no messages
  }
  RegisterRfWizardMessages();
  MessageWindow() = this;
  auto* notifier = new QSocketNotifier(messageReceiver_->fd(), QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    // Only the registered messages are taken; the peer has been checked to be this user.
    messageReceiver_->ReceiveOne(std::chrono::milliseconds(500), [](const platform::HandoverMessage& message) {
      const std::optional<int32_t> answer = gExternalMessages().Dispatch(message.tag, 0, 0);
      return answer && *answer != kRfWizardBusy;
    });
  });
}

}  // namespace velmora
