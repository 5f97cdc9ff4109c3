// Defining a measurement sequence from the main window's Recorder menu: the
// setup dialog chosen for the model, filled and confirmed offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <map>
#include <set>

#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "main_window_fixture.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/setup_dialog_table.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/two_interval_form.h"
#include "core/recorder_rules.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"
#include "shell/mid_definition.h"
#include "shell/start_actions.h"

namespace velmora {
namespace {

// The user at the windows a start opens: the remove prompt's count-down runs fast and
// its OK is pressed, and a start window that shows a fault is closed.
class StartUser {
 public:
  StartUser() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
          if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
          if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
        } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
          if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
        }
      }
    });
    timer_.start(10);
  }

 private:
  QTimer timer_;
};

class MainWindowDefineTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
  }
  void TearDown() override {
    TearDownWindow();
    TNmsBaseForm::Clock() = [] { return Now(); };
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  // Runs `act` on the setup dialog once the menu item has opened it.
  template <typename Form>
  void OnDialog(std::function<void(Form&)> act) {
    QTimer::singleShot(0, [this, act] {
      auto* form = qobject_cast<Form*>(TNmsBaseForm::Shown());
      dialogTitle = form ? form->windowTitle() : QString();
      if (!form) return;
      act(*form);
      if (form->isVisible()) form->reject();
    });
  }
  QString dialogTitle;
};

TEST_F(MainWindowDefineTest, TheRecorderMenuDefinesASingleInterval) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  window->askSingleOrMultiple = [] { return 1; };
  OnDialog<TDefNMSForm>([](TDefNMSForm& form) {
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(15);
    form.SSpin()->setValue(0);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval);
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:15:00");
  EXPECT_EQ(gMeasurementDefinition.NmsIntervals[0].Seconds, 900);
  // The start is measured against the window's clock: now + 4 minutes, on the minute.
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), EncodeDateTime({2026, 12, 14}, {10, 34, 0, 0}), 1e-6);
  const std::filesystem::path report =
      window->mainForm()->NMSPath / (std::string(gTypeFileNames[QBXCTDNr]) + ".NMS");
  EXPECT_TRUE(std::filesystem::exists(report)) << "the battery and memory report follows";
  for (const std::string& question : asked) EXPECT_EQ(question.find("not available"), std::string::npos) << question;
}

TEST_F(MainWindowDefineTest, ACancelledDialogDefinesNothing) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  gMeasurementDefinition.NmsMultiInterval = true;
  window->askSingleOrMultiple = [] { return 1; };
  gMeasurementDefinition.NmsSiM = 7;
  OnDialog<TDefNMSForm>([](TDefNMSForm& form) {
    form.MSpin()->setValue(1);
    form.CancelBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_TRUE(gMeasurementDefinition.NmsMultiInterval) << "the interval choice is put back";
  EXPECT_EQ(gMeasurementDefinition.NmsSiM, 7);
}

TEST_F(MainWindowDefineTest, TheRecorderMenuDefinesSevenIntervalTypes) {
  window->mainForm()->SelectRecorderType(TarvikTDNr, false);
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDMNForm>([](TDefDMNForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k <= 7 ? 1 : 3);
    form.MS(1)->setValue(1);
    form.NS(1)->setValue(120);
    form.HS(3)->setValue(2);
    form.MS(3)->setValue(0);
    form.NS(3)->setValue(6);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMultiInterval);
  EXPECT_EQ(d.NmsIntSeq[7], 1);
  EXPECT_EQ(d.NmsIntSeq[8], 3);
  EXPECT_EQ(d.NmsMeasITs[2].H, 2);
  EXPECT_EQ(d.NmsIntervals[2].Seconds, 7200);
  EXPECT_EQ(d.NmsCalcIntSeq.steps, d.NmsIntSeq.steps);
}

TEST_F(MainWindowDefineTest, ARecorderWithoutSevenTypesGetsTwoIntervals) {
  window->mainForm()->SelectRecorderType(TarvikZellNr, false);
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefNMS2Form>([](TDefNMS2Form& form) {
    form.MSpin(1)->setValue(10);
    form.NSpin(1)->setValue(30);
    form.HSpin(2)->setValue(1);
    form.MSpin(2)->setValue(0);
    form.NSpin(2)->setValue(4);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_EQ(gMeasurementDefinition.NmsMiM1, 10);
  EXPECT_EQ(gMeasurementDefinition.NmsMiN2, 4);
  EXPECT_EQ(gMeasurementDefinition.NmsCalcIntSeq[2], 2);
}

// Defined in the dialog, started from the menu: the recorder holds the sequence
// and the interval types the user entered.
TEST_F(MainWindowDefineTest, TheDefinedSequenceIsWhatTheRecorderIsStartedWith) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << ::testing::PrintToString(asked);
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDMNForm>([](TDefDMNForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k % 2 ? 1 : 2);
    form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(6);
    form.HS(2)->setValue(0), form.MS(2)->setValue(0), form.SS(2)->setValue(30), form.NS(2)->setValue(240);
    // A start far enough ahead for the start sequence's own check.
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_TRUE(gMeasurementDefinition.NmsMultiInterval);
  StartUser user;
  ASSERT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  const std::vector<uint8_t> onRecorder = recorder->Registers();
  RegisterImage written(onRecorder.size());
  std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
  for (int step = 1; step <= 14; ++step) EXPECT_EQ(GetSequenceStep(written, step), step % 2 ? 1 : 2) << step;
  TMeasurementDefinition back;
  MidDecodeServices services{[] { return Now(); }, [](const char*) {}, [](TDateTime) {}};
  Mid2NtNms(back, written, CurrentLogger(), false, services);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].M, 10);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].N, 6);
  EXPECT_EQ(back.NmsTemplateMeasITs[1].S, 30);
  EXPECT_EQ(back.NmsTemplateMeasITs[1].N, 240);
}

// The dialog class of every model this edition offers, worked out from the
// choice rules by hand: sensor recorders, logic recorders, the satellite tag,
// the recorders without seven interval types and the others.
TEST_F(MainWindowDefineTest, EveryEnabledModelGetsItsDialog) {
  struct Expected {
    const char* single;
    const char* multiple;  // "" none
  };
  const Expected sensor{"TDefNMSTDPSForm", "TDefDNMSTdPsForm"}, logic{"TDefNMSLForm", "TDefDNMSLForm"},
      plain{"TDefNMSForm", "TDefDMNForm"}, twoIntervals{"TDefNMSForm", "TDefNMS2Form"},
      tag{"TDefNMSHessalForm", ""};
  const std::map<TLoggerType, Expected> expected = {
      {QBXTiskNr, sensor},       {QBXWiskNr, sensor},      {QBXVessaNr, sensor},        {QBXVessaFNr, sensor},
      {QBXUlvoNr, sensor},       {QbxDremiNr, sensor},     {QBXLogicNr, logic},         {QBXCTDNr, plain},
      {QBXLogicCTDNr, logic},    {QBXPRNr, sensor},        {QBXLogicPRNr, logic},       {QbxTiltNr, sensor},
      {QbxMagneticNr, sensor},   {TarvikZellNr, twoIntervals}, {TarvikZellUsbNr, plain}, {TarvikTDNr, plain},
      {TarvikTiltNr, plain},     {TarvikCompassNr, plain}, {TarvikESnr, twoIntervals},  {TarvikLCnr, twoIntervals},
      {PTHessalNr, tag}};
  const RArrayOfLoggerType models = VelmoraValidLoggerTypes();
  ASSERT_EQ(models.size(), expected.size());
  const std::set<std::string> built = {"TDefNMSForm", "TDefDMNForm", "TDefNMS2Form", "TDefNMSLForm",
                                       "TDefDNMSLForm", "TDefNMSHessalForm", "TDefNMSKrestForm"};
  for (const TLoggerType type : models) {
    window->mainForm()->SelectRecorderType(type, false);
    CurrentLogger().SetRecVersion(20);
    CurrentLogger().SetSubTypeActive(false);
    const Expected& e = expected.at(type);
    for (const bool multiple : {false, true}) {
      const auto cls = NmsDialogClass(NmsDialogKind(CurrentLogger(), multiple, false), multiple);
      const std::string want = multiple ? e.multiple : e.single;
      EXPECT_EQ(cls ? std::string(*cls) : std::string(), want) << int(type) << (multiple ? " multiple" : " single");
      if (cls) {
        EXPECT_EQ(SetupDialogFor(*cls).has_value(), built.count(std::string(*cls)) == 1) << *cls;
      }
    }
  }
  // A temperature-only variant of a sensor recorder has the plain dialogs.
  window->mainForm()->SelectRecorderType(QBXWiskNr, false);
  CurrentLogger().SetRecVersion(20);
  CurrentLogger().SetSubTypeActive(true);
  EXPECT_EQ(NmsDialogClass(NmsDialogKind(CurrentLogger(), true, false), true), "TDefDMNForm");
}

}  // namespace
}  // namespace velmora
