// The main window after its creation: type dialog, menus by model, settings dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "posted_events.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/setup_model_rows.h"
#include "core/startup.h"
#include "core/ui/about_form.h"
#include "core/ui/new_rec_form.h"
#include "main_window_fixture.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "qt_app.h"
#include "read_file.h"
#include "shell/ui/main_window.h"
#include "shell/ui/settings_gui.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// Fixture that starts the program and creates a main window before each test body. The tests share
// the base class's `registry` and `dir` with that window. A test that needs different start-up
// conditions builds a second MainWindow on the same session and calls FormCreate itself.
class CreatedWindowTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    CreateWindow(Asked::Nothing);
  }
  // Destroys the window here, while the fixture's other members still exist.
  void TearDown() override { window.reset(); }

  // A window of the test's own that makes no start-up connection and answers every box with
  // OK, its texts kept in `told`.
  static void AnswerOk(MainWindow& w, std::vector<std::string>& told) {
    w.onStartupConnection = [] {};
    // The lambda holds `told` by reference, so the vector must outlive the window. Callers declare
    // it before the window, which makes it the later of the two to be destroyed.
    w.setAsk([&told](std::string_view, std::string_view text, unsigned) {
      told.emplace_back(text);
      return kIdOk;
    });
  }

  // Answers the type dialog when it shows: picks `index` and confirms, or cancels with -1.
  void AnswerTypeDialog(int index, QStringList* items = nullptr, int* preselected = nullptr) {
    // The dialog blocks its caller, so this has to be called before the dialog is opened. The zero
    // timer then fires inside the dialog's own event loop. The pointers are copied, and what they
    // point to must still exist at that moment.
    QTimer::singleShot(0, [=] {
      TNewRecForm* form = TNewRecForm::Existing();
      // A failed ASSERT leaves this lambda only, not the test that armed the timer.
      ASSERT_NE(form, nullptr);
      if (items)
        for (int i = 0; i < form->recorderCombo()->count(); ++i) items->append(form->recorderCombo()->itemText(i));
      // Read before any index is set, so it holds the dialog's own preselection and not the pick
      // made below.
      if (preselected) *preselected = form->recorderCombo()->currentIndex();
      if (index < 0) {
        form->reject();
        return;
      }
      form->recorderCombo()->setCurrentIndex(index);
      form->okButton()->click();
    });
  }
};

// Position of a model in the valid list, used as its index in the dialog's combo box, so both must
// keep the same order. A model that is not in the list gives the list's size, not -1.
int IndexOf(TLoggerType type) {
  const auto& valid = CurrentLogger().ValidLoggerTypes();
  return int(std::find(valid.begin(), valid.end(), type) - valid.begin());
}

TEST_F(CreatedWindowTest, TypeDialogListsTheValidModelsAndPreselectsTheCurrentOne) {
  QStringList items;
  int preselected = -1;
  // -1 cancels. The two locals are filled while ChooseRecorderType runs, so they can be read only
  // after it returns.
  AnswerTypeDialog(-1, &items, &preselected);
  EXPECT_FALSE(window->ChooseRecorderType());
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXCTDNr) << "cancel changes nothing";
  // ASSERT and not EXPECT, because the lines below index into the list and a shorter one would be
  // read out of range.
  ASSERT_EQ(items.size(), 21);
  EXPECT_EQ(items[0], TNewRecForm::ItemText(QBXTiskNr));
  EXPECT_EQ(preselected, IndexOf(QBXCTDNr));
  EXPECT_TRUE(items[preselected].endsWith(" & QBX CT"));
  EXPECT_TRUE(items[IndexOf(QbxMagneticNr)].endsWith(" compass"));
  // The form can still be reached after the dialog has been closed, so its caption is checked here
  // and not in the timer.
  EXPECT_EQ(TNewRecForm::Existing()->windowTitle(), "Velmora - Select Recorder Type");
}

TEST_F(CreatedWindowTest, ChoosingAnotherModelChangesMenusCaptionAndClosesDataWindows) {
  // The labels stand in for data windows. The MDI area wraps each in a subwindow and takes
  // ownership, so the test deletes nothing.
  window->mdiArea()->addSubWindow(new QLabel("chart"))->show();
  window->mdiArea()->addSubWindow(new QLabel("table"))->show();
  EXPECT_FALSE(window->action(MenuId::Edit3D)->isVisible());
  EXPECT_TRUE(window->action(MenuId::EditConductivityDefinition)->isVisible());
  const QString before = window->windowTitle();

  AnswerTypeDialog(IndexOf(TarvikCompassNr));
  ASSERT_TRUE(window->ChooseRecorderType());
  // The posted events are delivered first, so that the checks see the state after the queued work
  // and not one halfway through the switch.
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikCompassNr);
  EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(window->action(MenuId::Edit3D)->isVisible());
  EXPECT_EQ(window->action(MenuId::Edit3D)->text(), "3D-Tilt Definition");
  EXPECT_EQ(window->action(MenuId::Edit2D)->text(), "Compass");
  EXPECT_FALSE(window->action(MenuId::EditConductivityDefinition)->isVisible());
  EXPECT_FALSE(window->action(MenuId::SettingsCommunication)->isVisible());
  EXPECT_NE(window->windowTitle(), before);
  // The caption is put together from program name and version, model name and data path, joined by
  // " - ". Its start and end are checked separately.
  EXPECT_TRUE(window->windowTitle().startsWith("Velmora 9.32 - " +
                                               QString::fromStdString(CurrentLogger().LoggerTypeName()) + " - "));
  EXPECT_TRUE(window->windowTitle().endsWith(QString::fromStdString(window->mainForm()->GetDataPath())));
  // After the switch the connection panel holds the placeholder. The connection type appears only
  // with the explicit update below, even though nothing is connected.
  EXPECT_EQ(window->PanelText(kPanelConnection), "---");
  window->UpdateStatusBarConnectionInfo(false);
  EXPECT_EQ(window->PanelText(kPanelConnection), "USB");
}

TEST_F(CreatedWindowTest, StartUpCaptionOfTheCompassItemDiffersFromAfterAChoice) {
  // The registry holds the model number plus one. A read that falls back to 0 therefore cannot be
  // mistaken for a stored model.
  registry.WriteInteger("Recorder", "Nr", TarvikCompassNr + 1);
  MainWindow w(ProgramSession());
  // Replaces the start-up connection with nothing, so FormCreate is tested without it.
  w.onStartupConnection = [] {};
  w.FormCreate(registry, dir.path(), {"velmora"});
  EXPECT_EQ(w.action(MenuId::Edit2D)->text(), "Compass definition");
  // Selects the model that is already current. The text changes all the same, so it depends on the
  // path taken and not on the model alone.
  w.mainForm()->SelectRecorderType(TarvikCompassNr, true);
  EXPECT_EQ(w.action(MenuId::Edit2D)->text(), "Compass");
}

TEST_F(CreatedWindowTest, WorkerFindingAnotherModelSwitchesIt) {
  window->mdiArea()->addSubWindow(new QLabel("chart"))->show();
  // Only reports the model found. The test expects the switch once the posted events have been
  // delivered, with no dialog and no answer from the user.
  window->SendRecorderTypeFound(TarvikZellNr);
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikZellNr);
  EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(window->action(MenuId::WizardInsertConstants)->isVisible());
}

// A type INI holding a value that does not fit its setting ("Retrys" is a byte): the start-up
// and a later choice of that model tell the reading's error and still make the model current,
// with its caption, menus and folder, the settings read before the value taken and the file
// left as it was.
std::filesystem::path WriteTypeIniWithRetrys300(const std::filesystem::path& dir, TLoggerType type) {
  const auto file = dir / (std::string(gTypeFileNames[type]) + ".ini");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // path is returned. The order of the sections matters: ZeroNegativePressure comes before Retrys,
  // whose 300 exceeds the byte limit of 255, so the first value has been taken when the reading
  // fails.
  std::ofstream(file) << "[Conversion]\nZeroNegativePressure=1\n[Communication]\nRetrys=300\n";
  return file;
}

TEST_F(CreatedWindowTest, ATypeIniValueThatDoesNotFitIsToldAtStartUpAndTheWindowIsMade) {
  // Has to be written before FormCreate, which reads the file of the current model from this
  // folder.
  const auto file = WriteTypeIniWithRetrys300(dir.path(), QBXCTDNr);
  std::vector<std::string> told;
  MainWindow w(ProgramSession());
  AnswerOk(w, told);
  ASSERT_NO_THROW(w.FormCreate(registry, dir.path(), {"velmora"}));
  // Comparing the whole list also fails on a second box, not just on a wrong text.
  EXPECT_EQ(told, std::vector<std::string>{"Range check error"});
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXCTDNr);
  EXPECT_TRUE(w.mainForm()->typeIni.gZeroNegativePressure) << "read before the value";
  EXPECT_TRUE(w.windowTitle().startsWith("Velmora 9.32 - " + QString::fromStdString(CurrentLogger().LoggerTypeName())));
  EXPECT_TRUE(w.action(MenuId::EditConductivityDefinition)->isVisible());
  // The image array must have the model's size even though the reading of the INI was cut short.
  EXPECT_EQ(ProgramSession().gRidImage.highest(), CurrentLogger().GetMaxIndSize());
  EXPECT_TRUE(std::filesystem::is_directory(gTypeDir));
  // Read as a string, so a value that had been cut to a byte or replaced by a default would show.
  EXPECT_EQ(platform::IniFile(file).ReadString("Communication", "Retrys", ""), "300");
}

// A working folder that cannot be made (a file of its name stands in the way): the start-up tells
// "Cannot create " and the folder, the window is still made and can be closed, and the file in
// the way is left as it was.
TEST_F(CreatedWindowTest, AWorkingFolderThatCannotBeMadeIsToldAndTheWindowStays) {
  const std::string typeFolder(TCurrentLogger::ApplicationTypeName(QBXCTDNr, false));
  // Each name is blocked in a fresh folder. Just one of the three creations can fail per round,
  // which is why a single message is expected.
  for (const std::string& blocked : {std::string("NMS"), std::string("RBD"), typeFolder}) {
    SCOPED_TRACE(blocked);
    const test::TempDir home;
    const auto inTheWay = home.path() / blocked;
    // A regular file with the folder's name makes creating the folder fail without any change to
    // access rights.
    std::ofstream(inTheWay) << "kept";
    std::vector<std::string> told;
    MainWindow w(ProgramSession());
    AnswerOk(w, told);
    ASSERT_NO_THROW(w.FormCreate(registry, home.path(), {"velmora"}));
    EXPECT_EQ(told, std::vector<std::string>{"Cannot create " + inTheWay.string()});
    EXPECT_TRUE(std::filesystem::is_regular_file(inTheWay));
    EXPECT_EQ(test::ReadAll(inTheWay), "kept");
    // Closing asks its own question. This answer confirms it without adding to `told`.
    w.setAsk([](std::string_view, std::string_view, unsigned) { return kIdOk; });
    EXPECT_TRUE(w.close()) << "the user can still quit";
  }
}

TEST_F(CreatedWindowTest, ATypeIniValueThatDoesNotFitIsToldWhenTheModelIsChosenAndTheChoiceIsMade) {
  // Written after the fixture made its window and for a model that is not current, so the value is
  // first met when that model is chosen.
  const auto file = WriteTypeIniWithRetrys300(dir.path(), TarvikCompassNr);
  std::vector<std::string> told;
  window->setAsk([&](std::string_view, std::string_view text, unsigned) {
    told.emplace_back(text);
    return kIdOk;
  });
  AnswerTypeDialog(IndexOf(TarvikCompassNr));
  // Goes through the menu item and not through ChooseRecorderType directly, so the item's handler
  // is covered as well. The answer is armed beforehand because the dialog blocks here.
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(told, std::vector<std::string>{"Range check error"});
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikCompassNr);
  EXPECT_TRUE(window->mainForm()->typeIni.gZeroNegativePressure) << "read before the value";
  EXPECT_TRUE(window->windowTitle().startsWith("Velmora 9.32 - " +
                                               QString::fromStdString(CurrentLogger().LoggerTypeName()) + " - "));
  EXPECT_EQ(window->action(MenuId::Edit3D)->text(), "3D-Tilt Definition");
  EXPECT_EQ(window->action(MenuId::Edit2D)->text(), "Compass");
  // The choice is already stored at this point, with the window still open.
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), TarvikCompassNr + 1);
  EXPECT_TRUE(std::filesystem::is_directory(gTypeDir));
  EXPECT_EQ(platform::IniFile(file).ReadString("Communication", "Retrys", ""), "300");
}

TEST_F(CreatedWindowTest, ClosingAsksThenWritesTheTypeIniAndTheModel) {
  window->setAsk([](std::string_view, std::string_view, unsigned) { return 1; });
  // Set to false and read back below with a default of true, so a key that was never written fails
  // the test too.
  window->mainForm()->typeIni.gReconvCopy = false;
  EXPECT_TRUE(window->close());
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), QBXCTDNr + 1);
  // A closed window is not yet destroyed, so its main form can still name the file.
  const platform::IniFile ini(window->mainForm()->TypeIniFileName);
  EXPECT_FALSE(ini.ReadBool("Reconv", "Copy", true));
}

// The edition without view menus opens no data view after an operation, from its start on, even
// where the type INI (here the one the full edition left) asks for them: the type INI it writes on
// closing says so.
TEST_F(CreatedWindowTest, TheRunOnlyEditionStartsWithoutViewsAfterOperations) {
  RArrayOfLoggerType every;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) every.push_back(TLoggerType(t));
  // One full run of an edition: drop the old window, start the program, create the window and
  // close it, which writes the type INI. With `viewsOn` false the settings stay as start-up left
  // them, so the second run shows what the edition itself does with the file of the first.
  const auto startAndClose = [&](TApplicationType edition, bool viewsOn) {
    window.reset();
    StartApplication(every, edition, ProgramSession(), ProgramSettings());
    CreateWindow(Asked::Nothing);
    window->setAsk([](std::string_view, std::string_view, unsigned) { return 1; });
    TypeIniSettings& ini = window->mainForm()->typeIni;
    if (viewsOn)
      ini.gAfterDRView = ini.gAfterReconViewDAT = ini.gAfterReconViewTSD = ini.gAfterReconViewROC =
          ini.gAfterSSView = true;
    // Leaves only the lambda when it fails. The ASSERT_NO_FATAL_FAILURE around each call is what
    // stops the test.
    ASSERT_TRUE(window->close());
  };
  ASSERT_NO_FATAL_FAILURE(startAndClose(atVelmora, true));
  ASSERT_NO_FATAL_FAILURE(startAndClose(atVelmoraCP, false));
  // Each key is read with a default of true, so a missing key counts as a failure, just like a
  // stored true.
  const platform::IniFile ini(window->mainForm()->TypeIniFileName);
  for (const char* key :
       {"After DR View", "After Recon View DAT", "After Recon View TSD", "After Recon View ROC", "After SS View"})
    EXPECT_FALSE(ini.ReadBool("Def", key, true)) << key;
}

TEST_F(CreatedWindowTest, OldType0RecorderOnLineKeepsTheWindowOpen) {
  window->mainForm()->SelectRecorderType(TarvikZellNr, false);
  ProgramSession().gConnected = true;
  window->session().gType0OldSerial = true;
  std::string caption;
  // Answers 1 each time, the same answer that confirms a quit. The first refusal therefore comes
  // from the recorder's state and not from the answer.
  window->setAsk([&](std::string_view c, std::string_view, unsigned) {
    caption = std::string(c);
    return 1;
  });
  EXPECT_FALSE(window->close());
  EXPECT_EQ(caption, "Sorry!");
  window->session().gType0OldSerial = false;  // serial 550 and above: the quit question
  EXPECT_TRUE(window->close());
  EXPECT_EQ(caption, "Exit Velmora");
  // The session outlives the window, so the test puts the flag back itself.
  ProgramSession().gConnected = false;
}

// A link without hardware. Closing the port also turns its power off, so a later look at
// PortPowered sees a closed port, and the counter shows whether it was closed more than once. Wait
// returns at once to keep the test fast.
struct PoweredLink : MainFormLink {
  bool powered = true;
  int closed = 0;
  bool PortPowered() const override { return powered; }
  void CloseComPort() override {
    ++closed;
    powered = false;
  }
  void Wait(uint16_t) override {}
};

TEST_F(CreatedWindowTest, APoweredPortIsClosedAndLoggedWhenTheQuitIsConfirmed) {
  PoweredLink link;
  window->mainForm()->SetLink(&link);
  window->mainForm()->SelectRecorderType(QBXTiskNr, false);  // releases the port of the earlier model
  // The selection above may already have closed the port. Power and counter are set again so that
  // what follows counts closings by the quit alone.
  link.powered = true;
  link.closed = 0;
  std::vector<std::string> questions;
  // Captured by reference, so the same handler first cancels with 2 and later confirms with 1.
  int answer = 2;
  window->setAsk([&](std::string_view, std::string_view text, unsigned) {
    questions.emplace_back(text);
    return answer;
  });
  std::vector<std::string> logged;
  window->setCloseActions(
      nullptr, [&] { logged.push_back("closed"); }, nullptr);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(link.closed, 0) << "Cancel keeps the port";
  answer = 1;
  EXPECT_TRUE(window->close());
  EXPECT_EQ(link.closed, 1);
  // One entry after two attempts: the cancelled close logged nothing.
  EXPECT_EQ(logged.size(), 1u);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1], "Quit Velmora?\r") << "the port question of a non-cable model";
  // The link is a local of this test, while the window lives until TearDown. Left attached, it
  // would be a dangling pointer there.
  window->mainForm()->SetLink(nullptr);
}

TEST_F(CreatedWindowTest, BatteryPanelShowsTheConnectedRecordersEstimate) {
  window->session().MBCalcResult.set({});
  ProgramSession().gConnected = true;
  window->RefreshMenus();
  window->UpdateStatusBarConnectionInfo(true);
  EXPECT_EQ(window->PanelText(kPanelBattery), "") << "no estimate yet";
  TMBC_RES estimate;
  estimate.EndDT = 45000.5;
  // The estimate is in tenths of a percent and is cut, not rounded: 735 is 73.5 and shows as 73%.
  estimate.BNP = 735;
  window->session().MBCalcResult.set(estimate);
  window->UpdateStatusBarConnectionInfo(true);
  EXPECT_EQ(window->PanelText(kPanelBattery), "Battery Remaining: 73%");
  // The estimate is still stored and the session still connected. The argument false alone empties
  // the panel.
  window->UpdateStatusBarConnectionInfo(false);
  EXPECT_EQ(window->PanelText(kPanelBattery), "");
  ProgramSession().gConnected = false;
  window->RefreshMenus();
  // The opposite case: the argument is true and the estimate is present, but the session is off
  // line, so the panel stays empty.
  window->UpdateStatusBarConnectionInfo(true);
  EXPECT_EQ(window->PanelText(kPanelBattery), "") << "off-line";
  window->session().MBCalcResult.set({});
}

TEST_F(CreatedWindowTest, StartUpQuestionStoresARememberedAnswer) {
  window->connectionWizardBuilt = true;  // a build with the connection wizard
  int asked = 0;
  window->askStartupQuestion = [&] {
    ++asked;
    // An answer that opens the port and is to be remembered. It is stored as 1, and the second
    // start-up below acts on that value without asking.
    return RememberAnswer{false, true};
  };
  int portOpened = 0;
  window->onOpenPort = [&] { ++portOpened; };
  window->WMStartupConnection();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(portOpened, 1);
  EXPECT_EQ(registry.ReadInteger("Connection Wizard", "Startup", 0), 1);
  window->WMStartupConnection();
  EXPECT_EQ(asked, 1) << "remembered: no question";
  EXPECT_EQ(portOpened, 2);
}

// At the first start the question comes once the about box (which stays on top) has gone;
// without a question the about box keeps its few seconds.
TEST_F(CreatedWindowTest, TheStartUpQuestionIsNotAskedUnderTheAboutBox) {
  window->connectionWizardBuilt = true;
  window->onOpenPort = [] {};
  // Takes every menu item without doing anything, so start-up cannot run a real one here.
  window->onMenuItem = [](MenuId) { return true; };
  TAboutForm about(QStringLiteral("Velmora"), QStringLiteral("Velmora"), nullptr, window.get());
  ASSERT_TRUE(about.isVisible());
  // Starts as true, so the test also fails if the question is never asked.
  bool aboutShownAtQuestion = true;
  window->askStartupQuestion = [&] {
    aboutShownAtQuestion = about.isVisible();
    return RememberAnswer{false, true};
  };
  window->WMStartupConnection();
  EXPECT_FALSE(aboutShownAtQuestion);

  // The first start-up stored its answer, so this one has no question that would need the box out
  // of the way.
  TAboutForm again(QStringLiteral("Velmora"), QStringLiteral("Velmora"), nullptr, window.get());
  window->WMStartupConnection();  // remembered: no question
  EXPECT_TRUE(again.isVisible());
}

// Without the connection wizard the program starts without its question; a stored
// "open the port" still opens it.
TEST_F(CreatedWindowTest, WithoutTheWizardStartUpAsksNothing) {
  window->connectionWizardBuilt = false;  // a build without the connection wizard
  int asked = 0, portOpened = 0, wizards = 0;
  window->askStartupQuestion = [&] {
    ++asked;
    return RememberAnswer{true, true};
  };
  window->onOpenPort = [&] { ++portOpened; };
  // Counts the connection wizard only. For other items the && stops before the increment, and the
  // handler reports them as not taken.
  window->onMenuItem = [&](MenuId id) { return id == MenuId::WizardConnection && ++wizards > 0; };
  // Pairs of the stored choice and the expected number of port openings. Only 1 opens the port. 2,
  // which the settings dialog stores for its simple wizard option, does nothing here.
  const struct { int stored, portOpened; } cases[] = {{0, 0}, {2, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    portOpened = 0;
    registry.WriteInteger("Connection Wizard", "Startup", c.stored);
    window->WMStartupConnection();
    EXPECT_EQ(portOpened, c.portOpened);
    // The default of -1 is none of the stored values, so a deleted entry would be noticed.
    EXPECT_EQ(registry.ReadInteger("Connection Wizard", "Startup", -1), c.stored) << "the stored choice stays";
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(wizards, 0);
}

TEST_F(CreatedWindowTest, SettingsDialogStartsOnItsLastPageAndStoresOnOk) {
  int typeIniWrites = 0;
  TypeIniSettings settings;
  TSettingsGUI dialog(
      registry, settings, [&] { ++typeIniWrites; }, window->session());
  // ShowModal is expected to choose the page itself: the Update page set here must have given way
  // to the NMS page once the dialog is up.
  dialog.pages()->setCurrentIndex(TSettingsGUI::kUpdatePage);
  int page = -1;
  QString last;
  bool always = false, pressureShown = true;
  // Runs inside the dialog's event loop, reads the controls as the user would find them and then
  // closes it. Without the accept, ShowModal would not return.
  QTimer::singleShot(0, [&] {
    page = dialog.pages()->currentIndex();
    last = dialog.UpdateLastLbl->text();
    always = dialog.UpdateAlwaysRdo->isChecked();
    // isHidden and not isVisible, because a control on a tab page that is not in front is not
    // visible although nobody hid it.
    pressureShown = !dialog.ZeroPressureChk->isHidden();
    dialog.accept();
  });
  EXPECT_EQ(dialog.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(page, TSettingsGUI::kNmsPage);
  EXPECT_EQ(last, "Never checked for update");
  EXPECT_TRUE(always);
  EXPECT_TRUE(pressureShown) << "model 5 has a pressure channel";
  EXPECT_EQ(registry.ReadInteger("Update", "Check", -1), 2);
  // Stored on OK although the test never touched this field.
  EXPECT_EQ(registry.ReadInteger("Update", "Days", -1), 30);
  EXPECT_FALSE(registry.ValueExists("Connection Wizard", "Startup")) << "grayed: the question stays";
  // The one write belongs to the conversion page. The NMS page adds its own only when something on
  // it has changed.
  EXPECT_EQ(typeIniWrites, 1);
}

TEST_F(CreatedWindowTest, SettingsDialogChangesTheTypeIniOptionsAndCancelStoresNothing) {
  int typeIniWrites = 0;
  TypeIniSettings settings;
  TSettingsGUI dialog(
      registry, settings, [&] { ++typeIniWrites; }, window->session());
  QTimer::singleShot(0, [&] {
    dialog.Batt100Chk->click();
    dialog.Startup_RunSimpleWizard->setCheckState(Qt::Checked);
    dialog.UpdateManuallyRdo->click();
    dialog.accept();
  });
  dialog.ShowModal();
  EXPECT_TRUE(settings.gBatt100);
  EXPECT_EQ(registry.ReadInteger("Connection Wizard", "Startup", 0), 2);
  EXPECT_EQ(registry.ReadInteger("Update", "Check", -1), 0);
  EXPECT_EQ(typeIniWrites, 2) << "conversion page, then the changed NMS page";

  // The first timer was a single shot, so showing the dialog again needs a new one.
  QTimer::singleShot(0, [&] {
    dialog.ShortPresentationChk->click();
    dialog.reject();
  });
  dialog.ShowModal();
  // The click changed the check box only. The settings are filled on OK, so a cancel leaves the
  // value and the write count as they were.
  EXPECT_FALSE(settings.NmsSimple);
  EXPECT_EQ(typeIniWrites, 2);
}

// No item of any edition's menus says it is not available: for every model, with and without
// production mode, an item either is hidden or does its work (the window's own handlers take
// it, never the fall-back).
TEST_F(CreatedWindowTest, EveryEditionsItemsWorkOrAreHidden) {
  RArrayOfLoggerType every;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) every.push_back(TLoggerType(t));
  for (TApplicationType edition : {atVelmora, atQuorra, atFennick, atVelmoraCP}) {
    SCOPED_TRACE(int(edition));
    window.reset();
    StartApplication(every, edition, ProgramSession(), ProgramSettings());
    // Drops the texts of the previous edition, so a failure is reported under the edition that
    // caused it.
    asked.clear();
    CreateWindow(Asked::Text);
    std::vector<MenuId> fellThrough;
    // The fall-back for items that the window's own handlers did not take. Each id that arrives
    // here is an item without work.
    window->onMenuItem = [&](MenuId id) {
      fellThrough.push_back(id);
      return true;
    };
    std::vector<std::filesystem::path> opened;
    // Records the path instead of opening the manual, so no viewer starts during the test.
    window->openManual = [&](const std::filesystem::path& file) { opened.push_back(file); };
    // An empty list keeps the result independent of the serial ports of the machine.
    window->listSerialPorts = [] { return std::vector<platform::SerialPortEntry>{}; };
    for (bool production : {false, true}) {
      ProgramSession().gProductionMode = production;
      for (TLoggerType type : every) {
        window->mainForm()->SelectRecorderType(type, false);
        window->RefreshMenus();
        for (const MenuEntry& entry : MenuEntries()) {
          const QAction* a = window->action(entry.id);
          EXPECT_FALSE(a->statusTip().contains("available", Qt::CaseInsensitive)) << a->text().toStdString();
        }
        EXPECT_EQ(window->action(MenuId::RecorderRetrieveMes)->isVisible(), IsTelemetryTransmitterModel(type))
            << int(type);
        for (MenuId id : {MenuId::WizardComBox, MenuId::HelpBmTelemetry, MenuId::RecorderRetrieveMes}) {
          QAction* item = window->action(id);
          // Only what a user could click is triggered. A hidden item may have no work behind it.
          if (item->isVisible() && item->isEnabled()) item->trigger();
        }
      }
    }
    ProgramSession().gProductionMode = false;
    // The message after << is evaluated only on failure. The list is then not empty, so front() is
    // valid.
    EXPECT_TRUE(fellThrough.empty()) << int(fellThrough.front());
    for (const std::string& text : asked) EXPECT_EQ(text.find("not available"), std::string::npos) << text;
    EXPECT_EQ(window->action(MenuId::HelpBmTelemetry)->isVisible(), edition == atQuorra);
    if (edition == atQuorra) {
      ASSERT_FALSE(opened.empty());
      EXPECT_EQ(opened.front(), window->mainForm()->Dir / "Hlp" / "BMTele.pdf");
    }
  }
}

// Every item an edition can show has its work bound: for every model, with and without production
// mode, off and on line (with the newest firmware), each visible item and each item with a key is
// owned by a part of the window; a click on none of them ends in "not available".
TEST_F(CreatedWindowTest, EveryItemAnEditionShowsHasItsWorkBound) {
  RArrayOfLoggerType every;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) every.push_back(TLoggerType(t));
  // An item is shown only if it and all menus above it are visible. The loop climbs from parent to
  // parent and ends at an entry that is its own parent, so a visible item in a hidden submenu
  // counts as not shown.
  const auto shown = [](const MenuState& state, MenuId id) {
    for (;;) {
      if (!state[id].visible) return false;
      const MenuId parent = MenuEntryOf(id).parent;
      if (parent == id) return true;
      id = parent;
    }
  };
  for (int e = atVelmora; e <= atPellam; ++e) {
    const auto edition = TApplicationType(e);
    SCOPED_TRACE(std::string(ApplicationName(edition)));
    window.reset();
    StartApplication(every, edition, ProgramSession(), ProgramSettings());
    CreateWindow(Asked::Nothing);
    // A set, so an item that lacks its work for many models is named once per edition.
    std::set<std::string> unbound;
    for (bool production : {false, true}) {
      ProgramSession().gProductionMode = production;
      for (TLoggerType type : every) {
        window->mainForm()->SelectRecorderType(type, false);
        window->RefreshMenus();
        // A copy of the window's real context with only the connection fields changed. The menu
        // state is computed from the context alone, so the on-line case needs no recorder.
        MenuContext online = window->menuContext();
        online.connected = true;
        online.firmware = 255;
        // A minimum version of 255 means the model has no continuous mode. Without this test the
        // firmware of 255 would seem to reach it.
        online.continuousSupported = online.continuousMinVersion != 255;
        for (const MenuContext& context : {window->menuContext(), online}) {
          const MenuState state = ComputeMenuState(context);
          for (const MenuEntry& entry : MenuEntries())
            if (!entry.submenu && shown(state, entry.id) && !window->menuCommands().IsBound(entry.id))
              unbound.insert(std::string(entry.name));
        }
      }
    }
    ProgramSession().gProductionMode = false;
    // A key reaches its item also where the edition hides it.
    for (const MenuEntry& entry : MenuEntries())
      if (!entry.shortcut.empty() && !window->menuCommands().IsBound(entry.id)) unbound.insert(std::string(entry.name));
    // Joins the names into one message, so a single failure lists every item of the edition that
    // is not bound.
    std::string names;
    for (const std::string& name : unbound) names += name + " ";
    EXPECT_TRUE(unbound.empty()) << names;
  }
}

}  // namespace
}  // namespace velmora
