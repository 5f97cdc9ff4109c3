// Recorder > Test Controller for the satellite tag as the user meets it: the Argos
// controller docked in the main window with the Recorder menu held back (its keys too),
// commands run against the simulated tag with their step log, indicators and buffer
// messages (the buffer file following the folder an after-test ran in), a running command
// ended by Disengage at a hold of the tag, and Close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/date_time.h"
#include "core/date_time_text.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/logger_type.h"
#include "devices/sat_tag_firmware.h"
#include "devices/sat_tag_radio.h"
#include "link/packet_layout.h"
#include "link/retrieval_inputs.h"
#include "devices/ui/argos_controller_frame.h"
#include "modal_answer.h"
#include "platform/temp_folder.h"
#include "shell/connect_key_check.h"
#include "shell/main_window_fixture.h"
#include "telemetry/ui/after_test_dialog.h"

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

int LineCountOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return int(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Today's local date, year first with four digits.
std::string TodayYearFirst() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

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

// The buffer messages are dated as the program dates its other lines: in a locale that makes
// no regional choice, its own four-digit, year-first date and a full time.
TEST_F(MainWindowArgosControllerTest, BufferMessagesAreDatedLikeTheProgramsOtherLines) {
  const testkit::ScopedEnv locale("LC_ALL", "C");
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const std::string before = TodayYearFirst();
  Click(frame, "ReadRxBufferBtn");
  ASSERT_TRUE(ServeUntil([&] { return !frame->BufferLines().isEmpty(); }));
  const std::string after = TodayYearFirst();
  const std::string line = frame->BufferLines().back().toStdString();
  const std::string stamp = line.substr(0, line.find('\t'));
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << line;
  EXPECT_TRUE(stamp.starts_with(before + " ") || stamp.starts_with(after + " ")) << line;
  EXPECT_EQ(line.substr(stamp.size()),
            "\tPacket Receive\t000000\t000000 000000 000000 000000 000000 000000 000000 000000 000000 ");
}

// A buffer file that cannot be written is said once in the step log, and every step line
// after it is still shown.
TEST_F(MainWindowArgosControllerTest, AnUnwritableTestBufferIsSaidOnceAndTheStepLogGoesOn) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const fs::path file = frame->TestBufferFile();
  fs::create_directories(file);  // a folder stands where the file would go
  const QString said = QString::fromStdString("The file " + file.string() + " could not be written");
  Click(frame, "ReadRxBufferBtn");
  ASSERT_TRUE(ServeUntil([&] { return frame->StepLines().contains(said); }));
  Click(frame, "ReadINTRegBtn");
  Click(frame, "ReadRxBufferBtn");
  const auto ended = [&] {
    const QStringList lines = frame->StepLines();
    return CountOf(lines, "********Done********") == 4 && lines.back() == "********************";
  };
  ASSERT_TRUE(ServeUntil(ended)) << frame->StepLines().join('\n').toStdString();
  QStringList lines = frame->StepLines();
  EXPECT_EQ(lines.removeAll(said), 1);
  const QStringList banner{"********************", "********Done********", "********************"};
  const QStringList expected = banner + QStringList{"ReadRxBuffer", "True"} + banner +
                               QStringList{"ReadINTReg", "True"} + banner + QStringList{"ReadRxBuffer", "True"} +
                               banner;
  EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
  EXPECT_EQ(frame->BufferLines().size(), 2);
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

// A message the radio signals but the tag cannot hand over is one "Failed" packet line; the
// receive round that met it did not time out.
TEST_F(MainWindowArgosControllerTest, AReceivedMessageThatCannotBeReadIsReportedAsFailedNotAsATimeout) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  {
    std::lock_guard lock(tag->lock());
    tag->refused.insert(hessal::kReadRxBuffer);
  }
  tag->QueueInterruptLines({1});  // line 1 at the first poll: a message is there
  // The second round's Set1MesRx: the first round and its report lines are done.
  recorder->hold.BeforeAnswerTo(hessal::kSet1MesRx, 2);
  frame->Button("ReceiveDataBtn")->click();
  ASSERT_TRUE(recorder->hold.WaitHolding());
  const auto roundsBegun = [&] {
    const QStringList steps = frame->StepLines();
    return int(std::count_if(steps.begin(), steps.end(),
                             [](const QString& line) { return line.trimmed() == QStringLiteral("Set1MesRx"); }));
  };
  // The window shows the step log and the buffer messages that came before it together.
  ASSERT_TRUE(ServeUntil([&] { return roundsBegun() == 2; }));
  QStringList packets;
  for (const QString& line : frame->BufferLines())
    if (line.contains(QStringLiteral("\tPacket Receive\t"))) packets.append(line);
  ASSERT_EQ(packets.size(), 1) << packets.join('\n').toStdString();
  EXPECT_TRUE(packets[0].endsWith(QStringLiteral("\tPacket Receive\t010200\t\tFailed"))) << packets[0].toStdString();

  QPushButton* disengage = frame->Button("DisengageBtn");
  disengage->click();
  recorder->hold.Release();
  ASSERT_TRUE(ServeUntil([&] { return disengage->isEnabled() && frame->Worker().IsDone(); }));
}

// A chip start writes the program header that the firmware files give. Without one of the
// memory files it says which and leaves the header the tag holds as it was.
TEST_F(MainWindowArgosControllerTest, AChipStartWithoutAMemoryFileLeavesTheTagsHeaderAlone) {
  const fs::path dir = window->mainForm()->Dir;
  fs::create_directories(dir / "Artic");
  std::ofstream(ArticFiles::Pmem(dir)) << "@P 0000 000102030405060708090A0B0C0D0E0F\n";
  std::ofstream(ArticFiles::Ymem(dir)) << "@Y 0000 0A0B\n";
  std::ofstream(ArticFiles::Notes(dir)) << "ARTIC_0v105_\nCRC checksum values:\n-\n-\nP 0x0A0B0C\nX 1\nY 2\nend\n";
  // The header of the program the tag's flash holds: 300 + 100 + 50 bytes.
  const std::vector<std::uint8_t> stored{0x2C, 0x01, 0x64, 0x00, 0x32, 0x00};
  {
    TPtHessal driver(*window->linkSession(), CurrentLayoutRecorder(false), dir);
    ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(stored));
  }
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  // Artic Chip Power On starts it the first way; Engage R2 powers it off and starts it the second.
  Click(frame, "ArticChipPowerOnBtn");
  QPushButton* engage = frame->Button("EngageBtn");
  frame->Button("EngageR2Btn")->click();
  ASSERT_TRUE(ServeUntil([&] { return engage->isEnabled() && frame->Worker().IsDone(); }));
  const QStringList steps = frame->StepLines();
  EXPECT_TRUE(steps.contains("StartArticR1") && steps.contains("StartArticR2")) << steps.join('\n').toStdString();
  EXPECT_EQ(tag->Header(), stored);
  const QString missing =
      QString::fromStdString("The radio program file " + ArticFiles::Xmem(dir).string() + " is missing");
  EXPECT_EQ(steps.count(missing), 2) << steps.join('\n').toStdString();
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

// Once Close is given, no button can take the place of the power-off the frame waits for.
TEST_F(MainWindowArgosControllerTest, AButtonPressedAfterCloseDoesNotKeepTheChipPowered) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  recorder->hold.BeforeAnswerTo(hessal::kSet1MesRx);
  frame->Button("ReceiveDataBtn")->click();
  ASSERT_TRUE(recorder->hold.WaitHolding());
  frame->Button("CloseBtn")->click();
  for (const char* button : {"ReadINTRegBtn", "PowerOnBtn", "EngageBtn"}) {
    EXPECT_FALSE(frame->Button(button)->isEnabled()) << button;
    frame->Button(button)->click();
  }
  recorder->hold.Release();
  ASSERT_TRUE(ServeUntil([] { return TArgosControllerFrame::Instance() == nullptr; }));
  EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
  const auto served = tag->SimpleCommands();
  EXPECT_EQ(served.back(), hessal::kArticChipPowerOff) << "the chip is powered off before the frame goes";
}

// The frame's worker drives the tag over the link: nothing of the Recorder menu reaches the tag
// beside it, not even by its key; F10 (Connect) sends nothing until the frame is closed.
TEST_F(MainWindowArgosControllerTest, TheRecorderMenuKeysWaitForTheOpenFrame) {
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(ServeUntil([&] { return frame->StepLines().contains("********Done********"); })) << "the worker waits";
  ASSERT_NO_FATAL_FAILURE(test::ExpectConnectKeyHeldBack(*window, *recorder, "the controller's worker"));

  frame->Button("CloseBtn")->click();
  ASSERT_TRUE(ServeUntil([] { return TArgosControllerFrame::Instance() == nullptr; }));
  EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());
  recorder->ClearLog();
  QTest::keyClick(window.get(), Qt::Key_F10);
  EXPECT_FALSE(recorder->ReceivedBytes().empty()) << "the closed frame gives the key back";
}

// "Test buffer.txt" lies in the program's current folder: the program folder, until an
// after-test has walked its data folder, also while the frame is open; a cancelled one moves nothing.
TEST_F(MainWindowArgosControllerTest, TheTestBufferFollowsTheFolderAnAfterTestRanIn) {
  const fs::path programFolder = window->mainForm()->Dir;
  const fs::path dataFolder = window->mainForm()->UserDataPath;
  ASSERT_FALSE(dataFolder.empty());
  ASSERT_NE(dataFolder, programFolder) << "the type's data folder is not the program folder";
  ProgramSession().gProductionMode = true;
  TArgosControllerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const auto readRxBuffer = [&] {
    const int shown = int(frame->BufferLines().size());
    Click(frame, "ReadRxBufferBtn");
    ASSERT_TRUE(ServeUntil([&] { return int(frame->BufferLines().size()) > shown; }));
  };
  readRxBuffer();
  EXPECT_EQ(LineCountOf(programFolder / "Test buffer.txt"), 1);

  struct Case {
    bool runAfterTest;
    int programFolderLines, dataFolderLines;  // "Test buffer.txt" after one more message
  };
  const Case cases[] = {{false, 2, 0}, {true, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runAfterTest ? "after-test run" : "after-test cancelled");
    const std::string date = DateToStr(EncodeDate(2026, 12, 14), FormatSettings::FromUserLocale());
    bool answered = false;
    test::WhenShown<QInputDialog>([&](QInputDialog& arcId) {
      arcId.setTextValue(QStringLiteral("G1"));
      test::WhenShown<AfterTestDialog>([&](AfterTestDialog& d) {
        answered = true;
        if (!c.runAfterTest) return d.reject();
        for (QLineEdit* edit : d.findChildren<QLineEdit*>())
          if (edit->objectName().startsWith(QStringLiteral("editRef"))) edit->setText(QStringLiteral("1"));
        d.Edit(QStringLiteral("editDate"))->setText(QString::fromStdString(date));
        d.Ok();
      });
      arcId.accept();
    });
    const std::size_t said = boxes->Presented().size();
    window->RefreshMenus();
    QAction* afterTest = window->action(MenuId::ProductionAfterTest);
    ASSERT_TRUE(afterTest->isVisible() && afterTest->isEnabled());
    afterTest->trigger();
    ASSERT_TRUE(answered);
    EXPECT_EQ(boxes->Presented().size(), said) << Said();
    readRxBuffer();
    EXPECT_EQ(LineCountOf(programFolder / "Test buffer.txt"), c.programFolderLines);
    EXPECT_EQ(LineCountOf(dataFolder / "Test buffer.txt"), c.dataFolderLines);
  }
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

// A radio program the tag does not hand over is said, and its dump leaves nothing behind in
// the temporary folder.
TEST_F(MainWindowArgosControllerTest, AFailedRadioProgramReadLeavesNoDumpBehind) {
  {
    TPtHessal driver(*window->linkSession(), CurrentLayoutRecorder(false), window->mainForm()->Dir);
    ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(std::vector<std::uint8_t>{0x2C, 0x01, 0x00, 0x00, 0x00, 0x00}));
  }
  const std::string dumpPrefix = "velmora-radio-" + std::to_string(::getpid()) + "-";
  const auto dumps = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
      count += entry.path().filename().string().starts_with(dumpPrefix) ? 1 : 0;
    return count;
  };
  ASSERT_EQ(dumps(), 0);
  window->RefreshMenus();
  window->action(MenuId::RecorderReadRadioProgram)->trigger();  // the tag does not answer the program read
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "The radio program could not be read from the recorder.");
  EXPECT_EQ(dumps(), 0);
  EXPECT_FALSE(fs::exists(window->mainForm()->Dir / "ARTIC read.APB"));
}

}  // namespace
}  // namespace velmora
