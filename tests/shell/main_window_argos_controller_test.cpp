// Recorder > Test Controller for the satellite tag as the user meets it: the Argos
// controller docked in the main window with the Recorder menu held back, commands run
// against the simulated tag with their step log, indicators and buffer messages, a
// running command ended by Disengage at a hold of the tag, and Close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/global_variables.h"
#include "core/logger_type.h"
#include "devices/sat_tag_radio.h"
#include "link/packet_layout.h"
#include "link/retrieval_inputs.h"
#include "devices/ui/argos_controller_frame.h"
#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Serves the window until `done` holds; the bound only keeps a broken build from hanging.
template <typename Done>
bool ServeUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

int CountOf(const QStringList& lines, const QString& line) { return int(lines.count(line)); }

class MainWindowArgosControllerTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
    StartRecorder(r, test::RidFor(r), std::vector<std::uint8_t>(gTypeTable[PTHessalNr].MaxRam, 0));
    tag = &recorder->SetSatelliteTag();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    asked.clear();
    window->argosEngagePauseMs = 0;
  }
  void TearDown() override {
    recorder->hold.Shutdown();
    TearDownWindow();
  }
  TArgosControllerFrame* Open() {
    window->RefreshMenus();
    QAction* item = window->action(MenuId::RecorderTestController);
    EXPECT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
    return TArgosControllerFrame::Instance();
  }
  // Clicks `button` and serves the window until the worker has finished and its log is shown.
  void Click(TArgosControllerFrame* frame, const char* button) {
    const int banners = CountOf(frame->StepLines(), "********Done********");
    frame->Button(QString::fromLatin1(button))->click();
    ASSERT_TRUE(ServeUntil(
        [&] { return frame->Worker().IsDone() && CountOf(frame->StepLines(), "********Done********") > banners; }));
  }

  sim::SimSatelliteTag* tag = nullptr;
};

TEST_F(MainWindowArgosControllerTest, TheControllerRunsCommandsAndShowsTheChipsStatus) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(window->action(MenuId::Recorder)->isEnabled()) << "the Recorder menu waits for the frame";
  ASSERT_TRUE(ServeUntil([&] { return frame->StepLines().size() >= 3; }));
  EXPECT_EQ(frame->StepLines().mid(0, 3),
            (QStringList{"********************", "********Done********", "********************"}));
  EXPECT_EQ(frame->IndicatorColour("RegInt_00"), "grey");

  Click(frame, "ReadINTRegBtn");  // the tag answers 01 02 00
  const QStringList lines = frame->StepLines();
  EXPECT_EQ(lines.mid(3, 2), (QStringList{"ReadINTReg", "True"}));
  ASSERT_TRUE(ServeUntil([&] { return frame->IndicatorColour("RegInt_09") == "green"; }));
  EXPECT_EQ(frame->IndicatorColour("RegInt_00"), "green");
  EXPECT_EQ(frame->IndicatorColour("RegInt_01"), "maroon");
  EXPECT_EQ(frame->IndicatorColour("RegInt_08"), "maroon");
  EXPECT_EQ(frame->IndicatorColour("RegInt_16"), "maroon");

  // Register 1 is active when its first byte is 0: 55 after power-on, 00 after a reset.
  Click(frame, "PowerOnBtn");
  ASSERT_TRUE(ServeUntil([&] { return frame->IndicatorColour("Register1") == "maroon"; }));
  Click(frame, "SWResetBtn");
  ASSERT_TRUE(ServeUntil([&] { return frame->IndicatorColour("Register1") == "green"; }));

  Click(frame, "SetTransparentModeBtn");
  Click(frame, "ReadInterruptLinesBtn");
  EXPECT_EQ(CountOf(frame->StepLines(), "ReadInterruptLines"), 1);

  // The receive buffer goes to the buffer messages and to "Test buffer.txt".
  tag->rxBuffer.fill(0x11);
  Click(frame, "ReadRxBufferBtn");
  ASSERT_TRUE(ServeUntil([&] { return !frame->BufferLines().isEmpty(); }));
  const QString message = frame->BufferLines().back();
  EXPECT_TRUE(message.contains("\tPacket Receive\t010200\t111111 111111")) << message.toStdString();
  std::ifstream file(frame->TestBufferFile());
  std::string first;
  std::getline(file, first);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  EXPECT_EQ(QString::fromStdString(first), message);
}

TEST_F(MainWindowArgosControllerTest, OnlyTheThreeRegisterBytesAndFilterModesHaveIndicators) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->RxFilterModeChanged(1, 42);
  frame->RxFilterModeChanged(3, 9);
  frame->RegisterINTChanged(3, 0xFF);
  frame->RegisterINTChanged(2, 0x81);
  ASSERT_TRUE(ServeUntil([&] { return frame->IndicatorColour("RegInt_23") == "green"; }));
  EXPECT_EQ(frame->FilterModeText(0), "0");
  EXPECT_EQ(frame->FilterModeText(1), "42");
  EXPECT_EQ(frame->FilterModeText(2), "0");
  EXPECT_EQ(frame->IndicatorColour("RegInt_16"), "green");
  EXPECT_EQ(frame->IndicatorColour("RegInt_17"), "maroon");
  for (const char* untouched : {"RegInt_00", "RegInt_15", "InterruptLine1", "Register1"})
    EXPECT_EQ(frame->IndicatorColour(untouched), "grey") << untouched;
}

TEST_F(MainWindowArgosControllerTest, DisengageStopsARunningCommandAndTheChipIsPoweredOff) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  recorder->hold.BeforeAnswerTo(hessal::kSet1MesRx);
  frame->Button("ReceiveDataBtn")->click();  // runs until it is stopped
  ASSERT_TRUE(recorder->hold.WaitHolding());
  QPushButton* disengage = frame->Button("DisengageBtn");
  disengage->click();
  EXPECT_FALSE(disengage->isEnabled());
  recorder->hold.Release();
  ASSERT_TRUE(ServeUntil([&] { return disengage->isEnabled(); }));
  const QStringList lines = frame->StepLines();
  const int off = int(lines.lastIndexOf("ArticChipPowerOff"));
  ASSERT_GE(off, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.value(off + 1), "True") << "the stopped driver runs the next command";
  EXPECT_EQ(lines.mid(int(lines.lastIndexOf("ReadINTReg")), 2), (QStringList{"ReadINTReg", "True"}));
  EXPECT_TRUE(frame->Worker().IsDone());
}

TEST_F(MainWindowArgosControllerTest, EngageRestartsTheChipAndGivesTheButtonBack) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  QPushButton* engage = frame->Button("EngageBtn");
  engage->click();
  EXPECT_FALSE(engage->isEnabled());
  ASSERT_TRUE(ServeUntil([&] { return engage->isEnabled(); }));
  const QStringList lines = frame->StepLines();
  const int off = int(lines.indexOf("ArticChipPowerOff"));
  const int start = int(lines.indexOf("StartArticR1"));
  EXPECT_GE(off, 0);
  EXPECT_GT(start, off) << lines.join('\n').toStdString();
}

TEST_F(MainWindowArgosControllerTest, DisengagePressedWhileEngagePausesKeepsTheChipOff) {
  window->argosEngagePauseMs = 3600 * 1000;  // only a later button ends this pause
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  QPushButton* engage = frame->Button("EngageBtn");
  QPushButton* disengage = frame->Button("DisengageBtn");
  auto* pause = frame->findChild<QTimer*>("EngagePauseTimer");
  ASSERT_NE(pause, nullptr);
  engage->click();
  ASSERT_TRUE(ServeUntil([&] { return pause->isActive(); })) << "the chip is off and Engage waits to start it";
  EXPECT_FALSE(engage->isEnabled());

  disengage->click();
  ASSERT_TRUE(ServeUntil([&] { return disengage->isEnabled() && frame->Worker().IsDone(); }));
  // Whatever Engage still had pending is let go at once rather than after its pause.
  const bool startPending = pause->isActive();
  if (startPending) pause->start(0);
  ASSERT_TRUE(ServeUntil([&] { return !pause->isActive() && frame->Worker().IsDone() && engage->isEnabled(); }));
  const QStringList lines = frame->StepLines();
  EXPECT_FALSE(startPending) << "Engage would still start the chip after Disengage";
  EXPECT_FALSE(lines.contains("StartArticR1")) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.mid(int(lines.lastIndexOf("ReadINTReg")), 2), (QStringList{"ReadINTReg", "True"}));
}

TEST_F(MainWindowArgosControllerTest, CloseStopsTheWorkerAndGivesTheRecorderMenuBack) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  {
    std::lock_guard lock(tag->lock());
    tag->refused.insert(hessal::kSetTransparentMode);
  }
  frame->Button("RxBtn")->click();  // keeps failing: given up after a few rounds
  ASSERT_TRUE(ServeUntil([&] { return frame->StepLines().contains("Given up after 3 failed rounds"); }));
  {
    std::lock_guard lock(tag->lock());
    tag->refused.clear();
  }
  // Closed while a receive runs: the tag holds its answer until the close has been given.
  recorder->hold.BeforeAnswerTo(hessal::kSet1MesRx);
  frame->Button("ReceiveDataBtn")->click();
  ASSERT_TRUE(recorder->hold.WaitHolding());
  frame->Button("CloseBtn")->click();
  recorder->hold.Release();
  ASSERT_TRUE(ServeUntil([] { return TArgosControllerFrame::Instance() == nullptr; }));
  EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
  const auto served = tag->SimpleCommands();
  EXPECT_EQ(served.back(), hessal::kArticChipPowerOff) << "the chip is powered off before the frame goes";
}

TEST_F(MainWindowArgosControllerTest, ReadRadioProgramWritesTheTagsProgramToAFile) {
  // A program stored in the tag as the start stores it: a header of 300 + 100 + 50 bytes
  // and two upload blocks.
  std::vector<std::uint8_t> program(512);
  for (std::size_t i = 0; i < program.size(); ++i) program[i] = std::uint8_t(i * 7);
  tag->SetBuffer(hessal::kReadArticProgram, {},
                 sim::SimPacketFormat::Flat(TrailerLength(CurrentLayoutRecorder(false))));
  {
    TPtHessal driver(*window->linkSession(), CurrentLayoutRecorder(false), window->mainForm()->Dir);
    const std::vector<std::uint8_t> header{0x2C, 0x01, 0x64, 0x00, 0x32, 0x00};
    ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(header));
    ASSERT_TRUE(driver.WriteArticProgramToLogger(program));
  }
  window->RefreshMenus();
  QAction* item = window->action(MenuId::RecorderReadRadioProgram);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());
  item->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();
  std::ifstream in(window->mainForm()->Dir / "ARTIC read.APB");
  std::vector<int> values;
  for (int v; in >> v;) values.push_back(v);
  ASSERT_EQ(values.size(), 512u);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(values[511], (511 * 7) & 0xFF);
}

}  // namespace
}  // namespace velmora
