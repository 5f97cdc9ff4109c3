// The preference dialogs of the Settings and Help menus, offscreen through their menu
// items: each writes the INI that belongs to it, and the program uses what was set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "calibration/ui/radio_group.h"
#include "calibration/ui/unit_frames.h"
#include "core/global_variables.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/model_table.h"
#include "link/ui/tune_baud_form.h"
#include "local_http_server.h"
#include "main_window_fixture.h"
#include "data/data_environment.h"
#include "modal_answer.h"
#include "platform/ini_file.h"
#include "shell/format_choices.h"
#include "qt_app.h"
#include "shell/baud_trim.h"
#include "shell/ui/com_parameters_form.h"
#include "shell/ui/connection_options_form.h"
#include "shell/ui/dat_format_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/path_definition_form.h"
#include "shell/ui/settings_gui.h"

namespace velmora {
namespace {

using test::WhenShown;

// Drives each preference dialog through its menu action and checks where the confirmed values end
// up. A dialog opened by a trigger blocks until it closes, so a test first arms its answer with
// WhenShown or PressWhenShown, then triggers the item, and only afterwards looks at the results.
// These are compared in up to three places: the live settings of the main form or window, the
// stored INI or registry, and the link or connect options that the next exchange uses. Cancel
// paths mostly call the window's method directly, because its return value tells whether the
// dialog was confirmed. The fixture's window, link, registry, message list and folder are shared
// by all steps of a test.
class PreferencesTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override {
    TearDownWindow();
  }
  // The register image and the memory are both derived from the same setup, so the simulated
  // recorder agrees with itself; a test varies nothing but pssm.
  void StartVessa(uint8_t pssm) {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = pssm};
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
  }
  // Builds a new reader on every call, from the file name the main form holds at that moment. Call
  // it after the dialog has closed, and again after each further dialog.
  platform::IniFile TypeIni() const { return platform::IniFile(window->mainForm()->TypeIniFileName); }
};

TEST_F(PreferencesTest, ParametersShowTheTimeOutInTenthsAndTheLinkTakesTheStoredValues) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  // The plain form without a reset pulse appears only for a model outside this table, so the null
  // check on IPL below rests on this.
  ASSERT_FALSE(gCableResetTypes[QBXVessaNr]);
  // A reference to the live settings, so the checks after the trigger see what the dialog stored.
  CommunicationSettings& k = window->mainForm()->typeIni.communication;
  // The bar counts tenths of a second. 150 ms is less than the position it opens at, which is 10,
  // so an OK without touching the bar stores 10 * 100 = 1000 ms.
  k.gCommandTimeout = 150;
  k.gConnectRetries = 2;
  WhenShown<TCPForm>([](TCPForm& form) {
    EXPECT_EQ(form.windowTitle(), "Communication parameters");
    EXPECT_EQ(form.IPL, nullptr) << "the plain form has no reset pulse";
    EXPECT_EQ(form.CPTout->value(), 10);
    EXPECT_EQ(form.NCP->value(), 2);
    EXPECT_TRUE(form.CancelBtn->isDefault()) << "Enter cancels";
    // Beside each bar its position in the seconds its label speaks of.
    const auto shown = [&form](const char* name) { return form.findChild<QLabel*>(name)->text(); };
    // This bar counts milliseconds, unlike the time-out bar: 100 reads as 0.10 s here, while 10
    // reads as 1.0 s there.
    form.CPD->setValue(100);
    EXPECT_EQ(shown("CPDValue"), "0.10 s");
    EXPECT_EQ(shown("CPToutValue"), "1.0 s");
    EXPECT_EQ(shown("NCPValue"), "2");
    form.F0D->setValue(250);
    EXPECT_EQ(shown("F0DValue"), "0.25 s");
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsParameters)->trigger();
  EXPECT_EQ(k.gCommandTimeout, 1000);
  // The F0D bar ends up in gCommandDelay, and in the INI under the key AF0D.
  EXPECT_EQ(k.gCommandDelay, 250);
  const platform::IniFile ini = TypeIni();
  EXPECT_EQ(ini.ReadInteger("Communication", "CommandTout", 0), 1000);
  EXPECT_EQ(ini.ReadInteger("Communication", "AF0D", 0), 250);
  // The link holds settings of its own, apart from the main form's, so OK has to pass the values
  // on as well as store them.
  EXPECT_EQ(link.settings.gCommandTimeout, 1000) << "the next exchange waits as long";
  EXPECT_EQ(link.settings.gCommandDelay, 250);

  // "Default" then "Cancel" changes nothing.
  WhenShown<TCPForm>([](TCPForm& form) {
    // Default fills the controls and nothing else. The four values checked next differ from the
    // stored ones in NCP, CPTout and F0D, so a leak past Cancel would show up below.
    form.DefaultBtn->click();
    EXPECT_EQ(form.NCP->value(), 3);
    EXPECT_EQ(form.CPD->value(), 100);
    EXPECT_EQ(form.CPTout->value(), 20);
    EXPECT_EQ(form.F0D->value(), 100);
    form.CancelBtn->click();
  });
  // Called directly instead of through the menu, since an action's trigger gives no result and the
  // false for Cancel is part of what is tested.
  EXPECT_FALSE(window->SettingsComParameters());
  EXPECT_EQ(k.gCommandDelay, 250);
  EXPECT_EQ(k.gConnectRetries, 2);
}

TEST_F(PreferencesTest, CableResetModelsGetTheResetPulseAndAZeroPromptDelayIsStoredAs50) {
  // Starts from a model known not to be in the cable reset table, so if the loop finds no match
  // the assertion after it fails instead of the test running on the wrong form.
  TLoggerType cableType = QBXVessaNr;
  // Takes the first model that both needs the reset and is valid in the running program.
  for (int t = 0; t < int(kLoggerTypeCount); ++t)
    if (gCableResetTypes[TLoggerType(t)] && CurrentLogger().IsValidType(TLoggerType(t))) {
      cableType = TLoggerType(t);
      break;
    }
  ASSERT_TRUE(gCableResetTypes[cableType]);
  window->mainForm()->SelectRecorderType(cableType, false);
  WhenShown<TCPForm>([](TCPForm& form) {
    ASSERT_NE(qobject_cast<TTVKCPForm*>(&form), nullptr);
    ASSERT_NE(form.IPL, nullptr);
    // Zero is a position the bar allows but not a value that is stored: OK turns it into 50. The
    // 700 of the reset pulse goes through unchanged.
    form.CPD->setValue(0);
    form.IPL->setValue(700);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsParameters)->trigger();
  const platform::IniFile ini = TypeIni();
  // CPD is stored under DelBRetrys and IPL under Mclr.
  EXPECT_EQ(ini.ReadInteger("Communication", "DelBRetrys", 0), 50);
  EXPECT_EQ(ini.ReadInteger("Communication", "Mclr", 0), 700);
}

TEST_F(PreferencesTest, ConnectionOptionsMapTheRetrievalStateAndTheNextConnectionFollowsIt) {
  StartVessa(0);  // measuring, with data
  // The stored state is not the position of the radio button. State 5 opens at position 2,
  // choosing position 1 stores 0, and state 0 opens at position 1 again further down.
  window->mainForm()->typeIni.gAutoDataRetrieve = 5;
  WhenShown<TConDefForm>([](TConDefForm& form) {
    EXPECT_EQ(form.windowTitle(), "Connection Options");
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 2) << "any state above 1 asks";
    form.RadioGroup1->Item(1)->click();  // "Automatic data retrieval upon connection"
    form.CRCBox->setChecked(false);
    form.Button1->click();
  });
  window->action(MenuId::SettingsConnection)->trigger();
  EXPECT_EQ(window->mainForm()->typeIni.gAutoDataRetrieve, 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(TypeIni().ReadInteger("Def", "AutoDataRetrieve", -1), 0);
  // The CRC box acts on the session, not on the type settings.
  EXPECT_FALSE(ProgramSession().gCrcTestOnRid);

  int retrievals = 0, questions = 0;
  // Both hooks are replaced by counters, so the test sees which way the connection went: state 0
  // must call the first once and leave the second alone.
  window->onRetrieveAfterConnect = [&] { ++retrievals; };
  window->askRetrieveQuestion = [&] {
    ++questions;
    return RememberAnswer{false, false};
  };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(retrievals, 1) << "retrieved without asking";
  EXPECT_EQ(questions, 0);

  // On-line the cable option is hidden and confirming clears it.
  link.settings.gUseCable = true;
  WhenShown<TConDefForm>([](TConDefForm& form) {
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
    // isVisible is meaningful here because the answer runs while the dialog itself is on screen.
    EXPECT_FALSE(form.TestBoard->isVisible());
    form.Button1->click();
  });
  window->action(MenuId::SettingsConnection)->trigger();
  // The flag was set to true just before the dialog opened, so the false can only come from
  // confirming it with the option hidden.
  EXPECT_FALSE(link.settings.gUseCable);

  // Cancel leaves every setting as it was.
  WhenShown<TConDefForm>([](TConDefForm& form) {
    // Picks a position other than the stored one, so that a choice taken over in spite of Cancel
    // would change the state from 0.
    form.RadioGroup1->Item(0)->click();
    form.Button2->click();
  });
  EXPECT_FALSE(window->SettingsConnectDefinition());
  EXPECT_EQ(window->mainForm()->typeIni.gAutoDataRetrieve, 0);
}

TEST_F(PreferencesTest, DataFileFormatCouplesTheFieldSeparatorWithTheDateAndTimeColumns) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  FormatChoices& stored = window->mainForm()->typeIni.formats;
  // A separator of 1 is the blank and 0 the tab; DandTT is 0 for joined and 1 for separate date
  // and time columns. The pair set here contradicts itself on purpose, to show that the dialog
  // resolves it on opening.
  stored.FS = 1;
  stored.DandTT = 0;  // a blank field separator with joined columns
  // Beyond the last choice, 2. The dialog shows 2 for it, and OK then writes 2 back instead of the
  // 7.
  stored.DS = 7;
  // The choices were edited directly, so they have to be applied by hand before the window's
  // data-file settings match them.
  ApplyDatFormatChoices(stored, FormatSettings::FromUserLocale(), gDataEnvironment(), window->settings().datFormat);
  WhenShown<TDatDefForm>([](TDatDefForm& form) {
    EXPECT_EQ(form.windowTitle(), "Data File Format");
    EXPECT_TRUE(form.FSpaceRbtn->isChecked());
    EXPECT_TRUE(form.TDB2->isChecked()) << "a blank separator opens with separate columns";
    EXPECT_EQ(form.DSbox->ItemIndex(), 2) << "a choice above 2 shows the dash";
    form.DTB1->click();  // joined columns need the tab
    EXPECT_TRUE(form.FtabRbtn->isChecked());
    // The three clicks choose the date order, the decimal point and the time separator; each is
    // stored as 1, under DF, DP and TS.
    form.mdyRbtn->click();
    form.Drbtn->click();
    form.TDotRbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  const platform::IniFile ini = TypeIni();
  // Joined columns were clicked last, and that moved the separator from the blank to the tab,
  // hence 0 for both keys.
  EXPECT_EQ(ini.ReadInteger("Formats", "FS", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Formats", "D&TT", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Formats", "DS", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Formats", "DF", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Formats", "TS", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Formats", "DP", -1), 1);
  // What the data-file writers use from now on.
  EXPECT_EQ(window->settings().datFormat.gDatFieldSeparator, '\t');
  // The stored numbers become characters here: DS 2 is the dash, TS 1 the dot between hours and
  // minutes, and DP 1 the decimal point.
  EXPECT_EQ(window->settings().datFormat.gDatDateSeparator, '-');
  EXPECT_EQ(window->settings().datFormat.gDatTimeSeparator, '.');
  EXPECT_EQ(window->settings().datFormat.gDatFormatSettings.decimalSeparator, '.');

  // " Space" forces separate columns on OK.
  WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.FSpaceRbtn->click();
    // The columns already change at the click on the separator, before OK, so the user sees the
    // coupling.
    EXPECT_TRUE(form.TDB2->isChecked());
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  // The previous OK stored 0 here, so the 1 comes from the separator chosen in this round.
  EXPECT_EQ(TypeIni().ReadInteger("Formats", "D&TT", -1), 1);
  EXPECT_EQ(window->settings().datFormat.gDatFieldSeparator, ' ');
}

TEST_F(PreferencesTest, BaudTrimShiftsTheRateThePortOpensWith) {
  StartVessa(2);
  // The model's own rate from the table, against which each trimmed rate is measured.
  const uint32_t nominal = uint32_t(gTypeTable[QBXVessaNr].Baud);
  WhenShown<TFormTuneBaudrate>([](TFormTuneBaudrate& form) {
    EXPECT_EQ(form.windowTitle(), "Tune Baud");
    // Position 3 is the untrimmed rate, with choices on both sides of it. Position 0 lies 300 baud
    // below.
    EXPECT_EQ(form.ItemIndex(), 3);
    EXPECT_EQ(form.Item(3)->text(), "Normal ");
    form.Item(0)->click();
    form.ButtonOK->click();
  });
  window->action(MenuId::SettingsBaudTrim)->trigger();
  EXPECT_EQ(link.settings.gBaudRate, nominal - 300);
  EXPECT_TRUE(window->connectOptions.baudTrimOn);
  // The trimmed rate is kept twice: in the link for the port as it is now, and in the connect
  // options for the next connection. Both have to change together.
  EXPECT_EQ(window->connectOptions.preferredBaud, nominal - 300);
  // The choice is remembered by position, which is why the next dialog opens at 0.
  EXPECT_EQ(window->settings().baudTrim.gBaudTrimChoice, 0);

  // Cancel changes nothing.
  WhenShown<TFormTuneBaudrate>([](TFormTuneBaudrate& form) {
    EXPECT_EQ(form.ItemIndex(), 0);
    form.Item(5)->click();
    form.ButtonCancel->click();
  });
  EXPECT_FALSE(window->BaudTrim());
  EXPECT_EQ(link.settings.gBaudRate, nominal - 300);

  // "Normal " switches the trim off; the recorder, which hears only its own rate, answers again.
  WhenShown<TFormTuneBaudrate>([](TFormTuneBaudrate& form) {
    form.Item(3)->click();
    form.ButtonOK->click();
  });
  window->action(MenuId::SettingsBaudTrim)->trigger();
  // Must be back at the nominal rate before the connection below, as the simulated recorder would
  // not hear a port that is 300 baud off.
  EXPECT_EQ(link.settings.gBaudRate, nominal);
  EXPECT_FALSE(window->connectOptions.baudTrimOn);
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected);
}

TEST_F(PreferencesTest, PathDefinitionAddsAUserFolderAndTheNextConnectionStoresThere) {
  StartVessa(2);
  const std::filesystem::path userFolder = dir.path() / "sea-data";
  std::filesystem::create_directories(userFolder);
  // The chooser is a static member and outlives this test, while the lambda refers to a local
  // path. It therefore has to be cleared once the dialog has closed.
  TSetDirDlg::chooseFolder = [&](QWidget*, const QString&) { return QString::fromStdString(userFolder.string()); };
  // This dialog opens from inside the next one, at the click on Browse, and blocks it. Its answer
  // must therefore be armed before the action is triggered; each answer waits for its own type of
  // form.
  WhenShown<TPLys>([](TPLys& form) {
    EXPECT_EQ(form.windowTitle(), "Path description");
    form.PL->setText("Cruise 12");
    form.OKBtn->click();
  });
  WhenShown<TSetDirDlg>([](TSetDirDlg& form) {
    EXPECT_EQ(form.windowTitle(), "Path Definition");
    EXPECT_TRUE(form.DRbtn->isChecked());
    EXPECT_FALSE(form.Pedit->isEnabled());
    // The two lists run in parallel, a folder in one and its entry in the other, so their counts
    // have to stay equal.
    EXPECT_EQ(form.Pedit->count(), form.PathLys->count());
    form.URbtn->click();
    EXPECT_TRUE(form.Pedit->isEnabled());
    form.BrowseDbtn->click();  // answered by the folder chooser and "Path description"
    // Turns off the folder per recorder. It is stored as UserSubDir and decides where the RID file
    // of the later connection lands.
    form.CBUserDir->setChecked(false);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDirectories)->trigger();
  TSetDirDlg::chooseFolder = nullptr;

  const platform::IniFile paths(dir.path() / "UserPath.INI");
  // Entries are numbered from 1 and a new one goes to the end, so the count is also the number of
  // the folder just added: with a count of 1 its keys are "1 Path" and "1 DeSc".
  const int count = paths.ReadInteger("Count", "Number", 0);
  ASSERT_GE(count, 1);
  EXPECT_EQ(paths.ReadString("UserPaths", std::to_string(count) + " Path", ""), userFolder.string());
  EXPECT_EQ(paths.ReadString("UserPaths", std::to_string(count) + " DeSc", ""), "Cruise 12");
  EXPECT_EQ(paths.ReadString("Last", "LastPath", ""), userFolder.string());
  const platform::IniFile ini = TypeIni();
  EXPECT_TRUE(ini.ReadBool("Def", "UserDef", false));
  // The fallback is the opposite of the expected value, here and for UserDef, so a missing key
  // fails the check.
  EXPECT_FALSE(ini.ReadBool("Def", "UserSubDir", true));
  EXPECT_EQ(ini.ReadString("Path", "UserDataDirectory", ""), userFolder.string());
  EXPECT_EQ(ini.ReadString("Path", "UserDataDirIndentity", ""), "Cruise 12");
  EXPECT_TRUE(window->windowTitle().contains(QString::fromStdString(userFolder.string())));

  // Without recorder folders the recorder's files go to the user folder itself.
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  // Read after connecting, since the name has to be the one of the recorder that answered.
  const std::string name = CurrentLogger().RecorderName;
  EXPECT_TRUE(std::filesystem::exists(userFolder / (name + ".RID"))) << window->mainForm()->RecorderFileName;
}

TEST_F(PreferencesTest, CancellingTheFolderChooserOrTheDescriptionAddsNothing) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  int chooserCalls = 0;
  // The first call answers with an empty string, which stands for a cancelled chooser. The second
  // gives a real folder, so that the description dialog opens and can be cancelled in its turn.
  TSetDirDlg::chooseFolder = [&](QWidget*, const QString&) {
    ++chooserCalls;
    return chooserCalls == 1 ? QString() : QString::fromStdString(dir.path().string());
  };
  // One answer is enough for two clicks on Browse, because the description is asked for only after
  // a folder was chosen.
  WhenShown<TPLys>([](TPLys& form) { form.CancelBtn->click(); });
  WhenShown<TSetDirDlg>([](TSetDirDlg& form) {
    form.URbtn->click();
    const int before = form.Pedit->count();
    form.BrowseDbtn->click();  // chooser cancelled
    form.BrowseDbtn->click();  // description cancelled
    EXPECT_EQ(form.Pedit->count(), before);
    EXPECT_EQ(form.PathLys->count(), before);
    form.CanselBtn->click();
  });
  const std::string dataPath = window->mainForm()->GetDataPath();
  window->action(MenuId::SettingsDirectories)->trigger();
  TSetDirDlg::chooseFolder = nullptr;
  // Two calls show that both clicks reached the chooser; without this, unchanged lists could also
  // mean that Browse did nothing.
  EXPECT_EQ(chooserCalls, 2);
  EXPECT_EQ(window->mainForm()->GetDataPath(), dataPath);
  EXPECT_FALSE(CurrentLogger().UserDefOn());
}

TEST_F(PreferencesTest, ConductivityModelsSetSalinityConductivityAndSoundVelocityDecimals) {
  // The model is picked by number, so the assertion that follows makes sure it is one with
  // conductivity.
  window->mainForm()->SelectRecorderType(TLoggerType(5), false);
  ASSERT_TRUE(CurrentLogger().IsSalinityType());
  WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    EXPECT_FALSE(form.S->isHidden());
    EXPECT_FALSE(form.V->isHidden());
    form.S->SalSpn->setValue(3);
    form.S->ConSpn->setValue(1);
    form.V->ND->setValue(4);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  EXPECT_EQ(window->settings().units.gUnitsS.FSalDecimals, 3);
  EXPECT_EQ(window->settings().units.gUnitsS.FConDecimals, 1);
  EXPECT_EQ(window->settings().units.gUnitsV, 4);
  const platform::IniFile ini = TypeIni();
  // Salinity, conductivity and sound velocity decimals are stored under SD, CD2 and VD, in that
  // order.
  EXPECT_EQ(ini.ReadInteger("Formats", "SD", -1), 3);
  EXPECT_EQ(ini.ReadInteger("Formats", "CD2", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Formats", "VD", -1), 4);

  // A model without conductivity keeps them, hidden, on OK.
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  // Set after the model switch, so that the values checked at the end do not depend on what the
  // switch itself loaded.
  window->settings().units.gUnitsS = {3, 1};
  WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    EXPECT_TRUE(form.S->isHidden());
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  EXPECT_EQ(window->settings().units.gUnitsS.FSalDecimals, 3);
  EXPECT_EQ(window->settings().units.gUnitsS.FConDecimals, 1);
}

TEST_F(PreferencesTest, TheFennickEditionOffersPressureInBarAndPsiOnly) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  window->mainForm()->typeIni.formats.PU = uint8_t(ePSI);
  ApplyFormatChoices(window->mainForm()->typeIni.formats, window->settings());
  // The edition is a global that other tests in the same process read, so it is put back at the
  // end.
  const TApplicationType edition = gApplicationType;
  for (const bool fennick : {true, false}) {
    gApplicationType = fennick ? atFennick : atVelmora;
    WhenShown<TUnitSettingsForm>([fennick](TUnitSettingsForm& form) {
      EXPECT_FALSE(form.P->group->Item(eBar)->isHidden());
      // Metres and fathoms are hidden in one edition and shown in the other, in step with the
      // flag.
      EXPECT_EQ(form.P->group->Item(eMeter)->isHidden(), fennick);
      EXPECT_EQ(form.P->group->Item(eFthm)->isHidden(), fennick);
      // Units are hidden, not removed, so the position of an item remains the value of its unit
      // and PSI stays selected in both editions.
      EXPECT_TRUE(form.P->group->Item(ePSI)->isChecked());
      form.OKBtn->click();
    });
    window->ExecuteUnitSettings();
    EXPECT_EQ(window->settings().units.gUnitsP.FType, ePSI) << "each item keeps its own unit";
  }
  gApplicationType = edition;
}

// Presses the button captioned `caption` of the next modal dialog, whatever its kind.
void PressWhenShown(const QString& caption) {
  // A timer is needed because triggering a menu item does not return while its dialog is open; the
  // ticks are delivered by the dialog's own event loop. It has no parent and deletes itself after
  // the press.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, caption] {
    QWidget* form = QApplication::activeModalWidget();
    // No dialog yet, or not on screen yet: the next tick tries again.
    if (!form || !form->isVisible()) return;
    for (QPushButton* button : form->findChildren<QPushButton*>())
      if (button->text() == caption && button->isVisible()) {
        // Stopped before the click, so that no further tick can press a button of a dialog that
        // follows. The deletion is deferred because the timer is still in the middle of emitting
        // its signal.
        timer->stop();
        timer->deleteLater();
        button->click();
        return;
      }
  });
  timer->start(1);
}

TEST_F(PreferencesTest, EachSettingsItemWritesItsOwnIniOnOkAndNothingOnCancel) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  const std::filesystem::path typeIni = window->mainForm()->TypeIniFileName;
  const std::filesystem::path userPaths = dir.path() / "UserPath.INI";
  // Pairs each menu item with whether its OK writes the model's INI. The baud trim is the
  // exception: its choice goes to the window's settings and the link.
  struct Case {
    MenuId item;
    bool writesTypeIni;
  } cases[] = {
      {MenuId::SettingsParameters, true},  {MenuId::SettingsConnection, true}, {MenuId::SettingsDataFileFormat, true},
      {MenuId::SettingsUnits, true},       {MenuId::SettingsRetrieve, true},   {MenuId::SettingsBaudTrim, false},
      {MenuId::SettingsDirectories, true},
  };
  for (const Case& c : cases) {
    const std::string name = window->action(c.item)->objectName().toStdString();
    // Without this the file left by the previous item would hide whether this one writes anything.
    // Cancel leaves it absent, so the OK that follows starts from the same state.
    std::filesystem::remove(typeIni);
    PressWhenShown(QStringLiteral("Cancel"));
    window->action(c.item)->trigger();
    EXPECT_FALSE(std::filesystem::exists(typeIni)) << name << ": Cancel writes nothing";
    PressWhenShown(QStringLiteral("OK"));
    window->action(c.item)->trigger();
    EXPECT_EQ(std::filesystem::exists(typeIni), c.writesTypeIni) << name;
  }
  // The list of data folders is the path dialog's own file, kept only for user-defined folders.
  ASSERT_TRUE(std::filesystem::exists(userPaths)) << "reading creates it";
  EXPECT_FALSE(platform::IniFile(userPaths).SectionExists("Count")) << "the default structure leaves it untouched";
}

// Settings > Options: what the user changed on a page stays when the user turns to another page
// and back, and OK stores it.
TEST_F(PreferencesTest, TheSettingsDialogKeepsTheChangesOfEveryPageWhileTheUserTurnsBetweenThem) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  // The starting state is not assumed: the click toggles the box, and the check expects the
  // opposite of this value.
  const bool copyBefore = window->mainForm()->typeIni.gReconvCopy;
  WhenShown<TSettingsGUI>([](TSettingsGUI& form) {
    QTabWidget* pages = form.pages();
    ASSERT_EQ(pages->currentIndex(), TSettingsGUI::kNmsPage);
    // Each page gets one change before the user leaves it, and no page is confirmed on its own;
    // the single OK at the end has to collect them all.
    form.Batt100Chk->click();
    pages->setCurrentIndex(TSettingsGUI::kUpdatePage);
    form.UpdateEveryXRdo->click();
    form.UpdateEveryXSpn->setValue(12);
    pages->setCurrentIndex(TSettingsGUI::kStartupPage);
    form.Startup_RunSimpleWizard->click();  // from grayed to checked
    pages->setCurrentIndex(TSettingsGUI::kConversionPage);
    form.CopyReconChk->click();
    // The user looks at every page once more before OK.
    for (int page : {TSettingsGUI::kNmsPage, TSettingsGUI::kUpdatePage, TSettingsGUI::kStartupPage,
                     TSettingsGUI::kConversionPage, TSettingsGUI::kNmsPage})
      pages->setCurrentIndex(page);
    form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  window->action(MenuId::SettingsOptions)->trigger();

  const platform::IniFile ini = TypeIni();
  EXPECT_TRUE(ini.ReadBool("Nms", "Batt100", false));
  // With the old value as the fallback, a key that was never written fails the check.
  EXPECT_EQ(ini.ReadBool("Reconv", "Copy", copyBefore), !copyBefore);
  EXPECT_TRUE(window->mainForm()->typeIni.gBatt100) << "the battery calculator takes it";
  // The update and wizard pages store in the registry settings, while the other two write to the
  // model's INI.
  EXPECT_EQ(registry.ReadInteger("Update", "Check", -1), 1);
  EXPECT_EQ(registry.ReadInteger("Update", "Days", -1), 12);
  // 2 is the value of Qt::Checked; the grayed state it started from would be 1.
  EXPECT_EQ(registry.ReadInteger("Connection Wizard", "Startup", -1), 2);
}

// The process's time zone put where the local date differs from UTC's and midnight is far:
// eleven hours before or after the UTC day, as the UTC hour allows. Restored when it ends.
class ZoneOffTheUtcDate {
 public:
  ZoneOffTheUtcDate() {
    // The value is copied because the pointer from getenv may not survive the setenv below. The
    // flag keeps a variable that was unset apart from one that was set but empty.
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // A POSIX zone's offset counts west of UTC: "VLM+13" is thirteen hours behind.
    const std::string zone = utc.tm_hour < 12 ? "VLM+" + std::to_string(utc.tm_hour + 11)   // yesterday, after noon
                                              : "VLM-" + std::to_string(35 - utc.tm_hour);  // tomorrow, before noon
    // At 05 hours UTC the zone is VLM+16, which gives 13 hours of the day before; at 15 hours it
    // is VLM-20, which gives 11 hours of the day after. The offset stays between 11 and 23 hours,
    // within what POSIX accepts.
    setenv("TZ", zone.c_str(), 1);
    // Makes the C library take over the changed variable, here and after it is restored.
    tzset();
  }
  ~ZoneOffTheUtcDate() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // A copy would restore the variable a second time, possibly after another zone was set.
  ZoneOffTheUtcDate(const ZoneOffTheUtcDate&) = delete;
  ZoneOffTheUtcDate& operator=(const ZoneOffTheUtcDate&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

// Help > Check for Updates, then Settings > Options: the update page counts the days since that
// check on the user's calendar, the one the check itself keeps, so a check made today is 0 days
// ago also where the local date is not UTC's.
TEST_F(PreferencesTest, TheUpdatePageCountsTheDaysSinceTheLastCheckOnTheLocalCalendar) {
  // Declared first, so the check and the dialog both run in this zone and it is restored last.
  const ZoneOffTheUtcDate zone;
  test::LocalHttpServer server;  // serves no version file: no update
  registry.WriteString("Update", "Server", server.Url());
  registry.WriteInteger("Update", "Check", 0);  // only on request: the scheduled check stays away
  window->action(MenuId::HelpCheckForUpdates)->trigger();
  ASSERT_EQ(asked, std::vector<std::string>{"No update available"});
  ASSERT_NE(registry.ReadInteger("Update", "Last", 0), 0) << "the check ran";

  std::string last;
  WhenShown<TSettingsGUI>([&last](TSettingsGUI& form) {
    last = form.UpdateLastLbl->text().toStdString();
    form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
  });
  window->action(MenuId::SettingsOptions)->trigger();
  // If one side counted in UTC and the other in local time, the dates would lie a day apart and
  // the label could not say 0.
  EXPECT_EQ(last, "Last check was 0 days ago");
}

TEST_F(PreferencesTest, HelpItemsOpenTheManualsOfTheModel) {
  window->mainForm()->SelectRecorderType(TLoggerType(5), false);
  std::vector<std::filesystem::path> opened;
  // Records the paths instead of opening a viewer, in the order the items were chosen.
  window->openManual = [&](const std::filesystem::path& file) { opened.push_back(file); };
  const auto help = dir.path() / "Hlp";
  window->action(MenuId::HelpTroubleshooting)->trigger();
  std::filesystem::create_directories(help);
  // Troubleshooting is chosen once before and once after this file appears: the plain name is used
  // first, and the one with "New_" as soon as it exists.
  std::ofstream(help / "New_CTD_Tsh.pdf") << "%PDF";
  window->action(MenuId::HelpTroubleshooting)->trigger();
  window->action(MenuId::HelpReleaseNotes)->trigger();
  window->action(MenuId::HelpUserManual)->trigger();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0], help / "CTD_Tsh.pdf");
  EXPECT_EQ(opened[1], help / "New_CTD_Tsh.pdf");
  EXPECT_EQ(opened[2], help / "VL_Notes.pdf");
  EXPECT_EQ(opened[3].parent_path(), help);
  EXPECT_EQ(opened[3].extension(), ".pdf");
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace velmora
