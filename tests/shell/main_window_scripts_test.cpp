// Script > Script from the main window: the command-script window on the program's port,
// talking to the simulated recorder, and its Scripts folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "link/ui/recorder_command_form.h"
#include "main_window_fixture.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::ReadAll;

// The simulated recorder is on the port but not connected from the menu: the script window sends
// and reads the bytes itself. The recorder answers the byte 0 with 0 and 85, which the scripts
// below build on.
class ScriptWindowTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    test::RecorderSetup r;
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
  }
  void TearDown() override { TearDownWindow(); }

  // Gives null when the menu opened no window, so each caller asserts the pointer first. The form
  // is a child of the main window, which owns it; tests must not delete it.
  TRecorderCommandForm* OpenFromMenu() {
    ProgramSession().gProductionMode = true;  // the hidden mode that shows the Script menu
    window->RefreshMenus();
    EXPECT_TRUE(window->action(MenuId::Script)->isVisible());
    QAction* item = window->action(MenuId::ScriptWindow);
    EXPECT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
    return window->findChild<TRecorderCommandForm*>();
  }
  QStringList Output(TRecorderCommandForm& form) {
    return form.OutputMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  fs::path Scripts() const { return window->mainForm()->Dir / "Scripts"; }
};

TEST_F(ScriptWindowTest, TheScriptMenuIsThereOnlyInProductionMode) {
  window->RefreshMenus();
  EXPECT_FALSE(window->action(MenuId::Script)->isVisible());
}

TEST_F(ScriptWindowTest, RunTalksToTheRecorderAndReportsTheFailingLine) {
  TRecorderCommandForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("RecorderCommandForm"));
  form->InputMemo->setPlainText(QStringLiteral("Clear\nWrite 0\nRead 2\nVerify 0, 85"));
  form->RunBtn->click();
  // lastResult is 0 when the whole script ran, otherwise the number of the failing line, counted
  // from 1. Here Read takes 0 and 85, and Verify finds the same two.
  EXPECT_EQ(form->lastResult(), 0);
  EXPECT_EQ(Output(*form),
            (QStringList{"Cleared buffer 0 bytes were in buffer", "Write (1/1), 0", "Read (2/2), 0, 85", "Verify OK"}));
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{0})) << "at the model's own rate";

  // The recorder still answers 85, so the third line fails against 86. Write, Read and the failure
  // make three lines, where output kept from the first run would make more.
  form->InputMemo->setPlainText(QStringLiteral("Write 0\nRead 2\nVerify 0, 86"));
  form->RunBtn->click();
  EXPECT_EQ(form->lastResult(), 3);
  EXPECT_EQ(Output(*form).size(), 3) << "the output starts again with each run";
  EXPECT_EQ(Output(*form).back(), QStringLiteral("Command failed line 3"));

  window->action(MenuId::ScriptWindow)->trigger();
  EXPECT_EQ(window->findChildren<TRecorderCommandForm*>().size(), 1) << "the menu brings the open window up";
}

// Each Run starts without read bytes: a Verify compares only with what its own script read.
TEST_F(ScriptWindowTest, AVerifyWithoutAReadOfItsOwnRunFails) {
  TRecorderCommandForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  // This run leaves 0 and 85 as the last bytes read; were they kept, the lone Verify of the next
  // run would pass.
  form->InputMemo->setPlainText(QStringLiteral("Clear\nWrite 0\nRead 2"));
  form->RunBtn->click();
  ASSERT_EQ(form->lastResult(), 0);
  ASSERT_EQ(Output(*form).back(), QStringLiteral("Read (2/2), 0, 85"));

  form->InputMemo->setPlainText(QStringLiteral("Verify 0, 85"));
  form->RunBtn->click();
  EXPECT_EQ(form->lastResult(), 1);
  EXPECT_EQ(Output(*form), QStringList{"Command failed line 1"});
}

// A script brought from a machine whose file names ignore case is found by a File line all the same.
TEST_F(ScriptWindowTest, FileFindsAScriptWhoseNameDiffersOnlyInCase) {
  TRecorderCommandForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  fs::create_directories(Scripts());
  // The argument after the file name takes the place of %1, so File Probe, 0 runs Write 0 and
  // Verify 0, 85. The file has a lower-case name with an ending, while the script asks for Probe
  // without one. Binary mode keeps the CR LF line ends as given.
  std::ofstream(Scripts() / "probe.bm", std::ios::binary) << "Write %1\r\nRead 2\r\nVerify %1, 85\r\n";
  form->InputMemo->setPlainText(QStringLiteral("Clear\nFile Probe, 0"));
  form->RunBtn->click();
  EXPECT_EQ(form->lastResult(), 0) << form->OutputMemo->toPlainText().toStdString();
  EXPECT_EQ(Output(*form).back(), QStringLiteral("Verify OK"));
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{0}));
}

TEST_F(ScriptWindowTest, AReadCountBeyondWhatARecorderCanSendIsRefusedOnItsLine) {
  TRecorderCommandForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  form->InputMemo->setPlainText(QStringLiteral("Clear\nRead 4000000000"));
  form->RunBtn->click();
  EXPECT_EQ(form->lastResult(), 2);
  EXPECT_EQ(Output(*form), (QStringList{"Cleared buffer 0 bytes were in buffer", "Invalid read count line 2"}));
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
}

TEST_F(ScriptWindowTest, SaveLoadAndFileWorkInTheScriptsFolder) {
  TRecorderCommandForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  form->InputMemo->setPlainText(QStringLiteral("Write %1\nRead 2\nVerify %1, 85"));
  form->FileNameTxt->setText(QStringLiteral("Probe"));
  form->SaveBtn->click();
  EXPECT_EQ(ReadAll(Scripts() / "Probe.BM"), "Write %1\r\nRead 2\r\nVerify %1, 85");

  // Saving over it asks first; No keeps the file.
  boxes->Script({IDNO});
  form->InputMemo->setPlainText(QStringLiteral("Bogus"));
  form->SaveBtn->click();
  ASSERT_FALSE(boxes->Presented().empty());
  EXPECT_EQ(boxes->Presented().back().caption, "File exists");
  EXPECT_EQ(boxes->Presented().back().text, "Override file?");
  EXPECT_EQ(ReadAll(Scripts() / "Probe.BM"), "Write %1\r\nRead 2\r\nVerify %1, 85");

  // A name reaching out of the folder is refused.
  form->FileNameTxt->setText(QStringLiteral("../Probe"));
  // Joined to the Scripts folder, this name would end up as Probe.BM in the folder above, which is
  // where the check below looks.
  form->SaveBtn->click();
  EXPECT_EQ(boxes->Presented().back().text, "Invalid file name");
  EXPECT_FALSE(fs::exists(window->mainForm()->Dir / "Probe.BM"));

  form->InputMemo->setPlainText(QStringLiteral("Clear\nFile Probe, 0"));
  form->RunBtn->click();
  EXPECT_EQ(form->lastResult(), 0) << form->OutputMemo->toPlainText().toStdString();

  form->chooseScript = [&](const fs::path& folder) {
    EXPECT_EQ(folder, Scripts());
    return folder / "Probe.BM";
  };
  // Both fields are emptied so that what they show afterwards has to come from the load. The name
  // comes back without folder and ending, and the CR LF line ends as plain line feeds.
  form->InputMemo->clear();
  form->FileNameTxt->clear();
  form->LoadBtn->click();
  EXPECT_EQ(form->FileNameTxt->text(), QStringLiteral("Probe"));
  EXPECT_EQ(form->InputMemo->toPlainText(), QStringLiteral("Write %1\nRead 2\nVerify %1, 85"));
}

}  // namespace
}  // namespace velmora
