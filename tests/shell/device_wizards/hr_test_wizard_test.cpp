// Wizards > Test HR calculations from the main window against a simulated heart-rate recorder:
// the samples of a .HAT file go to the recorder 600 at a time and its answers to the .CQI file.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dat_format.h"
#include "device_wizard_fixture.h"
#include "shell/ui/test_hr_calc_form.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::ReadAll;

// Sample i of the test files: 1023, 256, 683 and 5 first, then 7 i modulo 1024.
int SampleValue(int i) {
  constexpr int kFirst[] = {1023, 256, 683, 5};
  return i <= 4 ? kFirst[i - 1] : i * 7 % 1024;
}

void WriteHat(const fs::path& file, int lines) {
  std::ofstream out(file, std::ios::binary);
  out << "# Heart signal\r\n# recorded 2026-12-14\r\n";
  for (int i = 1; i <= lines; ++i) out << i << "\t0\t" << SampleValue(i) << "\r\n";
}

// Asleep, its memory retrieved: the connection leaves its settings alone.
constexpr test::RecorderSetup kHeart{.type = QbxUlvoHrtNr, .firmware = 10, .serial = 1234, .pssm = 2};

class HrTestWizardTest : public ::testing::Test, protected test::DeviceWizardWindow {
 protected:
  // The Velmora edition's list of models lacks the heart-rate recorders; the program here is
  // started with a list that holds one, as a build for that line would be.
  void SetUp() override {
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.push_back(QbxUlvoHrtNr);
    SetUpDeviceWindow(types);
    window->TakeChosenRecorderType(QbxUlvoHrtNr);
    StartRecorder(kHeart, test::RidFor(kHeart), test::RamFor(kHeart));
    window->chooseOpenFile = [this](const QString& title, const QString&, const QString&, const QString&) {
      chosenTitle = title;
      return hat.string();
    };
    hat = window->mainForm()->Dir / "signal.hat";
    recorder->SetAnswer(40, {0x4B, 0x98});
  }
  void TearDown() override {
    if (TTestHRcalc* log = TTestHRcalc::Existing()) delete log;
    TearDownDeviceWindow();
  }

  void RunWizard() {
    window->RefreshMenus();
    QAction* item = window->action(MenuId::WizardTestHr);
    ASSERT_TRUE(item->isVisible()) << "the heart-rate recorder's item in production mode";
    item->trigger();
  }
  std::vector<Bytes> BlocksWritten() const {
    std::vector<Bytes> blocks;
    for (const sim::SimDataWrite& write : recorder->DataWrites())
      if (write.command == 21) blocks.push_back(write.data);
    return blocks;
  }
  static Bytes Group(const Bytes& block, int group) {
    return Bytes(block.begin() + group * 5, block.begin() + group * 5 + 5);
  }
  QStringList Log() const { return TTestHRcalc::Existing() ? TTestHRcalc::Existing()->Lines() : QStringList(); }

  fs::path hat;
  QString chosenTitle;
};

TEST_F(HrTestWizardTest, ThousandSamplesGiveTwoBlocksAndTwoResultLines) {
  WriteHat(hat, 1000);
  recorder->QueueAnswer(40, {0x4B, 0x98});
  recorder->QueueAnswer(40, {0x2C, 0x9B});
  ConnectFromMenu();
  RunWizard();

  EXPECT_EQ(Title(), "Test HR calculations");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Select HAT file",
                                               "Test calculations", "Repeat Wizard"}));
  EXPECT_EQ(chosenTitle, QStringLiteral("Select a *.HAT file"));
  const auto blocks = BlocksWritten();
  ASSERT_EQ(blocks.size(), 2u) << Log().join(QLatin1Char('|')).toStdString() << ::testing::PrintToString(Boxes());
  ASSERT_EQ(blocks[0].size(), 750u);
  // Worked by hand: d = 5, c = 683 = 0x2AB, b = 256 = 0x100, a = 1023 = 0x3FF; the high bits
  // 3, 1, 2 and 0 give 3 + 4 + 32 = 0x27.
  EXPECT_EQ(Group(blocks[0], 0), (Bytes{0x05, 0xAB, 0x00, 0xFF, 0x27}));
  // Samples 997..1000 are 835, 842, 849, 856 (0x343, 0x34A, 0x351, 0x358); the rest of the
  // block repeats that last group, each place keeping the sample read into it last.
  EXPECT_EQ(Group(blocks[1], 99), (Bytes{0x58, 0x51, 0x4A, 0x43, 0xFF}));
  EXPECT_EQ(Group(blocks[1], 100), (Bytes{0x58, 0x51, 0x4A, 0x43, 0xFF}));
  EXPECT_EQ(Group(blocks[1], 149), (Bytes{0x58, 0x51, 0x4A, 0x43, 0xFF}));

  const std::string s(1, window->settings().datFormat.gDatFieldSeparator);
  EXPECT_EQ(ReadAll(fs::path(hat).replace_extension(".CQI")), "Rnr" + s + "HR" + s + "QI\r\n" + std::string(33, '-') +
                                                                  "\r\n  600" + s + "  75" + s + "  38\r\n 1000" + s +
                                                                  " 812" + s + "  38\r\n");
  const QStringList log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Record   600 -> Qbx"))) << log.join('|').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("QBX Calculating HR(1000)")));
  EXPECT_TRUE(log.contains(QStringLiteral("HR=  812 QI=   38")));
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the wizard ran to its end";
  EXPECT_TRUE(Shown("Repeat wizard: Would you like to repeat this wizard for another logger?"));
}

TEST_F(HrTestWizardTest, ExitDuringTheThirdBlockEndsTheTestAfterIt) {
  WriteHat(hat, 1200);
  ConnectFromMenu();
  RunWizard();  // the log window is up now; a new test appends to it
  ASSERT_NE(TTestHRcalc::Existing(), nullptr);
  int calculations = 0;
  QObject::connect(TTestHRcalc::Existing(), &TTestHRcalc::lineAdded, [&](const QString& line) {
    if (line.startsWith(QStringLiteral("QBX Calculating")) && ++calculations == 3)
      TTestHRcalc::Existing()->exitButton()->click();
  });
  WriteHat(hat, 3000);
  recorder->ClearLog();
  RunWizard();
  EXPECT_EQ(BlocksWritten().size(), 3u) << "block 3 ran to its end, block 4 never started";
  const QStringList log = Log();
  EXPECT_EQ(log.count(QStringLiteral("- Exiting !!!! --")), 1);
  EXPECT_EQ(log.indexOf(QStringLiteral("- Exiting !!!! --")), log.lastIndexOf(QStringLiteral("")) + 1)
      << log.join('|').toStdString();
  const std::string results = ReadAll(fs::path(hat).replace_extension(".CQI"));
  EXPECT_NE(results.find(" 1800"), std::string::npos);
  EXPECT_EQ(results.find(" 2400"), std::string::npos);
  EXPECT_TRUE(Shown("Repeat wizard: Would you like to repeat this wizard for another logger?"))
      << "stopped is no failure";
}

TEST_F(HrTestWizardTest, AFileWithAValueAbove1023IsRefusedBeforeAnyBlockIsSent) {
  WriteHat(hat, 10);
  std::ofstream(hat, std::ios::app) << "11\t0\t1024\r\n";
  ConnectFromMenu();
  RunWizard();
  EXPECT_TRUE(BlocksWritten().empty());
  EXPECT_TRUE(
      Log().contains(QStringLiteral("- Error: line 13 of the HAT file holds a sample value outside 0 to 1023 --")))
      << Log().join('|').toStdString();
  EXPECT_FALSE(Shown("Repeat wizard: Would you like to repeat this wizard for another logger?"));
}

}  // namespace
}  // namespace velmora
