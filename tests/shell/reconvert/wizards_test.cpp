// The Wizards menu's step wizards, offscreen from their menu items against the
// simulated recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "core/current_logger.h"
#include "core/extended_float.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/ui/wizard_handler_form.h"
#include "setup/ui/sequence_number_dialog.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The user at the restore: the sequence-number dialog is accepted as it stands.
class AcceptsSequenceNumber {
 public:
  AcceptsSequenceNumber() {
    // The test reads its results right after trigger() returns, so the dialog has to be answered
    // while trigger() is still running. The timer does this from the event loop that runs while
    // the dialog is open.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // accept() hides the dialog, so the visibility check keeps a later tick from counting the
      // same one twice.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TDefSeqNrForm*>(w); dialog && dialog->isVisible()) {
          ++dialogs;
          dialog->accept();
        }
    });
    timer_.start(10);
  }
  int dialogs = 0;

 private:
  // The slot captures this. Destroying the timer with the object ends the connection, so no tick
  // reaches a dead object.
  QTimer timer_;
};

constexpr test::RecorderSetup kZell{.type = TarvikZellNr, .firmware = 13, .serial = 1234, .pssm = 2};

class WizardTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // With CaptionAndText an entry of asked reads "caption: text", the form the expected strings
  // below are written in.
  void SetUp() override { SetUpWindow(Asked::CaptionAndText); }
  void TearDown() override { TearDownWindow(); }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const MessageBoxRequest& box : boxes->Presented()) captions.push_back(box.caption);
    return captions;
  }
  // The wizard panel keeps the last wizard's title and steps once hidden.
  std::string Title() const { return window->wizardHost()->titleLabel()->text().toStdString(); }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (QLabel* label : window->wizardHost()->stepLabels()) steps.push_back(label->text().toStdString());
    return steps;
  }
};

// reg counts from 1 as register numbers do, while the vector counts from 0: constant 1 at register
// 90 is read from indexes 89 to 98. at() throws if the image is too short.
long double ConstantOnRecorder(const std::vector<uint8_t>& registers, std::size_t reg) {
  std::array<uint8_t, 10> bytes{};
  for (std::size_t i = 0; i < 10; ++i) bytes[i] = registers.at(reg - 1 + i);
  return DecodeExtended(bytes);
}

TEST_F(WizardTest, InsertNewCalibrationConstantsWritesTheFileConstantsIntoTheRecorder) {
  const RegisterImage rid = test::RidFor(kZell);
  ConnectingMainWindow::StartRecorder(kZell, rid, test::RamFor(kZell));
  const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(TarvikZellNr, kZell.serial);
  // The name must be built from the recorder's own letter and serial, since the test never tells
  // the wizard which file to take.
  const fs::path nct = window->mainForm()->RBDPath / (name + ".NCT");
  fs::create_directories(nct.parent_path());
  // Worked by hand: A = 300 gives 300 mod 256 = 44 and 300 div 256 = 1; C = 4095 gives
  // 255 and 15, so register 86 is 1 + 16 * 15 = 241.
  std::ofstream(nct) << "1\n-2.5\n0.125\n0\n  1000 \n-0.0625\n300\n4095\n";
  // Must exist before trigger(), or nothing would answer the sequence-number dialog.
  AcceptsSequenceNumber user;
  QAction* item = window->action(MenuId::WizardInsertConstants);
  ASSERT_TRUE(item->isVisible()) << "the item of model 0";
  EXPECT_EQ(item->statusTip().toStdString(), "RID+NCT -> RBN -> Recorder");
  item->trigger();

  EXPECT_EQ(Title(), "Insert New Calibration Constants");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Tarvik Zell Type", "Cable Connection", "Connection", "RID + NTC -> RBN",
                                               "RBN -> Recorder"}));
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the panel goes when the wizard ends";
  const auto captions = Captions();
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "Wizard: Insert recorder") << "asked before the connection";
  const fs::path rbn = fs::path(nct).replace_extension(".RBN");
  EXPECT_TRUE(fs::exists(rbn));
  EXPECT_NE(std::find(asked.begin(), asked.end(),
                      "RID + NCT -> RBN: New Constants where inserted into " + rbn.string() +
                          "\rNote the Backup file(RBN) can be use at a later time"),
            asked.end())
      << ::testing::PrintToString(asked);
  EXPECT_EQ(user.dialogs, 1) << "the restore's sequence-number dialog";

  const auto onRecorder = recorder->Registers();
  // Each value is exact in binary, so EXPECT_EQ needs no tolerance. The 1000 stands between blanks
  // in the file and must still be read as a number.
  const long double want[] = {1.0L, -2.5L, 0.125L, 0.0L, 1000.0L, -0.0625L};
  // A constant takes ten registers, so the six start at 90, 100 and so on up to 140.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(ConstantOnRecorder(onRecorder, 90 + 10 * i), want[i]) << "constant " << i + 1;
  EXPECT_EQ(onRecorder[85 - 1], 44);
  // The two values share this register: the low four bits hold 1 for A (256 + 44 = 300), the high
  // four hold 15 for C (15 * 256 + 255 = 4095).
  EXPECT_EQ(onRecorder[86 - 1], 241);
  EXPECT_EQ(onRecorder[87 - 1], 255);
  // rid still holds the image from before the wizard and is indexed by register number, so both
  // sides mean register 15.
  EXPECT_EQ(onRecorder[15 - 1], rid[15] + 1) << "one calibration more";
}

TEST_F(WizardTest, WithoutTheConstantsFileTheWizardStopsBeforeWritingAnything) {
  ConnectingMainWindow::StartRecorder(kZell, test::RidFor(kZell), test::RamFor(kZell));
  // Taken before the trigger, so comparing the whole image afterwards shows a change in any
  // register.
  const auto registers = recorder->Registers();
  window->action(MenuId::WizardInsertConstants)->trigger();
  EXPECT_NE(std::find(asked.begin(), asked.end(),
                      "NCT File Error: The NCT file is not found\rPlease put the NCT file in the RBD directory"),
            asked.end())
      << ::testing::PrintToString(asked);
  EXPECT_EQ(recorder->Registers(), registers);
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible());
}

TEST_F(WizardTest, CancelAtTheInsertRecorderStepEndsTheWizardUnconnected) {
  ConnectingMainWindow::StartRecorder(kZell, test::RidFor(kZell), test::RamFor(kZell));
  // Scripted before the trigger because the box is answered while trigger() runs.
  boxes->Script({IDCANCEL});
  window->action(MenuId::WizardInsertConstants)->trigger();
  EXPECT_FALSE(ProgramSession().gConnected);
  // A failed connection attempt would also leave gConnected false; the empty byte log shows that
  // none was started.
  EXPECT_TRUE(recorder->ReceivedBytes().empty()) << "nothing was sent";
}

}  // namespace
}  // namespace velmora
