// Wizards > RF-Wizard from the main window, and the application messages with which
// another program of the same user asks for it over the program's own socket.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/measurement_definition.h"
#include "core/ui/new_rec_form.h"
#include "core/ui/wizard_handler_form.h"
#include "main_window_fixture.h"
#include "platform/sibling_handover.h"
#include "setup/start_sequence.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/start_progress_window.h"
#include "shell/recorder_group.h"
#include "shell/ui/group_viewer_form.h"
#include "shell/ui/new_group_input_form.h"

namespace velmora {
namespace {

// The user at the recorder type dialog: notes its choices and cancels it.
class CancelsTypeDialog {
 public:
  CancelsTypeDialog() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      TNewRecForm* form = TNewRecForm::Existing();
      if (!form || !form->isVisible()) return;
      ++shown;
      choices.clear();
      for (int i = 0; i < form->recorderCombo()->count(); ++i) choices << form->recorderCombo()->itemText(i);
      form->reject();
    });
    timer_.start(10);
  }
  int shown = 0;
  QStringList choices;

 private:
  QTimer timer_;
};

// The user through the wizard's steps: keeps the preselected radio recorder, names the new
// group (and the recorder's member in it), confirms the definition as the dialog proposes it
// and lets the start window and the remove prompt run.
class WalksThroughTheWizard {
 public:
  WalksThroughTheWizard() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(10);
  }
  QStringList names;  // asked for in the new-group and member dialogs
  int definitions = 0;

 private:
  void Act() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* type = qobject_cast<TNewRecForm*>(w)) {
        type->accept();
      } else if (auto* name = qobject_cast<TNewGroupInputForm*>(w)) {
        names << name->windowTitle();
        name->GroupNameTxt()->setText(names.size() == 1 ? QStringLiteral("Fjord") : QStringLiteral("Buoy 3"));
        name->OkBtn()->click();
      } else if (auto* define = qobject_cast<TNmsBaseForm*>(w)) {
        ++definitions;
        define->OKBtn2()->click();
      } else if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
        if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
        if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
      } else if (auto* number = qobject_cast<TDefSeqNrForm*>(w)) {
        number->accept();
      } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
        if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
      }
    }
  }
  QTimer timer_;
};

// Answers as the default button, but the second "insert the next recorder" is cancelled.
class OneRecorderBoxes : public HeadlessMessageBox {
 protected:
  int Present(const MessageBoxRequest& request) override {
    const int answer = HeadlessMessageBox::Present(request);
    if (request.caption == "Wizard: Insert recorder" && ++inserts_ > 1) return IDCANCEL;
    return answer;
  }

 private:
  int inserts_ = 0;
};

class RfWizardTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The Velmora edition's list of models lacks the radio recorders; the program here is
  // started with a list that holds them, as a build for the radio line would be.
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window.reset();
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.insert(types.end(), {QBXWiskRFNr, QbxTiskRFnr});
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
    CreateLinkedWindow(Asked::Text);
    window->TakeChosenRecorderType(QBXWiskRFNr);
  }
  void TearDown() override { TearDownWindow(); }

  // Waits, keeping the window's events going, until `done`. The bound is in time, not in
  // rounds (a round without events returns at once), and only keeps a broken build from
  // hanging.
  static bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Sends the message from a thread of its own, as another program would. The window
  // answers at once, taken or refused; the long time-out only lets a loaded machine be slow.
  platform::HandoverResult Send(const std::string& application, uint32_t message) {
    std::atomic<bool> sent{false};
    platform::HandoverResult result = platform::HandoverResult::NoAnswer;
    std::thread sender([&] {
      result = platform::SendToSibling(application, message, "", std::chrono::seconds(120));
      sent = true;
    });
    Until([&] { return sent.load(); });
    sender.join();
    return result;
  }
};

TEST_F(RfWizardTest, TheWizardOffersOnlyTheRadioRecordersAndEndsWhenNoneIsChosen) {
  window->RefreshMenus();
  QAction* item = window->action(MenuId::WizardRf);
  ASSERT_TRUE(item->isVisible());
  CancelsTypeDialog user;
  item->trigger();
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(user.choices.size(), 2) << user.choices.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(window->wizardHost()->titleLabel()->text(), QStringLiteral("RF-Wizard"));
  QStringList steps;
  for (QLabel* label : window->wizardHost()->stepLabels()) steps << label->text();
  EXPECT_EQ(steps, (QStringList{"Recorder Type", "Create Group", "Define Measurement Sequence", "Start Recorder"}));
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "cancelled at the first step";

  window->TakeChosenRecorderType(QBXVessaNr);
  EXPECT_FALSE(window->action(MenuId::WizardRf)->isVisible());
}

TEST_F(RfWizardTest, AnotherProgramOfTheUserOpensTheWizardUnlessADialogIsOpen) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string before = runtime ? runtime : "";
  ASSERT_EQ(setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1), 0);
  const std::string application = "VelmoraRfTest";
  window->ListenForApplicationMessages(application);
  CancelsTypeDialog user;

  {
    QDialog open;
    open.setWindowModality(Qt::ApplicationModal);
    open.show();
    EXPECT_EQ(Send(application, 0x8000), platform::HandoverResult::NoAnswer) << "a dialog is open";
    QApplication::processEvents();
    EXPECT_EQ(user.shown, 0);
  }

  EXPECT_EQ(Send(application, 0x8000), platform::HandoverResult::Delivered);
  EXPECT_TRUE(Until([&] { return user.shown == 1; })) << "the wizard ran and asked for the recorder type";
  EXPECT_EQ(Send(application, 0x7777), platform::HandoverResult::NoAnswer) << "no other message is taken";
  window.reset();  // the socket goes with the window
  if (before.empty())
    unsetenv("XDG_RUNTIME_DIR");
  else
    setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
}

// Steps 2 to 4 with one radio recorder: the group is made, the sequence defined, the recorder
// connected and started into the group; the last step then asks for the next recorder.
TEST_F(RfWizardTest, TheWizardMakesTheGroupDefinesAndStartsOneRecorderAfterTheOther) {
  auto viewer = CreateGroupViewer(*window, dir.path(), atVelmora, window->session());
  ASSERT_NE(viewer, nullptr);
  window->createNewGroup = [v = viewer.get()] { return v->CreateNewGroup(); };  // as the program links it
  auto oneRecorder = std::make_shared<OneRecorderBoxes>();
  boxes = oneRecorder;
  SetMessageBoxService(boxes);
  gMeasurementDefinition = TMeasurementDefinition{};
  window->startOptions.now = window->connectOptions.now;
  window->startOptions.clockCommandDelay = 0;
  window->askSingleOrMultiple = [] { return 1; };
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));

  WalksThroughTheWizard user;
  window->RefreshMenus();
  window->action(MenuId::WizardRf)->trigger();

  EXPECT_EQ(user.definitions, 1);
  ASSERT_NE(ActiveGroup(), nullptr) << Said();
  EXPECT_EQ(ActiveGroup()->GetName(), "Fjord");
  ASSERT_EQ(ActiveGroup()->LoggerCount(), 1) << Said();
  EXPECT_EQ(ActiveGroup()->GetLogger(0).FSerial, 1234);
  EXPECT_GT(ActiveGroup()->GetLogger(0).FStarted, 0);
  int inserts = 0;
  for (const auto& box : boxes->Presented()) inserts += box.caption == "Wizard: Insert recorder";
  EXPECT_EQ(inserts, 2) << "the start step ran again for the next recorder\n" << Said();
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the next recorder was not inserted";
  viewer.reset();
  CloseActiveGroup();
  SetGroupsProgramDir({});
  gMeasurementDefinition = TMeasurementDefinition{};
}

}  // namespace
}  // namespace velmora
