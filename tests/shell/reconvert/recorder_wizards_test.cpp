// The Wizards menu's recorder wizards, offscreen from their menu items against the
// simulated recorder: start, retrieve and view, quick retrieve and restart with its
// repeat, and the battery life.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/ui/new_rec_form.h"
#include "core/ui/wizard_handler_form.h"
#include "core/utc.h"
#include "data/ui/tabular_forms.h"
#include "link/ui/retrieval_form.h"
#include "setup/ui/battery_life_form.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/start_progress_window.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> MemoryPattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

// The RAM of a recorder whose memory pointer says `bytes` are in use.
std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
  std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
  const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;  // bank 0 counts from the end of the registers
  ram[49] = uint8_t(address >> 8);
  ram[50] = uint8_t(address & 0xFF);
  return {ram.begin() + 1, ram.end()};
}

// The user at the windows the wizards open: the model offered in "Select Recorder Type" is
// taken, the remove prompt's count-down runs fast and its Close is pressed, the
// sequence-number dialog is accepted, and a start window that shows a fault is closed. Each
// acts only once its window is up, so a slow machine only makes the test slower.
class WizardUser {
 public:
  WizardUser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(10);
  }
  int typeChoices = 0, setupDialogs = 0, removePrompts = 0, retrievalWindows = 0, batteryDialogs = 0;
  int batteryPercent = 50;  // what the user types as the battery left
  QStringList startLines;

 private:
  void Act() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* type = qobject_cast<TNewRecForm*>(w)) {
        ++typeChoices;
        type->okButton()->click();
      } else if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
        if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
        if (prompt->CloseBtn()->isEnabled()) {
          ++removePrompts;
          prompt->CloseBtn()->click();
        }
      } else if (auto* battery = qobject_cast<TBatteryLifeForm*>(w)) {
        ++batteryDialogs;
        battery->UserTotBattLeft()->setValue(batteryPercent);
        battery->OkBtn()->click();
      } else if (auto* setup = qobject_cast<TNmsBaseForm*>(w)) {
        ++setupDialogs;
        setup->OKBtn2()->click();  // the model's definition as it is offered
      } else if (auto* dialog = qobject_cast<TDefSeqNrForm*>(w)) {
        dialog->accept();
      } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
        startLines = start->LogText().split(QLatin1Char('\n'));
        if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
      } else if (qobject_cast<TRDform*>(w) && !retrievalSeen_.contains(w)) {
        retrievalSeen_.push_back(w);
        ++retrievalWindows;
      }
    }
  }
  QTimer timer_;
  QList<QWidget*> retrievalSeen_;
};

constexpr test::RecorderSetup kEmpty{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
constexpr test::RecorderSetup kMeasuring{
    .type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

class RecorderWizardTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
    window->retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
    window->askSingleOrMultiple = [] { return 1; };  // a single interval
  }
  void TearDown() override {
    TearDownWindow();
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  // The recorder `r` on the pseudo-terminal, holding `memory` as measured data.
  void Plug(const test::RecorderSetup& r, std::vector<uint8_t> memory) {
    const int64_t used = int64_t(memory.size());
    ConnectingMainWindow::StartRecorder(r, test::RidFor(r), used ? RamWithUsedBytes(r.type, used) : test::RamFor(r));
    if (used) FillRecorderMemory(r, std::move(memory));
    // Settings: no retrieval at the connection, the wizard's own step retrieves; stored, as
    // the model chosen at the wizard's first step reads its settings again.
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->mainForm()->WriteTypeIniFile();
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const MessageBoxRequest& box : boxes->Presented()) captions.push_back(box.caption);
    return captions;
  }
  int CountOf(const std::string& caption) const {
    const auto captions = Captions();
    return int(std::count(captions.begin(), captions.end(), caption));
  }
  std::string Title() const { return window->wizardHost()->titleLabel()->text().toStdString(); }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (QLabel* label : window->wizardHost()->stepLabels()) steps.push_back(label->text().toStdString());
    return steps;
  }
  bool PanelShown() const { return window->wizardHost()->panel()->isVisible(); }
  fs::path SequenceFile(const char* extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }
  bool Started(const WizardUser& user) const {
    return window->startLines().contains("Initiating new meas. seq...\tOK") ||
           user.startLines.contains("Initiating new meas. seq...\tOK");
  }
};

TEST_F(RecorderWizardTest, StartRecorderLeadsFromTheModelToARunningRecorder) {
  Plug(kEmpty, {});
  WizardUser user;
  window->action(MenuId::WizardStartRecorder)->trigger();

  EXPECT_EQ(Title(), "Start Recorder");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection",
                                               "Define Measurement Sequence", "Start Recorder", "Repeat Wizard"}));
  EXPECT_EQ(user.typeChoices, 1) << "the model is asked first";
  EXPECT_EQ(user.setupDialogs, 1) << "the model's setup dialog defines the sequence";
  const auto captions = Captions();
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "Wizard: Insert recorder");
  EXPECT_TRUE(Started(user)) << window->startLines().join('\n').toStdString() << ::testing::PrintToString(asked);
  EXPECT_FALSE(ProgramSession().gConnected) << "the recorder measures off-line";
  EXPECT_EQ(CountOf("Repeat wizard"), 0) << "outside multi-start mode no repeat is offered";
  EXPECT_FALSE(PanelShown());
}

TEST_F(RecorderWizardTest, CancelAtTheModelEndsTheStartWizardBeforeAnythingIsSent) {
  Plug(kEmpty, {});
  QTimer::singleShot(0, [] {
    if (TNewRecForm* form = TNewRecForm::Existing()) form->reject();
  });
  window->action(MenuId::WizardStartRecorder)->trigger();
  EXPECT_TRUE(Captions().empty()) << "not even the insert question";
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
  EXPECT_FALSE(PanelShown());
}

TEST_F(RecorderWizardTest, RetrieveAndViewDataRetrievesShowsTheDataAndDisconnects) {
  Plug(kMeasuring, MemoryPattern(300));
  WizardUser user;
  window->action(MenuId::WizardRetrieveAndView)->trigger();

  EXPECT_EQ(Title(), "Retrieve and View Data");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Retrieve Data",
                                               "Disconnect", "Repeat Wizard"}));
  EXPECT_EQ(user.retrievalWindows, 1);
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_TRUE(fs::exists(SequenceFile(".DAT")));
  TTabularForm* pages = gTextFormList().Find(CurrentLogger().RecorderName);
  ASSERT_NE(pages, nullptr) << "the results are shown";
  EXPECT_EQ(fs::path(pages->FilePaths().back()).extension(), ".CIT");
  EXPECT_NE(gGraphFormList().Find(CurrentLogger().RecorderName), nullptr) << "the data opens";
  EXPECT_FALSE(ProgramSession().gConnected) << "the last step disconnects";
  EXPECT_EQ(CountOf("Repeat wizard"), 0);
  EXPECT_FALSE(PanelShown());
}

TEST_F(RecorderWizardTest, QuickRetrieveRestartsTheRecorderAndRepeatsOnlyWhenAsked) {
  Plug(kMeasuring, MemoryPattern(300));
  WizardUser user;
  boxes->Script({IDYES, IDNO});  // repeat once, then stop
  window->action(MenuId::WizardQuickRetrieve)->trigger();

  EXPECT_EQ(Title(), "Quick Retrieve and Restart Recorder");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Connection", "Retrieve Data", "Define Measurement Sequence",
                                               "Start Recorder", "Repeat Wizard"}));
  EXPECT_EQ(user.typeChoices, 0) << "no model question in the quick wizard";
  EXPECT_TRUE(fs::exists(SequenceFile(".DAT")));
  EXPECT_EQ(gGraphFormList().Find(CurrentLogger().RecorderName), nullptr) << "no data view in the quick wizard";
  EXPECT_TRUE(Started(user)) << window->startLines().join('\n').toStdString() << ::testing::PrintToString(asked);
  EXPECT_FALSE(ProgramSession().gConnected);
  ASSERT_EQ(CountOf("Repeat wizard"), 1) << "always asked";
  EXPECT_FALSE(PanelShown());

  // Yes: the same wizard runs again once this one has ended, for the next recorder.
  recorder->ClearLog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_FALSE(recorder->ReceivedBytes().empty()) << "the repeated wizard connects again";
  EXPECT_EQ(Title(), "Quick Retrieve and Restart Recorder");
  EXPECT_FALSE(PanelShown());

  // No at its end (or its end before the question): nothing runs again.
  recorder->ClearLog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
  EXPECT_LE(CountOf("Repeat wizard"), 2);
}

// The recorder INI holds a setting that does not fit when the repeated run of a wizard
// connects: its connection step ends with the error and the wizard with it, and the program
// goes on.
TEST_F(RecorderWizardTest, ARepeatedWizardEndsAtAConnectionError) {
  Plug(kMeasuring, MemoryPattern(300));
  WizardUser user;
  boxes->Script({IDYES, IDNO});
  window->action(MenuId::WizardQuickRetrieve)->trigger();
  ASSERT_EQ(CountOf("Repeat wizard"), 1);
  std::ofstream(CurrentLogger().RecIniFileName()) << "[OOR]\nUOR=300\n";

  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_EQ(CountOf("Unhandled error occured"), 1) << ::testing::PrintToString(Captions());
  EXPECT_EQ(CountOf("Repeat wizard"), 1) << "the wizard ended at its connection";
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(window->action(MenuId::WizardQuickRetrieve)->isEnabled());
}

// A port that does not exist is named as the connection's fault, as Connect (F10) names it,
// never taken for a recorder that did not answer.
TEST_F(RecorderWizardTest, QuickRetrieveOnAPortThatDoesNotExistSaysSo) {
  Plug(kMeasuring, {});
  const std::string missing = (dir / "no-such-port").string();
  window->mainForm()->typeIni.communication.gComPortNr = missing;
  window->mainForm()->WriteTypeIniFile();
  WizardUser user;
  window->action(MenuId::WizardQuickRetrieve)->trigger();
  std::vector<MessageBoxRequest> faults;
  for (const MessageBoxRequest& box : boxes->Presented())
    if (box.caption == "Communication Fault!") faults.push_back(box);
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(Captions());
  EXPECT_NE(faults[0].text.find("Unable to open " + missing + ": No such file or directory"), std::string::npos)
      << faults[0].text;
  EXPECT_EQ(faults[0].text.find("Timeout on Command Echo"), std::string::npos) << faults[0].text;
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_EQ(user.retrievalWindows, 0);
}

TEST_F(RecorderWizardTest, ChangeBatteryLifeWritesTheTypedLifeAndAlwaysOffersTheNextRecorder) {
  Plug(kEmpty, {});
  ProgramSession().gProductionMode = true;  // where the item is offered for this model
  window->RefreshMenus();
  QAction* item = window->action(MenuId::WizardChangeBatteryLife);
  ASSERT_TRUE(item->isVisible());
  WizardUser user;
  boxes->Script({IDOK, IDNO});  // the recorder is in; no next recorder
  item->trigger();
  ProgramSession().gProductionMode = false;

  EXPECT_EQ(Title(), "Change Battery Life");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Set New Battery Life",
                                               "Write Battery Life To Recorder", "Repeat Wizard"}));
  EXPECT_EQ(user.typeChoices, 1);
  EXPECT_EQ(user.batteryDialogs, 1);
  const auto captions = Captions();
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "Wizard: Insert recorder");
  EXPECT_EQ(captions.back(), "Repeat wizard") << "asked always";
  const auto writes = recorder->DataWrites(2);
  ASSERT_FALSE(writes.empty()) << ::testing::PrintToString(asked);
  EXPECT_EQ(writes[0].data[0] + 256 * writes[0].data[1], 32768) << "registers 16 and 17: 50 % of 65535, rounded";
  EXPECT_FALSE(ProgramSession().gConnected) << "the recorder sleeps";
  EXPECT_FALSE(window->session().gBatteryLifeSet) << "the level typed is for that recorder only";
  EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace velmora
