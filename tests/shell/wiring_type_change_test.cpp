// File > New Recorder Type: what the earlier model left in the conversion and the setup does
// not reach the newly chosen one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "calibration/activity_category.h"
#include "calibration/magnetic_field_definition.h"
#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "core/current_logger.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "calibration/ui/conversion_view_forms.h"
#include "core/ui/new_rec_form.h"
#include "calibration/ui/reconversion_form.h"
#include "data/data_environment.h"
#include "link/ui/tune_baud_form.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "shell/baud_trim.h"

namespace velmora {
namespace {

// Drives the type choice through the real dialogs. Each test first puts the program into a state
// that belongs to one model, then triggers File > New Recorder Type and checks what is left of it.
// That state lies in the window's form and session, the program settings and several globals, so
// the checks read all these places. A modal dialog holds up the test's own code, so whatever
// answers the dialog has to be set up before the menu action is triggered.
class TypeChangeTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override {
    TearDownWindow();
    // The trim test switches this on in the program settings and expects the type change to switch
    // it off. Clearing it here keeps a failure halfway from leaving it on for the next test.
    ProgramSettings().sensorOptions.gOnlBin = false;
  }

  // Chooses `type` in the "Select Recorder Type" dialog once it shows, and presses OK.
  void ChooseInTheDialog(TLoggerType type) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, type] {
      auto* form = qobject_cast<TNewRecForm*>(QApplication::activeModalWidget());
      // Another modal widget, or none yet, only means waiting for the next tick.
      if (!form || !form->isVisible()) return;
      // Stopped before the click, so that events handled during the click cannot run this answer a
      // second time. The timer is deleted later because its own signal is still being delivered.
      poll->stop();
      poll->deleteLater();
      // The entry is found by its text, not its position. On a non-editable combo box a text
      // without a match leaves the old selection, which the callers notice when they compare
      // TypeNr() afterwards.
      form->recorderCombo()->setCurrentText(TNewRecForm::ItemText(type));
      form->okButton()->click();
    });
    poll->start(1);
  }
};

// Gives the choices values other than the defaults the test expects after the change, since a
// value already at its default would prove nothing. For example the range is 10 to 20 where 1 to
// MaxMeas is expected, and the activity threshold is 55 where 20 is expected. Switches that are on
// by default, such as gMagCorr2On and gReconAllMeas, are therefore set to false. A choice added
// here needs its check in the test below.
void LeaveChoicesOfAnEarlierModel(TMainForm& form, UserSettings& settings) {
  ReconversionDefinition& recon = form.reconDefinition;
  ConversionChoices& c = form.gConversionChoices;
  c.gSeqReconNr = 4;
  recon.gReconAllMeas = false;
  recon.gConvertFromNr = 10, recon.gConvertToNr = 20;
  c.gCondCorrFlag = c.gPressTcorOn = c.gPressCurChk = true;
  c.gSalNoTempCorr = c.gHRQIon = true;
  c.gMagCorr2On = false;
  recon.gTocrClamp = recon.gTocrOption2 = recon.gEnabledTSD = recon.gTimeCorrectOn = recon.gReconChBox = true;
  c.gActivityThreshold = 55;
  PressureSettings& pressure = PressureDefinitionSettings();
  pressure.driftOn = true;
  pressure.driftAmount = 30, pressure.driftDays = 10, pressure.driftRate = 0.5L;
  SensorDefinitionSettings().condDrift = {.on = true, .start = 7, .amount = 40, .days = 10, .rate = 0.5L};
  ProgramSession().gTimeLinearOn = true;
  ProgramSession().gMeasDuration1 = ProgramSession().gMeasDuration2 = {};
  gMeasurementDefinition.NmsMultiMode = true;
  gMeasurementDefinition.gBlinkOn = true;
  gMeasurementDefinition.NmsOrientation = true;
  settings.sensorOptions.gMagneticField.gMagCorrOn = false;
  ProgramSession().gUseRbd = true;
  settings.sensorOptions.gActivityFlag = false;
  gDataEnvironment().dataNullFlag = true;
}

TEST_F(TypeChangeTest, ANewRecorderTypeStartsFromTheDefaultConversionChoices) {
  window->TakeChosenRecorderType(QBXVessaNr);
  LeaveChoicesOfAnEarlierModel(*window->mainForm(), window->settings());

  ChooseInTheDialog(QBXCTDNr);
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_EQ(CurrentLogger().TypeNr(), QBXCTDNr);

  const ConversionChoices& c = window->mainForm()->gConversionChoices;
  EXPECT_EQ(c.gSeqReconNr, 0);
  // The switches are joined with "or", so the check passes only when all of them are off; a
  // failure does not tell which one stayed on.
  EXPECT_FALSE(c.gCondCorrFlag || c.gPressTcorOn || c.gPressCurChk);
  EXPECT_FALSE(c.gSalNoTempCorr || c.gHRQIon);
  EXPECT_TRUE(c.gMagCorr2On);
  const ReconversionDefinition& recon = window->mainForm()->reconDefinition;
  EXPECT_TRUE(recon.gReconAllMeas);
  EXPECT_EQ(recon.gConvertFromNr, 1);
  // The upper end depends on the model, so it must come from the new type's table entry and not
  // from the Vessa's.
  EXPECT_EQ(recon.gConvertToNr, int32_t(gTypeTable[QBXCTDNr].MaxMeas)) << "the whole memory of the new model";
  EXPECT_FALSE(recon.gTocrClamp || recon.gTocrOption2 || recon.gEnabledTSD || recon.gTimeCorrectOn ||
               recon.gReconChBox);
  EXPECT_EQ(c.gActivityThreshold, 20);

  const PressureSettings& pressure = PressureDefinitionSettings();
  const ConductivityDrift& cond = SensorDefinitionSettings().condDrift;
  EXPECT_FALSE(pressure.driftOn || cond.on || window->session().gTimeLinearOn) << "the drift and time corrections";
  EXPECT_EQ(pressure.driftRate, 0.0L);
  EXPECT_EQ(cond.start, 1);
  EXPECT_EQ(pressure.driftAmount, 0);
  EXPECT_EQ(pressure.driftDays, 1);
  EXPECT_EQ(cond.rate, 0.0L);
  EXPECT_EQ(cond.amount, 0);
  EXPECT_EQ(cond.start, 1);
  EXPECT_EQ(window->session().gMeasDuration1.Days, 1);
  // One day, as in the line above, but told in seconds: 24 * 3600 = 86400.
  EXPECT_EQ(window->session().gMeasDuration2.Seconds, 86400);
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiMode || gMeasurementDefinition.gBlinkOn ||
               gMeasurementDefinition.NmsOrientation);
  EXPECT_TRUE(window->settings().sensorOptions.gMagneticField.gMagCorrOn);
  EXPECT_FALSE(ProgramSession().gUseRbd) << "the backup image was the earlier recorder's";
  EXPECT_TRUE(window->settings().sensorOptions.gActivityFlag);
  EXPECT_FALSE(gDataEnvironment().dataNullFlag);
}

TEST_F(TypeChangeTest, CancelledTypeDialogKeepsTheChoices) {
  window->TakeChosenRecorderType(QBXVessaNr);
  // One choice is enough as a marker: the test above shows that an accepted dialog clears this
  // switch, so finding it still on means the reset did not run.
  window->mainForm()->gConversionChoices.gPressTcorOn = true;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll] {
    auto* form = qobject_cast<TNewRecForm*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    form->reject();
  });
  poll->start(1);
  window->action(MenuId::FileNewRecorderType)->trigger();
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXVessaNr);
  EXPECT_TRUE(window->mainForm()->gConversionChoices.gPressTcorOn);
}

// A trim suits the clock of one recorder: a recorder of the next model chosen answers at its
// own rate, and the raw display of the live values is switched off again.
TEST_F(TypeChangeTest, ANewRecorderTypeConnectsAtItsOwnRateAfterATrimOfTheEarlierModel) {
  window->TakeChosenRecorderType(QBXVessaNr);
  test::WhenShown<TFormTuneBaudrate>([](TFormTuneBaudrate& form) {
    form.Item(0)->click();
    form.ButtonOK->click();
  });
  // BaudTrim() returns true when the dialog is left with OK; the cancelled dialog at the end of
  // the test gives false.
  ASSERT_TRUE(window->BaudTrim());
  test::WhenShown<TConvDefForm>([](TConvDefForm& form) {
    form.OnlBin->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsViewData)->trigger();
  ASSERT_TRUE(window->settings().sensorOptions.gOnlBin);

  ChooseInTheDialog(QbxTiltNr);
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_EQ(CurrentLogger().TypeNr(), QbxTiltNr);
  EXPECT_FALSE(window->settings().sensorOptions.gOnlBin);
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = gLatestFwVersion[QbxTiltNr], .serial = 1234, .pssm = 2};
  recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(r, test::RidFor(r), test::RamFor(r)));
  PlugRecorder();
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  // Being connected is not proof enough, because a first attempt at a wrong rate could be followed
  // by a good one. The recorder's own count of such bytes shows that none was made.
  EXPECT_EQ(recorder->BytesAtWrongRate(), 0) << "no attempt at the earlier model's trimmed rate";
  // The trim dialog offers the nominal rate again.
  test::WhenShown<TFormTuneBaudrate>([](TFormTuneBaudrate& form) {
    EXPECT_EQ(form.ItemIndex(), int(kBaudTrimNominal));
    form.ButtonCancel->click();
  });
  EXPECT_FALSE(window->BaudTrim());
}

// The reconversion switches chosen for one recorder's data (skip invalid measurements, binary
// zero correction) are not carried to a recorder of the next model that offers them too.
TEST_F(TypeChangeTest, ANewRecorderTypeStartsTheReconversionSwitchesOff) {
  window->TakeChosenRecorderType(TarvikTDNr);
  // Looks at the two switches in the next Data Definition dialog, then sets them to `set`.
  const auto inTheDialog = [this](std::vector<bool>& seen, std::optional<bool> set) {
    test::WhenShown<TDRForm>([&seen, set](TDRForm& form) {
      for (QCheckBox* box : {form.SkipInvalidMeasurementsChk, form.EnableBinZeroCorrChBox}) {
        // Both models must offer the two switches; a hidden box found unchecked would say nothing
        // about the reset.
        EXPECT_TRUE(box->isVisibleTo(&form)) << box->text().toStdString();
        seen.push_back(box->isChecked());
        if (set) box->setChecked(*set);
      }
      (set ? form.OKBtn : form.CancelBtn)->click();
    });
    window->action(MenuId::EditDataDefinition)->trigger();
  };
  std::vector<bool> first, kept, afterTheChange;
  inTheDialog(first, true);
  ASSERT_EQ(first, (std::vector<bool>{false, false}));
  // This second look shows that the choices outlive the dialog. Without it, the switches found off
  // after the type change could simply never have been stored.
  inTheDialog(kept, std::nullopt);
  ASSERT_EQ(kept, (std::vector<bool>{true, true})) << "the dialog took both switches";

  ChooseInTheDialog(TarvikZellUsbNr);
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_EQ(CurrentLogger().TypeNr(), TarvikZellUsbNr);

  inTheDialog(afterTheChange, std::nullopt);
  EXPECT_EQ(afterTheChange, (std::vector<bool>{false, false}));
}

// The freeze variant is a mark in the register image of the recorder read: once the user picks
// a type, no recorder is selected and the caption names the type as it is.
TEST_F(TypeChangeTest, ANewRecorderTypeForgetsTheFreezeMarkOfTheRecorderRead) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1239, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[1] = 16;  // the freeze variant
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  // Makes sure the mark took effect, or its absence later would prove nothing.
  ASSERT_EQ(CurrentLogger().LoggerTypeName(), "Tarvik Zell freeze");
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);

  // The first pass picks the model already current, which must drop the mark too. The last returns
  // to it from a Vessa, and the mark must not come back.
  for (TLoggerType type : {TarvikZellNr, QBXVessaNr, TarvikZellNr}) {
    ChooseInTheDialog(type);
    window->action(MenuId::FileNewRecorderType)->trigger();
    ASSERT_EQ(CurrentLogger().TypeNr(), type);
    const std::string name(gTypeTable[type].Name);
    EXPECT_EQ(CurrentLogger().LoggerTypeName(), name);
    EXPECT_FALSE(CurrentLogger().IsTarvikZellFreeze());
    EXPECT_EQ(window->windowTitle().toStdString(),
              applicationTitle() + " - " + name + " - " + window->mainForm()->GetDataPath());
  }
}

}  // namespace
}  // namespace velmora
