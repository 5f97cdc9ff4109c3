// The battery dialogs as a user meets them: the calculator parameters from the Settings
// menu, the battery life from the Wizards menu written into the simulated recorder, and
// the recharge question's colours.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "core/calculator_inputs.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/register_operations.h"
#include "core/ui/new_rec_form.h"
#include "setup/calc_parameters.h"
#include "setup/nms_report.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/battery_life_form.h"
#include "setup/ui/calc_parameters_form.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/recharge_form.h"

namespace velmora {
namespace {

// Runs `act` on the dialog once it shows; the dialog must end the modal loop.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  // The action that opens the dialog blocks inside a modal loop, so the helper is armed beforehand
  // and returns at once. The loop delivers the ticks, and `act` is captured by copy because the
  // caller's argument is gone by then.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    Dialog* dialog = Dialog::Instance();
    if (!dialog || !dialog->isVisible()) return;
    // Stopping before `act` matters: a click inside it can run events again, and another tick
    // would then repeat the whole action. deleteLater is used since the timer is still emitting
    // its own signal here.
    timer->stop();
    timer->deleteLater();
    act(*dialog);
  });
  timer->start();
}

// Gives the labels in the order of MemoryItems, so an index into the result is the same item index
// that gCalcMemoryMode stores after OK.
QStringList ItemTexts(const TDefCalcForm& form) {
  QStringList texts;
  for (QRadioButton* item : form.MemoryItems()) texts << item->text();
  return texts;
}

// Tests act through menu actions, whose trigger returns only after the dialogs have closed.
// Whatever answers a dialog must therefore be queued before the trigger, and what it saw is kept
// in locals and checked afterwards.
class BatteryWindowsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    // The value is program-wide and one test changes it to -5, so both SetUp and TearDown put 25
    // in place; otherwise the result would depend on the order of the tests.
    window->settings().sensorOptions.gDremoTemperature = 25;
    // Date values count days, so adding 0.5 means noon of that fixed day. The hook is static and
    // outlives the fixture, which is why TearDown sets it back to null.
    TBatteryLifeForm::clock = [] { return EncodeDate(2026, 12, 14) + 0.5; };
    // Starting and connecting share one clock, so a start time computed from startOptions.now()
    // lies ahead of the time used while connecting.
    window->startOptions.now = window->connectOptions.now;
  }
  void TearDown() override {
    TBatteryLifeForm::clock = nullptr;
    TearDownWindow();
    ProgramSettings().sensorOptions.gDremoTemperature = 25;
    // A report left here would satisfy the has_value() check of the computed battery life test
    // without any sequence having been defined.
    NmsCalcResult().reset();
  }

  // Connects the simulated recorder `r` from the Recorder menu.
  void Connect(const test::RecorderSetup& r) {
    // The register and memory images are both derived from the same setup, so they agree with each
    // other. A test that needs an altered register image has to call StartRecorder itself.
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected)
        << ::testing::PrintToString(asked) << window->connectLines().join('\n').toStdString();
    // Connecting leaves its own traffic in the log. Clearing it means that DataWrites later shows
    // only what the test itself caused, and that an empty result proves nothing was written.
    recorder->ClearLog();
  }

  // Wizards > Change Battery Life; its first step's model question is answered with the
  // recorder's own model, which it offers.
  void RunBatteryWizard() {
    // The zero-delay shot is queued before the trigger and runs once an event loop turns, which is
    // that of the model question. Existing() may give null, hence the check before isVisible().
    QTimer::singleShot(0, [] {
      if (TNewRecForm* form = TNewRecForm::Existing(); form && form->isVisible()) form->okButton()->click();
    });
    window->action(MenuId::WizardChangeBatteryLife)->trigger();
  }
};

TEST_F(BatteryWindowsTest, WithoutARecorderTheSettingsMenuDescribesTheRecorderToAssume) {
  window->mainForm()->SelectRecorderType(TarvikZellNr, false);
  ASSERT_TRUE(CurrentLogger().RecorderNotSelected);
  QAction* item = window->action(MenuId::SettingsNmsCalc);
  window->RefreshMenus();
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->text(), "NMS Time and Energy calc.");
  // Set in advance so that the dialog opens with the high-res box ticked; after OK with the box
  // unticked the flag must have become false.
  window->session().gType0Fw22 = true;
  QStringList highRes, standard;
  QString title;
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    title = form.windowTitle();
    EXPECT_TRUE(form.RG()->isVisible());
    EXPECT_FALSE(form.GBPnl()->isVisible()) << "model 0 has no usage figure";
    EXPECT_EQ(form.BurstChk()->text(), "High Res type");
    EXPECT_TRUE(form.BurstChk()->isChecked());
    EXPECT_FALSE(form.TempOnlyChk()->isVisible());
    highRes = ItemTexts(form);
    EXPECT_TRUE(form.MemoryItems()[2]->isChecked()) << "the third item before any choice";
    // This click unticks the box, and the labels must change at once while the dialog is open: the
    // third item goes from 260 to 349 kmeas with the same 525 kB.
    form.BurstChk()->click();
    standard = ItemTexts(form);
    EXPECT_TRUE(form.MemoryItems()[2]->isChecked()) << "the choice stays";
    // The fourth item differs from the preselected third one, so the stored mode 3 can come only
    // from this click and not from the default.
    form.MemoryItems()[3]->click();
    form.OKBtn()->click();
  });
  item->trigger();
  EXPECT_EQ(title, "Set NMS Batt. Calc.  parameters ");
  ASSERT_EQ(highRes.size(), 5);
  EXPECT_EQ(highRes[2], "525 kB / 260 kmeas");
  ASSERT_EQ(standard.size(), 5);
  EXPECT_EQ(standard[2], "525 kB / 349 kmeas");
  EXPECT_EQ(window->session().gCalcMemoryMode, 3);
  EXPECT_EQ(window->session().gCalcMemorySize, 786199);
  EXPECT_FALSE(window->session().gType0Fw22);
  // OK also sets the firmware version of the recorder to assume, and that shows in the current
  // logger although no recorder has been read.
  EXPECT_EQ(CurrentLogger().RecVersion(), 17);

  // The next call starts from that choice; Cancel keeps everything.
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    EXPECT_TRUE(form.MemoryItems()[3]->isChecked());
    // Picks a different item before cancelling. If the click itself stored anything, the mode
    // would read 0 below instead of 3.
    form.MemoryItems()[0]->click();
    form.CancelBtn()->click();
  });
  item->trigger();
  EXPECT_EQ(window->session().gCalcMemoryMode, 3);
  EXPECT_EQ(window->session().gCalcMemorySize, 786199);
}

// The conductivity recorder with "CT Type" ticked has the capacities of its CT list: the items
// follow the box as the user ticks and unticks it, the chosen item staying chosen.
TEST_F(BatteryWindowsTest, TheMemoryItemsFollowTheCtBox) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  ASSERT_TRUE(CurrentLogger().RecorderNotSelected);
  std::string before, ticked, unticked;
  bool chosenStays = false;
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    ASSERT_TRUE(form.CT()->isVisible());
    EXPECT_FALSE(form.CT()->isChecked());
    before = ItemTexts(form).join(" | ").toStdString();
    // Model 5 preselects its second item, so the first is chosen here. A rebuild of the list that
    // fell back to the default would then be noticed.
    form.MemoryItems()[0]->click();
    form.CT()->click();
    ticked = ItemTexts(form).join(" | ").toStdString();
    chosenStays = form.MemoryItems()[0]->isChecked();
    // Unticking must bring back the first list exactly, which is compared with `before` as one
    // joined string.
    form.CT()->click();
    unticked = ItemTexts(form).join(" | ").toStdString();
    form.CancelBtn()->click();
  });
  window->action(MenuId::SettingsNmsCalc)->trigger();
  // Model 5: 200 and 390 kB hold 43 and 87 thousand measurements, 86 and 174 in the CT variant.
  EXPECT_EQ(before, "200 kB / 43 kmeas | 390 kB / 87 kmeas");
  EXPECT_EQ(ticked, "200 kB / 86 kmeas | 390 kB / 174 kmeas");
  EXPECT_TRUE(chosenStays);
  EXPECT_EQ(unticked, before);
}

// Outside the Quorra edition the QBX Wisk assumed before any recorder is read has firmware 14
// and its larger memory: the calculator offers that memory, the second item, first.
TEST_F(BatteryWindowsTest, TheAssumedWiskOffersItsLargerMemoryFirst) {
  window->mainForm()->SelectRecorderType(QBXWiskNr, false);
  bool larger = false;
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    larger = form.MemoryItems()[1]->isChecked();
    // OK without touching an item shows that the preselection itself is stored, here as mode 1.
    form.OKBtn()->click();
  });
  window->action(MenuId::SettingsNmsCalc)->trigger();
  EXPECT_TRUE(larger);
  EXPECT_EQ(window->session().gCalcMemoryMode, 1);
}

TEST_F(BatteryWindowsTest, TheDremoTemperatureReachesTheReport) {
  window->mainForm()->SelectRecorderType(TLoggerType(37), false);
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    EXPECT_TRUE(form.DremoTempPnl()->isVisible());
    EXPECT_EQ(form.DremoTemp()->value(), 25);
    // A negative value differs from the default of 25 and shows that the box accepts temperatures
    // below zero.
    form.DremoTemp()->setValue(-5);
    form.OKBtn()->click();
  });
  window->action(MenuId::SettingsNmsCalc)->trigger();
  EXPECT_EQ(window->settings().sensorOptions.gDremoTemperature, -5);
}

TEST_F(BatteryWindowsTest, OnLineALogicRecorderIsAskedOnlyItsTimeOnDeck) {
  Connect({.type = TLoggerType(7), .firmware = 10, .serial = 77, .pssm = 2});
  // With a recorder connected the memory is already known, so OK may change only the time on deck.
  // These three values are noted before the dialog and must be the same after it.
  const int32_t memory = window->session().gCalcMemorySize;
  const int mode = window->session().gCalcMemoryMode;
  const uint16_t gps = window->session().gCalcSetup.NGPS;
  WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    EXPECT_FALSE(form.RG()->isVisible());
    EXPECT_FALSE(form.TempOnlyPnl()->isVisible());
    // For this model the usage panel offers the time on deck and hides the GPS fixes; the two
    // inputs exclude each other.
    EXPECT_TRUE(form.NLogic()->isVisible());
    EXPECT_FALSE(form.NGPS()->isVisible());
    form.NLogic()->setValue(30);
    form.OKBtn()->click();
  });
  window->action(MenuId::SettingsNmsCalc)->trigger();
  EXPECT_EQ(window->session().gCalcSetup.LTP, 30);
  EXPECT_EQ(window->session().gCalcSetup.NGPS, gps);
  EXPECT_EQ(window->session().gCalcMemorySize, memory);
  EXPECT_EQ(window->session().gCalcMemoryMode, mode);
}

// The usage figures the calculator assumes before the user gives any: 60 % of the time on
// deck for the logic recorder, 100 GPS fixes. A figure typed for one model does not carry
// over to the next model chosen.
TEST_F(BatteryWindowsTest, EachModelChosenStartsTheCalculatorWithItsDefaultUsageFigures) {
  // Chooses the logic model, opens the calculator, notes the figure it starts with and stores
  // `typed` with OK. The returned figure is the one shown before typing, or -1 if the dialog did
  // not show.
  const auto timeOnDeckShown = [&](int typed) {
    window->mainForm()->SelectRecorderType(QBXLogicNr, false);
    int shown = -1;
    WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
      EXPECT_TRUE(form.NLogic()->isVisible());
      shown = form.NLogic()->value();
      form.NLogic()->setValue(typed);
      form.OKBtn()->click();
    });
    window->action(MenuId::SettingsNmsCalc)->trigger();
    return shown;
  };
  EXPECT_EQ(timeOnDeckShown(30), 60);
  EXPECT_EQ(window->session().gCalcSetup.LTP, 30);
  EXPECT_EQ(window->session().gCalcSetup.NGPS, 100);
  // Going to another model and back is what discards the typed 30. The second call must show 60
  // again, although it stores 45 afterwards.
  window->mainForm()->SelectRecorderType(QBXWiskNr, false);
  EXPECT_EQ(timeOnDeckShown(45), 60);
  EXPECT_EQ(window->session().gCalcSetup.LTP, 45);
}

TEST_F(BatteryWindowsTest, ATypedBatteryLifeIsWrittenAsTheRecorderGoesToSleep) {
  Connect({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  QString title;
  bool setDuringDialog = false;
  WhenShown<TBatteryLifeForm>([&](TBatteryLifeForm& form) {
    title = form.windowTitle();
    // Read while the dialog is still open and before OK, so the flag is already true at that
    // point. After the wizard it must be false again.
    setDuringDialog = window->session().gBatteryLifeSet;
    EXPECT_TRUE(form.UserDefRb()->isChecked());
    EXPECT_FALSE(form.Weeks()->isEnabled());
    // The label reads "xxx" as long as no battery use has been computed, and the weeks box stays
    // disabled while the typed level is the chosen source.
    EXPECT_EQ(form.CalcbattleftLb()->text(), "xxx");
    // Half of 65535 is 32767.5, which is written as 32768 = 0x8000: low byte 0x00 in register 16
    // and high byte 0x80 in register 17.
    form.UserTotBattLeft()->setValue(50);
    form.OkBtn()->click();
  });
  RunBatteryWizard();
  EXPECT_EQ(title, "Set Battery Life");
  EXPECT_TRUE(setDuringDialog);
  EXPECT_FALSE(window->session().gBatteryLifeSet) << "the level entered does not outlive the change";
  const auto writes = recorder->DataWrites(2);
  ASSERT_FALSE(writes.empty()) << ::testing::PrintToString(asked);
  EXPECT_EQ(writes[0].command, gTypeTable[QBXVessaNr].CmHNr);
  // The block written starts at register 16, so register n is found at data[n - 16]. Register 45
  // is at index 29, and the block must therefore hold at least 30 bytes.
  ASSERT_GT(writes[0].data.size(), 45u - 16u);
  EXPECT_EQ(writes[0].data[0], 0x00) << "register 16: 32768 = 50 %";
  EXPECT_EQ(writes[0].data[1], 0x80) << "register 17";
  EXPECT_EQ(writes[0].data[45 - 16], 1) << "power-saving sleep";
  EXPECT_FALSE(ProgramSession().gConnected) << "the recorder sleeps";
  const auto shown = boxes->Presented();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().caption, "Repeat wizard") << "the wizard offers the next recorder";
}

TEST_F(BatteryWindowsTest, ACancelledBatteryLifeLeavesTheRecorderAsItWas) {
  Connect({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  WhenShown<TBatteryLifeForm>([](TBatteryLifeForm& form) {
    form.UserTotBattLeft()->setValue(10);
    form.CancelBtn()->click();
  });
  RunBatteryWizard();
  EXPECT_TRUE(recorder->DataWrites().empty()) << "the wizard has ended: nothing more comes";
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_FALSE(window->session().gBatteryLifeSet);
}

TEST_F(BatteryWindowsTest, AComputedBatteryLifeNeedsAReportAndMeasuringWeeks) {
  Connect({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  // Answers the question about a single or multiple sequence in advance, so that no further dialog
  // waits for an answer during the wizard.
  window->askSingleOrMultiple = [] { return 1; };
  // Dates count days, so 10.0 / 1440 is ten minutes and the start lies in the future of the test's
  // clock.
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  QString weekly, used, left;
  bool refusedWithoutComputation = false, refusedWithoutWeeks = false;
  WhenShown<TBatteryLifeForm>([&](TBatteryLifeForm& form) {
    form.CalcFromNMSRb()->click();
    EXPECT_FALSE(form.UserTotBattLeft()->isEnabled());
    EXPECT_TRUE(form.UseNmsBtn()->isEnabled());
    form.Weeks()->setValue(4);
    // Weeks are given but no report has been computed yet, so OK must leave the dialog open. The
    // visibility afterwards records the refusal.
    form.OkBtn()->click();
    refusedWithoutComputation = form.isVisible();
    // The setup dialog of the model opens on the way; its OK defines the sequence.
    QTimer::singleShot(0, [] {
      // Queued before UseNmsBtn is clicked, because that click does not return until the setup
      // dialog is closed.
      if (TNmsBaseForm* setup = TNmsBaseForm::Shown()) setup->OKBtn2()->click();
    });
    form.UseNmsBtn()->click();  // defines a sequence and writes its report
    weekly = form.NmsPerWeekLb()->text();
    // Now the report exists but the weeks are zero, the other missing half. Testing each condition
    // alone shows that OK checks both.
    form.Weeks()->setValue(0);
    form.OkBtn()->click();
    refusedWithoutWeeks = form.isVisible();
    form.Weeks()->setValue(8);
    // The labels are read after setting 8 weeks, because each depends on the weekly use multiplied
    // by the weeks entered.
    used = form.WeeksUseageLb()->text();
    left = form.CalcbattleftLb()->text();
    form.OkBtn()->click();
  });
  RunBatteryWizard();
  EXPECT_TRUE(refusedWithoutComputation);
  EXPECT_TRUE(refusedWithoutWeeks);
  ASSERT_TRUE(NmsCalcResult().has_value()) << "the report of the sequence defined";
  EXPECT_NE(weekly, "xxx");
  // toInt gives 0 for text that is not a number, such as "xxx". Without `ok` a missing figure
  // would pass as 0 % used.
  bool ok = false;
  const int usedPercent = used.toInt(&ok);
  ASSERT_TRUE(ok) << used.toStdString();
  EXPECT_EQ(left.toInt(), 100 - usedPercent);
  const auto writes = recorder->DataWrites(2);
  ASSERT_FALSE(writes.empty());
  // Scales a percentage to the 16-bit level and rounds it: 80 % gives 52428. The low byte comes
  // first, so the second byte counts 256 times.
  const int expected = int(std::lrint(left.toInt() * 65535.0 / 100));
  EXPECT_EQ(writes[0].data[0] + 256 * writes[0].data[1], expected);
}

// The recharge question of a start from the Recorder menu: the estimate's level on its
// colour, the box checked and unchecked again, then OK: the recorder starts with the
// estimated level, not as a full battery.
TEST_F(BatteryWindowsTest, AStartAsksTheRechargeQuestionAndTakesTheUncheckedBox) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[1] |= 0x80;  // the recorder says it is rechargeable; the checksum follows
  SettingsCrcVariant variant;
  variant.recVersion = r.firmware;
  variant.maxIndSize = gTypeTable[r.type].MaxInd;
  // Must come after the bit was changed, as the checksum covers the image. The variant supplies
  // the firmware and the model's MaxInd, and the sum goes to the model's own CRCA position.
  StoreImageCrc(rid, SettingsImageCrc(rid, r.type, variant), gTypeTable[r.type].CRCA);
  StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  ASSERT_TRUE(ProgramSession().gRechargeable);
  recorder->SetFlash(512).SetUsed(0, 2);
  window->startOptions.clockCommandDelay = 0;
  SerialTimeouts timeouts = link.Form2.ComPort.timeouts();
  timeouts.readIntervalMs = 100;
  link.Form2.ComPort.setTimeouts(timeouts);
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);

  int questions = 0;
  QString estimateText;
  QColor estimateColor, chargedColor;
  // A repeating timer is needed since several windows appear one after the other during a single
  // trigger. It captures locals by reference and, being declared after them, is destroyed before
  // them.
  QTimer user;  // answers the recharge question, the remove prompt and a faulty start window
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* form = qobject_cast<TRechargeForm*>(w)) {
        ++questions;
        estimateText = form->BattLeftLb()->text();
        estimateColor = form->PanelColor();
        // The first click ticks the box and shows the charged colour, the second unticks it. OK
        // then answers with the estimate, which the registers confirm at the end.
        form->IsFullyRechargedChk()->click();
        chargedColor = form->PanelColor();
        form->IsFullyRechargedChk()->click();
        form->OkBt()->click();
      } else if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
        // Shortens the prompt's own countdown. The condition keeps this to one change, because
        // setInterval restarts a running timer and doing so on each tick would hold it back.
        if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
        if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
      } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
        // A start that reports a fault would keep its window open and block the trigger, so it is
        // stopped and the checks below can report the failure.
        if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
      }
    }
  });
  user.start(10);
  QAction* startItem = window->action(MenuId::RecorderStart);
  ASSERT_TRUE(startItem->isEnabled());
  startItem->trigger();
  ASSERT_EQ(questions, 1);
  const TMBC_RES estimate = window->session().MBCalcResult.get();
  // BNP is in tenths of a percent and the division drops the rest: 755 gives 75 %, which falls in
  // the band up to 80.
  const int percent = estimate.BNP / 10;
  EXPECT_EQ(estimateText, QString("Battery energy left (%) : %1").arg(percent));
  const QColor band = percent <= 20   ? QColor(0xFF, 0, 0)
                      : percent <= 40 ? QColor(0xFF, 0, 0xFF)
                      : percent <= 60 ? QColor(0xFF, 0xFF, 0)
                      : percent <= 80 ? QColor(0x80, 0x80, 0)
                      : percent <= 95 ? QColor(0xC0, 0xDC, 0xC0)
                                      : QColor(0, 0x80, 0);
  EXPECT_EQ(estimateColor, band) << percent << " %";
  EXPECT_EQ(chargedColor, QColor(0, 0xFF, 0));
  EXPECT_FALSE(estimate.BatteryFullyCharged) << "unchecked and OK";
  EXPECT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString();
  // A full battery is written as 65535. An estimate below it is needed for the register comparison
  // to tell the two answers apart.
  ASSERT_LT(estimate.BLN_H * 256 + estimate.BLN_L, 65535) << "an estimate below a full battery";
  // Registers are numbered from 1 but the image is indexed from 0, so register 16 is at index 15.
  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder[16 - 1], estimate.BLN_L) << "the estimated level";
  EXPECT_EQ(onRecorder[17 - 1], estimate.BLN_H);
}

TEST(RechargeQuestion, TheEstimatesColourAtEachThreshold) {
  // Qt needs the application object before the first widget is constructed.
  test::App();
  TRechargeForm form;
  const QColor red(0xFF, 0, 0), fuchsia(0xFF, 0, 0xFF), yellow(0xFF, 0xFF, 0), olive(0x80, 0x80, 0),
      moneyGreen(0xC0, 0xDC, 0xC0), green(0, 0x80, 0);
  // Both sides of every threshold are listed, since the upper limit belongs to the lower band: 20
  // is still red and 21 is fuchsia.
  const struct {
    int percent;
    QColor color;
  } cases[] = {{0, red},    {20, red},   {21, fuchsia},    {40, fuchsia},    {41, yellow}, {60, yellow},
               {61, olive}, {80, olive}, {81, moneyGreen}, {95, moneyGreen}, {96, green},  {100, green}};
  for (const auto& c : cases) {
    // Load fills the form without showing it, so the colour can be read directly and one form
    // serves all the cases.
    form.Load(c.percent, false);
    EXPECT_EQ(form.PanelColor(), c.color) << c.percent << " %";
    EXPECT_EQ(form.BattLeftLb()->text(), QString("Battery energy left (%) : %1").arg(c.percent));
  }
}

TEST(RechargeQuestion, UncheckingAChargedBatteryAndOkAnswersNotCharged) {
  test::App();
  TRechargeForm form;
  // Passed in and out of Execute: true on entry ticks the box when the question opens, and OK
  // returns the box's final state through it.
  bool charged = true;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(form.IsFullyRechargedChk()->isChecked());
    EXPECT_EQ(form.PanelColor(), QColor(0, 0xFF, 0)) << "lime for a full battery";
    form.IsFullyRechargedChk()->click();
    // Once the box is unticked the colour falls back to the estimate of 75 %, which lies in the
    // olive band from 61 to 80.
    EXPECT_EQ(form.PanelColor(), QColor(0x80, 0x80, 0));
    form.OkBt()->click();
  });
  ASSERT_TRUE(form.Execute(75, charged));
  EXPECT_FALSE(charged);
}

}  // namespace
}  // namespace velmora
