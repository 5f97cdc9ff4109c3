// The telemetry line from the main window, offscreen: Recorder > Test Controller opens the
// transmitter's or receiver's frame against the simulated unit on its pseudo-terminal, and the
// Production menu's after-tests write their report over data files laid out by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/date_time_text.h"
#include "connect_key_check.h"
#include "main_window_fixture.h"
#include "data/ui/series_plottable.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/data_chart_frame.h"
#include "platform/local_window_message.h"
#include "platform/temp_folder.h"
#include "platform/unique_fd.h"
#include "core/current_logger.h"
#include "core/measurement_definition.h"
#include "modal_answer.h"
#include "setup/ui/krest_pulse_frame.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/telemetry_tx_form.h"
#include "shell/ui/dat_format_form.h"
#include "sim/sim_telemetry.h"
#include "telemetry/compare_forwarder.h"
#include "telemetry/mes_test_packets.h"
#include "telemetry/ui/after_test_dialog.h"
#include "telemetry/ui/rx_controller_frame.h"
#include "telemetry/ui/tx_controller_frame.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::ReadAll;

int LineCount(const fs::path& file) {
  const std::string text = ReadAll(file);
  return int(std::count(text.begin(), text.end(), '\n'));
}

// Processes events until `done` holds; the bound only keeps a broken build from hanging.
bool Until(const std::function<bool()>& done, int boundMs = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > boundMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Answers the modal dialogs in the order they appear: each step acts on the dialog with
// the given object name once it is the active modal window.
class ModalScript {
 public:
  void Then(const QString& name, std::function<void(QDialog&)> act) { steps_.push_back({name, std::move(act)}); }
  void Start() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (steps_.empty() || !dialog || dialog->objectName() != steps_.front().name) return;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step.act(*dialog);
    });
    timer_.start(5);
  }
  bool Done() const { return steps_.empty(); }

 private:
  struct Step {
    QString name;
    std::function<void(QDialog&)> act;
  };
  std::deque<Step> steps_;
  QTimer timer_;
};

// The after-test's first question: the ARC identifier `id` typed and confirmed.
void AnswerArcId(ModalScript& script, const char* id) {
  script.Then(QStringLiteral("ArcIdInput"), [id](QDialog& d) {
    static_cast<QInputDialog&>(d).setTextValue(QString::fromLatin1(id));
    d.accept();
  });
}

// The telemetry compare program as the program meets it: a listener on the local socket named
// after the program's window class, taking each message as a 4-byte tag and a packet.
class CompareProgramStandIn {
 public:
  CompareProgramStandIn() : fd_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    const std::string path = platform::LocalWindowAddress(kCompareWindowClass);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, path.data(), path.size());
    bound = fd_.valid() && ::bind(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (bound) path_ = path;
  }
  ~CompareProgramStandIn() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // Whether `wanted` arrive in this order, waiting for each (the bound only keeps a broken
  // build from hanging); other messages are passed over.
  bool ReceivesInOrder(const std::vector<std::vector<uint8_t>>& wanted) {
    std::size_t next = 0;
    while (next < wanted.size()) {
      pollfd p{fd_.get(), POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return false;
      std::vector<uint8_t> message(64);
      const ssize_t n = ::recv(fd_.get(), message.data(), message.size(), 0);
      if (n <= 0) continue;
      message.resize(std::size_t(n));
      if (message == wanted[next]) ++next;
    }
    return true;
  }
  bool bound = false;

 private:
  UniqueFd fd_;
  std::string path_;
};

class TelemetryFrameTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The Velmora edition's list of models lacks the telemetry units; the program here is started
  // with a list that holds them, as a build for the telemetry line would be.
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window.reset();
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.push_back(KrestTxNr);
    types.push_back(KrestRxNr);
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
    CreateLinkedWindow(Asked::Text);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };  // the unit's memory stays
  }
  void TearDown() override { TearDownWindow(); }

  // Connects a telemetry unit of `type` through Recorder > Connect; the simulated unit answers
  // the connection and its test commands as the model's own command table says.
  void ConnectUnit(TLoggerType type) {
    test::RecorderSetup r{.type = type, .firmware = sim::SimModelFor(type).firmware};
    StartSimRecorder(type, test::SimModelOf(r, test::RidFor(r), test::RamFor(r)));
    window->TakeChosenRecorderType(type);  // as File > New Recorder Type chooses it
    PlugRecorder();
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
    window->RefreshMenus();
  }

  void OpenTestController() {
    window->RefreshMenus();
    QAction* item = window->action(MenuId::RecorderTestController);
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }

  void Click(TelemetryControllerFrame& frame, const char* name) {
    QPushButton* button = frame.Button(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  fs::path Dir() const { return window->mainForm()->Dir; }
};

TEST_F(TelemetryFrameTest, TransmitterFrameRunsModesConfigAndMeasureAndTransmit) {
  ConnectUnit(KrestTxNr);
  OpenTestController();
  TTxControlerFrame* frame = TTxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(window->action(MenuId::Recorder)->isEnabled()) << "the Recorder menu waits for the frame";
  EXPECT_NE(window->mdiArea()->findChild<TDataChart*>(), nullptr) << "the live chart opens with the frame";

  recorder->ClearLog();
  Click(*frame, "ModeTrainStBtn");
  EXPECT_EQ(frame->LogLines(), QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(frame->StopEnabledOnScreen());
  EXPECT_EQ(frame->CurrentCaption(), QStringLiteral("ST-MES Train"));
  Click(*frame, "StopBtn");
  EXPECT_FALSE(frame->StopEnabledOnScreen());
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{32, 0x55, 0, 0}));

  ModalScript dialogs;
  dialogs.Then(QStringLiteral("KrestTxConfigDialog"), [](QDialog& d) { d.accept(); });
  dialogs.Then(QStringLiteral("MesCountDialog"), [](QDialog& d) {
    d.findChild<QSpinBox*>(QStringLiteral("MesCount"))->setValue(258);
    d.accept();
  });
  dialogs.Start();
  Click(*frame, "ConfigBtn");
  Click(*frame, "Train41Btn");
  EXPECT_TRUE(dialogs.Done());
  const auto writes = recorder->DataWrites(2);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0xBC, 0x02, 0xA4, 0x06, 50}));
  EXPECT_EQ(writes[1].data, (std::vector<uint8_t>{0x02, 0x01}));
  EXPECT_EQ(frame->LogLines(), QStringList{QStringLiteral("41 OK")});

  recorder->QueueAnswer(40, sim::PollAnswer(500, 600, test::MatPacket(4, 1, 10, 20)));
  recorder->QueueAnswer(40, sim::PollAnswer(501, 601, test::MatPacket(4, 2, 11, 21)));
  frame->IntervalSpin()->setValue(0);
  Click(*frame, "ModeINCPullBtn");
  ASSERT_TRUE(Until([&] { return frame->Controller().Worker().PullCount() >= 2; }));
  Click(*frame, "StopBtn");
  EXPECT_EQ(LineCount(Dir() / "test.TXD"), 3);

  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));
  EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
}

// The frame writes its live data set when it closes; a file that cannot be written is told to
// the user instead of going with the frame's log.
TEST_F(TelemetryFrameTest, ClosingTellsWhenTheLiveDataSetCannotBeWritten) {
  ConnectUnit(KrestTxNr);
  OpenTestController();
  TTxControlerFrame* frame = TTxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  const std::string measurement = window->mainForm()->DataFileName;
  fs::path live = measurement.empty() ? Dir() / "test" : fs::path(measurement);
  live.replace_extension(".Tx");
  ASSERT_TRUE(fs::create_directories(live)) << "a folder stands where the file goes";
  asked.clear();
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Cannot create file \"" + live.string() + "\""), std::string::npos) << asked[0];
  EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
}

// The live chart follows the pulled readings past the room its data set started with: the rows
// that outgrow it move the data set, and the chart drawn then (as when the user comes back to its
// window) shows them where they are now, before its next timed reload.
TEST_F(TelemetryFrameTest, TheLiveChartDrawsTheReadingsThatOutgrewItsRoom) {
  ConnectUnit(KrestTxNr);
  OpenTestController();
  TTxControlerFrame* frame = TTxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  auto* live = window->mdiArea()->findChild<TDataChart*>();
  ASSERT_NE(live, nullptr);
  TDataChartFrame* chart = live->Frame();
  const double* before = chart->Data().XValues().data();
  constexpr int kReadings = 1100;  // beyond the 1024 rows a data set starts with room for
  for (int i = 0; i < kReadings; ++i)
    recorder->QueueAnswer(40, sim::PollAnswer(500, 600, test::MatPacket(4, i % 256, 10, 20)));
  frame->IntervalSpin()->setValue(0);
  Click(*frame, "ModeINCPullBtn");
  ASSERT_TRUE(Until([&] { return chart->Data().RowCount() >= kReadings; }, 60000));
  Click(*frame, "StopBtn");
  ASSERT_NE(chart->Data().XValues().data(), before) << "the rows never moved";
  chart->Redraw();
  EXPECT_EQ(chart->Series(0)->View().x.data(), chart->Data().XValues().data());
  EXPECT_TRUE(chart->MaxText().startsWith(QStringLiteral("Max: "))) << chart->MaxText().toStdString();
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));
}

TEST_F(TelemetryFrameTest, TheTransmitterConfigShowsTheValuesChosenLast) {
  ConnectUnit(KrestTxNr);
  OpenTestController();
  TTxControlerFrame* frame = TTxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  recorder->ClearLog();
  int pulse = 0, pulseInterval = 0, packageInterval = 0;
  // A field the dialog lacks is told, not stepped on.
  const auto set = [](QDialog& d, const char* name, int value) {
    auto* spin = d.findChild<QSpinBox*>(QString::fromLatin1(name));
    EXPECT_NE(spin, nullptr) << name;
    if (spin) spin->setValue(value);
  };
  const auto get = [](QDialog& d, const char* name) {
    auto* spin = d.findChild<QSpinBox*>(QString::fromLatin1(name));
    EXPECT_NE(spin, nullptr) << name;
    return spin ? spin->value() : -1;
  };
  ModalScript dialogs;
  dialogs.Then(QStringLiteral("KrestTxConfigDialog"), [&](QDialog& d) {
    set(d, "PulseSpn", 800);
    set(d, "PulseIntervalSpn", 1600);
    set(d, "PackageIntervalSpn", 40);
    d.accept();
  });
  dialogs.Then(QStringLiteral("KrestTxConfigDialog"), [&](QDialog& d) {
    pulse = get(d, "PulseSpn");
    pulseInterval = get(d, "PulseIntervalSpn");
    packageInterval = get(d, "PackageIntervalSpn");
    // Back to the first values, for whatever runs next in this program.
    set(d, "PulseSpn", 700);
    set(d, "PulseIntervalSpn", 1700);
    set(d, "PackageIntervalSpn", 50);
    d.reject();
  });
  dialogs.Start();
  Click(*frame, "ConfigBtn");
  Click(*frame, "ConfigBtn");
  EXPECT_TRUE(dialogs.Done());
  EXPECT_EQ(pulse, 800);
  EXPECT_EQ(pulseInterval, 1600);
  EXPECT_EQ(packageInterval, 40);
  // 800 and 1600 least significant byte first, then 40; the cancelled second dialog sends nothing.
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0x20, 0x03, 0x40, 0x06, 40}));
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));
}

// The pulses tried out in the test controller's Config stay with the controller: the
// transmitter's definition shows and defines the pulses of its own frame (the first values,
// 700, 1700 and 50, until they are changed there), and what is typed there, the test pulse as
// well, is offered again at the next definition.
TEST_F(TelemetryFrameTest, TheTransmitterDefinitionKeepsItsOwnPulsesApartFromTheControllerConfig) {
  ConnectUnit(KrestTxNr);
  OpenTestController();
  TTxControlerFrame* frame = TTxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  ModalScript dialogs;
  dialogs.Then(QStringLiteral("KrestTxConfigDialog"), [](QDialog& d) {
    d.findChild<QSpinBox*>(QStringLiteral("PulseSpn"))->setValue(820);
    d.findChild<QSpinBox*>(QStringLiteral("PulseIntervalSpn"))->setValue(1550);
    d.findChild<QSpinBox*>(QStringLiteral("PackageIntervalSpn"))->setValue(45);
    d.accept();
  });
  dialogs.Start();
  Click(*frame, "ConfigBtn");
  ASSERT_TRUE(dialogs.Done());
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));

  const bool production = ProgramSession().gProductionMode;
  ProgramSession().gProductionMode = true;  // the pulse settings are shown in production mode
  window->askSingleOrMultiple = [] { return 1; };
  std::vector<int> shown;
  bool defined = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TDefNMSKrestForm*>(TNmsBaseForm::Shown());
    if (!form || !form->isVisible() || defined) return;
    defined = true;
    for (const char* name : {"PulseSpn", "PulseIntervalSpn", "PackageIntervalSpn"})
      shown.push_back(form->findChild<QSpinBox*>(QString::fromLatin1(name))->value());
    form->OKBtn2()->click();
  });
  answer.start(5);
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_TRUE(defined) << "the transmitter's definition dialog did not open";
  const TKrestTxPulseConfig first = gMeasurementDefinition.NmsKrestTxPulse;

  // Pulses typed in the definition are the ones it offers the next time.
  QObject::disconnect(&answer, nullptr, nullptr, nullptr);
  bool typed = false;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TDefNMSKrestForm*>(TNmsBaseForm::Shown());
    if (!form || !form->isVisible() || typed) return;
    typed = true;
    form->findChild<QSpinBox*>(QStringLiteral("PulseSpn"))->setValue(640);
    form->TestTPChk()->setChecked(true);
    form->OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  const bool testPulseStored = gMeasurementDefinition.NmsKrestTestTP;
  QObject::disconnect(&answer, nullptr, nullptr, nullptr);
  bool testPulseShown = false;
  defined = false;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TDefNMSKrestForm*>(TNmsBaseForm::Shown());
    if (!form || !form->isVisible() || defined) return;
    defined = true;
    shown.push_back(form->findChild<QSpinBox*>(QStringLiteral("PulseSpn"))->value());
    testPulseShown = form->TestTPChk()->isChecked();
    form->TestTPChk()->setChecked(false);  // back to the first value for what runs next
    form->OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  answer.stop();
  ProgramSession().gProductionMode = production;
  const TKrestTxPulseConfig again = gMeasurementDefinition.NmsKrestTxPulse;
  gMeasurementDefinition = TMeasurementDefinition{};
  // Back to the first values, for whatever runs next in this program.
  for (TKrestTxPulseConfigFrame* f : {&TKrestTxPulseConfigFrame::GetFrame(), &TDefNMSKrestForm::OwnPulseFrame()}) {
    f->PulseSpn()->setValue(700);
    f->PulseIntervalSpn()->setValue(1700);
    f->PackageIntervalSpn()->setValue(50);
  }
  ASSERT_TRUE(typed && defined);
  EXPECT_EQ(shown, (std::vector<int>{700, 1700, 50, 640}));
  EXPECT_EQ(first.FPulse, 700);
  EXPECT_EQ(first.FPulseInterval, 1700);
  EXPECT_EQ(first.FPackageInterval, 50);
  EXPECT_EQ(again.FPulse, 640);
  EXPECT_EQ(again.FPulseInterval, 1700);
  EXPECT_TRUE(testPulseStored);
  EXPECT_TRUE(testPulseShown) << "\"Test TP\" still checked";
}

// The receiver's Config dialog keeps its values for the program's life: a closed and
// reopened controller offers and sends what was chosen last.
TEST_F(TelemetryFrameTest, TheReceiverConfigKeepsItsValuesWhenTheControllerIsReopened) {
  ConnectUnit(KrestRxNr);
  OpenTestController();
  ASSERT_NE(TRxControlerFrame::Instance(), nullptr);
  ModalScript dialogs;
  dialogs.Then(QStringLiteral("KrestConfigRxForm"), [](QDialog& d) {
    d.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(730);
    d.findChild<QSpinBox*>(QStringLiteral("SpinEdit3"))->setValue(44);
    d.accept();
  });
  int pulse = 0, packageInterval = 0;
  dialogs.Then(QStringLiteral("KrestConfigRxForm"), [&](QDialog& d) {
    pulse = d.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->value();
    packageInterval = d.findChild<QSpinBox*>(QStringLiteral("SpinEdit3"))->value();
    d.accept();
  });
  dialogs.Start();
  Click(*TRxControlerFrame::Instance(), "ConfigBtn");
  Click(*TRxControlerFrame::Instance(), "DieBtn");
  ASSERT_TRUE(Until([] { return TRxControlerFrame::Instance() == nullptr; }));
  OpenTestController();
  ASSERT_NE(TRxControlerFrame::Instance(), nullptr);
  recorder->ClearLog();
  Click(*TRxControlerFrame::Instance(), "ConfigBtn");
  EXPECT_TRUE(dialogs.Done());
  EXPECT_EQ(pulse, 730);
  EXPECT_EQ(packageInterval, 44);
  // 730 = 0x02DA and the default pulse interval 1700 = 0x06A4, low byte first; 44; clocking; S-pulse factor.
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0xDA, 0x02, 0xA4, 0x06, 44, 1, 50}));
  Click(*TRxControlerFrame::Instance(), "DieBtn");
  ASSERT_TRUE(Until([] { return TRxControlerFrame::Instance() == nullptr; }));
}

TEST_F(TelemetryFrameTest, ReceiverFrameCountsTheStreamItReceives) {
  ConnectUnit(KrestRxNr);
  OpenTestController();
  TRxControlerFrame* frame = TRxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);

  ModalScript dialogs;
  dialogs.Then(QStringLiteral("KrestConfigRxForm"), [](QDialog& d) {
    d.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(720);
    d.accept();
  });
  dialogs.Start();
  recorder->ClearLog();
  Click(*frame, "ConfigBtn");
  EXPECT_TRUE(dialogs.Done());
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0xD0, 0x02, 0xA4, 0x06, 40, 1, 50}));

  frame->TypeChoice()->setCurrentIndex(3);
  emit frame->TypeChoice()->activated(3);  // "MAT"
  frame->IdSpin()->setValue(4);
  Click(*frame, "ReadMESBtn");
  EXPECT_TRUE(frame->StopEnabledOnScreen());
  const auto good = test::MatPacket(4, 1, 10, 20), wrongId = test::MatPacket(5, 2, 10, 20);
  recorder->Stream({good.begin(), good.end()});
  recorder->Stream({wrongId.begin(), wrongId.end()});
  ASSERT_TRUE(Until([&] { return frame->StatisticsText().contains(QStringLiteral("Total received: 2")); }));
  EXPECT_TRUE(frame->StatisticsText().contains(QStringLiteral("Error byte 1: 1")));
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TRxControlerFrame::Instance() == nullptr; }));
  EXPECT_EQ(LineCount(Dir() / "test.RXD"), 3);
  EXPECT_EQ(LineCount(Dir() / "test.log"), 3);
}

TEST_F(TelemetryFrameTest, EveryPacketTheReceiverTakesReachesTheCompareProgram) {
  // The compare program listens in this test's own runtime folder.
  testkit::TempFolder run;
  testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", run.path().c_str());
  CompareProgramStandIn compare;
  ASSERT_TRUE(compare.bound);
  ConnectUnit(KrestRxNr);
  OpenTestController();
  TRxControlerFrame* frame = TRxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  frame->TypeChoice()->setCurrentIndex(3);
  emit frame->TypeChoice()->activated(3);  // "MAT"
  frame->IdSpin()->setValue(4);
  Click(*frame, "ReadMESBtn");
  const auto first = test::MatPacket(4, 1, 10, 20), second = test::MatPacket(4, 2, 11, 21);
  recorder->Stream({first.begin(), first.end()});
  recorder->Stream({second.begin(), second.end()});
  ASSERT_TRUE(Until([&] { return frame->StatisticsText().contains(QStringLiteral("Total received: 2")); }));
  // The receiver's tag 25, least significant byte first, then the packet as received.
  std::vector<uint8_t> want1{25, 0, 0, 0}, want2{25, 0, 0, 0};
  want1.insert(want1.end(), first.begin(), first.end());
  want2.insert(want2.end(), second.begin(), second.end());
  EXPECT_TRUE(compare.ReceivesInOrder({want1, want2}));
  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return TRxControlerFrame::Instance() == nullptr; }));
}

// An after-test walks its data folder, and the transmitter's test file follows it there (as its
// report does); until one has run, after a cancelled one and after one over a data folder that
// is not there (someone removed it), the file stays in the data root.
TEST_F(TelemetryFrameTest, TheTestFileFollowsTheFolderAnAfterTestRanIn) {
  ConnectUnit(KrestTxNr);
  const fs::path dataFolder = window->mainForm()->UserDataPath;
  ASSERT_FALSE(dataFolder.empty());
  ASSERT_NE(dataFolder, Dir()) << "the type's data folder is not the data root";
  const bool production = ProgramSession().gProductionMode;
  ProgramSession().gProductionMode = true;
  struct Case {
    bool runAfterTest, folderRemoved;
    int rootLines, dataFolderLines;  // test.TXD afterwards: header and one line per poll
  };
  const Case cases[] = {{false, false, 2, 0}, {true, true, 3, 0}, {true, false, 3, 2}};
  int poll = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runAfterTest ? (c.folderRemoved ? "after-test over a removed folder" : "after-test run")
                                : "after-test cancelled");
    std::error_code ec;
    if (c.folderRemoved)
      fs::remove_all(dataFolder, ec);
    else
      fs::create_directories(dataFolder, ec);
    ModalScript dialogs;
    AnswerArcId(dialogs, "F1");
    dialogs.Then(QStringLiteral("formKrestTxAfterTest"), [&](QDialog& d) {
      if (!c.runAfterTest) return d.reject();
      static_cast<AfterTestDialog&>(d).Edit(QStringLiteral("editRefTemp"))->setText(QStringLiteral("24.777"));
      static_cast<AfterTestDialog&>(d).Ok();
    });
    dialogs.Start();
    window->RefreshMenus();
    ASSERT_TRUE(window->action(MenuId::ProductionKrestTxAfterTest)->isVisible());
    window->action(MenuId::ProductionKrestTxAfterTest)->trigger();
    ASSERT_TRUE(dialogs.Done());

    OpenTestController();
    TTxControlerFrame* frame = TTxControlerFrame::Instance();
    ASSERT_NE(frame, nullptr);
    ++poll;
    recorder->QueueAnswer(40, sim::PollAnswer(500, 600, test::MatPacket(4, poll, 10, 20)));
    frame->IntervalSpin()->setValue(0);
    Click(*frame, "ModeINCPullBtn");
    ASSERT_TRUE(Until([&] { return frame->Controller().Worker().PullCount() >= 1; }));
    Click(*frame, "StopBtn");
    Click(*frame, "DieBtn");
    ASSERT_TRUE(Until([] { return TTxControlerFrame::Instance() == nullptr; }));
    EXPECT_EQ(LineCount(Dir() / "test.TXD"), c.rootLines);
    EXPECT_EQ(fs::exists(dataFolder / "test.TXD") ? LineCount(dataFolder / "test.TXD") : 0, c.dataFolderLines);
  }
  ProgramSession().gProductionMode = production;
}

// While a test controller drives the unit, nothing else of the Recorder menu reaches it, not
// even by its key: F10 (Connect) sends nothing until the frame is closed.
class TelemetryFrameKeysTest : public TelemetryFrameTest, public ::testing::WithParamInterface<TLoggerType> {};

TEST_P(TelemetryFrameKeysTest, TheRecorderMenuKeysWaitForTheOpenFrame) {
  ConnectUnit(GetParam());
  OpenTestController();
  TelemetryControllerFrame* frame = TTxControlerFrame::Instance();
  if (!frame) frame = TRxControlerFrame::Instance();
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(test::ExpectConnectKeyHeldBack(*window, *recorder, "the controller"));

  Click(*frame, "DieBtn");
  ASSERT_TRUE(Until([] { return !TTxControlerFrame::Instance() && !TRxControlerFrame::Instance(); }));
  EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());
  recorder->ClearLog();
  QTest::keyClick(window.get(), Qt::Key_F10);
  EXPECT_FALSE(recorder->ReceivedBytes().empty()) << "the closed frame gives the key back";
}

INSTANTIATE_TEST_SUITE_P(Units, TelemetryFrameKeysTest, ::testing::Values(KrestTxNr, KrestRxNr));

class AfterTestMenuTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    RestoreModelTableDefaults();
    test::StartProgram({KrestTxNr});  // the transmitter as a build for its line lists it
    ProgramSession().gProductionMode = true;
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Text);
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
    ProgramSession().gProductionMode = false;
  }

  fs::path Folder() const {
    const std::string& user = window->mainForm()->UserDataPath;
    return user.empty() ? window->mainForm()->Dir : fs::path(user);
  }

  void Trigger(MenuId id) {
    window->RefreshMenus();
    ASSERT_TRUE(window->action(id)->isVisible()) << int(id);
    window->action(id)->trigger();
  }

  // A data file as the program writes it with its data-file format as it comes: a header,
  // then one row a line, its date and time in one field ("14.12.2026 11:15:00") and a comma
  // for decimals.
  // Production > After Test with the ARC identifier `arcId`: the dialog `dialog` takes the
  // reference day 14 December 2026 and `entries`, then OK. The report's text; no box shown.
  std::string RunAfterTestOn(const char* arcId, const char* dialog,
                             const std::vector<std::pair<const char*, const char*>>& entries) {
    const std::string date = DateToStr(EncodeDate(2026, 12, 14), FormatSettings::FromUserLocale());
    ModalScript dialogs;
    AnswerArcId(dialogs, arcId);
    dialogs.Then(QString::fromLatin1(dialog), [&](QDialog& d) {
      auto& form = static_cast<AfterTestDialog&>(d);
      form.Edit(QStringLiteral("editDate"))->setText(QString::fromStdString(date));
      for (const auto& [edit, text] : entries) form.Edit(QString::fromLatin1(edit))->setText(QString::fromLatin1(text));
      form.Ok();
      if (form.isVisible()) form.reject();
    });
    dialogs.Start();
    Trigger(MenuId::ProductionAfterTest);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_TRUE(boxes->Presented().empty()) << boxes->Presented().front().text;
    return ReadAll(Folder() / (std::string(arcId) + ".SPT"));
  }

  void WriteDataRows(const std::string& name, const std::vector<std::string>& rows) {
    fs::create_directories(Folder());
    std::ofstream out(Folder() / name, std::ios::binary);
    out << "Header\r\n";
    for (const std::string& row : rows) out << row << "\r\n";
  }

  // A transmitter's data file with rows at 11:15 and 11:27 of the reference day.
  void WriteDataFile(const std::string& name, const std::string& temp, const std::string& press) {
    WriteDataRows(name, {"1\t14.12.2026 11:15:00\t" + temp + "\t13", "2\t14.12.2026 11:27:00\t24\t" + press});
  }

  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
};

TEST_F(AfterTestMenuTest, TransmitterAfterTestTellsAnUnreadableValueAndWritesTheReport) {
  WriteDataFile("TX1.DAT", "24,8", "13,5");
  const std::string date = DateToStr(EncodeDate(2026, 12, 14), FormatSettings::FromUserLocale());
  ModalScript dialogs;
  AnswerArcId(dialogs, "A7");
  dialogs.Then(QStringLiteral("formKrestTxAfterTest"), [&](QDialog& d) {
    auto& dialog = static_cast<AfterTestDialog&>(d);
    dialog.Edit(QStringLiteral("editRefTemp"))->setText(QStringLiteral("24;777"));
    dialog.Edit(QStringLiteral("editDate"))->setText(QString::fromStdString(date));
    dialog.Ok();  // stays open and says why
    EXPECT_TRUE(dialog.isVisible());
    dialog.Edit(QStringLiteral("editRefTemp"))->setText(QStringLiteral("24.777"));
    dialog.Ok();
    if (dialog.isVisible()) dialog.reject();  // a failed run must not hold the test
  });
  dialogs.Start();
  Trigger(MenuId::ProductionKrestTxAfterTest);
  EXPECT_TRUE(dialogs.Done());
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].text, "'24;777' is not a valid floating point value");
  const std::string report = ReadAll(Folder() / "A7.SPT");
  // 24.8 against 24.777 is 23 m°C; 13.5 bar against 13 is 500 mbar, 0.6 % of 90 bar.
  EXPECT_NE(report.find("TX1          23         500         0.6        \r\n"), std::string::npos) << report;
  EXPECT_NE(ReadAll(Folder() / "lastTest.ini").find("Temp=24.777"), std::string::npos);
  EXPECT_FALSE(window->mdiArea()->subWindowList().isEmpty()) << "the report is shown";
}

// The data files the program wrote are read in its data-file format, whatever the user's
// regional date format: each channel's row at its reference time is found.
TEST_F(AfterTestMenuTest, TiltAndTagAfterTestsReadTheDataFilesAsTheProgramWritesThem) {
  struct Case {
    TLoggerType type;
    const char* dialog;
    const char* file;
    std::vector<std::string> rowTimes;  // the reference times of the dialog's start values
    const char* values;                 // the data fields from 2 on
    std::vector<std::pair<const char*, const char*>> entries;
    const char* line;  // worked by hand
  };
  const Case cases[] = {
      // Temp 24.8 against 24.777 is 23 m°C; press 13.5 against 13 is 500 mbar, 0.56 % of 90 bar;
      // pitch -83.25 against -83, roll 3.5 against 3, tilt 4 against 4.
      {TarvikTiltNr,
       "TiltAfterTest",
       "TT1.DAT",
       {"11:15", "11:27", "11:28", "11:29", "11:39"},
       "24,8\t13,5\t-83,25\t3,5\t4",
       {{"editRefTemp", "24.777"}},
       "TT1          23         500        0.6        0.25       0.5        0\r\n"},
      // Temp 26.7 against 26.666, inner 27.6 against 27.666, press 11.7 against 11.666 (34 mbar,
      // 0.038 % of 90 bar), light 255 against 255.666, X -30.5 against -30, Y 30, Z 49 against 50.
      {PTHessalNr,
       "PTHessalAfterTestGui",
       "PT1.DAT",
       {"11:01", "11:04", "11:06", "11:07", "11:14", "11:15"},
       "26,7\t11,7\t27,6\t255\t0\t-30,5\t30\t49",
       {{"editRefTemp", "26.666"},
        {"editRefInnerTemp", "27.666"},
        {"editRefPress", "11.666"},
        {"editRefLight", "255.666"}},
       "PT1             34         66         34         0.04       666        0.5        0          1          \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::vector<std::string> rows;
    for (const std::string& time : c.rowTimes)
      rows.push_back(std::to_string(rows.size() + 1) + "\t14.12.2026 " + time + ":00\t" + c.values);
    window->mainForm()->SelectRecorderType(c.type, false);  // each type has its data folder
    WriteDataRows(c.file, rows);
    const std::string report = RunAfterTestOn("D1", c.dialog, c.entries);
    EXPECT_TRUE(report.ends_with(c.line)) << report;
    fs::remove(Folder() / "D1.SPT");
    fs::remove(Folder() / c.file);
  }
}

// Data files written after the user chose in Settings > Data File Format the date and time
// in fields of their own, the month first and a point for decimals are read that way too. The
// point chosen for times stands beside a date of points as a colon, as the conversion writes it.
TEST_F(AfterTestMenuTest, TheTiltAfterTestFollowsTheDataFileFormatTheUserChose) {
  window->mainForm()->SelectRecorderType(TarvikTiltNr, false);
  test::WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.TDB2->click();
    form.mdyRbtn->click();
    form.Drbtn->click();
    form.TDotRbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  std::vector<std::string> rows;
  for (const char* time : {"11:15", "11:27", "11:28", "11:29", "11:39"})
    rows.push_back(std::to_string(rows.size() + 1) + "\t12.14.2026\t" + time + ":00\t24.8\t13.5\t-83.25\t3.5\t4");
  WriteDataRows("TT2.DAT", rows);
  // As worked out for the table above.
  const std::string report = RunAfterTestOn("D2", "TiltAfterTest", {{"editRefTemp", "24.777"}});
  EXPECT_TRUE(report.ends_with("TT2          23         500        0.6        0.25       0.5        0\r\n")) << report;
}

// Data files written after the user chose blanks between the fields in Settings > Data File
// Format have their fields split at the blank, so the transmitter's rows are found.
TEST_F(AfterTestMenuTest, TheTransmitterAfterTestReadsDataFilesOfBlankSeparatedFields) {
  window->mainForm()->SelectRecorderType(KrestTxNr, false);
  test::WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.dmyRbtn->click();
    form.Drbtn->click();
    form.FSpaceRbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  WriteDataRows("TX3.DAT", {"1 14.12.2026 11:15:00 24.8 13", "2 14.12.2026 11:27:00 24 13.5"});
  // 24.8 against 24.777 is 23 m°C; 13.5 bar against 13 is 500 mbar, 0.56 % of 90 bar.
  const std::string report = RunAfterTestOn("D3", "formKrestTxAfterTest", {{"editRefTemp", "24.777"}});
  EXPECT_TRUE(report.ends_with("TX3          23         500         0.6        \r\n")) << report;
}

// Production > After test over a data folder that does not exist yet finds no data files: no
// report, and the dialog closes; the one message left says that its values cannot be kept there.
TEST_F(AfterTestMenuTest, AnAfterTestOverAMissingDataFolderFindsNoFiles) {
  window->mainForm()->SelectRecorderType(KrestTxNr, false);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  ASSERT_FALSE(fs::exists(Folder()));
  bool closed = false;
  ModalScript dialogs;
  AnswerArcId(dialogs, "M1");
  dialogs.Then(QStringLiteral("formKrestTxAfterTest"), [&closed](QDialog& d) {
    static_cast<AfterTestDialog&>(d).Edit(QStringLiteral("editRefTemp"))->setText(QStringLiteral("24.777"));
    static_cast<AfterTestDialog&>(d).Ok();
    closed = !d.isVisible();
    if (!closed) d.reject();
  });
  dialogs.Start();
  Trigger(MenuId::ProductionKrestTxAfterTest);
  EXPECT_TRUE(dialogs.Done());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(fs::exists(Folder() / "M1.SPT"));
  std::vector<std::string> texts;
  for (const auto& box : boxes->Presented()) texts.push_back(box.text);
  EXPECT_EQ(texts, std::vector<std::string>{"Cannot create file \"" + (Folder() / "lastTest.ini").string() +
                                            "\". No such file or directory"});
}

// The report is named by the Arc ID: one that names a file in another folder is refused
// before the dialog, and nothing is written outside the data folder.
TEST_F(AfterTestMenuTest, AnArcIdThatIsNoFileNameIsRefused) {
  window->mainForm()->SelectRecorderType(TarvikTiltNr, false);
  const fs::path outside = Folder().parent_path() / "B4.SPT";
  for (const char* id : {"../B4", "sub/B4", "..", "sub\\B4"}) {
    SCOPED_TRACE(id);
    asked.clear();
    bool dialogShown = false;
    ModalScript dialogs;
    AnswerArcId(dialogs, id);
    dialogs.Then(QStringLiteral("TiltAfterTest"), [&dialogShown](QDialog& d) {
      dialogShown = true;
      d.reject();
    });
    dialogs.Start();
    Trigger(MenuId::ProductionAfterTest);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(asked, std::vector<std::string>{"The Arc ID \"" + std::string(id) +
                                              "\" is not a file name: the after test report is saved in the data "
                                              "folder under the Arc ID"});
  }
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(AfterTestMenuTest, AfterTestFollowsTheRecorderType) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  ModalScript dialogs;
  AnswerArcId(dialogs, "B1");
  dialogs.Start();
  Trigger(MenuId::ProductionAfterTest);
  EXPECT_EQ(asked, std::vector<std::string>{"This logger does not have a after test feature"});

  window->mainForm()->SelectRecorderType(TarvikTiltNr, false);
  ModalScript tilt;
  AnswerArcId(tilt, "B2");
  tilt.Then(QStringLiteral("TiltAfterTest"), [](QDialog& d) {
    static_cast<AfterTestDialog&>(d).Edit(QStringLiteral("editRefX"))->setText(QStringLiteral("-85"));
    d.reject();  // Cancel keeps the values too
  });
  tilt.Start();
  Trigger(MenuId::ProductionAfterTest);
  EXPECT_TRUE(tilt.Done());
  EXPECT_NE(ReadAll(Folder() / "lastTest.ini").find("X=-85"), std::string::npos);

  window->mainForm()->SelectRecorderType(PTHessalNr, false);
  ModalScript tag;
  AnswerArcId(tag, "B3");
  tag.Then(QStringLiteral("PTHessalAfterTestGui"), [](QDialog& d) {
    EXPECT_EQ(static_cast<AfterTestDialog&>(d).Edit(QStringLiteral("editDate"))->text(), QStringLiteral("05.05.2018"));
    d.reject();
  });
  tag.Start();
  Trigger(MenuId::ProductionAfterTest);
  EXPECT_TRUE(tag.Done());
  EXPECT_FALSE(fs::exists(Folder() / "B3.SPT"));
}

TEST_F(AfterTestMenuTest, EachAfterTestDialogShowsItsOwnLabels) {
  struct Case {
    TLoggerType type;
    MenuId item;
    const char* dialog;
    std::vector<std::string> labels;  // sorted; the rows of the tilt and tag dialogs are check boxes
  };
  const Case cases[] = {
      {TarvikTiltNr, MenuId::ProductionAfterTest, "TiltAfterTest", {"C1", "Date", "MaxCalPress", "Ref. Value", "Time"}},
      {PTHessalNr,
       MenuId::ProductionAfterTest,
       "PTHessalAfterTestGui",
       {"C1", "MaxCalPress", "Ref. Date", "Ref. Time", "Ref. Value"}},
      {KrestTxNr,
       MenuId::ProductionAfterTest,
       "formKrestTxAfterTest",
       {"C1", "Date", "MaxCalPress", "Press", "Ref. Value", "Temp", "Time"}},
      {QBXVessaNr,
       MenuId::ProductionKrestTxAfterTest,
       "formKrestTxAfterTest",
       {"C1", "Date", "MaxCalPress", "Press", "Ref. Value", "Temp", "Time"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    window->mainForm()->SelectRecorderType(c.type, false);
    std::vector<std::string> labels;
    ModalScript dialogs;
    AnswerArcId(dialogs, "C1");
    dialogs.Then(QString::fromLatin1(c.dialog), [&](QDialog& d) {
      for (const QLabel* label : d.findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
      d.reject();
    });
    dialogs.Start();
    Trigger(c.item);
    EXPECT_TRUE(dialogs.Done());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, c.labels);
  }
}

}  // namespace
}  // namespace velmora
