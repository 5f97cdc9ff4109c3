// Starting a recorder and restoring its backup from the main window's menus,
// offscreen against the simulated recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>

#include "posted_events.h"
#include "read_file.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/startup.h"
#include "core/utc.h"
#include "data/ui/tabular_forms.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "link/recorder_files.h"
#include "platform/ini_file.h"
#include "core/register_operations.h"
#include "platform/settings_store.h"
#include "qt_app.h"
#include "setup/start_sequence.h"
#include "setup/ui/gps_interval_forms.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/krest_pulse_frame.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/telemetry_tx_form.h"
#include "setup/ui/interval_choice_dialog.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/start_progress_window.h"
#include "shell/link_port.h"
#include "shell/ui/main_window.h"
#include "shell/ui/recharge_form.h"
#include "sim/sim_flash.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "shell/ui/connection_options_form.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "sim/wait_until.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// The user at the windows a start or a restore opens: the remove prompt's count-down runs
// fast and its OK is pressed, the sequence-number dialog is accepted, and a start window
// that shows a fault is closed once Close is enabled.
class User {
 public:
  User() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(10);
  }
  int prompts = 0, dialogs = 0;

 private:
  void Act() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
        if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
        if (prompt->CloseBtn()->isEnabled()) {
          ++prompts;
          prompt->CloseBtn()->click();
        }
      } else if (auto* dialog = qobject_cast<TDefSeqNrForm*>(w)) {
        ++dialogs;
        dialog->accept();
      } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
        if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
      }
    }
  }
  QTimer timer_;
};

// Meets the start's worker on its own thread at its first reading of the start's clock after
// the user's Cancel: the date of the failure report, whose last call to the windows is behind
// it. The test's thread handles events until then, and from there on none until the worker's
// thread has ended, so what the worker queued last is still on its way to the windows.
class WorkerMeeting : public std::enable_shared_from_this<WorkerMeeting> {
 public:
  // The start's clock `clock`, with the meeting.
  std::function<TDateTime()> Clock(std::function<TDateTime()> clock) {
    return [meeting = shared_from_this(), clock = std::move(clock)] {
      if (QThread::currentThread() != QCoreApplication::instance()->thread()) meeting->Meet();
      return clock();
    };
  }
  // On the test's thread, after the Cancel: handles events until the worker is met, then none
  // until its thread has ended; false only after a bound no machine needs.
  bool StopEventsUntilTheWorkerEnds() {
    {
      std::lock_guard lock(mutex_);
      armed_ = true;
    }
    if (!test::ProcessUntil([this] {
          std::lock_guard lock(mutex_);
          return met_;
        }))
      return false;
    {
      std::lock_guard lock(mutex_);
      goOn_ = true;
    }
    changed_.notify_all();
    return ended_.wait_for(sim::kOnlyABrokenBuild) == std::future_status::ready;
  }

 private:
  void Meet() {
    std::unique_lock lock(mutex_);
    if (!armed_ || met_) return;
    met_ = true;
    TellEndOfThisThread();
    changed_.wait_for(lock, sim::kOnlyABrokenBuild, [this] { return goOn_; });
  }
  // A thread's own objects are destroyed as it ends, after all it ran.
  void TellEndOfThisThread() {
    struct AtEnd {
      std::shared_ptr<std::promise<void>> ended;
      ~AtEnd() {
        if (ended) ended->set_value();
      }
    };
    thread_local AtEnd atEnd;
    atEnd.ended = promise_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false, met_ = false, goOn_ = false;
  std::shared_ptr<std::promise<void>> promise_ = std::make_shared<std::promise<void>>();
  std::future<void> ended_ = promise_->get_future();
};

class MainWindowStartTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
  }
  void TearDown() override {
    TearDownWindow();
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  void StartRecorder(const test::RecorderSetup& r, bool rechargeable = false) {
    setup = r;
    RegisterImage rid = test::RidFor(r);
    if (rechargeable) {  // register 1 says so; the checksum follows
      rid[1] |= 0x80;
      test::SealSettings(rid, r);
    }
    ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  }

  // Connects from the menu and defines a start ten minutes ahead.
  void ConnectAndDefine() {
    StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    ASSERT_TRUE(ProgramSession().gNoDataPending);
    recorder->ClearLog();
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  }

  // Connects the recorder from the menu, then starts it from the menu ten minutes ahead, the
  // user answering the start's questions; the start must have initiated its sequence.
  void ConnectAndStartFromMenu() {
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    StartFromMenu();
  }
  // The start's clock: writing the settings takes `seconds`, seen once the write has
  // reached the recorder's registers.
  void ProgrammingTakes(double seconds) {
    const std::vector<uint8_t> before = recorder->Registers();
    const TDateTime base = window->connectOptions.now();
    const sim::SimRecorder* onLine = recorder.get();
    window->startOptions.now = [=] { return base + (onLine->Registers() != before ? seconds / 86400 : 0.0); };
  }
  // Connects the recorder `r` from the menu and starts it, the settings write taking `seconds`.
  void StartTakingSeconds(const test::RecorderSetup& r, double seconds) {
    StartRecorder(r);
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    ProgrammingTakes(seconds);
    StartFromMenu();
  }
  static int32_t StoredProgrammingDelay(const std::string& iniFile) {
    return platform::IniFile(iniFile).ReadInteger("Communication", "NmsMeasDD", 0);
  }
  void StartFromMenu() {
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
    User user;
    window->action(MenuId::RecorderStart)->trigger();
    ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
        << window->startLines().join('\n').toStdString();
  }

  // What a start of a rechargeable recorder wrote and told: the recharge question's battery
  // line and the battery registers 16 and 17 on the recorder.
  struct UsbLineStart {
    std::string shown;
    uint16_t battery = 0;
  };
  // Plugs in the rechargeable Tarvik TD `serial`, its memory 2 MB in use since its last start
  // (the battery at 60000 then, 20 measurements of 10 s an interval), connects it from the menu
  // and starts it ten minutes ahead, the recharge question answered with the box unchecked.
  // `memoryPointer`: the RID's pointer registers hold the memory's pointer, not the start's
  // empty one.
  void StartUsbLineRecorder(uint16_t serial, bool memoryPointer, UsbLineStart& s) {
    const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = serial, .pssm = 2};
    setup = r;
    RegisterImage rid = test::RidFor(r);
    std::vector<uint8_t> ram = test::RamFor(r);
    ram[50 - 1] = 0x20;  // 2 MB in the memory, registers 48..51 low byte first
    rid[1] |= 0x80;                                    // rechargeable
    rid.setWordAt(16, 60000);                          // the battery at the last start
    rid.setWordAt(66 + 5, 20);                         // the first interval: 20 measurements of 10 s
    rid[66] = 1, rid.setWordAt(67, 10);
    for (int i = 0; memoryPointer && i < 4; ++i) rid[48 + i] = ram[48 + i - 1];
    test::SealSettings(rid, r);
    ConnectingMainWindow::StartRecorder(r, rid, ram);
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    recorder->SetFlash(512).SetUsed(0, 2);  // the smart erase finds the blocks in use
    SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
    timeouts.readIntervalMs = 100;
    link.Form2.ComPort.setTimeouts(timeouts);
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
    QTimer notCharged;  // the user reads the estimate and presses OK, the box left unchecked
    QObject::connect(&notCharged, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TRechargeForm*>(w); form && form->isVisible()) {
          s.shown = form->BattLeftLb()->text().toStdString();
          form->OkBt()->click();
        }
    });
    notCharged.start(10);
    User user;
    ASSERT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
    const auto onRecorder = recorder->Registers();
    s.battery = uint16_t(onRecorder[17 - 1] * 256 + onRecorder[16 - 1]);
    ASSERT_FALSE(s.shown.empty()) << "the recharge question was asked";
  }

  // Connects the rechargeable recorder started before, from the menu, and readies its start:
  // the smart erase finds blocks in use, and the reads wait out the erase.
  void ConnectRechargeable() {
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    ASSERT_TRUE(ProgramSession().gRechargeable) << "the RID says so";
    recorder->SetFlash(512).SetUsed(0, 2);
    SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
    timeouts.readIntervalMs = 100;
    link.Form2.ComPort.setTimeouts(timeouts);
  }

  // Defines the recorder from the menu in its dialog `Form`: the start goes ten
  // minutes ahead, `choose` sets what the test asks for, and OK. False when the dialog did not
  // come up.
  // `singleOrMultiple`: the answer to the interval question (1 single, 2 multiple).
  template <typename Form, typename Choose>
  bool DefineFromMenu(Choose choose, int singleOrMultiple = 1) {
    window->askSingleOrMultiple = [singleOrMultiple] { return singleOrMultiple; };
    bool shown = false;
    test::WhenShown<Form>([&](Form& form) {
      shown = true;
      form.StartTimeConfigFrame()->SetDateTime(window->startOptions.now() + 10.0 / 1440);
      choose(form);
      form.OKBtn2()->click();
      if (form.isVisible()) {
        ADD_FAILURE() << "the definition was refused";
        form.reject();
      }
    });
    window->action(MenuId::RecorderDefine)->trigger();
    return shown;
  }

  std::vector<std::string> Captions(std::size_t from) const {
    std::vector<std::string> captions;
    const auto shown = boxes->Presented();
    for (std::size_t i = from; i < shown.size(); ++i) captions.push_back(shown[i].caption);
    return captions;
  }
  std::vector<std::string> ShownFiles() const {
    TTabularForm* pages = gTextFormList().Find(CurrentLogger().RecorderName);
    return pages ? pages->FilePaths() : std::vector<std::string>{};
  }

  test::RecorderSetup setup;
};

TEST_F(MainWindowStartTest, StartFromTheRecorderMenuProgramsTheRecorderAndLeavesItMeasuring) {
  ConnectAndDefine();
  const TMeasurementDefinition& d = gMeasurementDefinition;
  const std::size_t before = boxes->Presented().size();
  QAction* start = window->action(MenuId::RecorderStart);
  ASSERT_TRUE(start->isEnabled());
  User user;
  start->trigger();

  // The confirmation of the definition came first, then the start ran behind its window.
  const auto shown = boxes->Presented();
  ASSERT_GT(shown.size(), before);
  EXPECT_EQ(shown[before].caption, "Start New Measurement Sequence Activation");
  const std::string startText = TUtc::DateTimeToString(d.StartDateTime(), QBXVessaNr, FormatSettings::FromUserLocale());
  EXPECT_EQ(shown[before].text, "The recorder\u00B4s new measurement sequence settings are:   \r\rStart time: " +
                                    startText + "\rMeasurement interval [hms]: " + d.gIntervalText);
  for (const std::string& caption : Captions(before + 1))
    EXPECT_EQ(caption, "Low battery") << "the simulated recorder's battery is low; no other box";
  const QStringList lines = window->startLines();
  EXPECT_TRUE(lines.contains("  Making a comparison test..\tOK")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("Initiating new meas. seq...\tOK"));
  EXPECT_EQ(user.prompts, 1) << "the remove-recorder prompt was shown and closed";

  // The recorder holds the encoder's image with a valid checksum.
  const auto onRecorder = recorder->Registers();
  const auto image = ProgramSession().gSettingsImage.registers();
  EXPECT_EQ(onRecorder, std::vector<uint8_t>(image.begin(), image.begin() + CurrentLogger().GetMaxIndSize()));
  RegisterImage written(onRecorder.size());
  std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
  EXPECT_EQ(SettingsImageCrc(written, QBXVessaNr), written.wordAt(gTypeTable[QBXVessaNr].CRCA));
  EXPECT_EQ(ProgramSession().gNewSequenceNumber, setup.sequence + 1);

  // The start log line, the setup summary on view, and the window left off-line.
  const TMainForm& form = *window->mainForm();
  const auto log = test::FileLines(form.Dir / "log" / (std::string(gTypeFileNames[QBXVessaNr]) + ".LOG"));
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().ends_with("   OK")) << log.back();
  EXPECT_NE(log.back().find(CurrentLogger().RecorderName), std::string::npos) << log.back();
  const auto files = ShownFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.back(), ProgramSession().gRecorderFileBase + ".RDT");
  // The settings dumps of the start are listed beside them, the recorder's with the new sequence number.
  const auto rdr = test::FileLines(ProgramSession().gRecorderFileBase + ".RDR");
  ASSERT_GT(rdr.size(), 3u);
  EXPECT_EQ(rdr[3], "   Sequence number: " + std::to_string(ProgramSession().gNewSequenceNumber));
  EXPECT_TRUE(std::filesystem::exists(ProgramSession().gMddFileBase + ".MDR"));
  EXPECT_FALSE(ProgramSession().gConnected);
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(window->PanelText(kPanelPort), gPowOnTypes[QBXVessaNr] ? "PowOn" : "");
  EXPECT_TRUE(window->windowTitle().contains(QString::fromStdString(CurrentLogger().RecorderName)));
  EXPECT_FALSE(window->action(MenuId::RecorderStart)->isEnabled()) << "a new start needs a new connect";
  EXPECT_TRUE(window->action(MenuId::FileNewRecorderType)->isEnabled());
}

TEST_F(MainWindowStartTest, ARefusedStartShowsItsFailureReport) {
  ConnectAndDefine();
  const auto registersBefore = recorder->Registers();
  recorder->faults.refuseCommand = 28;
  const std::size_t before = boxes->Presented().size();
  User user;
  EXPECT_FALSE(window->DoStartNewSequence(true));
  const auto captions = Captions(before);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Initiation Error"), captions.end())
      << ::testing::PrintToString(captions);
  EXPECT_TRUE(window->startLines().contains("Initiating new meas. seq...\tFault"));
  EXPECT_EQ(user.prompts, 0) << "no remove-recorder prompt after a failure";
  const auto files = ShownFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.back(), ProgramSession().gMddFileBase + ".MDT") << "the failure report is shown";
  const auto report = test::FileLines(ProgramSession().gMddFileBase + ".MDT");
  ASSERT_GE(report.size(), 10u);
  EXPECT_EQ(report[3], "\tMeasurement sequence number : " + std::to_string(setup.sequence + 1));
  EXPECT_NE(registersBefore, recorder->Registers()) << "the settings were written before the refused start";
  ASSERT_TRUE(test::DeliverPostedEvents());
  // A refused command is no data-echo fault: the recorder is taken as off-line.
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_EQ(window->PanelText(kPanelPort), gPowOnTypes[QBXVessaNr] ? "PowOn" : "");
}

// A desktop in a German locale (compiled into the test's own folder; skipped where the
// system has no locale sources): the failure report and the start log tell the attempt in
// the user's short date and long time, as the setup summary of a successful start does.
TEST_F(MainWindowStartTest, TheFailureReportAndTheStartLogTellTheAttemptInTheUsersDateFormat) {
  const test::TempDir locales;
  const std::string compile = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0 || !std::filesystem::exists(locales / "de_DE.UTF-8" / "LC_TIME"))
    GTEST_SKIP() << "no German locale can be made here";
  struct Environment {
    explicit Environment(const std::filesystem::path& path) {
      setenv("LOCPATH", path.c_str(), 1);
      setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    ~Environment() {
      unsetenv("LC_ALL");
      unsetenv("LOCPATH");
    }
  } german(locales.path());
  ASSERT_EQ(FormatSettings::FromUserLocale().shortDateFormat, "dd.mm.yyyy") << "the compiled locale is in use";

  ConnectAndDefine();
  recorder->faults.refuseCommand = 28;
  User user;
  EXPECT_FALSE(window->DoStartNewSequence(true));
  // The attempt at the window's clock, 14 December 2026 10:30:15.
  const auto report = test::FileLines(ProgramSession().gMddFileBase + ".MDT");
  ASSERT_GE(report.size(), 5u);
  EXPECT_EQ(report[4], "\tAttempted SNMS Date and Time: 14.12.2026 10:30:15");
  const auto log = test::FileLines(window->mainForm()->Dir / "log" / (std::string(gTypeFileNames[QBXVessaNr]) + ".LOG"));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("  14.12.2026 10:30:15   Error   Communication fault"), std::string::npos) << log.back();
}

// "Perform Comparison test on RID in SNMS" switched off in the connection options after the
// connect: the start writes the settings and goes from the PC clock straight to the RAM clear,
// without reading them back.
TEST_F(MainWindowStartTest, WithoutTheComparisonOptionTheStartReadsNothingBack) {
  ConnectAndDefine();
  test::WhenShown<TConDefForm>([](TConDefForm& form) {
    form.CompareBox->setChecked(false);
    form.Button1->click();
  });
  window->action(MenuId::SettingsConnection)->trigger();
  ASSERT_FALSE(ProgramSession().gCompareRidInSnms);
  User user;
  window->action(MenuId::RecorderStart)->trigger();
  const QStringList lines = window->startLines();
  ASSERT_TRUE(lines.contains("Initiating new meas. seq...\tOK")) << lines.join('\n').toStdString();
  EXPECT_FALSE(lines.contains("Testing recorder settings:")) << lines.join('\n').toStdString();
  const qsizetype clock = lines.indexOf("PC-clock settings to recorder..\tOK");
  ASSERT_GE(clock, 0);
  ASSERT_LT(clock + 1, lines.size());
  EXPECT_EQ(lines[clock + 1], "Clearing RAM in recorder..\tOK");
}

// The setup summary of a logic recorder shows the pressure logic limit the new settings
// hold: none in use (the source is "disabled": working level 0) and the factory level the
// recorder keeps in registers 324/325 (0x01, 0x23: 291 bins).
TEST_F(MainWindowStartTest, TheSummaryOfALogicRecorderShowsItsPressureLimit) {
  const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 1234, .pssm = 2};
  setup = r;
  RegisterImage rid = test::RidFor(r);
  rid[324] = 0x01;
  rid[325] = 0x23;
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  ASSERT_NO_FATAL_FAILURE(ConnectAndStartFromMenu());
  const auto summary = test::FileLines(ProgramSession().gRecorderFileBase + ".RDT");
  const auto at = std::find(summary.begin(), summary.end(), "\tPressure logic limit:   (bin) / (m)");
  ASSERT_NE(at, summary.end()) << ::testing::PrintToString(summary);
  ASSERT_LT(at + 2, summary.end());
  EXPECT_TRUE(at[1].starts_with("\t                Used:     0 / ")) << at[1];
  EXPECT_TRUE(at[2].starts_with("\t             Factory:     291 / ")) << at[2];
}

TEST_F(MainWindowStartTest, DeclinedConfirmationSendsNothing) {
  ConnectAndDefine();
  boxes->Script({IDCANCEL});
  EXPECT_FALSE(window->DoStartNewSequence(true));
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_TRUE(window->startLines().isEmpty());
}

TEST_F(MainWindowStartTest, DataNotRetrievedStopsTheStartUnlessTheRetrievalSucceeds) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // not at the connect
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_FALSE(ProgramSession().gNoDataPending) << "the recorder holds data";
  recorder->ClearLog();
  int retrievals = 0;
  window->runRetrieval = [&] {
    ++retrievals;
    return int64_t(0);  // the retrieval fails
  };
  for (const int answer : {IDNO, IDYES}) {
    const std::size_t before = boxes->Presented().size();
    boxes->Script({answer});
    EXPECT_FALSE(window->DoStartNewSequence(true));
    const auto shown = boxes->Presented();
    ASSERT_GT(shown.size(), before);
    EXPECT_EQ(shown[before].caption, "Data in logger");
    EXPECT_EQ(shown[before].text, "The data in the recorder has not been retrieved\rDo you wish to retrieve it now?");
  }
  EXPECT_EQ(retrievals, 1) << "only Yes retrieves";
  EXPECT_TRUE(window->startLines().isEmpty()) << "the start did not run";
  EXPECT_TRUE(recorder->ReceivedBytes().empty()) << "nothing went to the recorder";
  EXPECT_TRUE(ProgramSession().gConnected);
}

TEST_F(MainWindowStartTest, DefineRunsTheModelsDialogAndShowsTheBatteryReport) {
  // The GPS recorder is outside this edition's list: the program is started with it added,
  // and its setup dialog is confirmed as it opens.
  window.reset();
  RArrayOfLoggerType types = VelmoraValidLoggerTypes();
  types.push_back(QBXGPSNr);
  StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
  CreateLinkedWindow(Asked::CaptionAndText);
  window->mainForm()->SelectRecorderType(QBXGPSNr, false);
  ASSERT_EQ(CurrentLogger().TypeNr(), QBXGPSNr);
  int questions = 0;
  window->askSingleOrMultiple = [&] {
    ++questions;
    return 1;
  };
  gMeasurementDefinition.NmsMultiInterval = true;
  asked.clear();
  bool dialogShown = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TDefGPSForm*>(TNmsBaseForm::Shown());
    dialogShown = form != nullptr;
    if (!form) return;
    form->OKBtn2()->click();
    if (form->isVisible()) {
      ADD_FAILURE() << "the definition was refused";
      form->reject();
    }
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(dialogShown) << "the GPS recorder's own dialog";
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval) << "single interval chosen";
  EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
  const std::filesystem::path report = window->mainForm()->NMSPath / (std::string(gTypeFileNames[QBXGPSNr]) + ".NMS");
  EXPECT_TRUE(std::filesystem::exists(report)) << report;
  TTabularForm* pages = gTextFormList().Find(TabularKeyOf(report.string()));
  ASSERT_NE(pages, nullptr) << "the battery and memory report is shown";
  EXPECT_EQ(pages->FilePaths().back(), report.string());

  // Cancel at the question changes nothing.
  window->askSingleOrMultiple = [] { return 0; };
  asked.clear();
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval);
}

TEST_F(MainWindowStartTest, CancelAtTheSynchronisationWaitKeepsTheRecorderOnLine) {
  // The clock stands still, so the relative start of model 0 waits for its minute until Cancel.
  StartRecorder({.type = TarvikZellNr, .firmware = 13, .serial = 1234, .pssm = 2});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  recorder->ClearLog();
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  QTimer user;  // Cancel once the wait shows, Close once it is enabled again
  bool cancelled = false;
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* log = qobject_cast<TNMSForm*>(w);
      if (!log || !log->isVisible()) continue;
      if (!cancelled && log->LogText().contains("Synchronizing delay [sec]:\t") && log->CancelBtn()->isVisible()) {
        log->CancelBtn()->click();
        cancelled = true;
      } else if (cancelled && log->StopBtn()->isEnabled()) {
        log->StopBtn()->click();
      }
    }
  });
  user.start(20);
  EXPECT_FALSE(window->DoStartNewSequence(true));
  EXPECT_TRUE(cancelled);
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_TRUE(ProgramSession().gConnected) << "a cancelled start leaves the recorder on-line";
  EXPECT_EQ(window->PanelText(kPanelPort), "On-line");
  const uint8_t header = gTypeTable[TarvikZellNr].CmHNr;
  for (const auto& w : recorder->DataWrites()) EXPECT_NE(w.command, header) << "no settings written";
  EXPECT_TRUE(window->action(MenuId::RecorderStart)->isEnabled());
}

// The QBX Tisk's firmware counts the start delay in minutes and seconds; the start keeps the
// seconds away from the minute's edge by waiting. With the start 9 min 55 s plus the
// programming delay ahead, the seconds are 55 and the start waits 15 s. The user's Cancel in
// that wait ends the start there, as one in the synchronisation wait does: nothing is written,
// the failure report tells the interrupted start delay, and the recorder stays on-line.
TEST_F(MainWindowStartTest, CancelInTheWaitForTheDelaySecondsStartsNothing) {
  StartRecorder({.type = QBXTiskNr, .firmware = gLatestFwVersion[QBXTiskNr], .serial = 1234, .pssm = 2});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  recorder->ClearLog();
  const int extra = ProgramSession().NmsExtraDelay;
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + (9 * 60 + 55 + extra) / 86400.0);
  // Only the 15 s wait lasts long enough to be seen; the worker stays in it until the Cancel.
  link.gDelay.SetWaitScale(1.0 / 15000);
  std::mutex mutex;
  std::condition_variable changed;
  int waits = 0;
  bool cancelled = false;
  link.gDelay.SetWaitObserver([&](int) {
    std::unique_lock lock(mutex);
    ++waits;
    changed.notify_all();
    changed.wait_for(lock, sim::kOnlyABrokenBuild, [&] { return cancelled; });
  });
  const std::size_t before = boxes->Presented().size();
  QTimer user;  // Cancel once the worker waits, Close once it is enabled
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* log = qobject_cast<TNMSForm*>(w);
      if (!log || !log->isVisible()) continue;
      std::lock_guard lock(mutex);
      if (!cancelled && waits > 0) {
        log->CancelBtn()->click();
        cancelled = true;
        changed.notify_all();
      } else if (cancelled && log->StopBtn()->isEnabled()) {
        log->StopBtn()->click();
      }
    }
  });
  user.start(10);
  User prompts;  // a start that went on ends at the remove prompt
  EXPECT_FALSE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  link.gDelay.SetWaitObserver(nullptr);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(waits, 1) << "the start went on to a second wait";
  for (const std::string& caption : Captions(before + 1))
    EXPECT_NE(caption, "Start time error") << "the Cancel is the user's, not a refused start time";
  const uint8_t header = gTypeTable[QBXTiskNr].CmHNr;
  for (const auto& w : recorder->DataWrites()) EXPECT_NE(w.command, header) << "no settings written";
  const auto report = test::FileLines(ProgramSession().gMddFileBase + ".MDT");
  EXPECT_NE(std::find(report.begin(), report.end(), "\t   Start delay interrupted"), report.end())
      << ::testing::PrintToString(report);
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_TRUE(ProgramSession().gConnected) << "a cancelled start leaves the recorder on-line";
  EXPECT_EQ(window->PanelText(kPanelPort), "On-line");
  EXPECT_TRUE(window->action(MenuId::RecorderStart)->isEnabled());
}

TEST_F(MainWindowStartTest, AStoredMultiStartStartsTheRecorderAgainAfterTheConnect) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  gMeasurementDefinition.NmsMultiMode = true;
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  std::vector<std::string> captions;
  window->setAsk([&](std::string_view caption, std::string_view, unsigned) {
    captions.emplace_back(caption);
    return kIdOk;
  });
  User user;
  EXPECT_TRUE(window->DoConnectAndGetId(false));
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Multi Start Mode"), captions.end());
  EXPECT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString();
  EXPECT_EQ(user.prompts, 1);
  EXPECT_FALSE(ProgramSession().gConnected) << "the recorder is measuring again";
}

// A start thirty days ahead: the recorder waits 720 hours at its sleep current with a wake-up
// a minute, (0.126 + 1.0) x 720 + 720 x 60 x 0.002 = 897.12 µAh, 897 rounded, of the QBX
// Vessa's 46750 µAh, 1.919 %. The summary tells the battery at the start of measuring as the
// battery report of the start does.
TEST_F(MainWindowStartTest, TheSummaryTellsTheBatteryLeftWhenMeasuringStarts) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  setup = r;
  RegisterImage rid = test::RidFor(r);
  rid[16] = rid[17] = 0xFF;  // a fresh battery
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 30);
  User user;
  window->action(MenuId::RecorderStart)->trigger();
  ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString();

  const auto value = [](const std::vector<std::string>& lines, const std::string& label) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(label); });
    return at == lines.end() ? std::string("(none)") : at->substr(label.size());
  };
  const auto summary = test::FileLines(ProgramSession().gRecorderFileBase + ".RDT");
  const std::string atInitiation = value(summary, "\tBattery energy at initiation time(%)   : ");
  const std::string atStart = value(summary, "\tBattery energy at measurement start (%): ");
  const auto report = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  EXPECT_EQ(value(report, "\tBattery energy at start meas.(%): "), atStart);
  ASSERT_NE(atStart, "(none)") << ::testing::PrintToString(summary);
  const auto number = [](std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');  // the user's decimal separator
    return std::stod(text);
  };
  EXPECT_NEAR(number(atInitiation) - number(atStart), 897.0 / 46750 * 100, 0.1) << atInitiation << " " << atStart;
}

// A conductivity recorder measuring temperature and conductivity (register 1 of its RID is 64):
// the summary of the start heads its cycle table with CT, as the battery and memory report of the
// start does, over the one column of measurements taken.
TEST_F(MainWindowStartTest, TheSummaryOfAConductivityVariantHeadsItsCyclesAsTheReportDoes) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  setup = r;
  RegisterImage rid = test::RidFor(r);
  rid[1] = 64;
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  ASSERT_TRUE(CurrentLogger().SubTypeActive());
  ASSERT_NO_FATAL_FAILURE(StartFromMenu());

  const auto heading = [](const std::vector<std::string>& lines) {
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("\tSeq/Inr      Date&Time"); });
    return at == lines.end() ? std::string("(none)") : *at;
  };
  const auto summary = test::FileLines(ProgramSession().gRecorderFileBase + ".RDT");
  const auto report = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  EXPECT_EQ(heading(summary), "\tSeq/Inr      Date&Time      Batt.used(%)  Mem.used(%)       CT    ")
      << ::testing::PrintToString(summary);
  EXPECT_EQ(heading(report), heading(summary));
}

TEST_F(MainWindowStartTest, ARechargedBatteryIsStartedAsFull) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, true);
  ASSERT_NO_FATAL_FAILURE(ConnectRechargeable());
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  int questions = 0;
  QTimer recharged;  // the user checks the box and presses OK
  QObject::connect(&recharged, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TRechargeForm*>(w); form && form->isVisible()) {
        ++questions;
        if (!form->IsFullyRechargedChk()->isChecked()) form->IsFullyRechargedChk()->click();
        form->OkBt()->click();
      }
  });
  recharged.start(10);
  User user;
  EXPECT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  EXPECT_EQ(questions, 1);
  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder[16 - 1], 255) << "a full battery";
  EXPECT_EQ(onRecorder[17 - 1], 255);
}

// "Fully Charged" ticked in the definition of a rechargeable recorder: the battery and memory
// report reckons from a full battery, and the start's recharge question comes up with its box
// ticked, so that its OK starts the recorder as full.
TEST_F(MainWindowStartTest, FullyChargedInTheDefinitionIsTheBatteryOfTheReportAndTheStart) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  setup = r;
  RegisterImage rid = test::RidFor(r);
  rid[1] |= 0x80;            // rechargeable
  rid.setWordAt(16, 30000);  // the battery at the last start, under half
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  ASSERT_NO_FATAL_FAILURE(ConnectRechargeable());

  bool offered = false;
  ASSERT_TRUE(DefineFromMenu<TDefNMSForm>([&](TDefNMSForm& form) {
    offered = !form.FullyChargedCheckBox()->isHidden();
    form.FullyChargedCheckBox()->setChecked(true);
  }));
  ASSERT_TRUE(offered) << "the box of a rechargeable recorder";
  const auto report = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  const std::string label = "\tBattery energy at initiation (%): ";
  const auto atInit =
      std::find_if(report.begin(), report.end(), [&](const std::string& l) { return l.starts_with(label); });
  ASSERT_NE(atInit, report.end()) << ::testing::PrintToString(report);
  std::string percent = atInit->substr(label.size());
  std::replace(percent.begin(), percent.end(), ',', '.');  // the data files' decimal mark
  EXPECT_EQ(percent, "100.0") << "a full battery";

  int questions = 0;
  bool ticked = false;
  test::WhenShown<TRechargeForm>([&](TRechargeForm& form) {
    ++questions;
    ticked = form.IsFullyRechargedChk()->isChecked();
    form.OkBt()->click();
  });
  User user;
  ASSERT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(ticked) << "the question shows what the definition said";
  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder[16 - 1], 255) << "a full battery";
  EXPECT_EQ(onRecorder[17 - 1], 255);
}

// The start reckons the battery it writes from the RID like the connection did, and tells
// the user, as the connection did, that the RID's bytes-used count is beyond the memory.
TEST_F(MainWindowStartTest, ABytesUsedCountBeyondTheMemoryIsToldWhenTheStartReckonsTheBattery) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  std::vector<uint8_t> ram = test::RamFor(r);
  ram[48 - 1] = 31;  // the memory pointer in bank 31, far beyond the recorder's memory
  ConnectingMainWindow::StartRecorder(r, test::RidFor(r), ram);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  ASSERT_TRUE(ProgramSession().gNoDataPending);
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);

  const std::size_t before = boxes->Presented().size();
  User user;
  window->action(MenuId::RecorderStart)->trigger();
  const auto captions = Captions(before);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Wrong RID-number of meas.bytes used"), 1)
      << ::testing::PrintToString(captions);
}

// A recorder of the USB-line family keeps in its RID the memory pointer its start wrote. The
// battery its next start writes, and the one the recharge question shows, are reckoned from the
// bytes its memory holds: the same as for a RID whose pointer is the memory's own.
TEST_F(MainWindowStartTest, AUsbLineRecorderIsStartedWithTheBatteryItsMemorySays) {
  struct Case {
    const char* rid;
    bool memoryPointer;  // the RID's pointer registers hold the memory's pointer
    uint16_t serial;
  };
  const Case cases[] = {{"the memory's pointer", true, 321}, {"the start's empty pointer", false, 322}};
  std::vector<UsbLineStart> started;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rid);
    TearDown();
    SetUp();
    UsbLineStart s;
    ASSERT_NO_FATAL_FAILURE(StartUsbLineRecorder(c.serial, c.memoryPointer, s));
    started.push_back(s);
  }
  EXPECT_LT(started[0].battery, 60000) << "the measurements and the time since took their share";
  EXPECT_EQ(started[1].battery, started[0].battery);
  EXPECT_EQ(started[1].shown, started[0].shown);
}

// A Tarvik TD with two flash chips (register 11) holds 1024 blocks of 64 KiB. Its start erases
// the blocks in use one by one while they lie within the first 256 (the block erase names its
// block in one byte); a memory in use beyond them, though below the middle block, is erased whole,
// chip by chip.
TEST_F(MainWindowStartTest, ATwoChipRecorderUsedBeyondBlock255IsErasedWhole) {
  struct Case {
    int lastUsed;
    std::vector<int> blockErases;
    int totalErases;
  };
  const Case cases[] = {{2, {2, 1, 0}, 0}, {299, {}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastUsed);
    TearDown();
    SetUp();
    const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
    setup = r;
    RegisterImage rid = test::RidFor(r);
    rid[11] = 2;  // two flash chips
    test::SealSettings(rid, r);
    ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    sim::SimFlash& flash = recorder->SetFlash(1024);
    flash.SetUsed(0, c.lastUsed);
    SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
    timeouts.readIntervalMs = 100;  // the reads wait out the erase
    link.Form2.ComPort.setTimeouts(timeouts);
    const std::size_t before = boxes->Presented().size();
    ASSERT_NO_FATAL_FAILURE(StartFromMenu());
    EXPECT_EQ(flash.ErasedBlocks(), c.blockErases);
    EXPECT_EQ(flash.TotalErases(), c.totalErases);
    for (int b = 0; b <= c.lastUsed; ++b) ASSERT_FALSE(flash.Used(b)) << b;
    for (const std::string& caption : Captions(before))
      EXPECT_EQ(caption.find("Smart Erase"), std::string::npos) << caption;
  }
}

// A Tarvik TD whose memory is in use fails the block erase of the smart erase: the attempt
// leaves its own failure report (the frame, no erase names a cause) copied to the .RDT, a
// start-log line, and that report is what the window shows, not an error that it is missing.
TEST_F(MainWindowStartTest, AFailedBlockEraseLeavesThisAttemptsFailureReport) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  recorder->SetFlash(512).SetUsed(0, 2);
  SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
  timeouts.readIntervalMs = 100;
  link.Form2.ComPort.setTimeouts(timeouts);
  recorder->faults.corruptEchoOf = 18;  // the block erase is answered with a wrong echo
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  const std::size_t before = boxes->Presented().size();
  User user;
  EXPECT_FALSE(window->DoStartNewSequence(true));
  EXPECT_TRUE(window->startLines().contains("Smart erase:\tFault")) << window->startLines().join('\n').toStdString();

  const std::string mdt = ProgramSession().gMddFileBase + ".MDT";
  const auto report = test::FileLines(mdt);
  ASSERT_EQ(report.size(), 13u) << ::testing::PrintToString(report);
  EXPECT_EQ(report[3], "\tMeasurement sequence number : " + std::to_string(setup.sequence + 1));
  EXPECT_EQ(report[6], "\t   There was an ERROR in the SNMS procedure");
  EXPECT_EQ(report[8], "");
  EXPECT_EQ(report[9], "\t" + std::string(46, '-')) << "no cause line";
  EXPECT_EQ(report[11], "\tPlease note that the recorder was NOT started !");
  EXPECT_EQ(test::FileLines(ProgramSession().gRecorderFileBase + ".RDT"), report);
  const auto log =
      test::FileLines(window->mainForm()->Dir / "log" / (std::string(gTypeFileNames[TarvikTDNr]) + ".LOG"));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find(CurrentLogger().RecorderName), std::string::npos) << log.back();
  EXPECT_TRUE(log.back().ends_with("   ")) << "no result text without a cause: " << log.back();
  EXPECT_EQ(log.back().find("Error"), std::string::npos) << log.back();

  const auto captions = Captions(before);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Erase operation failed"), captions.end())
      << ::testing::PrintToString(captions);
  for (const auto& shown : boxes->Presented())
    EXPECT_EQ(shown.text.find("does not exist"), std::string::npos) << shown.text;
  const auto files = ShownFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.back(), mdt);
}

// The recorder's settings dump cannot be replaced (a folder holds its name): the recorder is
// measuring all the same, so the start stands; the sequence's dump and its listing are still
// written, and the log tells what could not be made below the files' step.
TEST_F(MainWindowStartTest, ASettingsDumpThatCannotBeWrittenIsToldAndTheStartStands) {
  ConnectAndDefine();
  const std::string rdd = ProgramSession().gRecorderFileBase + ".RDD";
  std::filesystem::create_directories(rdd);
  User user;
  QTimer closer;  // a window left open after the worker ended is closed, so the test ends
  QObject::connect(&closer, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* start = qobject_cast<TNMSForm*>(w); start && start->isVisible() && start->StopBtn()->isEnabled())
        start->StopBtn()->click();
  });
  closer.start(10);
  EXPECT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  EXPECT_EQ(user.prompts, 1) << "the remove-recorder prompt was shown";
  const QStringList lines = window->startLines();
  const qsizetype saved = lines.indexOf("Saving the MDT,RDT files..\tOK");
  ASSERT_GE(saved, 0) << lines.join('\n').toStdString();
  ASSERT_LT(saved + 1, lines.size()) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[saved + 1].toStdString(), "Cannot create file " + rdd + ": Is a directory");

  const std::string mdd = test::ReadAll(ProgramSession().gMddFileBase + ".MDD");
  const std::vector<uint8_t> written = recorder->Registers();
  EXPECT_EQ(std::vector<uint8_t>(mdd.begin(), mdd.end()), written) << "the sequence's dump holds the settings written";
  EXPECT_TRUE(std::filesystem::exists(ProgramSession().gMddFileBase + ".MDR"));
  EXPECT_FALSE(ProgramSession().gConnected) << "the recorder is measuring";
}

// Cancel while the smart erase works, once at a block erase and once in the chip erase's
// wait for the recorder's progress: the erase ends the recorder exchange, so the window tells
// the recorder off line, as the menus already do, and shows the attempt's failure report; it
// no longer says "On-line" for a recorder it cannot reach. The Cancel is told as the user's,
// not as a failed erase of a failing battery with the chip erase's failure code. The user
// closes the window with the Cancel, while the worker still ends the erase, or once the worker
// has ended and before the window has handled its last calls (the link's end of the session,
// the last lines): either way the window tells the end the worker reached.
TEST_F(MainWindowStartTest, ACancelledEraseLeavesTheRecorderOffLineAndShowsTheAttemptsReport) {
  struct Case {
    int lastUsed;      // of 512 blocks: beyond the middle one the chip is erased whole
    uint8_t command;   // the erase the recorder is held at
    bool closeAtOnce;  // Close with the Cancel; else once the worker has ended
  };
  for (const Case c : {Case{2, 18, false}, Case{300, 33, false}, Case{300, 33, true}}) {
    SCOPED_TRACE(std::to_string(c.lastUsed) + (c.closeAtOnce ? ", closed at once" : ", closed after the worker"));
    TearDown();
    SetUp();
    StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2});
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    recorder->SetFlash(512).SetUsed(0, c.lastUsed);
    SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
    timeouts.readIntervalMs = 100;
    link.Form2.ComPort.setTimeouts(timeouts);
    recorder->hold.BeforeAnswerTo(c.command);  // the erase waits for the user's Cancel
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
    const auto worker = std::make_shared<WorkerMeeting>();
    window->startOptions.now = worker->Clock(window->startOptions.now);
    const std::size_t before = boxes->Presented().size();
    QTimer user;  // Cancel while the recorder is held, then Close
    bool cancelled = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* log = qobject_cast<TNMSForm*>(w);
        if (!log || !log->isVisible() || cancelled || !recorder->hold.Holding()) continue;
        log->CancelBtn()->click();
        cancelled = true;
        if (c.closeAtOnce) log->StopBtn()->click();
        recorder->hold.Release();
        if (!c.closeAtOnce) {
          EXPECT_TRUE(worker->StopEventsUntilTheWorkerEnds()) << "the worker ended";
          log->StopBtn()->click();
        }
      }
    });
    user.start(10);
    EXPECT_FALSE(window->DoStartNewSequence(true));
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(window->startLines().contains("Smart erase:\tUser cancelled"))
        << window->startLines().join('\n').toStdString();
    const auto captions = Captions(before);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "NMS operation terminated") << ::testing::PrintToString(captions);
    for (const std::string& caption : captions) EXPECT_EQ(caption.find("Smart Erase"), std::string::npos) << caption;

    ASSERT_TRUE(test::DeliverPostedEvents());
    EXPECT_FALSE(ProgramSession().gConnected);
    EXPECT_EQ(window->PanelText(kPanelPort), gPowOnTypes[TarvikTDNr] ? "PowOn" : "");
    EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());
    const auto files = ShownFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back(), ProgramSession().gMddFileBase + ".MDT");
    const auto report = test::FileLines(ProgramSession().gMddFileBase + ".MDT");
    ASSERT_EQ(report.size(), 13u) << ::testing::PrintToString(report);
    EXPECT_EQ(report[6], "\t   There was an ERROR in the SNMS procedure");
    EXPECT_EQ(report[9], "\t" + std::string(46, '-')) << "no erase failed";
  }
}

// Cancel while the QBX Vessa-F erases its pages, held at its third page: the erase ends there
// and the start with it, told as the user's Cancel; no further page or sector is erased and
// nothing is written, and the attempt's failure report names no failed erase.
TEST_F(MainWindowStartTest, ACancelledPageEraseStartsNothing) {
  StartRecorder({.type = QBXVessaFNr, .firmware = gLatestFwVersion[QBXVessaFNr], .serial = 1234, .pssm = 2});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  recorder->ClearLog();
  constexpr uint8_t kPageErase = 14;
  recorder->hold.BeforeAnswerTo(kPageErase, 3);
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  const std::size_t before = boxes->Presented().size();
  QTimer user;  // Cancel while the recorder is held, then Close
  bool cancelled = false;
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* log = qobject_cast<TNMSForm*>(w);
      if (!log || !log->isVisible()) continue;
      if (!cancelled && recorder->hold.Holding()) {
        log->CancelBtn()->click();
        cancelled = true;
        recorder->hold.Release();
      } else if (cancelled && log->StopBtn()->isEnabled()) {
        log->StopBtn()->click();
      }
    }
  });
  user.start(10);
  User prompts;  // a start that went on ends at the remove prompt
  EXPECT_FALSE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  ASSERT_TRUE(cancelled);
  const QStringList lines = window->startLines();
  for (const QString& line : lines) {
    EXPECT_FALSE(line.startsWith("Erasing sector:")) << line.toStdString();
    EXPECT_FALSE(line.contains("Fault")) << line.toStdString();
  }
  const auto captions = Captions(before);
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), "NMS operation terminated") << ::testing::PrintToString(captions);
  int pages = 0;
  const uint8_t header = gTypeTable[QBXVessaFNr].CmHNr;
  for (const auto& w : recorder->DataWrites()) {
    pages += w.command == kPageErase;
    EXPECT_NE(w.command, header) << "no settings written";
  }
  EXPECT_LE(pages, 3) << "no page erased after the Cancel";
  const auto report = test::FileLines(ProgramSession().gMddFileBase + ".MDT");
  ASSERT_EQ(report.size(), 13u) << ::testing::PrintToString(report);
  EXPECT_EQ(report[6], "\t   There was an ERROR in the SNMS procedure");
  EXPECT_EQ(report[9], "\t" + std::string(46, '-')) << "no erase failed";
}

// A QBX Vessa started between two like Tarvik TDs in one run of the program: the second Tarvik
// is reckoned with its own model's memory writes, not the Vessa's, and so is started with the
// battery the first one was.
TEST_F(MainWindowStartTest, AUsbLineRecorderStartedAfterAnotherModelGetsItsOwnBattery) {
  UsbLineStart first, second;
  ASSERT_NO_FATAL_FAILURE(StartUsbLineRecorder(321, false, first));

  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  ASSERT_NO_FATAL_FAILURE(ConnectAndStartFromMenu());

  ASSERT_NO_FATAL_FAILURE(StartUsbLineRecorder(322, false, second));
  EXPECT_EQ(second.battery, first.battery);
  EXPECT_EQ(second.shown, first.shown);
}

// Each recorder keeps the programming delay its own last start measured: connected again after
// another recorder of its model was started, its next start reckons with its own delay.
TEST_F(MainWindowStartTest, ARecorderConnectedAgainTakesTheProgrammingDelayOfItsOwnLastStart) {
  const test::RecorderSetup first{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  const test::RecorderSetup second{.type = QBXVessaNr, .firmware = 20, .serial = 1235, .pssm = 2};
  ASSERT_NO_FATAL_FAILURE(StartTakingSeconds(first, 3.4));
  const std::string firstIni = CurrentLogger().RecIniFileName();
  EXPECT_EQ(StoredProgrammingDelay(firstIni), 3400);
  ASSERT_NO_FATAL_FAILURE(StartTakingSeconds(second, 1.2));
  const std::string secondIni = CurrentLogger().RecIniFileName();
  ASSERT_NE(secondIni, firstIni);
  EXPECT_EQ(StoredProgrammingDelay(secondIni), 1200);
  EXPECT_EQ(ProgramSession().NmsExtraDelay, 1);

  StartRecorder(first);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(ProgramSession().NmsExtraDelay, 3) << "3400 ms whole seconds, the first recorder's own delay";
}

TEST_F(MainWindowStartTest, TheIntervalQuestionOffersSingleOrMultipleIntervals) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  QString title;
  QTimer::singleShot(0, [&] {
    TSingleOrMultipleInterval* dialog = TSingleOrMultipleInterval::Existing();
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    EXPECT_TRUE(dialog->SingleItem()->isChecked()) << "the first item is selected";
    dialog->MultipleItem()->click();
    dialog->OkButton()->click();
  });
  EXPECT_EQ(window->AskSingleOrMultiple(), 2);
  EXPECT_EQ(title, "Interval Definition");
  QTimer::singleShot(0, [] { TSingleOrMultipleInterval::Existing()->CancelButton()->click(); });
  EXPECT_EQ(window->AskSingleOrMultiple(), 0);

  window->mainForm()->SelectRecorderType(PTHessalNr, false);  // one interval only: not asked
  EXPECT_EQ(window->AskSingleOrMultiple(), 1);
}

// The telemetry transmitter, which this edition lists beside its own models in production
// mode only; its dialog offers the transmission time there.
class TransmitterStartTest : public MainWindowStartTest {
 protected:
  void SetUp() override {
    MainWindowStartTest::SetUp();
    RArrayOfLoggerType models = VelmoraValidLoggerTypes();
    models.push_back(KrestTxNr);
    StartApplication(models, atVelmora, ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = true;
  }
  void TearDown() override {
    ProgramSession().gProductionMode = false;
    delete &TKrestTxPulseConfigFrame::GetFrame();
    delete &TDefNMSKrestForm::OwnPulseFrame();
    MainWindowStartTest::TearDown();
  }

  // The report line of the transmission time StartThenDefineAnotherTransmissionTime starts with.
  static constexpr const char* kStartedTransmission = "\tTransmission time          : 2027-01-20 09:15:00";
  // Connects the simulated transmitter from the Recorder menu.
  void ConnectTransmitter() {
    StartRecorder({.type = KrestTxNr, .firmware = sim::SimModelFor(KrestTxNr).firmware, .serial = 1234, .pssm = 2});
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }

  // Connects the transmitter, defines it to transmit from 20 Jan 2027 09:15 and starts it; then
  // defines it again to transmit from 5 Mar 2027 17:40, and does not start that.
  void StartThenDefineAnotherTransmissionTime() {
    ASSERT_NO_FATAL_FAILURE(ConnectTransmitter());
    ASSERT_TRUE(DefineFromMenu<TDefNMSKrestForm>([](TDefNMSKrestForm& form) {
      form.TransmissionTimeConfig()->SetDateTime(EncodeDateTime({2027, 1, 20}, {9, 15, 0, 0}));
    }));
    {
      User user;
      window->action(MenuId::RecorderStart)->trigger();
    }
    ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
        << window->startLines().join('\n').toStdString() << Said();
    ASSERT_TRUE(DefineFromMenu<TDefNMSKrestForm>([](TDefNMSKrestForm& form) {
      form.TransmissionTimeConfig()->SetDateTime(EncodeDateTime({2027, 3, 5}, {17, 40, 0, 0}));
    })) << "a definition that is not started";
  }
};

// The transmission time chosen in the transmitter's dialog is the one its battery and memory
// report and the summary of its start tell, as the recorder is given it.
TEST_F(TransmitterStartTest, TheReportsTellTheTransmissionTimeOfTheDefinition) {
  ASSERT_NO_FATAL_FAILURE(ConnectTransmitter());

  ASSERT_TRUE(DefineFromMenu<TDefNMSKrestForm>([](TDefNMSKrestForm& form) {
    form.TransmissionTimeConfig()->SetDateTime(EncodeDateTime({2027, 1, 20}, {9, 15, 0, 0}));
  })) << "the transmitter's own dialog";
  const std::string line = "\tTransmission time          : 2027-01-20 09:15:00";
  const auto report = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << ::testing::PrintToString(report);

  User user;
  window->action(MenuId::RecorderStart)->trigger();
  ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString() << Said();
  const auto summary = test::FileLines(ProgramSession().gRecorderFileBase + ".RDT");
  EXPECT_NE(std::find(summary.begin(), summary.end(), line), summary.end()) << ::testing::PrintToString(summary);
  // 20 Jan 2027 09:15 in BCD, registers 139 to 143 of the recorder.
  const uint8_t bcd[] = {0x27, 0x01, 0x20, 0x09, 0x15};
  const auto onRecorder = recorder->Registers();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(onRecorder[139 + i - 1], bcd[i]) << "register " << 139 + i;
}

// The transmitter's dialog has one interval, also when the user answered the interval question
// with multiple intervals: the interval typed there is the one the transmitter is started with,
// in all seven slots, each step of the sequence running it.
TEST_F(TransmitterStartTest, TheMultipleIntervalAnswerStartsTheIntervalOfTheDialog) {
  ASSERT_NO_FATAL_FAILURE(ConnectTransmitter());
  ASSERT_TRUE(DefineFromMenu<TDefNMSKrestForm>(
      [](TDefNMSKrestForm& form) {
        form.HSpin()->setValue(0);
        form.MSpin()->setValue(5);
        form.SSpin()->setValue(0);
      },
      2));
  User user;
  window->action(MenuId::RecorderStart)->trigger();
  ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString() << Said();
  const auto onRecorder = recorder->Registers();
  const auto reg = [&onRecorder](std::size_t r) { return int(onRecorder[r - 1]); };
  // A slot: options byte (minutes), 5 minutes low byte first, sensor code 33, no secondary
  // counter, 65520 measurements low byte first.
  const int slot[] = {0x02, 5, 0, 33, 0, 0xF0, 0xFF};
  for (std::size_t k = 1; k <= 7; ++k)
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_EQ(reg(59 + 7 * k + i), slot[i]) << "slot " << k << ", register " << 59 + 7 * k + i;
  for (std::size_t r = 115; r <= 128; ++r) EXPECT_EQ(reg(r), 1) << "sequence register " << r;
  const auto summary = test::FileLines(ProgramSession().gRecorderFileBase + ".RDT");
  EXPECT_NE(std::find(summary.begin(), summary.end(), "\tMeasurement interval def.   : Single interval = 00:05:00"),
            summary.end())
      << ::testing::PrintToString(summary);
}

// The transmitter's information report made by a connection after a start: the recorder INI
// keeps the transmission time the transmitter was started with, whatever was defined since.
TEST_F(TransmitterStartTest, TheConnectReportTellsTheTransmissionTimeTheTransmitterWasStartedWith) {
  ASSERT_NO_FATAL_FAILURE(StartThenDefineAnotherTransmissionTime());
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  const auto report = test::FileLines(ProgramSession().gRecorderFileBase + ".RIT");
  EXPECT_NE(std::find(report.begin(), report.end(), kStartedTransmission), report.end())
      << ::testing::PrintToString(report);
}

// The transmitter's RID file opened from File > Browse after its start, with the transmitter
// still connected or disconnected first: the transmitter becomes the current recorder and its
// information report, made again when missing, tells the transmission time it was started with.
class TransmitterRidOpenTest : public TransmitterStartTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TransmitterRidOpenTest, TheOpenedRidFileReportTellsTheTransmissionTimeTheTransmitterWasStartedWith) {
  ASSERT_NO_FATAL_FAILURE(StartThenDefineAnotherTransmissionTime());
  if (GetParam()) {
    window->action(MenuId::RecorderDisconnect)->trigger();
    ASSERT_FALSE(ProgramSession().gConnected) << Said();
  }
  const std::filesystem::path rid = ProgramSession().gRecorderFileBase + ".RID";
  const std::filesystem::path rit = std::filesystem::path(rid).replace_extension(".RIT");
  ASSERT_TRUE(std::filesystem::exists(rid));
  ASSERT_TRUE(std::filesystem::remove(rit)) << "made by the connection";
  asked.clear();

  ASSERT_NO_FATAL_FAILURE(BrowseRecorderFile(rid)) << ::testing::PrintToString(asked) << Said();
  EXPECT_EQ(CurrentLogger().TypeNr(), KrestTxNr);
  EXPECT_EQ(CurrentLogger().RecorderName, "DDS1234");
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected);
  EXPECT_EQ(ProgramSession().gRecorderFileBase, std::filesystem::path(rid).replace_extension().string());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "*.RIT File Not Found: Make a new RIT file"), asked.end())
      << ::testing::PrintToString(asked);
  const auto report = test::FileLines(rit);
  EXPECT_NE(std::find(report.begin(), report.end(), kStartedTransmission), report.end())
      << ::testing::PrintToString(report);
}

INSTANTIATE_TEST_SUITE_P(ConnectedOrNot, TransmitterRidOpenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "DisconnectedFirst" : "StillConnected");
                         });

// A retrieval from the transmitter after a definition tells the defined transmission time in
// its retrieval report.
TEST_F(TransmitterStartTest, TheRetrievalReportTellsTheTransmissionTimeOfTheDefinition) {
  const test::RecorderSetup r{
      .type = KrestTxNr, .firmware = sim::SimModelFor(KrestTxNr).firmware, .serial = 1234, .pssm = 2};
  StartRecorder(r);
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_TRUE(DefineFromMenu<TDefNMSKrestForm>([](TDefNMSKrestForm& form) {
    form.TransmissionTimeConfig()->SetDateTime(EncodeDateTime({2027, 2, 3}, {6, 5, 0, 0}));
  }));
  std::vector<uint8_t> memory(std::size_t(ProgramSession().gLastUplNrByte));
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 7);
  ASSERT_FALSE(memory.empty()) << "the recorder holds data";
  FillRecorderMemory(r, std::move(memory));

  ASSERT_TRUE(window->DoRetrieveAndConvert(false)) << ::testing::PrintToString(asked) << Said();
  const auto report = test::FileLines(SequenceFile(".MIT"));
  const std::string line = "\tTransmission time          : 2027-02-03 06:05:00";
  EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << ::testing::PrintToString(report);
}

class MainWindowRestoreTest : public MainWindowStartTest {
 protected:
  // The recorder's backup as saved earlier, with another sequence number.
  // `registers` of it (0: as many as the program's image of the model holds).
  std::filesystem::path WriteBackup(uint16_t serial, const std::string& extension = ".RBD", std::size_t registers = 0) {
    test::RecorderSetup b = setup;
    b.serial = serial;
    b.sequence = 300;
    const RegisterImage image = test::RidFor(b);
    const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(setup.type, serial);
    const std::filesystem::path file = window->mainForm()->RBDPath / (name + extension);
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = test::Bytes(image);
    if (registers == 0) registers = CurrentLogger().GetMaxIndSize();
    EXPECT_TRUE(WriteRegisterFile(file, std::span<const uint8_t>(bytes).first(registers)));
    return file;
  }

  // Connects a recorder of the model with `firmware` from the menu and disconnects it; then
  // `restored`, another recorder of the model, is on the port, the model still chosen.
  void ConnectAnotherFirst(uint8_t firmware, const test::RecorderSetup& restored) {
    StartRecorder({.type = restored.type, .firmware = firmware, .serial = 1200, .pssm = 2});
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
    window->action(MenuId::RecorderDisconnect)->trigger();
    setup = restored;
    recorder.reset();
    recorder =
        std::make_unique<sim::SimRecorder>(test::SimModelOf(restored, test::RidFor(restored), test::RamFor(restored)));
    PlugRecorder();
  }
};

TEST_F(MainWindowRestoreTest, AMatchingBackupIsRestoredFromTheFileMenu) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  const std::filesystem::path file = WriteBackup(setup.serial);
  const std::string nameBefore = CurrentLogger().RecorderName;
  QString title;
  window->chooseOpenFile = [&](const QString& t, const QString&, const QString&, const QString&) {
    title = t;
    return file.string();
  };
  const std::size_t before = boxes->Presented().size();
  User user;
  window->action(MenuId::FileRecorderBackup)->trigger();
  EXPECT_EQ(title, "Select a recorder *.RBD file");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(),
            "RBD File Loaded: Ready to restore backup file to recorder?\r\rRecorder name: " + file.filename().string());
  EXPECT_EQ(user.dialogs, 1) << "the sequence-number dialog";
  const QStringList lines = window->restoreLines();
  EXPECT_TRUE(lines.contains("Testing ID..\t\tOK")) << lines.join('\n').toStdString();
  const auto step = std::find(lines.begin(), lines.end(), "Set new sequence number");
  ASSERT_NE(step, lines.end()) << "the step's line stays";
  ASSERT_NE(step + 1, lines.end());
  EXPECT_EQ(step[1], "Set new sequence number\tOK");
  EXPECT_TRUE(lines.contains("Backup data to recorder..\tOK"));
  EXPECT_EQ(Captions(before).back(), "Backup operation");

  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder[43 - 1] | onRecorder[44 - 1] << 8, 300) << "the backup's sequence number was kept";
  RegisterImage written(onRecorder.size());
  std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
  EXPECT_EQ(SettingsImageCrc(written, QBXVessaNr), written.wordAt(gTypeTable[QBXVessaNr].CRCA));
  EXPECT_TRUE(ProgramSession().gNoDataPending);
  EXPECT_EQ(CurrentLogger().RecorderName, nameBefore) << "the window's recorder is as it was";
}

// Message boxes as the headless service shows them, except that the box `caption` never
// appears: the step before it ends in an error.
class RestoreFailingAtBox : public HeadlessMessageBox {
 public:
  explicit RestoreFailingAtBox(std::string caption) : caption_(std::move(caption)) {}

 protected:
  int Present(const MessageBoxRequest& request) override {
    if (request.caption == caption_) throw std::runtime_error("The recorder link failed");
    return HeadlessMessageBox::Present(request);
  }

 private:
  std::string caption_;
};

// The restore names the window's recorder after the backup only while it runs: an error
// at its end is told and the recorder the window showed before is current again.
TEST_F(MainWindowRestoreTest, ARestoreEndingInAnErrorGivesTheWindowsRecorderBack) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  window->action(MenuId::RecorderDisconnect)->trigger();
  const std::string nameBefore = CurrentLogger().RecorderName;
  const std::string fileBefore = window->mainForm()->RecorderFileName;
  const std::filesystem::path file = window->mainForm()->RBDPath / "M1234 before service.RBD";
  std::filesystem::copy_file(WriteBackup(setup.serial), file);
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return file.string();
  };
  SetMessageBoxService(std::make_shared<RestoreFailingAtBox>("Backup operation"));
  asked.clear();
  User user;
  window->action(MenuId::FileRecorderBackup)->trigger();
  SetMessageBoxService(boxes);

  EXPECT_EQ(recorder->Registers()[43 - 1] | recorder->Registers()[44 - 1] << 8, 300) << "the image was written";
  EXPECT_EQ(asked.back(), ": The recorder link failed") << ::testing::PrintToString(asked);
  EXPECT_EQ(CurrentLogger().RecorderName, nameBefore);
  EXPECT_EQ(window->mainForm()->RecorderFileName, fileBefore);
  EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());
}

TEST_F(MainWindowRestoreTest, AForeignBackupOrAWrongFileWritesNothing) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  const auto registers = recorder->Registers();
  const std::size_t before = boxes->Presented().size();
  User user;
  EXPECT_FALSE(window->RestoreBackupFromFile(WriteBackup(999).string()));  // the box's default is Cancel
  const auto shown = boxes->Presented();
  ASSERT_GT(shown.size(), before);
  EXPECT_EQ(shown[before].caption, "Recorder ID error");
  EXPECT_EQ(user.dialogs, 0);
  EXPECT_EQ(recorder->Registers(), registers);

  asked.clear();
  EXPECT_FALSE(window->RestoreBackupFromFile(WriteBackup(setup.serial, ".RBN").string()));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "RBD file error: The selected file has wrong extention!\rPlease try again");
  EXPECT_EQ(recorder->Registers(), registers);
}

// The restore of a recorder the program has not connected to in this run: the write takes
// the register layout of the recorder's own firmware, which its answer to the type test
// tells, not that of the firmware the program assumes for the model (QBX Wisk 14 outside
// the Quorra edition, or the firmware of the recorder of that model connected last); so does
// the empty-memory pointer. QBX Wisk firmware 20 and later take the settings without reading
// each byte back; a QBX CTD below firmware 8 starts its memory at register 49 = 1, later ones
// at the model's value.
TEST_F(MainWindowRestoreTest, TheBackupIsWrittenForTheRecordersOwnFirmware) {
  struct FirmwareCase {
    TLoggerType type;
    uint8_t assumed, recorder;
    int register49;  // -1: the model's empty-memory value
  };
  for (const FirmwareCase c : {FirmwareCase{QBXWiskNr, 14, 25, -1}, FirmwareCase{QBXWiskNr, 25, 15, -1},
                               FirmwareCase{QBXCTDNr, 21, 7, 1}, FirmwareCase{QBXCTDNr, 7, 21, -1}}) {
    SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << ", assumed " << int(c.assumed) << ", recorder "
                                      << int(c.recorder));
    StartRecorder({.type = c.type, .firmware = c.recorder, .serial = 1234, .pssm = 2});
    CurrentLogger().SetRecVersion(c.assumed);  // as the model's choice or an earlier connection left it
    const std::filesystem::path file = WriteBackup(setup.serial);
    window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
      return file.string();
    };
    const std::size_t before = boxes->Presented().size();
    User user;
    window->action(MenuId::FileRecorderBackup)->trigger();
    const QStringList lines = window->restoreLines();
    EXPECT_TRUE(lines.contains("Backup data to recorder..\tOK")) << lines.join('\n').toStdString() << Said();
    ASSERT_FALSE(Captions(before).empty());
    EXPECT_EQ(Captions(before).back(), "Backup operation");
    const auto onRecorder = recorder->Registers();
    EXPECT_EQ(onRecorder[43 - 1] | onRecorder[44 - 1] << 8, 300);
    EXPECT_EQ(onRecorder[49 - 1], c.register49 < 0 ? gTypeTable[c.type].SVP : c.register49);
    EXPECT_EQ(CurrentLogger().RecVersion(), c.assumed) << "the window's recorder is as it was";
  }
}


// A QBX Wisk from firmware 30 on measures in its 16-bit temperature mode: its restore starts the
// memory at registers 48..50 = 0, 0, 1, and its checksum ends the first range at register 128
// instead of 132. Whether the restored recorder has that mode is its own firmware's answer to
// the type test, not the mode of the recorder the program met last: restored with no recorder
// connected before in this run, or after a connection to one of the other firmware.
TEST_F(MainWindowRestoreTest, TheSixteenBitModeIsTheRestoredRecordersOwn) {
  struct ModeCase {
    const char* name;
    uint8_t connectedBefore;  // 0: none
    uint8_t restored;
    bool sixteenBit;
  };
  for (const ModeCase c : {ModeCase{"nothing connected before", 0, 35, true},
                           ModeCase{"a recorder in the 16-bit mode connected before", 35, 25, false},
                           ModeCase{"a recorder of older firmware connected before", 25, 35, true}}) {
    SCOPED_TRACE(c.name);
    const test::RecorderSetup restored{.type = QBXWiskNr, .firmware = c.restored, .serial = 1234, .pssm = 2};
    if (c.connectedBefore == 0)
      StartRecorder(restored);
    else
      ASSERT_NO_FATAL_FAILURE(ConnectAnotherFirst(c.connectedBefore, restored));
    const std::filesystem::path file = WriteBackup(restored.serial);
    window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
      return file.string();
    };
    User user;
    window->action(MenuId::FileRecorderBackup)->trigger();
    const QStringList lines = window->restoreLines();
    ASSERT_TRUE(lines.contains("Backup data to recorder..\tOK")) << lines.join('\n').toStdString() << Said();

    const auto onRecorder = recorder->Registers();
    const std::vector<int> pointer(onRecorder.begin() + 47, onRecorder.begin() + 50);
    const TRec& row = gTypeTable[QBXWiskNr];
    const std::vector<int> emptyMemory =
        c.sixteenBit ? std::vector<int>{0, 0, 1} : std::vector<int>{0, row.SVP, row.SVA};
    EXPECT_EQ(pointer, emptyMemory) << "registers 48..50";
    RegisterImage written(onRecorder.size());
    std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
    SettingsCrcVariant variant{.recVersion = c.restored, .maxIndSize = row.MaxInd, .type3Fw30Mode1 = c.sixteenBit};
    EXPECT_EQ(written.wordAt(row.CRCA), SettingsImageCrc(written, QBXWiskNr, variant));
    variant.type3Fw30Mode1 = !c.sixteenBit;
    EXPECT_NE(written.wordAt(row.CRCA), SettingsImageCrc(written, QBXWiskNr, variant));
  }
}

// The older firmware of the QBX CTD and the QBX magnetic keeps a shorter register image (475
// and 575 registers instead of 731 and 831) and its settings write takes exactly that many. A
// backup in the model's full image restored into such a recorder, with no recorder connected
// before in this run or after one of the newer firmware, is written in the length of the
// restored recorder's own image, and its checksum covers that image; a backup in the older
// image's own length is written so too.
TEST_F(MainWindowRestoreTest, TheBackupIsWrittenInTheLengthOfTheRecordersOwnImage) {
  struct SizeCase {
    const char* name;
    TLoggerType type;
    uint8_t connectedBefore;  // 0: none
    uint8_t restored;
    std::size_t registers;  // of the restored recorder's image
    std::size_t backup;     // registers of the backup file
  };
  for (const SizeCase c : {SizeCase{"CTD, nothing connected before", QBXCTDNr, 0, 7, 475, 731},
                           SizeCase{"magnetic, nothing connected before", QbxMagneticNr, 0, 4, 575, 831},
                           SizeCase{"CTD, a backup of the older image", QBXCTDNr, 0, 7, 475, 475},
                           SizeCase{"CTD, a newer one connected before", QBXCTDNr, 21, 7, 475, 731},
                           SizeCase{"magnetic, a newer one connected before", QbxMagneticNr, 8, 4, 575, 831}}) {
    SCOPED_TRACE(c.name);
    const test::RecorderSetup restored{.type = c.type, .firmware = c.restored, .serial = 1234, .pssm = 2};
    if (c.connectedBefore == 0)
      StartRecorder(restored);
    else
      ASSERT_NO_FATAL_FAILURE(ConnectAnotherFirst(c.connectedBefore, restored));
    const std::filesystem::path file = WriteBackup(restored.serial, ".RBD", c.backup);
    window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
      return file.string();
    };
    User user;
    window->action(MenuId::FileRecorderBackup)->trigger();
    const QStringList lines = window->restoreLines();
    EXPECT_TRUE(lines.contains("Backup data to recorder..\tOK")) << lines.join('\n').toStdString() << Said();

    const auto onRecorder = recorder->Registers();
    ASSERT_EQ(onRecorder.size(), c.registers);
    EXPECT_EQ(onRecorder[43 - 1] | onRecorder[44 - 1] << 8, 300) << "the backup was taken";
    RegisterImage written(onRecorder.size());
    std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
    const SettingsCrcVariant variant{.recVersion = c.restored,
                                     .maxIndSize = uint16_t(c.registers),
                                     .oldFwType5 = c.type == QBXCTDNr,
                                     .oldFwType16 = c.type == QbxMagneticNr};
    EXPECT_EQ(written.wordAt(gTypeTable[c.type].CRCA), SettingsImageCrc(written, c.type, variant));
  }
}

}  // namespace
}  // namespace velmora
