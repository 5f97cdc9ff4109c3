// The start-time dialog of a restart, the interval-count choice, and a setup
// dialog run for the connection wizard without being shown.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/recorder_session.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/start_time_choosers.h"
#include "setup_dialog_fixture.h"

namespace velmora::test {
namespace {

using StartTimeChoosersTest = SetupDialogTest;

// Each Answer is created before Execute is called, and its lambda both records what the dialog
// shows and presses the button that ends it. One recorder type keeps local time, the other UTC.
TEST_F(StartTimeChoosersTest, TheRestartStartIsChosenInLocalTime) {
  struct Case {
    TLoggerType type;
    bool utc;
  } cases[] = {{QBXCTDNr, false}, {PTHessalNr, true}};
  for (const Case& c : cases) {
    Recorder(c.type, 20);
    const TDateTime proposed = EncodeDate(2026, 7, 1) + EncodeTime(12, 6, 0, 0);  // in the recorder's time base
    TDateTime start = proposed;
    bool labelShown = false;
    TDateTime shown = 0;
    Answer<TNMSDateTime> user([&](TNMSDateTime& form) {
      EXPECT_EQ(form.windowTitle(), "Recorder Start Date & Time");
      labelShown = !form.UtcLbl()->isHidden();
      shown = form.Frame()->DateTime();
      form.Frame()->StartTimeMinSpn()->setValue(30);
      form.OkButton()->click();
    });
    ASSERT_TRUE(TNMSDateTime::Execute(start));
    EXPECT_EQ(labelShown, c.utc);
    const TDateTime local = c.utc ? TUtc::UtcTimeToLocalTime(proposed) : proposed;
    // The unit is a day, so 1e-6 allows for rounding of about 0.09 seconds in the conversions.
    EXPECT_NEAR(shown, local, 1e-6);
    // Only the minutes are edited, so the expected time keeps the hour of the local time, not of
    // the proposed one. With a zone 5:30 ahead, 12:06 UTC shows as 17:36, becomes 17:30 and
    // returns as 12:00 UTC.
    const TDateTime chosen = DatePart(local) + EncodeTime(DecodeTime(local).hour, 30, 0, 0);
    EXPECT_NEAR(start, c.utc ? TUtc::LocalTimeToUtcTime(chosen) : chosen, 1e-6);
  }
  // Cancel leaves the start alone.
  TDateTime start = 5.0;
  Answer<TNMSDateTime> cancel([](TNMSDateTime& form) { form.CancelButton()->click(); });
  EXPECT_FALSE(TNMSDateTime::Execute(start));
  // An exact comparison is right here: a cancelled run must not write back even a value converted
  // to local time and back.
  EXPECT_EQ(start, 5.0);
}

TEST_F(StartTimeChoosersTest, TheIntervalCountChoice) {
  Recorder(QBXCTDNr, 20);
  TMeasurementDefinition def;
  def.NmsMultiInterval = true;
  Answer<TMForm> single([](TMForm& form) {
    EXPECT_TRUE(form.MRbtn()->isChecked()) << "the definition's choice is shown";
    form.SRbtn()->setChecked(true);
    form.OkBtn()->click();
  });
  EXPECT_TRUE(ExecuteMeasIntervalChoice(def));
  EXPECT_FALSE(def.NmsMultiInterval);
  // The definition now holds false from the first run, so choosing the other button before Cancel
  // would show up if the form wrote its choice too early.
  Answer<TMForm> cancel([](TMForm& form) {
    form.MRbtn()->setChecked(true);
    form.CBtn()->click();
  });
  EXPECT_FALSE(ExecuteMeasIntervalChoice(def));
  EXPECT_FALSE(def.NmsMultiInterval) << "Cancel changes nothing";
}

TEST_F(StartTimeChoosersTest, TheConnectionWizardRunsTheDialogUnseenWithTheDefaultDefinition) {
  Recorder(QBXCTDNr, 20);
  gMeasurementDefinition.NmsSiM = 9;
  // The default definition file of the NMS folder: a 0:30:00 interval.
  gMeasurementDefinition.NmsIntervalM = 30;
  gMeasurementDefinition.NmsIntervalH = 0;
  gMeasurementDefinition.NmsTemplateName = "--------";
  // The 30 minutes go to the file, and the next line puts 2 in memory. The 00:30:00 checked below
  // can therefore only come from reading the file again.
  WriteNmsIni(gMeasurementDefinition, *ProgramSession().gCurrentLogger, nmsTemplate, now,
              ProgramDefinitionFileContext(ProgramSession()));
  gMeasurementDefinition.NmsIntervalM = 2;
  // A start one minute ahead is too early and is moved.
  ASSERT_TRUE(TDefNMSForm::Execute(false, true, now + 1.0 / 1440, ProgramSession(), ProgramSettings()));
  EXPECT_EQ(TNmsBaseForm::Shown(), nullptr);
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:30:00");
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), DatePart(now) + EncodeTime(10, 34, 0, 0), 1e-9);
  // The count must hold before the first box is read, since indexing an empty list is undefined.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Start time correction: The Start time must be set to at least 3 minutes future value");
}

}  // namespace
}  // namespace velmora::test
