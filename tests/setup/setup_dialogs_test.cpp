// The setup dialogs offscreen: filled, confirmed and cancelled as a user
// does, with the definition and the settings image they produce.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "setup/ui/date_time_frame.h"
#include "setup/ui/single_interval_form.h"
#include "setup_dialog_fixture.h"

namespace velmora::test {
namespace {

bool ExecuteSingle() { return TDefNMSForm::Execute(true, false, 0); }

TEST_F(SetupDialogTest, SingleIntervalIsCorrectedOnceThenStoredAndEncoded) {
  Recorder(QBXCTDNr, 20);
  std::vector<std::string> afterFirstOk;
  QString title;
  const bool ok = Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    title = form.windowTitle();
    form.StartTimeConfigFrame()->SetDateTime(now + 1.0);
    form.HSpin()->setValue(1);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(30);
    form.MultiModeItem()->setChecked(true);
    form.MeasPeriodDays2()->setValue(30);
    form.OKBtn2()->click();
    afterFirstOk = Boxes();
    EXPECT_TRUE(form.isVisible()) << "the first OK shows the correction";
    EXPECT_EQ(form.SSpin()->value(), 0);
    form.OKBtn2()->click();
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(title, "Set New Measurement Sequence");
  ASSERT_EQ(afterFirstOk.size(), 1u);
  EXPECT_EQ(afterFirstOk[0], "Interval correction: Only the combinations hour, min, sec or hour-min is allowed");
  EXPECT_NE(boxes->Presented()[0].text.find("Sec. was cleared"), std::string::npos);

  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.gIntervalText, "01:00:00");
  EXPECT_TRUE(d.NmsMultiMode);
  EXPECT_EQ(d.NmsCalcDays, 30);
  EXPECT_NEAR(d.StartDateTime(), DatePart(now + 1.0) + EncodeTime(10, 30, 0, 0), 1e-9);
  EXPECT_NEAR(d.NmsDefaultStartDate + d.NmsDefaultStartTime, d.StartDateTime(), 1e-9);
  for (const TCalcInterval& it : d.NmsIntervals) EXPECT_EQ(it.Seconds, 3600);

  const TMeasurementDefinition back = EncodedAndReadBack();
  EXPECT_EQ(back.NmsTemplateMeasITs[0].H, 1);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].M, 0);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].S, 0);
  EXPECT_EQ(back.NmsGenIM, 0) << "all steps use the one interval";
}

TEST_F(SetupDialogTest, AnEmptyIntervalBecomesTenSecondsAndATooEarlyStartIsMoved) {
  Recorder(QBXCTDNr, 20);
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(now);  // earlier than now + 4 minutes
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(0);
    form.OKBtn2()->click();
    form.OKBtn2()->click();
  }));
  const std::vector<std::string> shown = Boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(boxes->Presented()[0].text.find("Sec. was changed to 10"), std::string::npos);
  EXPECT_EQ(shown[1], "Start time correction: The Start time must be set to at least 3 minutes future value");
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:00:10");
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), DatePart(now) + EncodeTime(10, 34, 0, 0), 1e-9);
}

TEST_F(SetupDialogTest, CancelLeavesTheDefinitionAsItWas) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsSiM = 7;
  gMeasurementDefinition.NmsDefaultStartDate = DatePart(now);  // behind now: the dialog moves it
  const std::string before = Text(gMeasurementDefinition);
  EXPECT_FALSE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    EXPECT_EQ(form.MSpin()->value(), 7);
    form.MSpin()->setValue(9);
    form.DefaultBtn()->click();  // reads the default definition into the template copy
    form.CancelBtn2()->click();
  }));
  EXPECT_EQ(Text(gMeasurementDefinition), before);
}

TEST_F(SetupDialogTest, PreviousPutsBackWhatTheDialogOpenedWith) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsSiH = 2;
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    form.HSpin()->setValue(5);
    form.PreviousBtn()->click();
    EXPECT_EQ(form.HSpin()->value(), 2);
    form.OKBtn2()->click();
  }));
  EXPECT_EQ(gMeasurementDefinition.NmsSiH, 2);
}

TEST_F(SetupDialogTest, AnActivityRecorderHidesSecondsAndStoresItsBurst) {
  Recorder(QbxVessaActNr, 20);
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    EXPECT_TRUE(form.SSpin()->isHidden());
    EXPECT_EQ(form.SaveActChk()->text(), "Save Acc");
    ASSERT_GT(form.BurstCbo()->count(), 9);
    EXPECT_EQ(form.BurstCbo()->itemText(0), " 0.03 (2spm)");
    EXPECT_EQ(form.BurstCbo()->itemText(9), "10  (600spm)");
    form.BurstCbo()->setCurrentIndex(9);
    form.SaveActChk()->setChecked(true);
    form.OKBtn2()->click();
  }));
  EXPECT_EQ(gMeasurementDefinition.gBurstIndex, 9);
  EXPECT_TRUE(gMeasurementDefinition.NmsSaveActBuffer);
  EXPECT_EQ(gMeasurementDefinition.NmsSiS, 0);
}

TEST_F(SetupDialogTest, OtherSettingsShowOnlyWithSomethingInThem) {
  Recorder(TarvikCompassNr, 20);
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    EXPECT_EQ(form.OtherSettingsGrp()->isVisible(), !form.BlinkChk()->isHidden());
    form.VerticalItem()->setChecked(true);
    form.OKBtn2()->click();
  }));
  EXPECT_TRUE(gMeasurementDefinition.NmsOrientation);
}

}  // namespace
}  // namespace velmora::test
