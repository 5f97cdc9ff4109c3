// The setup dialogs offscreen: filled, confirmed and cancelled as a user
// does, with the definition and the settings image they produce.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "core/recorder_session.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/two_interval_form.h"
#include "setup_dialog_fixture.h"

namespace velmora::test {
namespace {

// The dialog is opened by the callable while the test's lambda drives the form. What Execute
// returns comes back through Run: the tests here expect true after an accepted OK and false after
// Cancel.
bool ExecuteSingle() { return TDefNMSForm::Execute(true, false, 0, ProgramSession(), ProgramSettings()); }

TEST_F(SetupDialogTest, SingleIntervalIsCorrectedOnceThenStoredAndEncoded) {
  Recorder(QBXCTDNr, 20);
  std::vector<std::string> afterFirstOk;
  QString title;
  const bool ok = Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    title = form.windowTitle();
    // TDateTime counts in days, so this is the same time tomorrow. A start that far ahead keeps
    // the start time correction out of this test, and only the interval is corrected.
    form.StartTimeConfigFrame()->SetDateTime(now + 1.0);
    // 1 h 0 min 30 s mixes hours with seconds, which the check does not allow. It clears the 30,
    // and 01:00:00 is left.
    form.HSpin()->setValue(1);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(30);
    form.MultiModeItem()->setChecked(true);
    form.MeasPeriodDays2()->setValue(30);
    form.OKBtn2()->click();
    // The boxes are copied between the two clicks, so the size of 1 checked below belongs to the
    // first OK alone.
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
  // The tolerance is in days: 1e-9 of a day is about 0.09 ms, enough for rounding in the sum but
  // far below one second.
  EXPECT_NEAR(d.StartDateTime(), DatePart(now + 1.0) + EncodeTime(10, 30, 0, 0), 1e-9);
  EXPECT_NEAR(d.NmsDefaultStartDate + d.NmsDefaultStartTime, d.StartDateTime(), 1e-9);
  // The single interval is spread over all entries of NmsIntervals, each with 1 h = 3600 s, not
  // just the first.
  for (const TCalcInterval& it : d.NmsIntervals) EXPECT_EQ(it.Seconds, 3600);

  // The definition goes through the settings image and is decoded again, so these checks cover
  // what the registers hold and not only the global definition.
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
    // All three spins at zero would mean no interval at all. This dialog repairs that by setting
    // the seconds to 10, whereas the two interval dialog keeps refusing it.
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(0);
    form.OKBtn2()->click();
    form.OKBtn2()->click();
  }));
  const std::vector<std::string> shown = Boxes();
  // The two corrections come as separate boxes, the interval first and the start time second,
  // which is why the indexes below are fixed.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(boxes->Presented()[0].text.find("Sec. was changed to 10"), std::string::npos);
  EXPECT_EQ(shown[1], "Start time correction: The Start time must be set to at least 3 minutes future value");
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:00:10");
  // The test clock stands at 10:30, and the start is moved four minutes on to 10:34. That is one
  // minute more than the 3 minutes named in the message.
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), DatePart(now) + EncodeTime(10, 34, 0, 0), 1e-9);
}

TEST_F(SetupDialogTest, CancelLeavesTheDefinitionAsItWas) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsSiM = 7;
  gMeasurementDefinition.NmsDefaultStartDate = DatePart(now);  // behind now: the dialog moves it
  // Taken after the two assignments, because they belong to the state that Cancel has to bring
  // back. Comparing the whole definition as text also catches fields the test does not name, such
  // as the start date the dialog moves.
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
  gMeasurementDefinition.NmsMultiMode = true;
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    EXPECT_TRUE(form.MultiModeItem()->isChecked()) << "the stored start mode";
    form.SingleModeItem()->setChecked(true);
    form.HSpin()->setValue(5);
    // Previous brings the hours back from 5 to the stored 2. It leaves the start mode alone:
    // Single, chosen before the click, is still in force at OK, so NmsMultiMode ends up false
    // although it was opened as true.
    form.PreviousBtn()->click();
    EXPECT_EQ(form.HSpin()->value(), 2);
    form.OKBtn2()->click();
  }));
  EXPECT_EQ(gMeasurementDefinition.NmsSiH, 2);
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiMode);
}

TEST_F(SetupDialogTest, AnActivityRecorderHidesSecondsAndStoresItsBurst) {
  Recorder(QbxVessaActNr, 20);
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    EXPECT_TRUE(form.SSpin()->isHidden());
    EXPECT_EQ(form.SaveActChk()->text(), "Save Acc");
    // Guards the itemText(9) call below, since index 9 exists only with at least ten entries.
    ASSERT_GT(form.BurstCbo()->count(), 9);
    EXPECT_EQ(form.BurstCbo()->itemText(0), " 0.03 (2spm)");
    // The two numbers of an entry differ by a factor of 60: 10 x 60 = 600 here, and 0.03 x 60 =
    // 1.8, shown as 2, in the first entry.
    EXPECT_EQ(form.BurstCbo()->itemText(9), "10  (600spm)");
    form.BurstCbo()->setCurrentIndex(9);
    form.SaveActChk()->setChecked(true);
    form.OKBtn2()->click();
  }));
  // The stored value is the position in the list, not the rate shown in the text, so reordering
  // the entries would change what a stored definition means.
  EXPECT_EQ(gMeasurementDefinition.gBurstIndex, 9);
  EXPECT_TRUE(gMeasurementDefinition.NmsSaveActBuffer);
  EXPECT_EQ(gMeasurementDefinition.NmsSiS, 0);
}

TEST_F(SetupDialogTest, OtherSettingsShowOnlyWithSomethingInThem) {
  Recorder(TarvikCompassNr, 20);
  ASSERT_TRUE(Run<TDefNMSForm>(ExecuteSingle, [&](TDefNMSForm& form) {
    // isHidden tells whether the check box itself was hidden, whatever its parents do. With
    // isVisible the check would prove little, because a child of a hidden group is never visible.
    EXPECT_EQ(form.OtherSettingsGrp()->isVisible(), !form.BlinkChk()->isHidden());
    form.VerticalItem()->setChecked(true);
    form.OKBtn2()->click();
  }));
  EXPECT_TRUE(gMeasurementDefinition.NmsOrientation);
}

// ---- seven interval types ----

bool ExecuteMultiple() { return TDefDMNForm::Execute(true, false, 0, ProgramSession(), ProgramSettings()); }

// The spins are numbered from 1 to 14. Odd steps get a and even steps get b, so (1, 2) gives 1, 2,
// 1, 2 and so on.
void Alternate(TDefDMNForm& form, int a, int b) {
  for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k % 2 ? a : b);
}

// Types count from 1 on the form but from 0 in the definition: what is set here for type 2 is
// checked as NmsMeasITs[1].
void SetType(TDefDMNForm& form, int type, int h, int m, int s, int n) {
  form.HS(type)->setValue(h);
  form.MS(type)->setValue(m);
  form.SS(type)->setValue(s);
  form.NS(type)->setValue(n);
}

TEST_F(SetupDialogTest, SevenTypesAreCheckedRoundedAndEncodedInTheirSequence) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsMultiInterval = true;
  // Type 5 gets 3 hours beforehand, so that a later overwrite by the zeros typed into the form
  // would show.
  gMeasurementDefinition.NmsMeasITs[4] = {3, 0, 0, 5, 0, {}};
  std::size_t refusal = 0;
  ASSERT_TRUE(Run<TDefDMNForm>(ExecuteMultiple, [&](TDefDMNForm& form) {
    EXPECT_EQ(form.windowTitle(), "Set New Measurement Sequence");
    form.StartTimeConfigFrame()->SetDateTime(now + 2.0);
    Alternate(form, 1, 2);
    SetType(form, 1, 0, 10, 0, 6);
    // 30 s x 61 = 1830 s, which is 30.5 minutes and therefore refused. The check rounds the count
    // up to 62, giving 1860 s or 31 whole minutes.
    SetType(form, 2, 0, 0, 30, 61);
    SetType(form, 5, 0, 0, 0, 1);  // not in the sequence: neither checked nor stored
    form.OKBtn2()->click();
    refusal = boxes->Presented().size();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[1].N, 62) << "the check stores the rounded count";
    EXPECT_EQ(form.NS(2)->value(), 61) << "the spins keep what the user typed";
    form.NS(2)->setValue(62);
    form.OKBtn2()->click();
  }));
  ASSERT_EQ(refusal, 1u);
  const MessageBoxRequest box = boxes->Presented()[0];
  EXPECT_EQ(box.caption, "Interval correction");
  EXPECT_NE(box.text.find("Sec times number must be multiples of 60"), std::string::npos);
  EXPECT_NE(box.text.find("2. Measurement interval : 00:00:30      00062"), std::string::npos) << box.text;
  // Type 5 holds an empty interval at this point, yet it must not be listed in the message because
  // no step uses it.
  EXPECT_EQ(box.text.find("5. Measurement"), std::string::npos);

  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.NmsMeasITs[4].H, 3) << "type 5 keeps its values";
  EXPECT_EQ(d.NmsIntervals[0].Seconds, 600);
  EXPECT_EQ(d.NmsIntervals[1].N, 62);
  // Steps are numbered from 1 in these arrays as well, so index 0 is left out of the comparison.
  for (std::size_t k = 1; k <= 14; ++k) {
    EXPECT_EQ(d.NmsIntSeq[k], k % 2 ? 1 : 2);
    EXPECT_EQ(d.NmsCalcIntSeq[k], k % 2 ? 1 : 2);
  }
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(&image);
  for (int step = 1; step <= 14; ++step) EXPECT_EQ(GetSequenceStep(image, step), step % 2 ? 1 : 2);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].M, 10);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].N, 6);
  EXPECT_EQ(back.NmsTemplateMeasITs[1].S, 30);
  EXPECT_EQ(back.NmsTemplateMeasITs[1].N, 62);
  EXPECT_EQ(back.NmsGenIM, 1);
}

TEST_F(SetupDialogTest, CancelUndoesWhatARefusedCheckStored) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsIntSeq[2] = 0;  // a null step this recorder cannot keep
  // The snapshot holds the null step. The form shows that step as 1, so Cancel has to put back the
  // 0 and not the value on the form.
  const std::string before = Text(gMeasurementDefinition);
  EXPECT_FALSE(Run<TDefDMNForm>(ExecuteMultiple, [&](TDefDMNForm& form) {
    EXPECT_EQ(form.IntervalSpn(2)->minimum(), 1);
    EXPECT_EQ(form.IntervalSpn(2)->value(), 1);
    // Every step uses type 3, so its count of 61 is certain to be checked; a type outside the
    // sequence would be passed over.
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(3);
    SetType(form, 3, 0, 0, 30, 61);
    form.OKBtn2()->click();
    // The refused OK has already written the rounded count into the global definition, so closing
    // the form without storing is not enough for Cancel.
    EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[2].N, 62);
    form.CancelBtn2()->click();
  }));
  EXPECT_EQ(Text(gMeasurementDefinition), before);
}

TEST_F(SetupDialogTest, ATemperatureOnlyRecorderCountsInPairs) {
  Recorder(QBXWiskNr, 20).SetSubTypeActive(true);
  ASSERT_TRUE(gHasSubType[QBXWiskNr]);
  ASSERT_TRUE(Run<TDefDMNForm>(ExecuteMultiple, [&](TDefDMNForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
    // 5 min x 61 is a whole number of minutes, so the rule on multiples of 60 seconds is met and
    // only the rule on even counts can refuse it. With 62 both rules hold.
    SetType(form, 1, 0, 5, 0, 61);
    form.OKBtn2()->click();
    EXPECT_EQ(Boxes().size(), 1u);
    form.NS(1)->setValue(62);
    form.OKBtn2()->click();
  }));
  EXPECT_NE(boxes->Presented()[0].text.find("For a T-only logger the number of measurements must be an even number"),
            std::string::npos);
  EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[0].N, 62);
}

// ---- two intervals ----

bool ExecuteTwo() { return TDefNMS2Form::Execute(true, false, 0, ProgramSession(), ProgramSettings()); }

TEST_F(SetupDialogTest, TwoIntervalsAreRefusedUntilTheyEndOnWholeMinutes) {
  Recorder(TarvikZellNr, 20);
  ProgramSession().gRidImage.fill(0);
  ASSERT_TRUE(Run<TDefNMS2Form>(ExecuteTwo, [&](TDefNMS2Form& form) {
    form.StartTimeConfigFrame()->SetDateTime(now + 1.0);
    // 7 s x 100 = 700 s, or 11 min 40 s, is refused. The 120 entered later gives 840 s, exactly 14
    // minutes.
    form.HSpin(1)->setValue(0), form.MSpin(1)->setValue(0), form.SSpin(1)->setValue(7), form.NSpin(1)->setValue(100);
    form.HSpin(2)->setValue(1), form.MSpin(2)->setValue(30), form.SSpin(2)->setValue(0), form.NSpin(2)->setValue(500);
    form.OKBtn2()->click();
    EXPECT_TRUE(form.isVisible()) << "700 s are not whole minutes";
    EXPECT_EQ(form.NSpin(1)->value(), 100);
    form.NSpin(1)->setValue(120);
    form.OKBtn2()->click();
  }));
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_NE(boxes->Presented()[0].text.find("Sec times number must be multiples of 60"), std::string::npos);
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.NmsMiS1, 7);
  EXPECT_EQ(d.NmsMiN1, 120);
  EXPECT_EQ(d.NmsMiH2, 1);
  // This dialog writes the alternating sequence 1, 2, 1, 2 itself; the test sets no steps.
  for (std::size_t k = 1; k <= 14; ++k) EXPECT_EQ(d.NmsCalcIntSeq[k], k % 2 ? 1 : 2);
  // The five types the dialog does not offer, indexes 2 to 6, take over the 7 seconds of the first
  // interval.
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(d.NmsIntervals[i].Seconds, 7);
  gMeasurementDefinition.NmsMultiInterval = true;  // as the define action chose it
  const TMeasurementDefinition back = EncodedAndReadBack();
  EXPECT_EQ(back.NmsI1S, 7);
  EXPECT_EQ(back.NmsI1N, 120);
  EXPECT_EQ(back.NmsI2H, 1);
  EXPECT_EQ(back.NmsI2M, 30);
  EXPECT_EQ(back.NmsI2N, 500);
}

TEST_F(SetupDialogTest, AnEmptyIntervalStaysRefused) {
  Recorder(TarvikZellNr, 20);
  const std::string before = Text(gMeasurementDefinition);
  EXPECT_FALSE(Run<TDefNMS2Form>(ExecuteTwo, [&](TDefNMS2Form& form) {
    form.HSpin(2)->setValue(0), form.MSpin(2)->setValue(0), form.SSpin(2)->setValue(0);
    form.OKBtn2()->click();
    // A second OK without any change must be refused again. Nothing is corrected in between, so
    // two boxes are counted and Cancel is the way out.
    form.OKBtn2()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes->Presented().size(), 2u);
    form.CancelBtn2()->click();
  }));
  EXPECT_EQ(Text(gMeasurementDefinition), before);
}

}  // namespace
}  // namespace velmora::test
