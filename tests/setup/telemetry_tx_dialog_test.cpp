// The telemetry transmitter's setup dialog offscreen, run as the main window
// runs it (through the setup dialog table, since this edition's Recorder menu
// does not offer the transmitter), with the settings image it encodes to.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include "core/current_logger.h"
#include "core/user_settings.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/krest_pulse_frame.h"
#include "setup/ui/setup_dialog_table.h"
#include "setup/ui/telemetry_tx_form.h"
#include "setup_dialog_fixture.h"

namespace velmora::test {
namespace {

// Runs the transmitter dialog through the setup dialog table and puts back the state that outlives
// a form: the session's production mode, the two pulse frames and the kept test-pulse flag.
class TransmitterDialogTest : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    savedProduction_ = ProgramSession().gProductionMode;
  }
  void TearDown() override {
    // Restored before the base class tears down. The frames and the flag are shared by successive
    // dialogs, so values typed in one test would otherwise appear in the next.
    ProgramSession().gProductionMode = savedProduction_;
    // The next test starts with a fresh program's pulses.
    delete &TKrestTxPulseConfigFrame::GetFrame();
    delete &TDefNMSKrestForm::OwnPulseFrame();
    TDefNMSKrestForm::KeptTestPulse() = false;
    SetupDialogTest::TearDown();
  }
  // A name without a table entry gives false rather than a call through an empty result, so the
  // tests fail at their ASSERT_TRUE.
  static bool Execute() {
    const auto dialog = SetupDialogFor("TDefNMSKrestForm");
    return dialog && (*dialog)(true, false, 0, ProgramSession(), ProgramSettings(), nullptr);
  }

 private:
  bool savedProduction_ = false;
};

TEST_F(TransmitterDialogTest, OpeningTheDialogDoesNotMoveTheTransmissionTime) {
  Recorder(KrestTxNr, 20);
  // Production mode makes the transmission time group visible; the other test covers the hidden
  // case.
  ProgramSession().gProductionMode = true;
  const TDateTime stored = EncodeDate(2027, 1, 20) + EncodeTime(9, 15, 0, 0);
  gMeasurementDefinition.gTransmissionDateTime = stored;
  // OK stores the shown time each time, so a conversion that shifted it would be carried into the
  // second opening and add up.
  for (int opening = 0; opening < 2; ++opening) {
    TDateTime shown = 0;
    QString title;
    ASSERT_TRUE(Run<TDefNMSKrestForm>(Execute, [&](TDefNMSKrestForm& form) {
      title = form.windowTitle();
      shown = form.TransmissionTimeConfig()->DateTime();
      EXPECT_FALSE(form.TransmissionTimeGrp()->isHidden());
      TKrestTxPulseConfigFrame& f = *form.KrestTxPulseConfigFrame();
      f.PulseSpn()->setValue(800);
      f.PulseIntervalSpn()->setValue(1500);
      f.PackageIntervalSpn()->setValue(40);
      form.TestTPChk()->setChecked(true);
      form.OKBtn2()->click();
    }));
    EXPECT_EQ(title, "DefNMSKrestForm");
    EXPECT_NEAR(shown, stored, 1e-6) << "opening " << opening;
  }
  EXPECT_NEAR(gMeasurementDefinition.gTransmissionDateTime, stored, 1e-6);
  RegisterImage image;
  EncodedAndReadBack(&image);
  // 800 = 0x0320 and 1500 = 0x05DC, low byte first; package interval; test pulse.
  const uint8_t pulses[] = {0x20, 0x03, 0xDC, 0x05, 40, 1};
  // The pulse settings fill registers 133 to 138, and the transmission time follows directly at
  // 139 to 143.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(image.at(133 + i), pulses[i]) << "register " << 133 + i;
  // 20 Jan 2027 09:15 in BCD.
  const uint8_t transmission[] = {0x27, 0x01, 0x20, 0x09, 0x15};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(image.at(139 + i), transmission[i]) << "register " << 139 + i;
}

TEST_F(TransmitterDialogTest, ANormalUserGetsTheStartAndTheDefaultPulses) {
  Recorder(KrestTxNr, 20);
  ProgramSession().gProductionMode = false;
  // Well before the start the dialog offers, so it cannot stand and is replaced.
  gMeasurementDefinition.gTransmissionDateTime = EncodeDate(2020, 1, 1);
  TDateTime start = 0, shown = 0;
  bool hidden = false;
  ASSERT_TRUE(Run<TDefNMSKrestForm>(Execute, [&](TDefNMSKrestForm& form) {
    // Read while the form still exists. isHidden tells whether the widget itself was hidden,
    // whereas isVisible would also depend on its parents.
    hidden = form.findChild<QGroupBox*>("GroupBox1")->isHidden() && form.TransmissionTimeGrp()->isHidden() &&
             form.TestTPChk()->isHidden() && form.OtherSettingsGrp()->isHidden();
    start = form.StartTimeConfigFrame()->DateTime();
    shown = form.TransmissionTimeConfig()->DateTime();
    form.OKBtn2()->click();
  }));
  EXPECT_TRUE(hidden);
  EXPECT_NEAR(shown, start + 10.0, 1e-6) << "an old transmission time becomes the start + 10 days";
  const TKrestTxPulseConfig& p = gMeasurementDefinition.NmsKrestTxPulse;
  // These defaults differ from the 800, 1500 and 40 typed in the other test, so leftovers from a
  // shared frame would be noticed.
  EXPECT_EQ(p.FPulse, 700);
  EXPECT_EQ(p.FPulseInterval, 1700);
  EXPECT_EQ(p.FPackageInterval, 50);
  EXPECT_FALSE(gMeasurementDefinition.NmsKrestTestTP);
}

}  // namespace
}  // namespace velmora::test
