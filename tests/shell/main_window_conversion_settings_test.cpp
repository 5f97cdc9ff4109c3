// The conversion-settings items of the main window, offscreen: TSD and ROC settings, the
// activity levels, the pasteurisation calculator and the derived data files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QTime>
#include <QDateEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "calibration/activity_category.h"
#include "calibration/ui/activity_form.h"
#include "calibration/ui/derived_file_forms.h"
#include "calibration/ui/pasteurisation_calculator_form.h"
#include "calibration/ui/unit_frames.h"
#include "calibration/ui/tilt_form.h"
#include "calibration/ui/magnetic_field_form.h"
#include "calibration/ui/compass_form.h"
#include "calibration/ui/pitch_roll_form.h"
#include "core/ui/new_rec_form.h"
#include "calibration/ui/reconversion_form.h"
#include "calibration/ui/oor_forms.h"
#include "calibration/ui/temperature_definition_form.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/ui/conversion_view_forms.h"
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "calibration/single_spike_correction.h"
#include "conversion/conversion_job.h"
#include "modal_answer.h"
#include "shell/conversion_job_builders.h"
#include "shell/reconversion_settings.h"
#include "platform/ini_file.h"
#include "core/conversion_checks.h"
#include "core/measurement_definition.h"
#include "core/date_time.h"
#include "core/program_reset.h"
#include "core/recorder_rules.h"
#include "core/register_image.h"
#include "core/model_table.h"
#include "link/rid_calibration.h"
#include "core/global_variables.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/message_box.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

using test::WhenShown;

// The file is read in binary mode, so the CR LF pairs the program writes stay in the text and can
// be searched for literally. A file that cannot be opened gives an empty string rather than an
// error: a search for a key then finds nothing, and a check that a key is absent holds for a
// missing file as well.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a main window of its own and a message box service that records requests. The
// window, its temporary directory and the list of asked questions are not declared here and come
// from the home class. Dialogs open modally inside an action's trigger, so a test registers its
// answer with WhenShown first and then triggers the item; the checks after the trigger see what
// the dialog stored.
class ConversionSettingsTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  // The order matters: the Qt application must exist before any widget, the program state before
  // the window that reads it, and the recording box service before the window is created, so that
  // a message raised during creation is recorded too.
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    CreateWindow(Asked::CaptionAndText);
  }
  // The window goes first, while the box service is still installed; after that the service
  // pointer is cleared, so that no later test reaches the boxes of this one.
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
  }
  // Makes a model current without opening a recorder file. SelectRecorderType alone does not count
  // as a selected recorder, so the flag is cleared by hand. The menus are refreshed last, because
  // the visibility and enabling of the items is worked out from the model and that flag; a test
  // that changes either later has to refresh them again.
  void Select(TLoggerType type) {
    window->mainForm()->SelectRecorderType(type, false);
    CurrentLogger().RecorderNotSelected = false;
    window->RefreshMenus();
  }
  // The window again, in a program that knows every model (the other editions' ones too).
  void UseAllModels(TApplicationType edition = atVelmora) {
    // The old window must be gone before the program state under it is started again, and the new
    // one is created only afterwards, so that it is built from the new edition and model list.
    // References a test took from the old window's main form are dangling after this call, so it
    // belongs at the start of a test.
    window.reset();
    RArrayOfLoggerType all;
    // The model list is built from the enum's numbers 0 to kLoggerTypeCount - 1, so a model added
    // to the enum joins it without a change here.
    for (std::size_t t = 0; t < kLoggerTypeCount; ++t) all.push_back(TLoggerType(t));
    StartApplication(all, edition, ProgramSession(), ProgramSettings());
    CreateWindow(Asked::CaptionAndText);
  }
  // Shared with the service registry for the length of a test. Presented() returns the requests so
  // far, so a test can count boxes before and after a step or look at the last one.
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

TEST_F(ConversionSettingsTest, TsdSettingsFromTheSettingsMenuAreWrittenToTheTypeIni) {
  Select(QBXVessaNr);
  WhenShown<TTSDForm>([](TTSDForm& form) {
    EXPECT_EQ(form.windowTitle(), "Time Synchronous Data Settings");
    EXPECT_FALSE(form.MTSD->isChecked());
    // The item's position is what gets stored: position 0 reads "1 Hour" here, and the click on
    // position 2 below comes back as gTsdIS == 2 and as IS=2 in the type INI. Reordering the items
    // would change the meaning of stored settings.
    EXPECT_EQ(form.SIRbt->ItemIndex(), 0);
    EXPECT_EQ(form.SIRbt->Item(0)->text(), "   1 Hour");
    form.MTSD->setChecked(true);
    form.IES->setChecked(true);
    form.SIRbt->Item(2)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsTsd)->trigger();
  // The reference is taken after the trigger, but it would see the new values either way, since
  // the dialog writes into this same object. The later check after Cancel reads the object again.
  const TypeIniSettings& ini = window->mainForm()->typeIni;
  EXPECT_TRUE(ini.gTsdMake);
  EXPECT_TRUE(ini.gTsdIES);
  EXPECT_EQ(ini.gTsdIS, 2);
  // The settings are checked twice, in memory and in the file, because a dialog that only updated
  // memory would lose them at the next start. The section name and the key are searched
  // separately, so the check does not depend on the order of the keys.
  const std::string text = ReadText(window->mainForm()->TypeIniFileName);
  EXPECT_NE(text.find("[TSD]"), std::string::npos);
  EXPECT_NE(text.find("IS=2"), std::string::npos);

  // Cancel keeps everything.
  WhenShown<TTSDForm>([](TTSDForm& form) {
    form.MTSD->setChecked(false);
    form.CancelBtn->click();
  });
  // The Execute method is called directly instead of through the menu, because the action gives no
  // result while this returns whether the dialog was confirmed: false for Cancel. The next line
  // checks that the unticked switch did not reach the settings.
  EXPECT_FALSE(window->ExecuteTsdSettings());
  EXPECT_TRUE(window->mainForm()->typeIni.gTsdMake);
}

TEST_F(ConversionSettingsTest, RocSettingsKeepDecimalsAtZeroWithThePrefix) {
  Select(QBXVessaNr);
  // The reference stays good through both dialogs of this test, because they write into the same
  // type INI object; the checks below read it without fetching it again.
  TypeIniSettings& ini = window->mainForm()->typeIni;
  ini.gRocM = true;
  // Three decimals together with the prefix is a combination the dialog does not keep. Opening it
  // turns the stored 3 into 0 at once, before any button is pressed, so the value is lost even
  // when the user cancels. The second dialog switches the prefix off first, and only then do 2
  // decimals survive OK.
  ini.gRocTU = 3;
  WhenShown<TROCForm>([](TROCForm& form) {
    EXPECT_EQ(form.windowTitle(), "Rate Of Change Data Settings");
    EXPECT_FALSE(form.ND->isEnabled());
    EXPECT_EQ(form.ND->value(), 0);
    EXPECT_EQ(form.TIRbt->ItemIndex(), 1);
    form.CancelBtn->click();
  });
  window->action(MenuId::SettingsRoc)->trigger();
  EXPECT_EQ(ini.gRocTU, 0) << "the prefix m clears the decimals also on Cancel";

  WhenShown<TROCForm>([](TROCForm& form) {
    form.Um->click();
    EXPECT_TRUE(form.ND->isEnabled());
    form.ND->setValue(2);
    form.TIRbt->Item(0)->click();
    form.MROC->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsRoc)->trigger();
  EXPECT_TRUE(ini.gRocMake);
  EXPECT_FALSE(ini.gRocM);
  EXPECT_EQ(ini.gRocTU, 2);
  // Position 0 in the list was clicked, so the stored unit is 0, and the factor that goes with it
  // is 1.
  EXPECT_EQ(ini.gRocUnit, 0);
  EXPECT_EQ(ini.gRocFactor, 1);
}

TEST_F(ConversionSettingsTest, DerivedDataFilesAfterAReconversion) {
  Select(QBXVessaNr);
  TypeIniSettings& ini = window->mainForm()->typeIni;
  ini.gTsdMake = true;
  ini.gTsdIES = true;
  // With this step the expected output has a row every 10 minutes. The two measurements lie 30
  // minutes apart, so two rows, 10:10 and 10:20, have to be added between them. They carry the
  // number 2 of the measurement that follows, and "____" in place of a value, since nothing was
  // measured there.
  ini.gTsdIS = 1;
  ini.gRocMake = true;
  ini.gRocM = true;
  ini.gRocUnit = 1;
  // The text formats are fixed and applied before the conversion, so that the result can be
  // compared character by character: tabs between fields, date and time in one field, dotted dates
  // and a decimal point, as in the data file written below. Left to the machine's locale, the same
  // conversion could give other characters.
  window->settings().datFormat.gDatFieldSepChoice = 0;
  window->settings().datFormat.gDatDateTimeTogether = 0;
  window->settings().datFormat.gDatDateFormat = 0;
  window->settings().datFormat.gDatDecimalPoint = 1;
  ApplyDatFormatSettings(FormatSettings{}, window->settings().datFormat);
  const auto dat = dir / "R7.DAT";
  // The stream is a temporary, so it is flushed and closed at the end of this statement. That has
  // to happen before MakeDerivedDataFiles opens the file, otherwise it could find it empty or cut
  // short.
  std::ofstream(dat, std::ios::binary) << "#B\tCreated:\t14.12.2026 09:00:00\r\n"
                                          "##\tAxis\t0\tTemperature(°C)\tclRed\tFALSE\r\n"
                                          "##\tSeries\t0\tTemp(°C)\tclRed\t0\tTemp(°C)\t3\r\n"
                                          "##\tChart\tR7DAT\t\r\n"
                                          "#D\tData:\t2\t14.12.2026 10:00:00\t14.12.2026 10:30:00\r\n"
                                          "1\t14.12.2026 10:00:00\t10.000\r\n"
                                          "2\t14.12.2026 10:30:00\t10.300\r\n";
  // The path given is that of the raw data file, which this test never creates. Only its stem
  // counts: R7.DAT is read, and R7.TSD and R7.ROC are written beside it.
  window->MakeDerivedDataFiles((dir / "R7.MID").string());

  const std::string tsd = ReadText(dir / "R7.TSD");
  EXPECT_NE(tsd.find("1\t14.12.2026 10:00:00\t10.000\r\n2\t14.12.2026 10:10:00\t____\r\n"
                     "2\t14.12.2026 10:20:00\t____\r\n2\t14.12.2026 10:30:00\t10.300\r\n"),
            std::string::npos)
      << tsd;
  const std::string roc = ReadText(dir / "R7.ROC");
  EXPECT_NE(roc.find("Temp(m°C/min)"), std::string::npos) << roc;
  EXPECT_NE(roc.find("R7ROC\tRate Of Change:(Change in Unit Value)/min"), std::string::npos);
  // 0.3 °C in 30 minutes: 10 m°C/min, without decimals as the prefix m has them.
  EXPECT_NE(roc.find("\tTemp(m°C/min)\t0\r\n"), std::string::npos) << roc;
  // The first row has no earlier measurement to compare with, so its rate is 0. The second is
  // (10.300 - 10.000) / 30 = 0.01 °C per minute, which the milli prefix turns into 10.
  EXPECT_NE(roc.find("1\t14.12.2026 10:00:00\t0\r\n2\t14.12.2026 10:30:00\t10\r\n"), std::string::npos) << roc;
  EXPECT_TRUE(asked.empty());

  // A missing data file is reported and nothing is written.
  std::filesystem::remove(dat);
  // The file of the first conversion has to go too, or it would still be there at the end and the
  // check that nothing was written would fail for the wrong reason. The rate-of-change file is
  // switched off next, so that the missing data file is reported by one conversion and one
  // message.
  std::filesystem::remove(dir / "R7.TSD");
  ini.gRocMake = false;
  window->MakeDerivedDataFiles((dir / "R7.MID").string());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "File Not Found: " + dat.string() + " Not found\rTerminating DAT->TSD conversion!");
  EXPECT_FALSE(std::filesystem::exists(dir / "R7.TSD"));
}

TEST_F(ConversionSettingsTest, ActivityLevelsAreSortedAndStored) {
  Select(QbxTiltNr);
  ASSERT_TRUE(window->action(MenuId::EditActivityDefinition)->isVisible());
  // Both values are set to something known before the dialog opens: 30 is replaced by the 120
  // entered below, while the flag must come through unchanged although its hidden switch is
  // cleared.
  window->settings().sensorOptions.gActivityWord = 30;
  window->settings().sensorOptions.gActivityFlag = true;
  WhenShown<TActivityForm>([](TActivityForm& form) {
    EXPECT_EQ(form.windowTitle(), "Activity Reconvert Definition");
    EXPECT_FALSE(form.EAavCorrectionChk->isVisibleTo(&form)) << "type 14 has no correction switch";
    form.EAavCorrectionChk->setChecked(false);
    QTableWidget* grid = form.DrawGrid1;
    ASSERT_EQ(grid->rowCount(), 6);  // headings, top category, three levels, entry row
    // The rows read from the highest category down. With the levels 20000, 1000 and 5, above 20000
    // is category 3, 1001 to 20000 is category 2, 6 to 1000 is category 1, and 5 or less is
    // category 0. A row's lower bound is the next level plus one, so a change to one level also
    // changes the text of its neighbour.
    EXPECT_EQ(grid->item(1, 2)->text(), "> 20000");
    EXPECT_EQ(grid->item(1, 3)->text(), "3");
    EXPECT_EQ(grid->item(2, 2)->text(), "1001..20000");
    EXPECT_EQ(grid->item(4, 2)->text(), "<= 5");
    EXPECT_EQ(grid->item(2, 3)->text(), "2");
    EXPECT_EQ(grid->item(4, 3)->text(), "0");  // 5 or less
    EXPECT_EQ(grid->item(5, 1)->text(), "Add new line");
    // Remove 1000, then type 7 over 5, and 5, 1000 and a word in the entry row.
    grid->cellClicked(3, 0);
    // Rows are addressed by number, and the numbers move with the contents. Without 1000 there are
    // five rows: headings, top category, 20000, 5 and the entry row. So row 3 now holds 5, which
    // becomes 7, and row 4 is the entry row; each accepted entry pushes the entry row down by one,
    // to 5 and then 6.
    ASSERT_EQ(grid->rowCount(), 5);
    grid->item(3, 1)->setText("7");
    // Each entry is followed by a turn of the event loop, so that work the grid has queued is
    // finished before the next row number is used. Without it the next text could land in a row
    // that is about to be moved or rebuilt.
    QApplication::processEvents();
    grid->item(4, 1)->setText("5");
    QApplication::processEvents();
    grid->item(5, 1)->setText("1000");
    QApplication::processEvents();
    grid->item(6, 1)->setText("many");
    QApplication::processEvents();
    // The working list keeps the order of entry and drops the word that is no number. Here 1000
    // stands after 5, and nothing is sorted while the user is still typing; the descending order
    // appears only in what OK stores, 20000, 1000, 7, 5.
    EXPECT_EQ(form.WorkingList(), (std::vector<double>{20000, 7, 5, 1000}));
    // Row 4 is the level 5, and the level after it is 1000, so the range is written from 1000 + 1
    // to 5. The coloured background checked next marks this turned range for the user.
    EXPECT_EQ(grid->item(4, 2)->text(), "1001..5") << "a level above the one before it";
    EXPECT_EQ(grid->item(4, 2)->background().color(), QColor(0xFF, 0xC7, 0xCE));
    form.TiltBoundarySpn->setValue(120);
    form.OKBtn->click();
  });
  window->action(MenuId::EditActivityDefinition)->trigger();
  EXPECT_EQ(window->mainForm()->typeIni.gActivityCategory, (std::vector<double>{20000, 1000, 7, 5}));
  EXPECT_EQ(window->settings().sensorOptions.gActivityWord, 120);
  EXPECT_TRUE(window->settings().sensorOptions.gActivityFlag) << "the hidden switch keeps its value";
  EXPECT_NE(ReadText(window->mainForm()->TypeIniFileName).find("ActivityCategory=20000;1000;7;5;"), std::string::npos);

  // Default is discarded by Cancel.
  WhenShown<TActivityForm>([](TActivityForm& form) {
    form.DefaultBtn->click();
    EXPECT_EQ(form.WorkingList(), (std::vector<double>{20000, 1000, 5}));
    // The default of the limit is 30, whatever is stored: at this point the settings hold 120 from
    // the OK before, and the Cancel below has to leave them at that.
    EXPECT_EQ(form.TiltBoundarySpn->value(), 30);
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteActivityDefinition());
  EXPECT_EQ(window->settings().sensorOptions.gActivityWord, 120);
  EXPECT_EQ(window->mainForm()->typeIni.gActivityCategory, (std::vector<double>{20000, 1000, 7, 5}));

  // The activity types of the other editions show the correction switch.
  ActivitySettings settings;
  // This part uses a settings object of its own and calls the form directly with a type number, so
  // no model has to be selected and the window's settings are not touched. The result is read from
  // the object passed in.
  settings.levels.Default();
  WhenShown<TActivityForm>([](TActivityForm& form) {
    EXPECT_TRUE(form.EAavCorrectionChk->isVisibleTo(&form));
    EXPECT_TRUE(form.EAavCorrectionChk->isChecked());
    form.EAavCorrectionChk->setChecked(false);
    form.OKBtn->click();
  });
  // The answer is registered above, before the form exists. Execute blocks until the dialog
  // closes, so an answer registered after it would come too late.
  TActivityForm form(window.get());
  EXPECT_TRUE(form.Execute(settings, QbxVessaActNr));
  EXPECT_FALSE(settings.correction);
}

// A level's editor starts with its value; a new level is typed into an empty editor, not into
// the entry row's caption.
TEST_F(ConversionSettingsTest, TheActivityLevelsEntryRowIsEditedFromEmpty) {
  Select(QbxTiltNr);
  // The two vectors are filled from inside the dialog's answer and captured by reference. That is
  // sound because the answer runs during the trigger below, while they are still alive; an answer
  // that outlived the test would write into dead variables.
  std::vector<std::string> started;
  std::vector<double> typed;
  WhenShown<TActivityForm>([&started, &typed](TActivityForm& form) {
    QTableWidget* grid = form.DrawGrid1;
    // Opens the editor of a level cell and returns the line edit, or null when none is visible.
    // The text is recorded straight after opening, before anything is typed, because that is what
    // the test is about: what the user finds in the editor.
    const auto open = [&](int row) {
      grid->setCurrentCell(row, 1);
      grid->editItem(grid->item(row, 1));
      QLineEdit* editor = nullptr;  // the open one: a closed editor goes only later
      for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible()) editor = line;
      if (editor) started.push_back(editor->text().toStdString());
      return editor;
    };
    QLineEdit* level = open(3);  // the level 1000
    ASSERT_NE(level, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape closes the first editor without taking its text, so the level 1000 stays as it is and
    // the second call to the helper finds the entry row's editor and not this one.
    QApplication::sendEvent(level, &escape);
    // The entry row is the last one, whatever the number of levels.
    QLineEdit* entry = open(grid->rowCount() - 1);
    ASSERT_NE(entry, nullptr);
    entry->setText(QStringLiteral("300"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(entry, &enter);
    QApplication::processEvents();  // the editor hands its text over
    typed = form.WorkingList();
    form.OKBtn->click();
  });
  window->action(MenuId::EditActivityDefinition)->trigger();
  // Two editors were opened. The one on a level starts with the level itself, and the one on the
  // entry row starts empty although its cell reads "Add new line"; a caption left in the editor
  // would be typed onto and then refused as no number.
  EXPECT_EQ(started, (std::vector<std::string>{"1000", ""}));
  EXPECT_EQ(typed, (std::vector<double>{20000, 1000, 5, 300}));
  EXPECT_EQ(window->mainForm()->typeIni.gActivityCategory, (std::vector<double>{20000, 1000, 300, 5}));
}

TEST_F(ConversionSettingsTest, PasteurisationCalculatorFromTheHelpMenu) {
  Select(QBXVessaNr);
  WhenShown<TCalcForm>([](TCalcForm& form) {
    EXPECT_EQ(form.windowTitle(), "Pasteurization Calculator");
    EXPECT_EQ(form.Crg->ItemIndex(), 2);
    form.Time->setValue(10);
    form.Temp->setValue(70);
    form.Crg->Item(2)->click();
    EXPECT_TRUE(form.PU->isReadOnly());
    EXPECT_FALSE(form.Time->isReadOnly());
    form.CalcBtn->click();
    // One minute at 60 °C is one pasteurisation unit, and the effect grows by the factor 1.393 per
    // degree. Ten minutes at 70 °C are 10 × 1.393^10, about 10 × 27.5, so 275.
    EXPECT_EQ(form.PU->value(), 275);
    form.Time->setValue(1);
    form.Temp->setValue(40);
    form.CalcBtn->click();
    // At 40 °C the formula gives 1.393^-20, little more than a thousandth of a unit, yet the
    // whole-number result is 1 and not 0.
    EXPECT_EQ(form.PU->value(), 1);
    form.Crg->Item(1)->click();
    form.PU->setValue(1);
    form.CalcBtn->click();
    // The same formula turned round: one unit in one minute needs exactly the reference
    // temperature, 60 °C. The time of 1 minute is still the one entered for the calculation
    // before.
    EXPECT_EQ(form.Temp->value(), 60);
    form.OkBtn->click();
  });
  window->action(MenuId::HelpPuCalc)->trigger();
}

TEST_F(ConversionSettingsTest, UnitsFromThePreferencesMenu) {
  Select(QbxMagneticNr);
  // Each unit gets a known starting value, so that the checks after OK can tell a changed value
  // from a kept one. The load cell unit in the last of these lines is not shown for this recorder
  // and has to come back as kilogram with 2 decimals.
  window->settings().units.gUnitsT = {eCelsius, 2};
  window->settings().units.gUnitsP = {eBar, 2};
  window->settings().units.gUnitsPR = {e8Points, 1};
  window->settings().units.gUnitsLC = {eKilogram, 2};
  WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    EXPECT_EQ(form.windowTitle(), "Units");
    EXPECT_TRUE(form.T->isVisibleTo(&form));
    EXPECT_FALSE(form.LC->isVisibleTo(&form));
    // A tilt-compass recorder: tilt and compass units, the compass definition and decimals.
    EXPECT_TRUE(form.PR->isVisibleTo(&form));
    EXPECT_EQ(form.PR->Label4->text(), "Tilt units are (-90° <-> 90°)");
    EXPECT_EQ(form.PR->Label5->text(), "Compass units are (0°<->360°)");
    EXPECT_TRUE(form.PR->group->isVisibleTo(&form));
    EXPECT_TRUE(form.PR->decimals->isVisibleTo(&form));
    EXPECT_EQ(form.PR->group->ItemIndex(), 1);
    form.PR->decimals->setValue(0);
    form.PR->group->Item(2)->click();
    form.T->group->Item(1)->click();
    // The number field cuts a value above its maximum down to the maximum and does not keep the
    // old one. So 9 ends as 4 decimals, not as the 2 set before the dialog, and further down 5
    // ends as 3.
    form.T->decimals->setValue(9);  // refused above 4
    form.P->group->Item(2)->click();
    form.L->decimals->setValue(6);
    form.Pu->decimals->setValue(5);  // refused above 3
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  EXPECT_EQ(window->settings().units.gUnitsT.FType, eFahrenheit);
  EXPECT_EQ(window->settings().units.gUnitsT.FDecimals, 4);
  EXPECT_EQ(window->settings().units.gUnitsP.FType, eFthm);
  EXPECT_EQ(window->settings().units.gUnitsPR.FType, e16Points);
  EXPECT_EQ(window->settings().units.gUnitsPR.FDecimals, 0);
  EXPECT_EQ(window->settings().units.gUnitsL.FDecimals, 6);
  EXPECT_EQ(window->settings().units.gUnitsPu.FDecimalsPu, 3);
  // The conversions after a retrieval and of File > Reconvert Data write PU with those decimals.
  EXPECT_EQ(BuildRetrievalConversionJob(dir / "M1.DAT", {}, window->settings(), window->session()).gUnitsPu.FDecimalsPu,
            3);
  EXPECT_EQ(BuildReconversionJob(*window->mainForm(), "", window->settings()).gUnitsPu.FDecimalsPu, 3);
  EXPECT_EQ(window->settings().units.gUnitsLC.FType, eKilogram);
  EXPECT_EQ(window->settings().units.gUnitsLC.FDecimals, 2);
  // The type INI keeps the choices as positions in the lists of the dialog: the second temperature
  // unit is 1, the third pressure unit and the third compass definition are 2. They are looked up
  // by position again when the model's INI is read.
  const FormatChoices& f = window->mainForm()->typeIni.formats;
  EXPECT_EQ(f.TU, 1);
  EXPECT_EQ(f.PU, 2);
  EXPECT_EQ(f.CU, 2);
  EXPECT_NE(ReadText(window->mainForm()->TypeIniFileName).find("[Formats]"), std::string::npos);

  // Tilt recorder: tilt units only; Cancel keeps everything.
  Select(QbxTiltNr);
  WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    EXPECT_EQ(form.PR->Label4->text(), "Tilt units are (-90° <-> 90°)");
    EXPECT_EQ(form.PR->Label5->text(), "");
    EXPECT_FALSE(form.PR->group->isVisibleTo(&form));
    EXPECT_TRUE(form.PR->decimals->isVisibleTo(&form));
    // Clicks whichever of the two units is not the current one, so the choice is sure to differ
    // from the stored value. Had the current one been clicked, the check after Cancel would hold
    // even if Cancel stored it.
    form.T->group->Item(1 - form.T->group->ItemIndex())->click();
    form.CancelBtn->click();
  });
  // Copied by value, and only after the model was selected, since choosing a model can bring its
  // own units with it. A reference would compare the setting with itself.
  const TUnitsT before = window->settings().units.gUnitsT;
  EXPECT_FALSE(window->ExecuteUnitSettings());
  EXPECT_EQ(window->settings().units.gUnitsT.FType, before.FType);

  // The compass recorder: the compass definition without a decimals field, whose value stays.
  TUnitsPRFrame frame;
  // The frame is used on its own, without a dialog, and is told the type number 10 directly. The
  // hidden decimals field still has to carry the value given to it: GetValues returns 1 decimal,
  // so a dialog that confirms this frame does not wipe a number the user cannot see.
  frame.SetValues({e8Points, 1}, 10);
  EXPECT_EQ(frame.Label4->text(), "Compass heading is fixed (0° -> 360°)");
  EXPECT_FALSE(frame.decimals->isVisibleTo(&frame));
  EXPECT_TRUE(frame.group->isVisibleTo(&frame));
  EXPECT_EQ(frame.GetValues().FDecimals, 1);
  EXPECT_EQ(frame.GetValues().FType, e8Points);
}

// The pitch-roll / compass frame as each kind of attitude recorder shows it: every label and field
// it shows at least at its own minimum height and inside the frame, the compass definition in three
// columns.
TEST_F(ConversionSettingsTest, UnitsShowTheAttitudeFrameWhole) {
  // One row for each kind of frame: the type, the two label texts and which of the two optional
  // parts is shown. An empty second label is a value to check too, because the frame is reused and
  // could keep the text of another kind.
  struct Case {
    TLoggerType type;
    const char* label4;
    const char* label5;
    bool compass, decimals;
  };
  const Case cases[] = {
      {QbxTiltNr, "Tilt units are (-90° <-> 90°)", "", false, true},
      {QBXPRNr, "Pitch, Roll units are (-90° -> 90°)", "", false, true},
      {QBXCompassNr, "Compass heading is fixed (0° -> 360°)", "", true, false},
      {QbxMagneticNr, "Tilt units are (-90° <-> 90°)", "Compass units are (0°<->360°)", true, true},
  };
  UseAllModels();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    Select(c.type);
    // Set inside the answer and checked after the trigger. If the dialog did not open, none of the
    // expectations in the answer would run and the test would pass without having looked at
    // anything.
    bool shown = false;
    WhenShown<TUnitSettingsForm>([&](TUnitSettingsForm& form) {
      shown = true;
      TUnitsPRFrame* pr = form.PR;
      EXPECT_TRUE(pr->isVisibleTo(&form));
      EXPECT_EQ(pr->Label4->text(), c.label4);
      EXPECT_EQ(pr->Label5->text(), c.label5);
      EXPECT_EQ(pr->group->isVisibleTo(&form), c.compass);
      EXPECT_EQ(pr->decimals->isVisibleTo(&form), c.decimals);
      const QWidget* parts[] = {pr->Label4, pr->Label5, pr->group, pr->decimalsLabel, pr->decimals};
      for (const QWidget* part : parts) {
        // Hidden parts are passed over, because the layout does not keep a sensible size and place
        // for a widget that is not shown.
        if (!part->isVisibleTo(&form)) continue;
        EXPECT_GE(part->height(), part->minimumSizeHint().height()) << part->metaObject()->className();
        // geometry() is given in the coordinates of the parent widget, so it can be compared
        // directly with the frame's own contents rectangle. A label that the frame cuts off at the
        // bottom or the side fails here even if its height is enough.
        EXPECT_TRUE(pr->contentsRect().contains(part->geometry())) << part->metaObject()->className();
      }
      if (c.compass) {
        // Three buttons at the same height mean three columns; with one column, or two, at least
        // one of them would be in a lower line.
        EXPECT_EQ(pr->group->Item(1)->y(), pr->group->Item(0)->y());
        EXPECT_EQ(pr->group->Item(2)->y(), pr->group->Item(0)->y());
      }
      form.CancelBtn->click();
    });
    window->action(MenuId::SettingsUnits)->trigger();
    EXPECT_TRUE(shown);
  }
}

TEST_F(ConversionSettingsTest, MagneticFieldDefinitionComputesTheDrifts) {
  Select(QbxMagneticNr);
  ASSERT_TRUE(window->action(MenuId::EditMagneticDefinition)->isVisible());
  window->settings().sensorOptions.gMagneticField = MagneticFieldDefinition{};
  // 60.5 degrees have to appear in the dialog as 60 degrees, 30 minutes and 0 seconds. The stored
  // value is a single number in degrees, and the three fields exist only in the dialog.
  window->settings().sensorOptions.gMagneticField.gMagDeployLatitude = 60.5L;
  // The recorder's own calibration of the field. The dialog shows it as the recorder value, the
  // fresh definition's deployment field starts from the same number, and it is what remains as
  // reference when no user value is switched on.
  ProgramSession().gRidCalibration.gMagFieldCal = 52379;
  WhenShown<TPosForm>([](TPosForm& form) {
    EXPECT_EQ(form.windowTitle(), "Magnetic field definition");
    EXPECT_EQ(form.UsePOS->text(), "Use Position to correct absolute magnetic field vector F(nT)");
    EXPECT_EQ(form.recValLabel->text(), "Recorder value:52379");
    EXPECT_EQ(form.D.latD->value(), 60);
    EXPECT_EQ(form.D.latM->value(), 30);
    EXPECT_EQ(form.D.latS->value(), 0);
    EXPECT_EQ(form.D.date->date(), QDate(2008, 2, 22));
    EXPECT_EQ(form.D.field->value(), 52379);
    // Deployed at the pole, retrieved at the equator a day later, the field 864 nT stronger.
    form.D.latD->setValue(90);
    // Pole to equator in exactly one day gives drifts that can be checked by hand: the time
    // between the two positions is 86400 seconds, and the field grows by 53243 - 52379 = 864.
    form.D.latM->setValue(0);
    form.R.latD->setValue(0);
    form.R.latM->setValue(0);
    form.R.latS->setValue(0);
    form.R.date->setDate(QDate(2008, 2, 23));
    form.R.field->setValue(53243);
    form.UsePOS->setChecked(true);
    form.MagReference->setValue(50000);  // not taken: the user value is off
    form.OKBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
  const MagneticFieldDefinition& d = window->settings().sensorOptions.gMagneticField;
  EXPECT_TRUE(d.gMagFieldDefOn);
  // The first value is the normal gravity at the pole, 9.83218..., in m/s². The second is its
  // change per second: at the equator it is about 9.78033, so the difference of -0.05186 spread
  // over 86400 seconds gives -6.0023e-07. The tolerance is scaled to each number.
  EXPECT_NEAR(double(d.gMagFieldValue1), 9.83218636854687, 1e-12);
  EXPECT_NEAR(double(d.gMagFieldValue2), -6.002268188295042e-07, 1e-18);
  // The deployment time in seconds: 22 February 2008 is day 39500 in the program's day count, and
  // a day has 86400 seconds.
  EXPECT_EQ(double(d.gMagFieldValue3), 39500.0 * 86400);
  // The drift of the field: 864 nT in 86400 seconds is 0.01 nT per second.
  EXPECT_NEAR(double(d.gMagFieldValue5), 0.01, 1e-15);
  EXPECT_EQ(d.gMagFieldUser, 52379);

  // Only the magnetic types have the dialog.
  TPosForm form(window.get());
  // Type 10 is no magnetic type, so Execute returns false at once without opening. No answer is
  // registered here, so a dialog that did open would wait for one.
  EXPECT_FALSE(form.Execute(window->settings().sensorOptions.gMagneticField, 10, 52379, false));
  EXPECT_FALSE(form.isVisible());
}

// A latitude comes back in the degrees, minutes and seconds it was entered in, in the session
// and from the recorder INI, so that OK without a change keeps the position and its drift.
TEST_F(ConversionSettingsTest, AMagneticFieldLatitudeComesBackAsEntered) {
  Select(QbxMagneticNr);
  // Starts from an empty definition, so the latitudes checked below can only come from the fields
  // filled in here.
  window->settings().sensorOptions.gMagneticField = MagneticFieldDefinition{};
  WhenShown<TPosForm>([](TPosForm& form) {
    form.D.latD->setValue(45);
    form.D.latM->setValue(0);
    form.D.latS->setValue(1);
    form.R.latD->setValue(63);
    form.R.latM->setValue(20);
    form.R.latS->setValue(30);
    form.OKBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
  const MagneticFieldDefinition& d = window->settings().sensorOptions.gMagneticField;
  // Worked out by hand: 45 + 1/3600 and 63 + 20/60 + 30/3600 degrees.
  EXPECT_NEAR(double(d.gMagDeployLatitude), 45.000277777777778, 1e-12);
  EXPECT_NEAR(double(d.gMagRetrieveLatitude), 63.341666666666667, 1e-12);

  // Two rounds, each confirmed with OK and no change. The first shows what the session holds, the
  // second what was written to the recorder INI and read back. As each round stores the position
  // again, an error of a second in splitting it would also move the stored latitude and be caught
  // by the checks at the end.
  for (const bool fromIni : {false, true}) {
    if (fromIni) window->mainForm()->ReadRecIniFile();
    std::array<int, 6> shown{};
    WhenShown<TPosForm>([&shown](TPosForm& form) {
      shown = {form.D.latD->value(), form.D.latM->value(), form.D.latS->value(),
               form.R.latD->value(), form.R.latM->value(), form.R.latS->value()};
      form.OKBtn->click();
    });
    window->action(MenuId::EditMagneticDefinition)->trigger();
    EXPECT_EQ(shown, (std::array<int, 6>{45, 0, 1, 63, 20, 30}))
        << (fromIni ? "from the recorder INI" : "in the session");
    EXPECT_NEAR(double(d.gMagDeployLatitude), 45.000277777777778, 1e-12);
    EXPECT_NEAR(double(d.gMagRetrieveLatitude), 63.341666666666667, 1e-12);
  }
}

// Before any recorder has given its calibration, the dialog shows the field reference every
// magnetic recorder starts with.
TEST_F(ConversionSettingsTest, MagneticFieldDefinitionShowsTheInitialRecorderValueBeforeAConnection) {
  Select(QbxMagneticNr);
  WhenShown<TPosForm>([](TPosForm& form) {
    // The test has set no calibration itself, so this number is the program's initial field
    // reference.
    EXPECT_EQ(form.recValLabel->text(), "Recorder value:52379");
    form.CancelBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
}

TEST_F(ConversionSettingsTest, TiltDefinitionKeepsFractionsAndRefusesTurnedRanges) {
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  Select(QbxTiltNr);
  ASSERT_TRUE(window->action(MenuId::Edit3D)->isVisible());
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  // The adjustment is on, so the switch for "no adjustment" in the dialog must appear cleared;
  // several of these check boxes work the other way round from the settings they stand for. The
  // same holds for the new ranges: the setting is false here and the box is checked.
  rec.gTiltAdjust = true;
  // A signed offset is shown in two parts, a choice for the sign and a field for the size. -2.7
  // appears as the second choice and 2.7, and OK has to put the two together again without losing
  // the fraction.
  rec.gXAdjust = -2.7;
  rec.gYAdjust = 1e12;  // far outside an angle: shown at the field's limit, no error
  rec.gZAdjust = 0;
  rec.gTiltNewOrigo = false;
  rec.gNLimits = {1500, 2500, 1500, 2500, 1500, 2500};
  window->settings().sensorOptions.gActivityWord = 30;
  window->settings().sensorOptions.gSwapXZ = true;
  WhenShown<TTiltForm>([](TTiltForm& form) {
    EXPECT_EQ(form.windowTitle(), "Tilt Definition");
    EXPECT_FALSE(form.Aadj->isChecked());
    EXPECT_EQ(form.ad[0]->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(form.ov[0]->value(), 2.7);
    EXPECT_DOUBLE_EQ(form.ov[1]->value(), 90.0);
    EXPECT_TRUE(form.NewOr->isChecked());
    EXPECT_FALSE(form.rangeFields[0]->isVisibleTo(&form));
    EXPECT_EQ(form.rangeFields[0]->value(), 1263) << "the calibration range while no new range is set";
    EXPECT_FALSE(form.SwapXZ->isVisibleTo(&form));
    EXPECT_TRUE(form.DisablePitchLimitChk->isVisibleTo(&form));
    // Clearing the box shows the range fields. They still hold the calibration ranges, starting
    // with 1263, until the button clicked next loads the ranges stored in the recorder INI.
    form.NewOr->setChecked(false);
    EXPECT_TRUE(form.rangeFields[0]->isVisibleTo(&form));
    form.CURbtn->click();
    EXPECT_EQ(form.rangeFields[1]->value(), 2500);
    // The pair is now 2600 to 2500, minimum above maximum. OK must not store it: the dialog stays
    // open with the error shown, and the corrected minimum of 1400 is then accepted by a second OK
    // in the same dialog.
    form.rangeFields[0]->setValue(2600);  // above the maximum
    form.OKBtn->click();
    EXPECT_TRUE(form.isVisible()) << "refused";
    EXPECT_TRUE(form.RangeError->isVisibleTo(&form));
    form.rangeFields[0]->setValue(1400);
    form.ov[1]->setValue(5.5);
    form.TiltBoundarySpn->setValue(80);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit3D)->trigger();
  EXPECT_TRUE(rec.gTiltAdjust);
  EXPECT_DOUBLE_EQ(rec.gXAdjust, -2.7);
  // The out-of-range number set at the start was shown as 90 and then replaced by 5.5, so nothing
  // of it is left after OK.
  EXPECT_DOUBLE_EQ(rec.gYAdjust, 5.5);
  EXPECT_TRUE(rec.gTiltNewOrigo);
  EXPECT_EQ(rec.gNLimits[0], 1400);
  EXPECT_EQ(window->settings().sensorOptions.gActivityWord, 80);
  EXPECT_FALSE(window->settings().sensorOptions.gSwapXZ) << "only type 16 swaps X and Z";
}

// Before any recorder gave its calibration, the calibration buttons of the tilt and pitch-and-roll
// dialogs offer the program's initial ranges.
TEST_F(ConversionSettingsTest, BeforeAConnectionTheCalibrationRangesAreTheInitialOnes) {
  // The program session outlives a window and may hold the calibration of a recorder read earlier
  // in the same process. So the window is removed, the session is reset, and the program and the
  // window are started again in the order SetUp uses.
  window.reset();
  ResetProgramSession();
  test::StartProgram();
  CreateWindow(Asked::CaptionAndText);
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  Select(QbxTiltNr);
  std::array<int, 6> tilt{};
  WhenShown<TTiltForm>([&tilt](TTiltForm& form) {
    form.NewOr->setChecked(false);
    form.RIDbtn->click();
    // The fields are copied out while the dialog is open and compared after it has closed; Cancel
    // then makes sure that nothing of this reaches the recorder INI settings.
    for (std::size_t i = 0; i < 6; ++i) tilt[i] = form.rangeFields[i]->value();
    form.CancelBtn->click();
  });
  window->action(MenuId::Edit3D)->trigger();
  // The six fields are three pairs of minimum and maximum, one pair for each axis. The two-axis
  // dialog below has two pairs and shows the same first four numbers.
  EXPECT_EQ(tilt, (std::array<int, 6>{1263, 2738, 1260, 2721, 1260, 2721}));

  Select(QBXPRNr);
  std::array<int, 4> pitchRoll{};
  WhenShown<TD2DRForm>([&pitchRoll](TD2DRForm& form) {
    form.NewOr->setChecked(false);
    form.RIDbtn->click();
    for (std::size_t i = 0; i < 4; ++i) pitchRoll[i] = form.rangeFields[i]->value();
    form.CancelBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
  EXPECT_EQ(pitchRoll, (std::array<int, 4>{1263, 2738, 1260, 2721}));
  // Production mode belongs to the program session and not to the window, so it is switched off
  // again for whatever runs next in this process.
  ProgramSession().gProductionMode = false;
}

// New tilt ranges are a production tool: outside production mode the Tilt Definition hides
// their group, and OK keeps the ranges stored before.
TEST_F(ConversionSettingsTest, NewTiltRangesAreOfferedInProductionModeOnly) {
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production ? "production" : "user");
    ProgramSession().gProductionMode = production;
    Select(QbxTiltNr);
    RecorderIniSettings& rec = window->mainForm()->recorderIni;
    rec.gTiltNewOrigo = true;
    rec.gNLimits = {1400, 2500, 1500, 2500, 1500, 2500};
    // Starts with the wrong answer for this round. If the dialog never opens, the variable keeps
    // it and the comparison after the trigger fails.
    bool shown = !production;
    WhenShown<TTiltForm>([&shown](TTiltForm& form) {
      shown = form.OGB->isVisibleTo(&form) && form.OGB->isEnabled();
      form.OKBtn->click();
    });
    window->action(MenuId::Edit3D)->trigger();
    EXPECT_EQ(shown, production);
    EXPECT_TRUE(rec.gTiltNewOrigo);
    // The stored minimum of 1400 differs from the calibration's 1263, so an OK that wrote back the
    // values of the hidden fields would be noticed here.
    EXPECT_EQ(rec.gNLimits[0], 1400);
  }
  ProgramSession().gProductionMode = false;
}

TEST_F(ConversionSettingsTest, PitchAndRollDefinitionFromTheTwoAxisItem) {
  Select(QBXPRNr);
  ASSERT_TRUE(window->action(MenuId::Edit2D)->isVisible());
  // In the text of a Qt action a single & marks the keyboard shortcut, so a visible one is written
  // twice. The user reads "Pitch & Roll".
  EXPECT_EQ(window->action(MenuId::Edit2D)->text(), "Pitch && Roll");
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  rec.g2DAdjust = false;
  rec.gXAdjust = -2.7;
  rec.gYAdjust = 0;
  rec.gTiltNewOrigo = false;
  // The ranges in these two arrays and the calibration's all differ in the second axis, 1260, 1600
  // and 1200, so the value in the field shows which source a button has loaded.
  rec.gNLimits = {1500, 2500, 1600, 2400, 1500, 2500};
  rec.gStat = {1100, 2900, 1200, 2800, 0, 0, 15000, 25000, 15000, 25000, 15000, 17000};
  WhenShown<TD2DRForm>([](TD2DRForm& form) {
    EXPECT_EQ(form.windowTitle(), "Pitch & Roll Reconvert Definition");
    EXPECT_EQ(form.XGB->title(), "Pitch");
    EXPECT_TRUE(form.Aadj->isChecked());
    EXPECT_FALSE(form.XGB->isVisibleTo(&form));
    EXPECT_FALSE(form.OGB->isVisibleTo(&form));
    EXPECT_EQ(form.rangeFields[0]->value(), 1263) << "the calibration range while no new range is set";
    form.Aadj->setChecked(false);
    EXPECT_TRUE(form.XGB->isVisibleTo(&form));
    EXPECT_EQ(form.ad[0]->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(form.ov[0]->value(), 2.7) << "the fraction is kept";
    form.NewOr->setChecked(false);
    EXPECT_TRUE(form.OGB->isVisibleTo(&form));
    EXPECT_TRUE(form.CB3->isVisibleTo(&form));
    form.LPbtn->click();
    // The button takes the minimum from the third place of gStat, 1200, and the next button takes
    // it from the third place of gNLimits, 1600. The field index and the array index agree: even
    // for a minimum, odd for a maximum.
    EXPECT_EQ(form.rangeFields[2]->value(), 1200);
    form.CURbtn->click();
    EXPECT_EQ(form.rangeFields[2]->value(), 1600);
    form.rangeFields[2]->setValue(2500);  // above the maximum
    form.OKBtn->click();
    EXPECT_TRUE(form.isVisible()) << "a turned range is refused";
    EXPECT_TRUE(form.RangeError->isVisibleTo(&form));
    form.rangeFields[2]->setValue(1300);
    // The second choice is the negative sign, so 4.25 is stored as -4.25.
    form.ad[1]->Item(1)->click();
    form.ov[1]->setValue(4.25);
    // Only the switch for the adjustment is set for the next retrieval, and the one for the ranges
    // is left alone. The two flags checked after OK must therefore differ.
    form.CB2->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
  EXPECT_TRUE(rec.g2DAdjust);
  EXPECT_TRUE(rec.g2DAdjusAtRetrieve);
  EXPECT_DOUBLE_EQ(rec.gXAdjust, -2.7);
  EXPECT_DOUBLE_EQ(rec.gYAdjust, -4.25);
  EXPECT_TRUE(rec.gTiltNewOrigo);
  EXPECT_FALSE(rec.gTiltNewOrigoRetrieve);
  // Only the third number has changed. The last pair belongs to an axis this dialog has no fields
  // for and must come through OK untouched.
  EXPECT_EQ(rec.gNLimits, (std::array<uint16_t, 6>{1500, 2500, 1300, 2400, 1500, 2500}));
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("2DAdjusAtRetrieve=1"), std::string::npos) << text;
  EXPECT_NE(text.find("N_Ymin=1300"), std::string::npos);

  // Cancel leaves everything; "No New Range" on OK clears both switches but keeps the values.
  WhenShown<TD2DRForm>([](TD2DRForm& form) {
    form.Aadj->setChecked(true);
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteTwoAxisDefinition());
  EXPECT_TRUE(rec.g2DAdjust);
  WhenShown<TD2DRForm>([](TD2DRForm& form) {
    form.NewOr->setChecked(true);
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecuteTwoAxisDefinition());
  EXPECT_FALSE(rec.gTiltNewOrigo);
  // Going back to the calibration ranges is only a switch: the user's own ranges stay stored and
  // can be switched on again without typing them in.
  EXPECT_EQ(rec.gNLimits[2], 1300);
}

TEST_F(ConversionSettingsTest, CompassDefinitionKeepsTheHeadingOffsetOfModel10) {
  UseAllModels();
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  Select(QBXCompassNr);
  // The firmware version decides which correction the dialog offers, so it is set after the model
  // is selected and before the dialog opens. Version 2 is the lowest that shows the pitch and roll
  // correction for this model.
  CurrentLogger().SetRecVersion(2);
  ASSERT_TRUE(window->action(MenuId::Edit2D)->isVisible());
  EXPECT_EQ(window->action(MenuId::Edit2D)->text(), "Compass-X,Y");
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  rec.gMagneticAdjust = true;
  rec.gMagneticAdjustValue = -12.5;
  rec.gMagneticNOrigo = false;
  window->settings().sensorOptions.gPitchRollCorrOn = false;
  window->settings().sensorOptions.gPitchCorr = 0;
  window->settings().sensorOptions.gCompassCorrWord = 0;
  WhenShown<TDCompassForm>([](TDCompassForm& form) {
    EXPECT_EQ(form.windowTitle(), "Compass Reconvert Definition");
    EXPECT_EQ(form.ZeroBox->title(), "Angle offset and midrange adjustment");
    EXPECT_EQ(form.Label4->text(), "X: (1-4095)");
    EXPECT_FALSE(form.CorComp->isVisibleTo(&form));
    EXPECT_FALSE(form.LabelW->isVisibleTo(&form));
    EXPECT_TRUE(form.CorrCompPR->isVisibleTo(&form)) << "model 10 from firmware 2";
    EXPECT_EQ(form.Xad->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(form.XOV->value(), 12.5);
    EXPECT_EQ(form.rangeFields[1]->value(), 2738) << "the X calibration range";
    // The two corrections are whole numbers with a sign in one field, -30 and 20. They go to the
    // sensor options, while the heading offset checked below goes to the recorder INI.
    form.UPR2CC->setChecked(true);
    form.PCorr->setValue(-30);
    form.RCorr->setValue(20);
    form.CompBoundarySpn->setValue(10);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
  EXPECT_TRUE(rec.gMagneticAdjust);
  EXPECT_DOUBLE_EQ(rec.gMagneticAdjustValue, -12.5) << "OK does not store 0 over the offset";
  EXPECT_FALSE(rec.gMagneticNOrigo);
  EXPECT_TRUE(window->settings().sensorOptions.gPitchRollCorrOn);
  EXPECT_EQ(window->settings().sensorOptions.gPitchCorr, -30);
  EXPECT_EQ(window->settings().sensorOptions.gRollCorr, 20);
  EXPECT_EQ(window->settings().sensorOptions.gCompassCorrWord, 10);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("Magnetic-Adjust=-12.5"), std::string::npos);
  ProgramSession().gProductionMode = false;
}

TEST_F(ConversionSettingsTest, CompassDefinitionOfTheMagneticAndHeadingRecorders) {
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  Select(QbxMagneticNr);
  // With version 8 this model's ranges reach 65535, and with version 7, further down, 32767. The
  // labels and the maxima of the fields must change together.
  CurrentLogger().SetRecVersion(8);
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  rec.gMagneticAdjust = false;
  rec.gMagneticNOrigo = true;
  // The middle and the span of an axis are worked out from its pair of limits on OK. For the first
  // pair, left as it is, the middle is (15000 + 25000) / 2 = 20000.
  rec.gMagLimits = {15000, 25000, 15000, 25000, 15000, 17000};
  window->settings().sensorOptions.gMagOption1 = true;
  window->settings().sensorOptions.gMagOption2 = false;
  WhenShown<TDCompassForm>([](TDCompassForm& form) {
    EXPECT_EQ(form.Label4->text(), "U: (1-65535)");
    EXPECT_EQ(form.LabelW->text(), "W: (1-65535)");
    EXPECT_TRUE(form.LabelW->isVisibleTo(&form));
    EXPECT_EQ(form.rangeFields[5]->maximum(), 65535);
    EXPECT_TRUE(form.CorComp->isVisibleTo(&form));
    EXPECT_FALSE(form.CorrCompPR->isVisibleTo(&form));
    EXPECT_FALSE(form.NewOr->isChecked());
    EXPECT_EQ(form.rangeFields[5]->value(), 17000);
    form.rangeFields[4]->setValue(40000);
    form.rangeFields[5]->setValue(50000);
    form.BigTiltLast->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
  EXPECT_EQ(rec.gMagLimits[4], 40000);
  // (40000 + 50000) / 2 = 45000, and 50000 - 40000 = 10000. The sum of 90000 no longer fits into
  // 16 bits, so these limits also show that the middle is calculated in a wider type than the one
  // the limits are stored in.
  EXPECT_EQ(rec.gWMid, 45000);
  EXPECT_EQ(rec.gWSpan, 10000);
  EXPECT_EQ(rec.gUMid, 20000);
  EXPECT_TRUE(window->settings().sensorOptions.gMagOption2);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("Wmin=40000"), std::string::npos);

  // Firmware 7 of the same model: 32767 at most.
  CurrentLogger().SetRecVersion(7);
  WhenShown<TDCompassForm>([](TDCompassForm& form) {
    EXPECT_EQ(form.Label3->text(), "V: (1-32767)");
    EXPECT_EQ(form.rangeFields[0]->maximum(), 32767);
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteTwoAxisDefinition());

  // The heading recorder: its offset only; ranges and tilt options stay as they were.
  Select(TarvikCompassNr);
  // The reference taken at the start still holds after the other model was selected, since the
  // main form and its settings object are the same. The ranges 1 to 6 are like none the dialog
  // would propose, so an OK that wrote hidden fields would be seen.
  rec.gMagneticNOrigo = true;
  rec.gMagLimits = {1, 2, 3, 4, 5, 6};
  window->settings().sensorOptions.gMagOption1 = false;
  WhenShown<TDCompassForm>([](TDCompassForm& form) {
    EXPECT_EQ(form.ZeroBox->title(), "Heading offset adjustment");
    EXPECT_FALSE(form.OGB->isVisibleTo(&form));
    EXPECT_FALSE(form.NewOr->isVisibleTo(&form));
    EXPECT_FALSE(form.CorComp->isVisibleTo(&form));
    EXPECT_FALSE(form.GroupBox1->isVisibleTo(&form));
    form.Aadj->setChecked(false);
    form.XOV->setValue(3);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
  EXPECT_TRUE(rec.gMagneticAdjust);
  // A positive offset keeps its sign, and for this recorder it is written under a key of its own,
  // Head-Adjust, not under the Magnetic-Adjust of the other compass models.
  EXPECT_DOUBLE_EQ(rec.gMagneticAdjustValue, 3.0);
  EXPECT_TRUE(rec.gMagneticNOrigo);
  EXPECT_EQ(rec.gMagLimits, (std::array<uint16_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(window->settings().sensorOptions.gMagOption1);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("Head-Adjust=3"), std::string::npos);
  ProgramSession().gProductionMode = false;
}

// New compass and tilt ranges are set in production mode or in the production edition; elsewhere
// both dialogs hide them, and OK keeps the stored choice and ranges.
TEST_F(ConversionSettingsTest, NewAxisRangesAreOfferedInProductionOnly) {
  // An edition, the production switch and whether new ranges are offered. The production edition
  // offers them with the switch off, so the edition and the switch are two separate ways to the
  // same result.
  struct Case {
    TApplicationType edition;
    bool production, offered;
  };
  for (const Case c : {Case{atVelmora, false, false}, Case{atVelmora, true, true}, Case{atPellam, false, true}}) {
    SCOPED_TRACE(std::string(ApplicationName(c.edition)) + (c.production ? " production" : " user"));
    UseAllModels(c.edition);
    ProgramSession().gProductionMode = c.production;
    Select(QbxMagneticNr);
    // Needed for the 40000 below: with an older firmware the field would end at 32767, and a
    // stored 40000 could not come back unchanged from an OK.
    CurrentLogger().SetRecVersion(8);
    RecorderIniSettings& rec = window->mainForm()->recorderIni;
    rec.gMagneticNOrigo = true;
    rec.gMagneticNOrigoAtRetrieve = true;
    rec.gMagLimits = {15000, 25000, 15000, 25000, 15000, 40000};
    std::array<bool, 3> compassShown{};
    WhenShown<TDCompassForm>([&compassShown](TDCompassForm& form) {
      compassShown = {form.NewOr->isVisibleTo(&form), form.OGB->isVisibleTo(&form), form.CB3->isVisibleTo(&form)};
      form.OKBtn->click();
    });
    window->action(MenuId::Edit2D)->trigger();
    EXPECT_EQ(compassShown, (std::array<bool, 3>{c.offered, c.offered, c.offered}));
    EXPECT_TRUE(rec.gMagneticNOrigo);
    EXPECT_TRUE(rec.gMagneticNOrigoAtRetrieve);
    EXPECT_EQ(rec.gMagLimits[5], 40000);

    Select(QbxTiltNr);
    rec.gTiltNewOrigo = true;
    rec.gNLimits = {1400, 2500, 1500, 2500, 1500, 2500};
    // Set to the opposite of what is expected, so that a dialog that does not open fails the check
    // after the trigger.
    bool tiltShown = !c.offered;
    WhenShown<TTiltForm>([&tiltShown](TTiltForm& form) {
      tiltShown = form.OGB->isVisibleTo(&form) && form.OGB->isEnabled();
      form.OKBtn->click();
    });
    window->action(MenuId::Edit3D)->trigger();
    EXPECT_EQ(tiltShown, c.offered);
    EXPECT_TRUE(rec.gTiltNewOrigo);
    EXPECT_EQ(rec.gNLimits[0], 1400);
  }
  ProgramSession().gProductionMode = false;
}

TEST_F(ConversionSettingsTest, MagneticFieldDefinitionIsKeptInTheRecorderIni) {
  UseAllModels();
  Select(QBXGeoMagNr);
  window->settings().sensorOptions.gMagneticField = MagneticFieldDefinition{};
  WhenShown<TPosForm>([](TPosForm& form) {
    form.D.latD->setValue(63);
    form.D.latM->setValue(20);
    form.D.latS->setValue(30);
    // One day later and 864 nT more than at the start, so the drift read back from the INI at the
    // end is again 864 / 86400 = 0.01 nT per second. The deployment date is not touched and stays
    // at day 39500.
    form.R.date->setDate(QDate(2008, 2, 23));
    form.R.field->setValue(53243);
    form.UsePOS->setChecked(true);
    form.UserOn->setChecked(true);
    form.MagReference->setValue(50000);
    form.OKBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("[MagneticField]"), std::string::npos) << text;

  // The next time the recorder is read, the definition and its drifts come back.
  window->settings().sensorOptions.gMagneticField = MagneticFieldDefinition{};
  // The definition was emptied just before, so the values checked below can only come from the
  // file. The drifts are derived from the positions, times and fields, and they have to be right
  // again after reading as well.
  window->mainForm()->ReadRecIniFile();
  const MagneticFieldDefinition& d = window->settings().sensorOptions.gMagneticField;
  EXPECT_NEAR(double(d.gMagDeployLatitude), 63 + 20 / 60.0 + 30 / 3600.0, 1e-12);
  // Day 39501 is 23 February 2008, one after the deployment day of 39500.
  EXPECT_DOUBLE_EQ(d.gMagRetrieveTime, 39501.0);
  EXPECT_TRUE(d.gMagFieldDefOn);
  EXPECT_TRUE(d.gMagFieldUseUser);
  EXPECT_EQ(d.gMagFieldUser, 50000);
  EXPECT_NEAR(double(d.gMagFieldValue5), 0.01, 1e-15);
  EXPECT_EQ(double(d.gMagFieldValue3), 39500.0 * 86400);
}

// The geomagnetic recorder's dialog keeps only the position switch and the temperature
// correction; the switch says what it does.
TEST_F(ConversionSettingsTest, TheGeomagneticRecorderShowsTheNamedPositionSwitch) {
  UseAllModels();
  Select(QBXGeoMagNr);
  window->settings().sensorOptions.gMagneticField = MagneticFieldDefinition{};
  WhenShown<TPosForm>([](TPosForm& form) {
    EXPECT_FALSE(form.DRB->isVisibleTo(&form));
    EXPECT_FALSE(form.Magnetic->isVisibleTo(&form));
    EXPECT_TRUE(form.UsePOS->isVisibleTo(&form));
    EXPECT_EQ(form.UsePOS->text(), "Use Position to correct/improve Magnetic Field calculations");
    EXPECT_TRUE(form.TcorrMag->isVisibleTo(&form));
    EXPECT_TRUE(form.TcorrMag->isChecked());
    form.UsePOS->setChecked(true);
    form.TcorrMag->setChecked(false);
    form.OKBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
  const MagneticFieldDefinition& d = window->settings().sensorOptions.gMagneticField;
  EXPECT_TRUE(d.gMagFieldDefOn);
  EXPECT_FALSE(d.gMagCorrOn);
  // Compared exactly and not with a tolerance: with equal positions the difference is 0, and any
  // other number would show that a hidden field was taken over.
  EXPECT_EQ(d.gMagFieldValue2, 0.0L) << "the hidden positions and times stay as they were: no drift";
}

TEST_F(ConversionSettingsTest, ActivityLimitAtStartUpAndCorrectionSwitchOnANewRecorderType) {
  EXPECT_EQ(window->settings().sensorOptions.gActivityWord, 100) << "this edition starts with 100 mg";
  // Switched off by hand, so that the true checked at the end can only come from choosing the new
  // type.
  window->settings().sensorOptions.gActivityFlag = false;
  WhenShown<TNewRecForm>([](TNewRecForm& form) {
    const int index = form.recorderCombo()->findText(TNewRecForm::ItemText(TarvikTiltNr));
    ASSERT_GE(index, 0);
    form.recorderCombo()->setCurrentIndex(index);
    form.okButton()->click();
  });
  window->action(MenuId::FileNewRecorderType)->trigger();
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikTiltNr);
  EXPECT_TRUE(window->settings().sensorOptions.gActivityFlag);
}

// File > New Recorder Type starts the reconversion of the new model afresh: a range, "Limit
// correction" and a time shift correction chosen for the model before do not carry over.
TEST_F(ConversionSettingsTest, ANewRecorderTypeStartsTheDataDefinitionAfresh) {
  UseAllModels();
  // Chooses a model the way the user does, through the dialog and not through SelectRecorderType,
  // because the choices of a reconversion are put back on that path. An ASSERT inside a lambda
  // leaves only the lambda, so the callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the
  // test.
  const auto chooseType = [this](TLoggerType type) {
    WhenShown<TNewRecForm>([type](TNewRecForm& form) {
      form.recorderCombo()->setCurrentIndex(form.recorderCombo()->findText(TNewRecForm::ItemText(type)));
      form.okButton()->click();
    });
    window->action(MenuId::FileNewRecorderType)->trigger();
    ASSERT_EQ(CurrentLogger().TypeNr(), type);
  };
  // A reference to the definition itself, so the checks after each dialog see the current values
  // without fetching it again.
  const ReconversionDefinition& d = window->mainForm()->reconDefinition;

  Select(QBXVessaNr);  // a pressure model: the temperature correction is offered
  WhenShown<TDRForm>([](TDRForm& form) {
    form.TOCR_box->Item(1)->click();
    form.UBtn->click();
    form.ReConSD->setValue(3);
    form.ReConND->setValue(8);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  // These two make sure the choices really were stored. Otherwise the expectations after the
  // change of model would hold without anything having been put back.
  ASSERT_TRUE(d.gTocrClamp);
  ASSERT_FALSE(d.gReconAllMeas);
  ASSERT_NO_FATAL_FAILURE(chooseType(QBXUlvoHrtActivityNr));
  EXPECT_TRUE(d.gReconAllMeas) << "File > Reconvert Data converts every measurement";
  EXPECT_FALSE(d.gTocrClamp) << "Normal correction";

  WhenShown<TDRForm>([](TDRForm& form) {
    EXPECT_TRUE(form.CalSekCorrectChk->isVisibleTo(&form)) << "model 32 offers the time shift correction";
    form.CalSekCorrectChk->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  ASSERT_TRUE(d.gTimeCorrectOn);
  ASSERT_NO_FATAL_FAILURE(chooseType(QBXVessaNr));
  EXPECT_FALSE(d.gTimeCorrectOn);
}

// Before any recorder is connected or opened, a reconversion starts on the day the program
// started: its Data Definition dialog shows that date, not the calendar's day zero.
TEST_F(ConversionSettingsTest, BeforeAnyRecorderTheReconversionStartsOnTheProgramsStartDay) {
  // No model is selected by the test, unlike in most others here, because the state before any
  // recorder is the subject. The menus only have to be brought up to date so that the item can be
  // triggered.
  window->RefreshMenus();
  ASSERT_TRUE(window->action(MenuId::EditDataDefinition)->isEnabled());
  QDate shown;
  WhenShown<TDRForm>([&shown](TDRForm& form) {
    shown = form.DatePicker->date();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  // Yesterday is accepted too, because midnight can pass between the start of the program in SetUp
  // and this line.
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(shown == today || shown == today.addDays(-1)) << shown.toString(Qt::ISODate).toStdString();
}

// A reconversion start later today is moved to two minutes before now, and the box says so
// as every start correction does: its two lines, the rule, the new start's date and time.
TEST_F(ConversionSettingsTest, AStartLaterTodayIsMovedBackAndToldWithTheNewStart) {
  if (QTime::currentTime() >= QTime(23, 58)) GTEST_SKIP() << "no later minute today";
  window->RefreshMenus();
  // Counted before the dialog, so that the check below speaks of the boxes of this OK alone.
  const std::size_t before = boxes->Presented().size();
  WhenShown<TDRForm>([](TDRForm& form) {
    form.DatePicker->setDate(QDate::currentDate());
    // 23:59 today is later than now at any time the test gets past the skip above. The skip begins
    // a minute early, so the clock does not reach 23:59 while the dialog is open.
    form.SHSpin->setValue(23);
    form.SMSpin->setValue(59);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  const std::vector<MessageBoxRequest> presented = boxes->Presented();
  ASSERT_EQ(presented.size(), before + 1);
  const MessageBoxRequest& box = presented.back();
  EXPECT_EQ(box.caption, "Start time correction");
  const std::string lines =
      "The Start time was in the future\rThe start time was changed to currenttime - 2min\r"
      "------------------------\rStart date: ";
  // Only the fixed beginning is compared; what follows is a date and a time that depend on the
  // clock, so for those the test checks just that the second line is there.
  EXPECT_TRUE(box.text.starts_with(lines)) << box.text;
  EXPECT_NE(box.text.find("\rStart time: "), std::string::npos) << box.text;
  EXPECT_LT(window->session().gReconStartTime, EncodeTime(23, 59, 0, 0));
}

TEST_F(ConversionSettingsTest, DataDefinitionStoresTheRangeTheAdjustmentAndTheLimitChoice) {
  Select(QBXCTDNr);
  ASSERT_TRUE(window->action(MenuId::EditDataDefinition)->isVisible());
  ASSERT_TRUE(window->action(MenuId::EditDataDefinition)->isEnabled());
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  // No range has been used before, so the dialog starts with "all": the range fields are greyed
  // and show 1 to the model's largest count until the user chooses a range.
  rec.gLastReconStartNr = 0;
  rec.gLastReconEndNr = 0;
  rec.gReconAllMeasLast = true;
  // The stored choice is one this dialog does not offer, so it falls back to full scale. The other
  // two limit sets are set up just below, the previous one as available and the clamp as off.
  rec.gOorUor = 2;
  window->session().gOorCorrClamp = false;
  window->session().gOorCorrPrevious = true;
  window->session().gReconStartDate = EncodeDate(2026, 11, 30);
  window->session().gReconStartTime = EncodeTime(7, 15, 0, 0);
  WhenShown<TDRForm>([](TDRForm& form) {
    EXPECT_EQ(form.windowTitle(), "Data Reconvert Definition ");
    EXPECT_FALSE(form.OorRb3->isVisibleTo(&form)) << "RID values are not offered";
    EXPECT_TRUE(form.OorRb2->isVisibleTo(&form));
    EXPECT_TRUE(form.OorRb0->isChecked()) << "a stored RID choice shows full scale";
    EXPECT_TRUE(form.Abtn->isChecked());
    EXPECT_FALSE(form.ReConSD->isEnabled());
    EXPECT_EQ(form.ReConSD->value(), 1);
    EXPECT_GT(form.ReConND->value(), 1) << "the model's largest count";
    EXPECT_EQ(form.DatePicker->date(), QDate(2026, 11, 30));
    EXPECT_EQ(form.SHSpin->value(), 7);
    EXPECT_EQ(form.SMSpin->value(), 15);
    EXPECT_FALSE(form.DECcb->isVisibleTo(&form));
    EXPECT_TRUE(form.TOCR_box->isVisibleTo(&form)) << "a pressure model";
    EXPECT_FALSE(form.LMGBox->isVisibleTo(&form));
    form.UBtn->click();
    EXPECT_TRUE(form.ReConSD->isEnabled());
    // The range is entered as 4 to 9 but stored as 3 to 8. Measurements of this model come in
    // pairs, 3 with 4, 5 with 6, 7 with 8, so the start moves down to the first of its pair and
    // the end down to the last complete pair.
    form.ReConSD->setValue(4);
    form.ReConND->setValue(9);
    form.LdRbt->click();
    EXPECT_TRUE(form.LMGBox->isVisibleTo(&form));
    form.LAV->setValue(1440);
    form.LMSub->click();
    form.LAT->setValue(10);
    form.OorRb2->click();
    form.TOCR_box->Item(1)->click();
    form.DatePicker->setDate(QDate(2026, 12, 1));
    form.SHSpin->setValue(8);
    form.CommentBox->setText("Harbour test");
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  const ReconversionDefinition& d = window->mainForm()->reconDefinition;
  EXPECT_FALSE(d.gReconAllMeas);
  EXPECT_EQ(d.gConvertFromNr, 3) << "CTD pairs stay whole";
  EXPECT_EQ(d.gConvertToNr, 8);
  EXPECT_EQ(rec.gLastReconStartNr, 3);
  EXPECT_EQ(rec.gLastReconEndNr, 8);
  EXPECT_EQ(rec.gOorUor, 1);
  EXPECT_TRUE(window->session().gTimeLinearOn);
  // The size and the direction are entered apart and kept as one signed number: 1440 with
  // "subtract" is -1440. The step below is kept in smaller units, 10 × 60 = 600.
  EXPECT_EQ(window->session().gTimeLinearMinutes, -1440);
  EXPECT_EQ(window->session().gTimeLinearStep, 600);
  EXPECT_TRUE(d.gTocrClamp);
  EXPECT_EQ(d.gReconComment, "Harbour test");
  EXPECT_EQ(window->session().gReconStartDate, EncodeDate(2026, 12, 1));
  // A time is a fraction of a day and may differ in the last digits, so it is compared with a
  // tolerance far below a second. Only the hour was changed; the 15 minutes come from the start
  // time set before the dialog.
  EXPECT_NEAR(window->session().gReconStartTime, EncodeTime(8, 15, 0, 0), 1e-9);
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("UOR=1"), std::string::npos) << text;
  EXPECT_NE(text.find("StartNr=3"), std::string::npos);
  EXPECT_NE(text.find("EndNr=8"), std::string::npos);

  // Cancel undoes "MID def."; the full scale shown for a limit set no longer offered holds,
  // so the next reconversion converts with the limits the dialog showed.
  window->session().gOorCorrPrevious = false;  // the stored RBD choice is no longer offered
  // The dialog replaces a choice it cannot offer as it opens, and that replacement stays in memory
  // after Cancel: gOorUor goes from 1 to 0. The file is only written on OK, so it still says
  // UOR=1.
  WhenShown<TDRForm>([](TDRForm& form) {
    EXPECT_TRUE(form.OorRb0->isChecked());
    form.MidBt->click();
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteDataDefinition());
  EXPECT_EQ(rec.gOorUor, 0);
  EXPECT_EQ(window->session().gReconStartDate, EncodeDate(2026, 12, 1));
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("UOR=1"), std::string::npos) << "Cancel writes nothing";

  // Minutes outside 1..1440 keep the minutes before and are told; every other entry is taken.
  WhenShown<TDRForm>([](TDRForm& form) {
    // The field lets 0 through, so the range is checked on OK. The dialog still closes with true;
    // the old -1440 stays and the new comment is stored.
    form.LAV->setValue(0);
    form.CommentBox->setText("Second harbour test");
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecuteDataDefinition());
  EXPECT_TRUE(window->session().gTimeLinearOn);
  EXPECT_EQ(window->session().gTimeLinearMinutes, -1440);
  EXPECT_EQ(window->mainForm()->reconDefinition.gReconComment, "Second harbour test");
  const auto presented = boxes->Presented();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().caption, "Time Linear Input Fault");
  EXPECT_EQ(presented.back().text, "User Time Linear def. outside margins");
}

TEST_F(ConversionSettingsTest, TemperatureDefinitionOffsetArithmeticAndItsKeys) {
  Select(QBXVessaNr);
  ASSERT_TRUE(window->action(MenuId::EditTemperatureDefinition)->isVisible());
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  // Both switches and the value start from nothing, so that the proposal for the next retrieval
  // checked below comes from the click and not from an earlier setting.
  rec.gOffsetT = {0, false, false, 1};
  rec.gLinEstT = {false, false};
  WhenShown<TDRTForm>([](TDRTForm& form) {
    EXPECT_EQ(form.windowTitle(), "Temperature Reconvert Definition ");
    TOffSetFrame& f = *form.OffSetFrame;
    EXPECT_EQ(f.ZeroBox->title(), "Temperature offset adjustment");
    EXPECT_EQ(f.AdRbt->text(), "Offset adjustment value [m°C]");
    EXPECT_TRUE(f.ZAdRbt->isChecked());
    EXPECT_TRUE(f.PMSub->isChecked()) << "an offset of 0 shows Subtract";
    EXPECT_FALSE(f.PMGBox->isVisibleTo(&form));
    EXPECT_FALSE(f.CondOffsetFromPoint->isVisibleTo(&form)) << "only the conductivity offset has a start point";
    f.CB2->setChecked(false);
    f.AdRbt->click();
    EXPECT_TRUE(f.CB2->isChecked()) << "switching on proposes it for the next retrieval";
    EXPECT_TRUE(f.PMGBox->isVisibleTo(&form));
    // The field is in thousandths of a degree, the stored value in degrees, and "Add" is stored
    // with a minus sign: 1500 with "Add" becomes -1.5. Code that uses the value has to subtract
    // it.
    f.ZA->setValue(1500);
    f.PMAdd->click();
    form.LinearEstimationFrame->COCR->setChecked(true);
    form.LinearEstimationFrame->UCOCRNt->setChecked(false);
    form.OKBtn->click();
  });
  window->action(MenuId::EditTemperatureDefinition)->trigger();
  EXPECT_DOUBLE_EQ(rec.gOffsetT.value, -1.5);
  EXPECT_TRUE(rec.gOffsetT.on);
  EXPECT_TRUE(rec.gOffsetT.onAtRetrieve);
  EXPECT_TRUE(rec.gLinEstT.on);
  EXPECT_FALSE(rec.gLinEstT.onAtRetrieve);
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("TAdjustOffsetOn=1"), std::string::npos) << text;
  EXPECT_NE(text.find("TAdjust=-1.5"), std::string::npos);
  EXPECT_NE(text.find("TempOCRLinCalcOn=1"), std::string::npos);

  // Shown again: 1500 with "Add"; "No offset adjustment" clears both switches.
  WhenShown<TDRTForm>([](TDRTForm& form) {
    TOffSetFrame& f = *form.OffSetFrame;
    EXPECT_EQ(f.ZA->value(), 1500);
    EXPECT_TRUE(f.PMAdd->isChecked());
    EXPECT_TRUE(f.AdRbt->isChecked());
    f.ZAdRbt->click();
    EXPECT_TRUE(f.CB2->isChecked()) << "shown greyed, still checked";
    EXPECT_FALSE(f.CB2->isEnabled());
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecuteTemperatureDefinition());
  EXPECT_FALSE(rec.gOffsetT.on);
  EXPECT_FALSE(rec.gOffsetT.onAtRetrieve);
  // Switching off leaves the number alone. The user finds -1.5 again when the adjustment is
  // switched back on.
  EXPECT_DOUBLE_EQ(rec.gOffsetT.value, -1.5);

  // A recorder INI that switches the offset on without its value does not shift anything.
  platform::UpdateIniFile(CurrentLogger().RecIniFileName(), [](platform::IniFile& ini) {
    ini.WriteBool("Measurments", "TAdjustOffsetOn", true);
    ini.WriteBool("Measurments", "TAdjusAtRetrieve", true);
    ini.DeleteKey("Measurments", "TAdjust");
  });
  window->mainForm()->ReadRecIniFile();
  EXPECT_EQ(rec.gOffsetT.value, -1);
  EXPECT_FALSE(rec.gOffsetT.on);
  EXPECT_FALSE(rec.gOffsetT.onAtRetrieve);
}

// Before any recorder INI was read, an offset is 0: switching it on proposes nothing to add.
TEST_F(ConversionSettingsTest, BeforeAnyRecorderIniTheOffsetIsZero) {
  Select(QBXVessaNr);
  // Both start with an answer the dialog should not give, so that a dialog that does not open
  // cannot pass for one that shows 0 and "Subtract".
  int shown = -1;
  bool subtract = false;
  WhenShown<TDRTForm>([&](TDRTForm& form) {
    TOffSetFrame& f = *form.OffSetFrame;
    f.AdRbt->click();
    shown = f.ZA->value();
    subtract = f.PMSub->isChecked();
    form.OKBtn->click();
  });
  window->action(MenuId::EditTemperatureDefinition)->trigger();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(subtract);
  EXPECT_EQ(window->mainForm()->recorderIni.gOffsetT.value, 0);
}

// An offset comes back as it was entered, in the session and from the recorder INI, so that
// OK without a change keeps it: 1001 thousandths are 1.001 (a binary fraction a hair below).
TEST_F(ConversionSettingsTest, AnOffsetComesBackInTheThousandthsItWasEnteredIn) {
  Select(QBXVessaNr);
  // An entry in thousandths and the value it must be stored as. The numbers are ones that binary
  // fractions miss: 1.001 × 1000 comes out as 1000.9999999999999, and cutting that off instead of
  // rounding would show 1000.
  struct Entered {
    int thousandths;
    bool add;
    double value;  // worked out by hand: thousandths / 1000, negative when added
  };
  for (const Entered e : {Entered{1001, false, 1.001}, Entered{2002, true, -2.002}, Entered{1023, false, 1.023}}) {
    SCOPED_TRACE(e.thousandths);
    WhenShown<TDRTForm>([e](TDRTForm& form) {
      TOffSetFrame& f = *form.OffSetFrame;
      f.AdRbt->click();
      f.ZA->setValue(e.thousandths);
      (e.add ? f.PMAdd : f.PMSub)->click();
      form.OKBtn->click();
    });
    window->action(MenuId::EditTemperatureDefinition)->trigger();
    const RecorderIniSettings& rec = window->mainForm()->recorderIni;
    EXPECT_DOUBLE_EQ(rec.gOffsetT.value, e.value);

    // Shown again and confirmed unchanged, in the session and after the recorder INI is read back.
    for (const bool fromIni : {false, true}) {
      // In the second round the value has also gone through the text of the recorder INI, so
      // writing too few digits there would be noticed. Each round ends with OK, so an entry that
      // came back one too low would also change the stored value.
      if (fromIni) window->mainForm()->ReadRecIniFile();
      int shown = -1;
      WhenShown<TDRTForm>([&shown](TDRTForm& form) {
        shown = form.OffSetFrame->ZA->value();
        form.OKBtn->click();
      });
      window->action(MenuId::EditTemperatureDefinition)->trigger();
      EXPECT_EQ(shown, e.thousandths) << (fromIni ? "from the recorder INI" : "in the session");
      EXPECT_DOUBLE_EQ(rec.gOffsetT.value, e.value);
    }
  }
}

// Each column caption of the out-of-range dialog stands over its fields: "Min" and "Max" start
// where the fields of their column start, in every row shown, for a model with two rows and one
// with every row.
TEST_F(ConversionSettingsTest, TheOutOfRangeColumnCaptionsStandOverTheirFields) {
  for (TLoggerType type : {QBXVessaNr, QBXCTDNr}) {
    SCOPED_TRACE(int(type));
    Select(type);
    CurrentLogger().RecorderNotSelected = false;
    int checkedRows = 0;
    WhenShown<TDefTOORForm>([&](TDefTOORForm& form) {
      // The positions are read straight away, so the layout has to be carried out first; until
      // then the widgets may still have their initial places.
      form.layout()->activate();
      // The fields sit in a panel for each row and the captions do not, so their own x values
      // cannot be compared. Both are translated into the coordinates of the dialog.
      auto x = [&](const QWidget* w) { return w->mapTo(&form, QPoint()).x(); };
      std::vector<QLabel*> captions;
      QLabel* decimal = nullptr;
      QLabel* unit = nullptr;
      // The captions are not members of the form and are found by their text. "Min" and "Max"
      // appear twice, once over the decimal values and once over the unit values, which makes
      // four.
      for (QLabel* l : form.findChildren<QLabel*>()) {
        if (l->text() == "Min" || l->text() == "Max") captions.push_back(l);
        if (l->text() == "Decimal values (0-4095)") decimal = l;
        if (l->text() == "Unit values") unit = l;
      }
      ASSERT_EQ(captions.size(), 4u);
      ASSERT_TRUE(decimal && unit);
      // Sorted from left to right, so that 0 and 1 are the pair over the decimal values and 2 and
      // 3 the pair over the unit values, whatever order findChildren returned them in.
      std::sort(captions.begin(), captions.end(), [&](QLabel* a, QLabel* b) { return x(a) < x(b); });
      for (const auto& r : form.rows) {
        if (!r.panel->isVisibleTo(&form)) continue;
        ++checkedRows;
        const std::string name = r.name->text().toStdString();
        // Some rows have no decimal fields at all and hold a null pointer, so this has to be asked
        // before the positions are read. The unit fields exist in every row and are only hidden.
        if (r.dvMin) {
          EXPECT_EQ(x(r.dvMin), x(captions[0])) << name;
          EXPECT_EQ(x(r.dvMax), x(captions[1])) << name;
          EXPECT_EQ(x(r.dvMin), x(decimal)) << name;
        }
        if (r.uvMin->isVisibleTo(&form)) {
          EXPECT_EQ(x(r.uvMin), x(captions[2])) << name;
          EXPECT_EQ(x(r.uvMax), x(captions[3])) << name;
          EXPECT_EQ(x(r.uvMin), x(unit)) << name;
        }
      }
      form.CancelBut->click();
    });
    window->action(MenuId::SettingsOorLimits)->trigger();
    // Makes sure the loop has compared something; with every row hidden, all the checks inside
    // would be skipped.
    EXPECT_GE(checkedRows, 2);
  }
}

TEST_F(ConversionSettingsTest, OutOfRangeLimitsAreCheckedStoredAndFollowedByTheCorrection) {
  Select(QBXVessaNr);
  CurrentLogger().RecorderNotSelected = false;
  ASSERT_TRUE(window->action(MenuId::SettingsOorLimits)->isEnabled());
  OorSettings& limits = window->mainForm()->oorSettings;
  // Of this array, place 3 holds the minimum and place 7 the maximum that the dialog shows for the
  // temperature, as the checks after OK confirm for the minimum.
  limits.gOorDvTemp[3] = 10;
  limits.gOorDvTemp[7] = 4090;
  limits.gOorUvTemp = {-5, 55};
  limits.gOorDvMode = limits.gOorUvMode = 0;
  window->session().gOorShow = false;
  // Filled in while the dialog is open. -1 can be no number of boxes, so a dialog that did not
  // open is told apart from one that gave no message.
  int messagesWhileOpen = -1;
  WhenShown<TDefTOORForm>([this, &messagesWhileOpen](TDefTOORForm& form) {
    EXPECT_EQ(form.windowTitle(), "Set Out Of Range (OOR) Parameters");
    auto& t = form.rows[kOorRowTemp];
    auto& p = form.rows[kOorRowPress];
    EXPECT_TRUE(p.panel->isVisibleTo(&form));
    EXPECT_FALSE(form.rows[kOorRowCond].panel->isVisibleTo(&form));
    EXPECT_EQ(t.dvMax->value(), 4090);
    EXPECT_EQ(t.dvMax->maximum(), 4090) << "the stored maximum bounds the field";
    // Two faulty pairs (an equal pair counts): both minima reset, one message, still open.
    t.uvMin->setValue(55);
    // Temperature is now 55 to 55 and pressure 500 to 500. Both minima are put back to a starting
    // value, -3 and 0, and both maxima stay; the two faults share a single box.
    p.dvMax->setValue(500);
    p.dvMin->setValue(500);
    form.OkBut->click();
    messagesWhileOpen = int(boxes->Presented().size());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(t.uvMin->value(), -3);
    EXPECT_EQ(p.dvMin->value(), 0);
    form.btnDefault->click();
    EXPECT_EQ(t.dvMin->value(), 50);
    EXPECT_EQ(t.dvMax->value(), 4050);
    // The defaults widen the field to the full 4095 again, where at opening it was bounded by the
    // stored 4090. Otherwise the user could lower a maximum but not raise it again.
    EXPECT_EQ(t.dvMax->maximum(), 4095);
    form.DisplayChk->setChecked(true);
    form.btnPrev->click();
    EXPECT_EQ(t.dvMin->value(), 10) << "Previous: the values shown at opening";
    EXPECT_TRUE(form.DisplayChk->isChecked()) << "Previous leaves the display switch as it is";
    t.dvMin->setValue(100);
    t.uvMax->setValue(40);
    form.DisplayChk->setChecked(true);
    form.OkBut->click();
  });
  // The second dialog opens inside the same trigger, right after OK in the first, so its answer
  // has to be registered now as well.
  WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    EXPECT_EQ(form.windowTitle(), "OOR Correction");
    form.DVRG->Item(1)->click();
    form.UVRG->Item(2)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorLimits)->trigger();
  EXPECT_EQ(messagesWhileOpen, 1);
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].caption, "Input error");
  EXPECT_EQ(presented[0].text, "Max values must be bigger then Min values\rMin value was changed");
  // The accepted limits are in two places: the settings the conversion uses, checked here, and the
  // recorder INI settings, checked below, from which the file is written. Both have to follow the
  // dialog.
  EXPECT_EQ(limits.gOorDvTemp[3], 100);
  EXPECT_EQ(limits.gOorUvTemp.Max, 40);
  EXPECT_TRUE(window->session().gOorShow);
  EXPECT_EQ(limits.gOorDvMode, 1);
  EXPECT_EQ(limits.gOorUvMode, 2);
  const RecorderIniSettings& rec = window->mainForm()->recorderIni;
  EXPECT_EQ(rec.temperature.dvMin, 100);
  EXPECT_EQ(rec.temperature.uvMax, 40);
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("UDVMin=100"), std::string::npos) << text;
  EXPECT_NE(text.find("UUVMax=40"), std::string::npos);
  EXPECT_NE(text.find("Show=1"), std::string::npos);

  // Cancel in the limit dialog skips the correction dialog.
  WhenShown<TDefTOORForm>([](TDefTOORForm& form) {
    form.rows[kOorRowTemp].dvMin->setValue(200);
    form.CancelBut->click();
  });
  // No answer for the correction dialog is registered this time. The result is false, and the
  // limit is still the 100 stored before, not the 200 typed in.
  EXPECT_FALSE(window->ExecuteOorLimits());
  EXPECT_EQ(limits.gOorDvTemp[3], 100);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The limits and modes are what File > Reconvert Data hands the conversion (job.oor).
  EXPECT_EQ(OorDialogKindFor(28), OorDialogKind::None);
  EXPECT_EQ(OorDialogKindFor(5), OorDialogKind::Ctd);
  EXPECT_EQ(OorDialogKindFor(10), OorDialogKind::TwoAxis);
}

// Settings > Out Of Range of the pitch-and-roll and the compass recorder, opened and closed
// with OK: the axis limits stay as they were (the unit-value fields hold the whole circle).
TEST_F(ConversionSettingsTest, OpeningTheAxisLimitsAndPressingOkKeepsThem) {
  for (const TLoggerType type : {QBXPRNr, QBXCompassNr}) {
    SCOPED_TRACE(int(type));
    Select(type);
    ASSERT_TRUE(window->action(MenuId::SettingsOorLimits)->isEnabled());
    // Copied by value, because the dialogs write into the same object that `after` refers to
    // further down.
    const OorSettings before = window->mainForm()->oorSettings;
    // The first dialog is confirmed without a change, and the correction dialog that follows it is
    // cancelled. Any difference in the limits then comes from fields that could not hold the
    // stored value and cut it down.
    WhenShown<TDefTOORForm>([](TDefTOORForm& form) { form.OkBut->click(); });
    WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) { form.CancelBtn->click(); });
    window->action(MenuId::SettingsOorLimits)->trigger();
    const OorSettings& after = window->mainForm()->oorSettings;
    for (std::size_t axis = 0; axis < 2; ++axis) {
      EXPECT_EQ(after.gOorUvAngle[axis].Min, before.gOorUvAngle[axis].Min) << "axis " << axis + 1;
      EXPECT_EQ(after.gOorUvAngle[axis].Max, before.gOorUvAngle[axis].Max) << "axis " << axis + 1;
      EXPECT_EQ(after.gOorDvAngle[axis], before.gOorDvAngle[axis]) << "axis " << axis + 1;
    }
    // A limit cut off by its field could also end up as a faulty pair and raise the input error
    // box, so the absence of a box is checked too.
    EXPECT_TRUE(boxes->Presented().empty()) << "no input error";
  }
}

// The sensor definitions of the Edit menu start from the program's first values.
class SensorDefinitionTest : public ConversionSettingsTest {
 protected:
  // The base class goes first, since it starts the program. The sensor and spike settings are
  // program-wide objects that a new window does not replace, so they are put back to their first
  // values by hand.
  void SetUp() override {
    ConversionSettingsTest::SetUp();
    SensorDefinitionSettings() = SensorDefinitions{};
    SingleSpikeSettings().DefaultValues();
  }
  // The reverse order of SetUp: the shared settings are cleared before the base class takes the
  // window away, so that tests of other fixtures do not find the values of this one.
  void TearDown() override {
    SensorDefinitionSettings() = SensorDefinitions{};
    SingleSpikeSettings().DefaultValues();
    ConversionSettingsTest::TearDown();
  }
  // An entry can be visible and enabled and still be out of reach when the submenu that holds it
  // is greyed, so the submenu is checked with it.
  void ExpectOffered(MenuId item) {
    EXPECT_TRUE(window->action(MenuId::EditReconvertDefinitions)->isEnabled());
    EXPECT_TRUE(window->action(item)->isVisible());
    EXPECT_TRUE(window->action(item)->isEnabled());
  }
  // File > Browse for the recorder file `rid`, a fresh recorder of `type` written there first.
  void OpenRecorderFile(TLoggerType type, const std::filesystem::path& rid) {
    // Builds the smallest register image the program accepts as a recorder of this type: as many
    // registers as the model has, with its type code in place. The raw bytes are the whole file.
    // The stream closes at the end of its statement, before the file is opened through the menu.
    RegisterImage image(gTypeTable[type].MaxInd);
    image[2] = gTypeCodesNew[type];
    image[9] = 20;
    image.setWordAt(43, 7);
    std::filesystem::create_directories(rid.parent_path());
    std::ofstream(rid, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.registers().data()), std::streamsize(image.registers().size()));
    BrowseRecorderFile(rid);
  }
  // File > New Recorder Type, choosing `type`.
  void ChooseRecorderType(TLoggerType type) {
    // Goes through the dialog, because choosing a type there leaves no recorder selected, which
    // the direct selection in Select does not do. The ASSERT at the end only leaves this method; a
    // caller that must not go on wraps the call in ASSERT_NO_FATAL_FAILURE.
    WhenShown<TNewRecForm>([type](TNewRecForm& dialog) {
      dialog.recorderCombo()->setCurrentText(TNewRecForm::ItemText(type));
      dialog.okButton()->click();
    });
    window->action(MenuId::FileNewRecorderType)->trigger();
    ASSERT_EQ(CurrentLogger().TypeNr(), type);
  }
};

TEST_F(SensorDefinitionTest, InnerTemperatureOffsetAndSpikeForTheProgramRun) {
  UseAllModels();
  Select(TarvikESnr);
  ExpectOffered(MenuId::EditInnerTemperatureDefinition);
  WhenShown<TDRTiForm>([](TDRTiForm& form) {
    EXPECT_EQ(form.windowTitle(), "Temp. Inner Reconvert Definition ");
    EXPECT_EQ(form.OffSetFrame->ZeroBox->title(), "Temperature offset adjustment");
    EXPECT_TRUE(form.SingleSpikeFrame1->isVisibleTo(&form));
    form.OffSetFrame->AdRbt->click();
    // The field is in thousandths, so 250 with "Subtract" is kept as +0.25.
    form.OffSetFrame->ZA->setValue(250);
    form.OffSetFrame->PMSub->click();
    form.SingleSpikeFrame1->ActiveChk->setChecked(true);
    form.SingleSpikeFrame1->TimeTxt->setText("1");
    form.SingleSpikeFrame1->UnitCbo->setCurrentIndex(2);  // hour
    form.SingleSpikeFrame1->LimitTxt->setText("");        // no number: the correction stays off
    form.OKBtn->click();
  });
  window->action(MenuId::EditInnerTemperatureDefinition)->trigger();
  const TSettingsOffset& ti = SensorDefinitionSettings().offsetTi;
  EXPECT_TRUE(ti.FOn);
  EXPECT_DOUBLE_EQ(double(ti.FValue), 0.25);
  const TSpikeRecord* spike = SingleSpikeSettings().GetRecord("Ti");
  // The time is kept in seconds: 1 with the unit hour is 3600. It is stored although the limit
  // beside it could not be read, and only the correction itself stays off.
  EXPECT_EQ(spike->FTime, 3600);
  EXPECT_FALSE(spike->FDoCorrection) << "an empty limit cannot be taken";
  // Unlike the offsets of the other sensors, this one holds only while the program runs, so its
  // key must not appear in the recorder INI.
  EXPECT_EQ(ReadText(CurrentLogger().RecIniFileName()).find("TiAdjust"), std::string::npos) << "not kept";
}

// A spike time or limit that is no number is named in a box on OK and the dialog stays open
// with everything the user changed; once the field holds a number, OK takes it all.
TEST_F(SensorDefinitionTest, ASpikeFieldThatIsNoNumberKeepsTheDialogOpen) {
  const struct {
    // The dialog, a model that offers it, its menu item and the name under which its spike record
    // is kept. The conductivity dialog keeps its record under "Salinity".
    const char* name;
    TLoggerType type;
    MenuId item;
    const char* spikeId;
  } cases[] = {{"temperature", QBXVessaNr, MenuId::EditTemperatureDefinition, "Temp"},
               {"pressure", QBXVessaNr, MenuId::EditPressureDefinition, "Pressure"},
               {"conductivity", QBXCTDNr, MenuId::EditConductivityDefinition, "Salinity"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, so that a record switched on by the case before cannot make this one
    // pass.
    SingleSpikeSettings().DefaultValues();
    Select(c.type);
    ExpectOffered(c.item);
    const std::size_t boxesBefore = boxes->Presented().size();
    std::vector<std::string> shown;
    bool openAfterBadTime = false, openAfterBadLimit = false;
    // The three dialogs are different classes, so the answer is registered for any dialog, and the
    // spike frame and the OK button are looked up among its children.
    WhenShown<QDialog>([&](QDialog& form) {
      auto* s = form.findChild<TSingleSpikeFrame*>();
      ASSERT_NE(s, nullptr);
      QPushButton* ok = nullptr;
      for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == "OK") ok = b;
      ASSERT_NE(ok, nullptr);
      s->ActiveChk->setChecked(true);
      s->SlopeChk->setChecked(true);
      s->TimeTxt->setText("abc");
      s->LimitTxt->setText("0,5x");
      // Both fields are wrong now, but this OK names only the time. The limit is named by the
      // second OK, after the time was corrected, which makes two boxes in all for each case.
      ok->click();
      openAfterBadTime = form.isVisible();
      s->TimeTxt->setText("30");
      ok->click();
      openAfterBadLimit = form.isVisible();
      s->LimitTxt->setText("2");
      ok->click();
      // If the third OK were refused as well, the modal dialog would stay open and the test would
      // hang; closing it lets the checks below report the failure.
      if (form.isVisible()) form.reject();
    });
    window->action(c.item)->trigger();
    EXPECT_TRUE(openAfterBadTime) << "a time that is no number does not close the dialog";
    EXPECT_TRUE(openAfterBadLimit) << "a limit that is no number does not close the dialog";
    const auto presented = boxes->Presented();
    ASSERT_EQ(presented.size(), boxesBefore + 2);
    EXPECT_EQ(presented[boxesBefore].caption, "Single spike correction");
    EXPECT_NE(presented[boxesBefore].text.find("\"abc\" is not a number"), std::string::npos)
        << presented[boxesBefore].text;
    EXPECT_NE(presented[boxesBefore + 1].text.find("\"0,5x\" is not a number"), std::string::npos)
        << presented[boxesBefore + 1].text;
    const TSpikeRecord* spike = SingleSpikeSettings().GetRecord(c.spikeId);
    ASSERT_NE(spike, nullptr);
    EXPECT_TRUE(spike->FDoCorrection) << "the correction the user switched on is kept";
    EXPECT_TRUE(spike->FSlope);
    EXPECT_EQ(spike->FTime, 30);
    EXPECT_EQ(spike->FLimit, 2.0);
  }
}

TEST_F(SensorDefinitionTest, ConductivityDriftStartPointAndFixedDepth) {
  Select(QBXCTDNr);
  ExpectOffered(MenuId::EditConductivityDefinition);
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  rec.gZeroOorSal = true;
  WhenShown<TDRSForm>([](TDRSForm& form) {
    EXPECT_EQ(form.windowTitle(), "Conductivity / Salinity Reconvert Definition ");
    EXPECT_TRUE(form.OffSetFrame->CondOffsetFromPoint->isVisibleTo(&form)) << "the start point of the offset";
    EXPECT_EQ(form.OffSetFrame->AdRbt->text(), "Offset adjustment value [µS/cm]");
    EXPECT_TRUE(form.drift.LadRbt->isChecked());
    EXPECT_FALSE(form.drift.LMGBox->isVisibleTo(&form));
    EXPECT_TRUE(form.SetConducToZero->isChecked());
    EXPECT_TRUE(form.UserDefPressCor->isVisibleTo(&form));
    form.drift.LdRbt->click();
    EXPECT_TRUE(form.drift.LMGBox->isVisibleTo(&form));
    // 100 over 10 days with a positive correction is stored as -100. The rate is per second and in
    // thousandths: 10 days are 864000 seconds, so -100 / 864000 / 1000.
    form.drift.LAV->setValue(100);
    form.drift.LMAdd->click();  // "Positive slope correction"
    form.drift.LAT->setValue(10);
    form.CondLinearFromPoint->setValue(25);
    form.UserDefPressCor->setChecked(true);
    form.CTP->setValue(12);
    form.SetConducToZero->setChecked(false);
    form.OKBtn->click();
  });
  window->action(MenuId::EditConductivityDefinition)->trigger();
  const SensorDefinitions& s = SensorDefinitionSettings();
  EXPECT_TRUE(s.condDrift.on);
  EXPECT_EQ(s.condDrift.amount, -100);
  EXPECT_EQ(s.condDrift.start, 25);
  EXPECT_DOUBLE_EQ(double(s.condDrift.rate), -100.0 / 864000.0 / 1000.0);
  EXPECT_TRUE(s.salPressCorr);
  // The fixed depth and the choice to set conductivity to zero belong to the recorder INI
  // settings, while the drift and the pressure correction belong to the sensor definitions.
  EXPECT_DOUBLE_EQ(rec.gCTPref, 12);
  EXPECT_FALSE(rec.gZeroOorSal);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("ZeroOorSal=0"), std::string::npos);

  // Closed without OK: nothing changes.
  WhenShown<TDRSForm>([](TDRSForm& form) {
    form.drift.LadRbt->click();
    // Closed with reject() and not with a button, as when the user closes the window. The drift
    // was switched off in the dialog and must still be on afterwards.
    form.reject();
  });
  EXPECT_FALSE(window->ExecuteConductivityDefinition());
  EXPECT_TRUE(SensorDefinitionSettings().condDrift.on);
}

// A fixed depth the field takes comes back as it was entered, and OK without a change keeps it.
TEST_F(SensorDefinitionTest, AFixedDepthComesBackAsEntered) {
  Select(QBXCTDNr);
  ExpectOffered(MenuId::EditConductivityDefinition);
  const RecorderIniSettings& rec = window->mainForm()->recorderIni;
  // The first two values do not fit into 16 bits and the last is the largest that does, so storing
  // or showing the depth in a 16-bit number would change the first two.
  for (const int depth : {70000, 99999, 65535}) {
    SCOPED_TRACE(depth);
    WhenShown<TDRSForm>([depth](TDRSForm& form) {
      form.CTP->setValue(depth);
      form.OKBtn->click();
    });
    window->action(MenuId::EditConductivityDefinition)->trigger();
    ASSERT_DOUBLE_EQ(rec.gCTPref, depth);
    // An empty optional means the dialog was never shown. It compares unequal to any depth, so it
    // cannot be mistaken for a value.
    std::optional<int> shown;
    WhenShown<TDRSForm>([&shown](TDRSForm& form) {
      shown = form.CTP->value();
      form.OKBtn->click();
    });
    window->action(MenuId::EditConductivityDefinition)->trigger();
    EXPECT_EQ(shown, depth);
    EXPECT_DOUBLE_EQ(rec.gCTPref, depth);
  }
}

// "Disable circuit temperature correction in conductivity calculation" belongs to the recorder
// type it was chosen for: after File > New Recorder Type the dialog shows it off, as the next
// File > Reconvert Data converts.
TEST_F(SensorDefinitionTest, ANewRecorderTypeShowsTheCircuitCorrectionOnAgain) {
  UseAllModels();
  Select(QBXCTDNr);
  WhenShown<TDRSForm>([](TDRSForm& form) {
    form.TempcorCb->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditConductivityDefinition)->trigger();
  ASSERT_TRUE(window->mainForm()->gConversionChoices.gSalNoTempCorr)
      << "what File > Reconvert Data hands the conversion";

  WhenShown<TNewRecForm>([](TNewRecForm& form) {
    form.recorderCombo()->setCurrentIndex(form.recorderCombo()->findText(TNewRecForm::ItemText(QBXLogicCTDNr)));
    form.okButton()->click();
  });
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_EQ(CurrentLogger().TypeNr(), QBXLogicCTDNr);
  // The choice has to be gone before the dialog opens again. Otherwise a conversion started
  // straight after the change of type would still leave the correction out.
  ASSERT_FALSE(window->mainForm()->gConversionChoices.gSalNoTempCorr);
  CurrentLogger().RecorderNotSelected = false;  // a recorder of the new type opened
  // Three states are told apart: not shown, shown on, shown off. Only the last passes.
  std::optional<bool> shownOn;
  WhenShown<TDRSForm>([&shownOn](TDRSForm& form) {
    shownOn = form.TempcorCb->isChecked();
    form.OKBtn->click();
  });
  window->RefreshMenus();
  ExpectOffered(MenuId::EditConductivityDefinition);
  window->action(MenuId::EditConductivityDefinition)->trigger();
  EXPECT_EQ(shownOn, false);
  EXPECT_FALSE(window->mainForm()->gConversionChoices.gSalNoTempCorr);
}

TEST_F(SensorDefinitionTest, HeartRateAlwaysStoresRemoveAsTheFilterOutput) {
  UseAllModels();
  Select(QbxWiskHRTNr);
  ExpectOffered(MenuId::EditHeartDefinition);
  // A value other than the one that must be stored. The dialog shows and stores 1 whatever was
  // there, and the choice is hidden from the user.
  SensorDefinitionSettings().heartRate.outBox = 0;
  WhenShown<TDRHForm>([](TDRHForm& form) {
    EXPECT_EQ(form.windowTitle(), "Heart Rate Reconvert Definition ");
    EXPECT_EQ(form.OUTbox->ItemIndex(), 1);
    EXPECT_FALSE(form.OUTbox->Item(1)->isVisibleTo(&form));
    EXPECT_EQ(form.HighLim->value(), 1000);
    form.HRQIon->setChecked(true);
    form.QIdef->Item(2)->click();
    form.AndOrLimits->Item(1)->click();
    form.LowLim->setValue(20);
    form.HighLim->setValue(250);
    EXPECT_EQ(form.SingleSpikeFrame1->LimitTxt->text(), "100") << "the heart-rate record";
    form.OKBtn->click();
  });
  window->action(MenuId::EditHeartDefinition)->trigger();
  const HeartRateSettings& h = SensorDefinitionSettings().heartRate;
  EXPECT_TRUE(h.qiOn);
  EXPECT_EQ(h.qiDef, 2);
  EXPECT_EQ(h.andOrLimits, 1);
  EXPECT_EQ(h.outBox, 1);
  EXPECT_EQ(h.lowLim, 20);
  EXPECT_EQ(h.highLim, 250);
}

// "Use HR correction" belongs to the recorder type it was chosen for: after File > New Recorder
// Type the dialog shows it off, as the next File > Reconvert Data filters; the other choices stay.
TEST_F(SensorDefinitionTest, ANewRecorderTypeShowsTheHeartRateCorrectionOff) {
  UseAllModels();
  Select(QbxWiskHRTNr);
  WhenShown<TDRHForm>([](TDRHForm& form) {
    form.HRQIon->setChecked(true);
    form.QIdef->Item(1)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditHeartDefinition)->trigger();
  // The filter is checked in the job that a reconversion would be given and not just in the
  // settings, since what counts is whether the conversion filters.
  ASSERT_TRUE(BuildReconversionJob(*window->mainForm(), "", window->settings()).heartRateFilter.gHRQIon);

  WhenShown<TNewRecForm>([](TNewRecForm& form) {
    form.recorderCombo()->setCurrentIndex(form.recorderCombo()->findText(TNewRecForm::ItemText(QbxVessaHRTnr)));
    form.okButton()->click();
  });
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_EQ(CurrentLogger().TypeNr(), QbxVessaHRTnr);
  ASSERT_FALSE(BuildReconversionJob(*window->mainForm(), "", window->settings()).heartRateFilter.gHRQIon);
  CurrentLogger().RecorderNotSelected = false;  // a recorder of the new type opened
  window->RefreshMenus();
  ExpectOffered(MenuId::EditHeartDefinition);

  // Cancelled: the dialog showed the switch off and nothing changes.
  std::optional<bool> shownOn;
  std::optional<int> shownQi;
  // The values are copied out while the dialog is open, and then it is cancelled, so this first
  // look changes nothing and the OK below starts from the same state.
  WhenShown<TDRHForm>([&](TDRHForm& form) {
    shownOn = form.HRQIon->isChecked();
    shownQi = form.QIdef->ItemIndex();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditHeartDefinition)->trigger();
  EXPECT_EQ(shownOn, false);
  EXPECT_EQ(shownQi, 1) << "the choice of which QI to remove stays";

  // OK as shown: the conversion still filters nothing.
  WhenShown<TDRHForm>([](TDRHForm& form) { form.OKBtn->click(); });
  window->action(MenuId::EditHeartDefinition)->trigger();
  // The job is built again after the OK, because a job is a copy of the settings at the time it
  // was built. The switch stays off and the choice made for the earlier model, 1, is still carried
  // along.
  const ConversionJob job = BuildReconversionJob(*window->mainForm(), "", window->settings());
  EXPECT_FALSE(job.heartRateFilter.gHRQIon);
  EXPECT_EQ(job.heartRateFilter.gHRQIdef, 1);
}

TEST_F(SensorDefinitionTest, LightDriftSignsAndTheRetrievalSwitchInTheRecorderIni) {
  UseAllModels();
  Select(QbxBirdNr);
  ExpectOffered(MenuId::EditLightDefinition);
  WhenShown<TDRLForm>([](TDRLForm& form) {
    EXPECT_EQ(form.windowTitle(), "Light Reconvertion Definition ");
    EXPECT_EQ(form.OffSetFrame->ZeroBox->title(), "Light offset adjustment");
    EXPECT_TRUE(form.drift.LMAdd->isChecked()) << "no adjustment shows Positive";
    form.drift.LdRbt->click();
    form.drift.LAV->setValue(1000);
    form.drift.LMSub->click();  // "Negative slope correction"
    form.drift.LAT->setValue(2);
    // The correction for this conversion and the one for the next retrieval are separate switches.
    // They are set to opposite values here, so that one stored in place of the other would be
    // noticed.
    form.LinearEstimationFrame->COCR->setChecked(false);
    form.LinearEstimationFrame->UCOCRNt->setChecked(true);
    form.OffSetFrame->AdRbt->click();
    form.OffSetFrame->ZA->setValue(40);
    form.OffSetFrame->PMSub->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditLightDefinition)->trigger();
  const LightSettings& l = SensorDefinitionSettings().light;
  EXPECT_TRUE(l.corrOn);
  EXPECT_EQ(l.driftAmount, -1000);
  // The rate is per second and in thousandths: 2 days are 172800 seconds, times 1000 gives the
  // 172800000 below the line. A negative correction keeps its minus sign here.
  EXPECT_DOUBLE_EQ(double(l.corrValue), -1000.0 / 172800000.0);
  EXPECT_FALSE(l.ocrLinCalc);
  const RecorderIniSettings& rec = window->mainForm()->recorderIni;
  EXPECT_TRUE(rec.gLightOcrLinCalcAtRetrieve);
  EXPECT_TRUE(rec.gOffsetL.on);
  // 40 thousandths with "Subtract" are +0.04.
  EXPECT_DOUBLE_EQ(rec.gOffsetL.value, 0.04);
  const std::string text = ReadText(CurrentLogger().RecIniFileName());
  EXPECT_NE(text.find("LightOCRLinCalcAtRetrieve=1"), std::string::npos) << text;
  EXPECT_NE(text.find("LAdjustOffsetOn=1"), std::string::npos);
}

TEST_F(SensorDefinitionTest, LoadCellOffsetInGrams) {
  UseAllModels();
  Select(TarvikLCnr);
  ExpectOffered(MenuId::EditLoadCellDefinition);
  WhenShown<TLoadCellReconvertDefinitionForm>([](TLoadCellReconvertDefinitionForm& form) {
    EXPECT_EQ(form.windowTitle(), "Load Cell Reconvert Definition ");
    EXPECT_EQ(form.OffSetFrame->AdRbt->text(), "Offset adjustment value [g]");
    form.OffSetFrame->AdRbt->click();
    form.OffSetFrame->ZA->setValue(500);
    form.OffSetFrame->PMAdd->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditLoadCellDefinition)->trigger();
  const RecorderIniSettings& rec = window->mainForm()->recorderIni;
  EXPECT_TRUE(rec.gOffsetLC.on);
  // The field is in grams and the stored value in kilograms, and "Add" is stored as negative, so
  // 500 becomes -0.5.
  EXPECT_DOUBLE_EQ(rec.gOffsetLC.value, -0.5);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("LCAdjust=-0.5"), std::string::npos);
}

TEST_F(SensorDefinitionTest, BinaryZeroCorrectionOfTheUsbTemperatureDepthRecorderReachesTheConversion) {
  UseAllModels();
  Select(TarvikTDNr);
  WhenShown<TDRForm>([](TDRForm& form) {
    EXPECT_TRUE(form.EnableBinZeroCorrChBox->isVisibleTo(&form));
    form.EnableBinZeroCorrChBox->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  // The same job object is used for both models. The second call therefore has to write false over
  // the true of the first, and would be caught if it only ever switched the correction on.
  ConversionJob job;
  ApplyReconversionDefinition(job, CurrentReconversionDefinition(*window->mainForm()), gMeasurementDefinition);
  EXPECT_TRUE(job.settings.gBinaryZeroCorrection);
  // Another model hides the box and clears the switch as the dialog opens.
  Select(QBXVessaNr);
  WhenShown<TDRForm>([](TDRForm& form) {
    EXPECT_FALSE(form.EnableBinZeroCorrChBox->isVisibleTo(&form));
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  ApplyReconversionDefinition(job, CurrentReconversionDefinition(*window->mainForm()), gMeasurementDefinition);
  EXPECT_FALSE(job.settings.gBinaryZeroCorrection);
}

TEST_F(ConversionSettingsTest, PasteurisationLimitOfThePasteurisationEdition) {
  // The window is taken down before the program is started as the pasteurisation edition and
  // created again after it, since the edition decides which settings items the menu has.
  window.reset();
  RArrayOfLoggerType all;
  for (std::size_t t = 0; t < kLoggerTypeCount; ++t) all.push_back(TLoggerType(t));
  StartApplication(all, atFennick, ProgramSession(), ProgramSettings());
  CreateWindow(Asked::CaptionAndText);
  Select(QBXVessaNr);
  ASSERT_TRUE(window->action(MenuId::SettingsPasteurisation)->isVisible());
  window->settings().units.gPuLimit = 60;
  WhenShown<TSetCovForm>([](TSetCovForm& form) {
    EXPECT_EQ(form.windowTitle(), "Pasteurisation Definition");
    EXPECT_TRUE(form.CancelBut->isDefault()) << "Enter cancels";
    EXPECT_EQ(form.PUST->value(), 60);
    form.PUST->setValue(72);
    form.OkBut->click();
  });
  window->action(MenuId::SettingsPasteurisation)->trigger();
  EXPECT_EQ(window->settings().units.gPuLimit, 72);
  // The limit is kept as a number and as text, and OK has to change both together.
  EXPECT_EQ(window->settings().units.gPuTempRefText, "72");
  EXPECT_NE(ReadText(window->mainForm()->TypeIniFileName).find("Limit=72"), std::string::npos);
  WhenShown<TSetCovForm>([](TSetCovForm& form) {
    form.PUST->setValue(10);
    form.CancelBut->click();
  });
  EXPECT_FALSE(window->ExecutePasteurisationDefinition());
  EXPECT_EQ(window->settings().units.gPuLimit, 72);
}

// The pasteurisation edition offers pressure in bar or psi only. A depth unit another edition
// kept in the model's type INI is read as bar, so the dialog shows the unit it converts with
// checked and OK keeps it.
TEST_F(ConversionSettingsTest, PressureUnitsOfThePasteurisationEditionReadADepthUnitAsBar) {
  window.reset();
  RArrayOfLoggerType all;
  for (std::size_t t = 0; t < kLoggerTypeCount; ++t) all.push_back(TLoggerType(t));
  StartApplication(all, atFennick, ProgramSession(), ProgramSettings());
  CreateWindow(Asked::CaptionAndText);
  for (const int stored : {int(eMeter), int(eFthm)}) {
    // Both depth units are tried, as each of them has to be read as bar.
    SCOPED_TRACE(stored);
    Select(QBXVessaNr);
    platform::UpdateIniFile(window->mainForm()->TypeIniFileName,
                            [&](platform::IniFile& ini) { ini.WriteInteger("Formats", "PU", stored); });
    // A model's type INI is read when the model is selected. Going to another model and back makes
    // the program read the file that was just changed; without this detour the old unit would
    // still be in memory.
    Select(QBXTiskNr);
    Select(QBXVessaNr);
    bool shown = false;
    WhenShown<TUnitSettingsForm>([&](TUnitSettingsForm& form) {
      shown = true;
      ASSERT_TRUE(form.P->isVisibleTo(&form));
      EXPECT_FALSE(form.P->group->Item(eMeter)->isVisibleTo(&form));
      EXPECT_FALSE(form.P->group->Item(eFthm)->isVisibleTo(&form));
      EXPECT_TRUE(form.P->group->Item(eBar)->isChecked());
      form.OKBtn->click();
    });
    window->action(MenuId::SettingsUnits)->trigger();
    EXPECT_TRUE(shown);
    // The dialog was confirmed without a change, so bar is now the stored unit and not only what
    // the list showed.
    EXPECT_EQ(window->settings().units.gUnitsP.FType, eBar);
  }
}

TEST_F(ConversionSettingsTest, GpsCodeFormatsLastUntilTheNextImage) {
  UseAllModels();
  Select(TLoggerType(6));
  ASSERT_TRUE(window->action(MenuId::EditGpsDefinition)->isVisible());
  // Set to the initial formats first, so that the values the dialog shows at opening are known.
  window->session().gGpsCodeFormats = TGpsCodeFormats{};
  WhenShown<TDefRGpsCForm>([](TDefRGpsCForm& form) {
    EXPECT_EQ(form.windowTitle(), "Set Primary GPS Receive Code Formats");
    EXPECT_TRUE(form.CancelBtn->isDefault());
    EXPECT_EQ(form.NS->ItemIndex(), 1);
    EXPECT_EQ(form.BK->value(), 60);
    EXPECT_EQ(form.Tmode->Item(1)->text(), "FPS-1              (Known hemisphere)");
    form.NS->Item(0)->click();
    form.EW->Item(1)->click();
    form.BK->setValue(45);
    form.LK->setValue(170);
    form.Tmode->Item(3)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditGpsDefinition)->trigger();
  EXPECT_EQ(window->session().gGpsCodeFormats.NS, 0);
  EXPECT_EQ(window->session().gGpsCodeFormats.EW, 1);
  EXPECT_EQ(window->session().gGpsCodeFormats.BK, 45);
  EXPECT_EQ(window->session().gGpsCodeFormats.LK, 170);
  EXPECT_EQ(window->session().gGpsCodeFormats.PRC, 3);
  // Closed by its close box: nothing stored.
  WhenShown<TDefRGpsCForm>([](TDefRGpsCForm& form) {
    form.BK->setValue(10);
    // The close box is no button of the form, so it has to count as Cancel on its own. The 10
    // typed in must not replace the stored 45.
    form.close();
  });
  EXPECT_FALSE(window->ExecuteGpsCodeFormats());
  EXPECT_EQ(window->session().gGpsCodeFormats.BK, 45);
  // The formats live in the program session, so they are put back for whatever runs next in this
  // process.
  window->session().gGpsCodeFormats = TGpsCodeFormats{};
}

TEST_F(ConversionSettingsTest, ViewDataDefinitionIsKeptInTheTypeIni) {
  Select(QBXVessaNr);
  ASSERT_TRUE(window->action(MenuId::SettingsViewData)->isEnabled());
  WhenShown<TConvDefForm>([](TConvDefForm& form) {
    EXPECT_EQ(form.windowTitle(), "View Data Definition");
    EXPECT_TRUE(form.VDAT->isChecked());
    EXPECT_FALSE(form.VTSD->isChecked());
    // Each of the three switches is turned to the opposite of its starting state, so a switch that
    // OK does not store shows up in the checks below.
    form.VDAT->setChecked(false);
    form.VTSD->setChecked(true);
    form.VDT->setChecked(false);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsViewData)->trigger();
  const TypeIniSettings& ini = window->mainForm()->typeIni;
  EXPECT_FALSE(ini.gAfterReconViewDAT);
  EXPECT_TRUE(ini.gAfterReconViewTSD);
  EXPECT_FALSE(ini.gAfterDRView);
  const std::string text = ReadText(window->mainForm()->TypeIniFileName);
  EXPECT_NE(text.find("After Recon View TSD=1"), std::string::npos) << text;
  EXPECT_NE(text.find("After DR View=0"), std::string::npos);
}

TEST_F(SensorDefinitionTest, PressureGravityLatitudeReferenceDriftAndOffset) {
  Select(QBXVessaNr);
  ExpectOffered(MenuId::EditPressureDefinition);
  // The pressure unit is saved here and restored at the end. The depth settings in this dialog are
  // only offered while pressure is shown as a depth, so the unit is switched to metres.
  const TUnitsP units = window->settings().units.gUnitsP;
  window->settings().units.gUnitsP.FType = eMeter;
  PressureDefinitionSettings() = PressureSettings{};
  // The stated lower bound of g is taken; a reference of 45 °C is refused and 20 °C stays.
  WhenShown<TDRPForm>([](TDRPForm& form) {
    EXPECT_EQ(form.windowTitle(), "Pressure Reconvert Definition ");
    EXPECT_TRUE(form.DepthBox->isVisibleTo(&form));
    EXPECT_TRUE(form.DSBtn->isChecked());
    EXPECT_FALSE(form.ReDepthG->isEnabled());
    form.DUBtn->click();
    EXPECT_TRUE(form.ReDepthG->isEnabled());
    form.ReDepthG->setText("9.78");
    form.TP->click();
    EXPECT_TRUE(form.T->isVisibleTo(&form));
    // 45 lies above the upper bound of 40 °C. OK reports it in a box and keeps 20, but still
    // closes and stores every other entry.
    form.T->setText("45");
    form.LdRbt->click();
    form.LAV->setValue(50);
    form.LMSub->click();
    form.LAT->setValue(5);
    form.OffSetFrame->AdRbt->click();
    form.OffSetFrame->ZA->setValue(200);
    form.OffSetFrame->PMAdd->click();
    EXPECT_EQ(form.SingleSpikeFrame1->TimeTxt->text(), "0") << "the depth record";
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  const PressureSettings& s = PressureDefinitionSettings();
  EXPECT_TRUE(s.userGravityOn);
  // The text is taken as a single-precision number, which differs slightly from the decimal 9.78.
  // The expected value makes the same detour, so that the two can be compared exactly; the lower
  // bound has to accept this number too.
  EXPECT_EQ(s.depthG, (long double)9.78f);
  // The metres of water per bar follow from g: 100 / 9.78 is about 10.22. A larger g gives fewer
  // metres for the same pressure.
  EXPECT_EQ(s.metersPerBar, 100 / (long double)9.78f);
  EXPECT_TRUE(s.pressTcorOn);
  EXPECT_EQ(s.pressTcorRef, 20) << "refused";
  EXPECT_EQ(s.driftAmount, -50);
  // 5 days are 432000 seconds, times 1000 for thousandths, and "Subtract" makes the amount
  // negative here: -50 / 432000000.
  EXPECT_DOUBLE_EQ(double(s.driftRate), -50.0 / 432000000.0);
  const RecorderIniSettings& rec = window->mainForm()->recorderIni;
  EXPECT_DOUBLE_EQ(rec.gOffsetP.value, -0.2);
  EXPECT_NE(ReadText(CurrentLogger().RecIniFileName()).find("PAdjust=-0.2"), std::string::npos);
  auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].caption, "Fixed Pressure Correction Temperatur");
  EXPECT_EQ(presented[0].text, "Fixed Pressure Correction Temp. Ref. value outside range: (-3°C or 40°C)");

  // A g below the bounds is refused for the standard one; half a degree south keeps its sign.
  WhenShown<TDRPForm>([](TDRPForm& form) {
    EXPECT_TRUE(form.DUBtn->isChecked());
    // A g outside the bounds is not kept, and neither is the old one: the standard value takes its
    // place, a box tells the user, and the dialog closes with true.
    form.ReDepthG->setText("9.7");
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecutePressureDefinition());
  EXPECT_EQ(PressureDefinitionSettings().depthG, kStandardGravity);
  presented = boxes->Presented();
  EXPECT_EQ(presented.back().caption, "g -input fault");
  EXPECT_EQ(presented.back().text, "User g outside margins");
  WhenShown<TDRPForm>([](TDRPForm& form) {
    form.DLatBtn->click();
    // 0 degrees 30 minutes south is -0.5. The degrees field cannot carry the sign, because -0 is
    // 0, so the hemisphere is a switch of its own and has to be applied to the whole angle.
    form.DLatD->setValue(0);
    form.DLatM->setValue(30);
    form.DLatS->setValue(0);
    form.DLatSouth->setChecked(true);
    // -3 is the lower bound itself and is taken.
    form.T->setText("-3");
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecutePressureDefinition());
  EXPECT_TRUE(PressureDefinitionSettings().depthLatitudeOn);
  // The latitude and the user's own g exclude each other, so choosing the one switches the other
  // off.
  EXPECT_FALSE(PressureDefinitionSettings().userGravityOn);
  EXPECT_DOUBLE_EQ(PressureDefinitionSettings().latitude, -0.5);
  EXPECT_EQ(PressureDefinitionSettings().pressTcorRef, -3);
  WhenShown<TDRPForm>([](TDRPForm& form) {
    EXPECT_TRUE(form.DLatBtn->isChecked());
    EXPECT_TRUE(form.DLatSouth->isChecked());
    EXPECT_EQ(form.DLatM->value(), 30);
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecutePressureDefinition());

  // With pressure in bar the depth settings are neither shown nor changed.
  window->settings().units.gUnitsP.FType = eBar;
  // The hidden depth fields still exist in the form. OK has to leave the settings behind them
  // alone, so the latitude chosen before is still on when the unit goes back to a depth.
  WhenShown<TDRPForm>([](TDRPForm& form) {
    EXPECT_FALSE(form.DepthBox->isVisibleTo(&form));
    EXPECT_FALSE(form.DensityBox->isVisibleTo(&form));
    form.OKBtn->click();
  });
  EXPECT_TRUE(window->ExecutePressureDefinition());
  EXPECT_TRUE(PressureDefinitionSettings().depthLatitudeOn);
  // The unit and the pressure settings are put back at the end, because the pressure settings are
  // a program-wide object that the fixture does not reset.
  window->settings().units.gUnitsP = units;
  PressureDefinitionSettings() = PressureSettings{};
}

// A pressure drift chosen for one model ends when the user chooses another.
TEST_F(SensorDefinitionTest, APressureDriftEndsWithTheModelItWasChosenFor) {
  Select(QBXVessaNr);
  WhenShown<TDRPForm>([](TDRPForm& form) {
    form.LdRbt->click();
    form.LAV->setValue(50);
    form.LAT->setValue(5);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  Select(QBXCTDNr);
  // Starts as true, the value that must not be shown, so that a dialog that does not open fails
  // the check.
  bool drift = true;
  WhenShown<TDRPForm>([&drift](TDRPForm& form) {
    drift = form.LdRbt->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  EXPECT_FALSE(drift);
  PressureDefinitionSettings() = PressureSettings{};
}

TEST_F(SensorDefinitionTest, TemperatureDefinitionWithoutTheDiveShiftResetsItEvenOnCancel) {
  UseAllModels();
  Select(TarvikTDNr);
  ReconversionDefinition& recon = window->mainForm()->reconDefinition;
  // Values other than the defaults, chosen so that the reset can be seen. The model has no panel
  // for this shift, so the user could not switch it off, and a reconversion would go on applying
  // it.
  recon.gEnabledTSD = true;
  recon.gShiftTSD = 30;
  WhenShown<TDRTForm>([](TDRTForm& form) {
    EXPECT_FALSE(form.TempShiftDivePnl->isVisibleTo(&form));
    EXPECT_FALSE(form.CorrectionInnerTemperatureChk->isVisibleTo(&form));
    form.CancelBtn->click();
  });
  window->action(MenuId::EditTemperatureDefinition)->trigger();
  EXPECT_FALSE(recon.gEnabledTSD);
  // The reset happens although the dialog was cancelled. The range and the shift all go back to 1,
  // and the switch is off.
  EXPECT_EQ(recon.gStartTSD, 1);
  EXPECT_EQ(recon.gEndTSD, 1);
  EXPECT_EQ(recon.gShiftTSD, 1);
  Select(TarvikESnr);
  WhenShown<TDRTForm>([](TDRTForm& form) {
    EXPECT_TRUE(form.TempShiftDivePnl->isVisibleTo(&form));
    EXPECT_TRUE(form.CorrectionInnerTemperatureChk->isVisibleTo(&form)) << "the recorder with the inner sensor";
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteTemperatureDefinition());
}

// The recorder INI is the selected recorder's. After File > New Recorder Type no recorder is
// selected: a definition confirmed then holds for the program run and writes no recorder INI,
// neither one for the recorder opened before in the new model's folder nor, back at that
// recorder's model, over the INI it keeps.
TEST_F(SensorDefinitionTest, ADefinitionWithoutASelectedRecorderLeavesTheLastRecordersIniAlone) {
  TMainForm& form = *window->mainForm();
  // The model is selected without the flag that Select sets, since here the recorder file opened
  // next has to be what makes a recorder selected.
  form.SelectRecorderType(QBXVessaNr, false);
  OpenRecorderFile(QBXVessaNr, dir / "recorders" / "M1234.RID");
  // Sets a different offset at every call, 1.5, 2.5 and 3.5, so that a write to the INI that
  // should not happen changes its text.
  const auto defineOffset = [this](int thousandths) {
    WhenShown<TDRTForm>([thousandths](TDRTForm& dialog) {
      dialog.OffSetFrame->AdRbt->click();
      dialog.OffSetFrame->ZA->setValue(thousandths);
      dialog.OffSetFrame->PMSub->click();
      dialog.OKBtn->click();
    });
    window->action(MenuId::EditTemperatureDefinition)->trigger();
  };
  const auto chooseType = [this](TLoggerType type) { ChooseRecorderType(type); };

  defineOffset(1500);
  // The path is copied now, because the file name follows the current recorder and model and is
  // another one after the type is changed.
  const std::string ini = CurrentLogger().RecIniFileName();
  const std::string kept = ReadText(ini);
  ASSERT_NE(kept.find("TAdjust=1.5"), std::string::npos) << kept;

  chooseType(QBXCTDNr);
  ASSERT_TRUE(CurrentLogger().RecorderNotSelected);
  defineOffset(2500);
  EXPECT_DOUBLE_EQ(form.recorderIni.gOffsetT.value, 2.5) << "for the program run";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gTypeDir) / "M1234.INI"));

  // Back at the first model the folder and the recorder name would fit the old INI again, so this
  // is where a write by mistake would hit the file the recorder keeps.
  chooseType(QBXVessaNr);
  defineOffset(3500);
  EXPECT_EQ(ReadText(ini), kept);
}

// Answers the next `Form`: `change`, then OK. An OK the dialog refuses fails the check and
// cancels, so that no answer waits for a later dialog.
template <class Form>
void ConfirmWith(std::function<void(Form&)> change) {
  // The `change` function is copied into the answer, because the answer runs later, during a
  // trigger, when the argument of this call no longer exists.
  WhenShown<Form>([change](Form& dialog) {
    change(dialog);
    dialog.OKBtn->click();
    if (!dialog.isVisible()) return;
    ADD_FAILURE() << "OK refused";
    dialog.CancelBtn->click();
  });
}

// A definition dialog that writes the recorder INI on OK.
struct RecorderIniDefinition {
  const char* name;
  TLoggerType model;  // the recorder's model
  TLoggerType other;  // another model the dialog serves
  MenuId item;
  double first;                   // the definition's value at the first step, one more at each next
  std::string_view key;           // its key in the recorder INI
  void (*confirm)(double value);  // answers the dialog with the definition set to `value`
  // Reads the value back from where the program holds it, which is not the same object for each
  // definition. It shows that the definition took effect even when no INI was written.
  double (*held)(MainWindow& window);
};

RecorderIniSettings& RecorderIniOf(MainWindow& window) { return window.mainForm()->recorderIni; }

// The line of `key` in an INI file, as the program writes it.
std::string IniLine(std::string_view key, double value) {
  // The line break in front and the CR LF behind make the match cover a whole line. "EndNr=12" is
  // then not found in "LastEndNr=12" or in "EndNr=120". The default number format writes 2.5 as
  // 2.5 and 50002 without a fraction, like the INI.
  std::ostringstream line;
  line << '\n' << key << '=' << value << "\r\n";
  return line.str();
}

// The answers of the definition dialogs, the definition set to `v`, and what each keeps.
void ConfirmPressureOffset(double v) {
  ConfirmWith<TDRPForm>([v](TDRPForm& d) {
    d.OffSetFrame->AdRbt->click();
    // The field is in thousandths. The values used are halves such as 2.5, which are exact in
    // binary, so the cut to a whole number loses nothing.
    d.OffSetFrame->ZA->setValue(int(v * 1000));
    d.OffSetFrame->PMSub->click();
  });
}
double PressureOffset(MainWindow& w) { return RecorderIniOf(w).gOffsetP.value; }

void ConfirmLastMeasurement(double v) {
  ConfirmWith<TDRForm>([v](TDRForm& d) {
    // The range has to be switched to the user's own before its fields count. It starts at 2 and
    // ends at the value, which is the part the INI key holds.
    d.UBtn->click();
    d.ReConSD->setValue(2);
    d.ReConND->setValue(int(v));
  });
}
double LastMeasurement(MainWindow& w) { return RecorderIniOf(w).gLastReconEndNr; }

void ConfirmUserField(double v) {
  ConfirmWith<TPosForm>([v](TPosForm& d) {
    d.UserOn->setChecked(true);
    d.MagReference->setValue(int(v));
  });
}
double UserField(MainWindow& w) { return w.settings().sensorOptions.gMagneticField.gMagFieldUser; }

void ConfirmTiltY(double v) {
  ConfirmWith<TTiltForm>([v](TTiltForm& d) {
    // The adjustment must be switched on, by clearing the box for none, before its fields are
    // taken over. The value is positive, so the choice of the sign is left as it is.
    d.Aadj->setChecked(false);
    d.ov[1]->setValue(v);
  });
}
void ConfirmPitchRollY(double v) {
  ConfirmWith<TD2DRForm>([v](TD2DRForm& d) {
    d.Aadj->setChecked(false);
    d.ov[1]->setValue(v);
  });
}
double AdjustY(MainWindow& w) { return RecorderIniOf(w).gYAdjust; }

void ConfirmCompassOffset(double v) {
  ConfirmWith<TDCompassForm>([v](TDCompassForm& d) {
    d.Aadj->setChecked(false);
    d.XOV->setValue(v);
  });
}
double CompassOffset(MainWindow& w) { return RecorderIniOf(w).gMagneticAdjustValue; }

// Every definition that the recorder INI keeps is written there only while a recorder is
// selected. Before any recorder, and after File > New Recorder Type (the same model again or
// another the dialog serves), a definition holds for the program run: no INI without a recorder
// name, the INI the last recorder keeps stays as it was, and none of it appears in another
// model's folder.
TEST_F(SensorDefinitionTest, ADefinitionWritesTheRecorderIniOnlyWhileARecorderIsSelected) {
  using M = MenuId;
  // One row for each dialog. The second model has to be one that offers the same dialog, so that
  // the definition can be confirmed again in another folder. The first values are low enough for
  // three further steps of one to stay within the fields.
  static const RecorderIniDefinition kDefinitions[] = {
      {"Pressure Definition", QBXVessaNr, QBXUlvoNr, M::EditPressureDefinition, 1.5, "PAdjust", ConfirmPressureOffset,
       PressureOffset},
      {"Data Definition", QBXVessaNr, QBXUlvoNr, M::EditDataDefinition, 11, "EndNr", ConfirmLastMeasurement,
       LastMeasurement},
      {"Magnetic field definition", QbxMagneticNr, QBXGeoMagNr, M::EditMagneticDefinition, 50001, "UserField",
       ConfirmUserField, UserField},
      {"Tilt Definition", QbxTiltNr, QbxCompTiltNr, M::Edit3D, 1.5, "Tilt-YAdjust", ConfirmTiltY, AdjustY},
      {"Compass definition", QBXCompassNr, TarvikCompassNr, M::Edit2D, 1.5, "Magnetic-Adjust", ConfirmCompassOffset,
       CompassOffset},
      {"Pitch & Roll", QBXPRNr, QBXLogicPRNr, M::Edit2D, 1.5, "2D-YAdjust", ConfirmPitchRollY, AdjustY},
  };
  // Every case gets a recorder name of its own, so an INI left by the case before cannot be taken
  // for one written by this one.
  int serial = 1001;
  for (const RecorderIniDefinition& c : kDefinitions) {
    SCOPED_TRACE(c.name);
    UseAllModels();  // a program run of its own, no recorder chosen yet
    // Confirms the dialog with a value that grows by one at each step and checks that the program
    // holds it. For the pressure definition the steps are 1.5, 2.5, 3.5 and 4.5. As no value comes
    // twice, an INI written at a wrong step cannot look like the one kept.
    const auto define = [&](int step) {
      c.confirm(c.first + step);
      window->action(c.item)->trigger();
      EXPECT_DOUBLE_EQ(c.held(*window), c.first + step) << "step " << step;
    };
    ASSERT_NO_FATAL_FAILURE(ChooseRecorderType(c.model));
    define(0);
    // Without a recorder the name is empty, so a write that forgot to ask would create a file
    // called just ".INI" in the model's folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gTypeDir) / ".INI")) << "no recorder, no name";

    const std::string name = std::string(gTypeTable[c.model].Letter) + std::to_string(serial++);
    ASSERT_NO_FATAL_FAILURE(OpenRecorderFile(c.model, dir / "recorders" / (name + ".RID")));
    define(1);
    // The path and the contents are kept from the one step at which a recorder is selected. The
    // two steps after it compare with this copy.
    const std::string ini = CurrentLogger().RecIniFileName();
    const std::string kept = ReadText(ini);
    ASSERT_NE(kept.find(IniLine(c.key, c.first + 1)), std::string::npos) << kept;

    // Choosing the same model again keeps the folder, so only the missing selection stands between
    // the dialog and the recorder's own INI.
    ASSERT_NO_FATAL_FAILURE(ChooseRecorderType(c.model));
    ASSERT_TRUE(CurrentLogger().RecorderNotSelected);
    define(2);
    EXPECT_EQ(ReadText(ini), kept) << "the recorder's own INI";

    ASSERT_NO_FATAL_FAILURE(ChooseRecorderType(c.other));
    define(3);
    // In the other model's folder a file with the last recorder's name would show that the name
    // was carried along into the new type. The original INI is compared once more after it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gTypeDir) / (name + ".INI"))) << gTypeDir;
    EXPECT_EQ(ReadText(ini), kept);
  }
}

}  // namespace
}  // namespace velmora
