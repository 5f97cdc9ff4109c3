// Defining a measurement sequence from the main window's Recorder menu: the
// setup dialog chosen for the model, filled and confirmed offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "setup/ui/calc_parameters_form.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/setup_dialog_table.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/sensor_single_interval_form.h"
#include "setup/ui/sensor_multiple_interval_form.h"
#include "setup/definition_ini.h"
#include "setup/settings_encoder.h"
#include "setup/encoder_context.h"
#include "core/heart_filters.h"
#include "core/global_variables.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/interval_slots.h"
#include "core/message_box.h"
#include "setup/ui/two_interval_form.h"
#include "core/recorder_rules.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"
#include "setup/ui/start_time_choosers.h"
#include "platform/ini_file.h"
#include "shell/mid_definition.h"
#include "shell/restart_action.h"
#include "shell/start_actions.h"
#include "core/utc.h"
#include "start_user.h"

namespace velmora {
namespace {

using test::StartUser;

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
  const std::filesystem::path report = window->mainForm()->NMSPath / (std::string(gTypeFileNames[QBXCTDNr]) + ".NMS");
  EXPECT_TRUE(std::filesystem::exists(report)) << "the battery and memory report follows";
  for (const std::string& question : asked) {
    EXPECT_EQ(question.find("not available"), std::string::npos) << question;
    EXPECT_EQ(question.find("Remember!"), std::string::npos) << "no recorder to start: " << question;
  }
}

// Recorder > New Measurement Seq. Def. after a new type is chosen: the battery calculator's
// parameters are asked before the first definition only, and never about a recorder at hand.
TEST_F(MainWindowDefineTest, TheCalculatorParametersAreAskedOnceAfterATypeChange) {
  window->askSingleOrMultiple = [] { return 0; };  // each definition ends at the interval question
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(calcParameterQuestions, 0) << "no type chosen since the start";

  window->TakeChosenRecorderType(TarvikTDNr);
  window->askCalcParameters = nullptr;  // the program's own dialog, once
  int shown = 0;
  test::WhenShown<TDefCalcForm>([&](TDefCalcForm& form) {
    ++shown;
    form.CancelBtn()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(shown, 1);
  window->askCalcParameters = [this] { ++calcParameterQuestions; };
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(calcParameterQuestions, 0) << "asked once";

  // A connected recorder, then the same recorder left selected, describe themselves.
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));  // the type changes with it
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  window->action(MenuId::RecorderDefine)->trigger();
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(CurrentLogger().RecorderNotSelected);
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(calcParameterQuestions, 0);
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

// "Use Default" on a default definition file whose start cannot be read (hour 24): the error is
// told and the dialog keeps the interval the user typed, without a word about the type the
// file names; OK then defines that interval.
TEST_F(MainWindowDefineTest, AnUnreadableDefaultDefinitionLeavesTheDialogAsTyped) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  window->askSingleOrMultiple = [] { return 1; };
  const std::filesystem::path file = GetProgramDefinitionFiles().nmsFolder / "--------.INI";
  std::ofstream(file) << "[Gen]\nPT=Another type\nPTNr=1\n[Start]\nSHour=24\nSMin=0\n[I]\nh=0\nm=7\ns=0\n";
  std::vector<std::string> told;
  std::array<int, 3> shown{};
  OnDialog<TDefNMSForm>([&](TDefNMSForm& form) {
    form.HSpin()->setValue(0), form.MSpin()->setValue(15), form.SSpin()->setValue(0);
    const std::size_t before = boxes->Presented().size();
    form.DefaultBtn()->click();
    const auto presented = boxes->Presented();
    for (std::size_t i = before; i < presented.size(); ++i) told.push_back(presented[i].text);
    shown = {form.HSpin()->value(), form.MSpin()->value(), form.SSpin()->value()};
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_EQ(told, std::vector<std::string>{"Invalid start time 24:0"});
  EXPECT_EQ(shown, (std::array<int, 3>{0, 15, 0})) << "the interval typed stays";
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:15:00");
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
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDMNForm>([](TDefDMNForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k % 2 ? 1 : 2);
    form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(6);
    form.HS(2)->setValue(0), form.MS(2)->setValue(0), form.SS(2)->setValue(30), form.NS(2)->setValue(240);
    // A start far enough ahead for the start sequence's own check.
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  asked.clear();
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_TRUE(gMeasurementDefinition.NmsMultiInterval);
  // Defined on line: the user is reminded that only the start hands it to the recorder.
  EXPECT_EQ(asked, std::vector<std::string>{
                       "Remember!: To start the recorder choose: <Recorder\\Start New Measurement Sequence>"});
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

// A rechargeable Tarvik tilt recorder of the old charge firmware (below 26) sleeps at 100 µA in
// place of its 10 µA: the report of a sequence defined for it ten days ahead charges the waiting
// time at (6.044 + 100) µA, about 25460 µAh or 1.2 % of its 2125000 µAh (at 16.044 µA 0.2 %).
TEST_F(MainWindowDefineTest, AnOldChargedRecorderWaitsForItsStartAtItsOwnSleepCurrent) {
  const test::RecorderSetup r{.type = TarvikTiltNr, .firmware = 20, .serial = 216, .pssm = 2};  // rechargeable
  RegisterImage rid = test::RidFor(r);
  rid[16] = rid[17] = 255;  // a full battery
  StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDMNForm>([](TDefDMNForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
  const auto lines = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  const auto percent = [&lines](const std::string& label) {
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(label); });
    if (line == lines.end()) return -1.0;
    std::string figure = line->substr(label.size());
    std::replace(figure.begin(), figure.end(), ',', '.');  // the data files' decimal mark
    return std::stod(figure);
  };
  const double atDefinition = percent("\tBattery energy at initiation (%): ");
  const double atStart = percent("\tBattery energy at start meas.(%): ");
  ASSERT_GT(atDefinition, 0) << ::testing::PrintToString(lines);
  EXPECT_NEAR(atDefinition - atStart, 1.2, 0.1) << atDefinition << " at the definition, " << atStart << " at the start";
}

// A QBX CTD of firmware 20 (at or above 11, its larger memory) holds 392478 bytes, not the
// 195871 of the first CTDs: the report of a sequence defined for it fills that memory, at 4.5
// bytes a measurement Round(392478 / 4.5) = 87217 measurements.
TEST_F(MainWindowDefineTest, TheReportFillsTheMemoryOfTheConnectedRecordersFirmware) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  ASSERT_FALSE(CurrentLogger().SubTypeActive()) << "the model's own bytes a measurement";
  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDMNForm>([](TDefDMNForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
  const auto lines = test::FileLines(window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tRecorder memory(Meas./Byte): 87217 / 392478"), lines.end())
      << ::testing::PrintToString(lines);
}

// Settings > Measurement Intervals: the choice is kept in the type INI (a restart takes the
// dialog it names); Cancel changes nothing.
TEST_F(MainWindowDefineTest, TheSettingsMenuChoosesTheNumberOfIntervals) {
  window->mainForm()->SelectRecorderType(TarvikTDNr, false);
  gMeasurementDefinition.NmsMultiInterval = false;
  const auto answer = [](bool multiple, bool ok) {
    QTimer::singleShot(0, [multiple, ok] {
      TMForm* form = TMForm::Shown();
      ASSERT_NE(form, nullptr) << "the dialog is shown";
      EXPECT_EQ(form->windowTitle(), "Measurement intervals ");
      (multiple ? form->MRbtn() : form->SRbtn())->setChecked(true);
      (ok ? form->OkBtn() : form->CBtn())->click();
    });
  };
  const auto stored = [this] {
    return platform::IniFile(window->mainForm()->TypeIniFileName).ReadBool("Def", "M-intervals", false);
  };
  answer(true, true);
  window->action(MenuId::SettingsMeasurementIntervals)->trigger();
  EXPECT_TRUE(gMeasurementDefinition.NmsMultiInterval);
  EXPECT_TRUE(stored()) << "the type INI keeps the choice";
  answer(false, false);
  window->action(MenuId::SettingsMeasurementIntervals)->trigger();
  EXPECT_TRUE(gMeasurementDefinition.NmsMultiInterval) << "Cancel leaves the choice";
  EXPECT_TRUE(stored());
}

// Recorder > Restart recorder with the same sampling interval: only the start is asked,
// and the recorder is started at the chosen minute with the default definition.
TEST_F(MainWindowDefineTest, TheRecorderIsRestartedAtTheChosenStart) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  QAction* restart = window->action(MenuId::RecorderRestart);
  ASSERT_TRUE(restart->isEnabled());
  gMeasurementDefinition.NmsMultiInterval = false;
  TDateTime proposed = 0;
  QTimer::singleShot(0, [&proposed] {
    TNMSDateTime* form = TNMSDateTime::Shown();
    ASSERT_NE(form, nullptr) << "the start is asked";
    proposed = form->Frame()->DateTime();
    form->Frame()->StartTimeMinSpn()->setValue(45);
    form->OkButton()->click();
  });
  const std::size_t before = boxes->Presented().size();
  StartUser user;
  restart->trigger();
  // Six minutes from the window's clock (10:30:15), shown without seconds.
  EXPECT_NEAR(proposed, EncodeDateTime({2026, 12, 14}, {10, 36, 0, 0}), 1e-6);
  const TDateTime chosen = EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0});
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), chosen, 1e-6);
  const auto shown = boxes->Presented();
  ASSERT_GT(shown.size(), before);
  EXPECT_EQ(shown[before].caption, "Start New Measurement Sequence Activation") << "the start is confirmed";
  EXPECT_FALSE(ProgramSession().gConnected) << "started: " << window->startLines().join('\n').toStdString();
  // The setup summary the start writes tells the start the recorder was given.
  std::ifstream rdt(ProgramSession().gRecorderFileBase + ".RDT");
  const std::string summary((std::istreambuf_iterator<char>(rdt)), std::istreambuf_iterator<char>());
  EXPECT_NE(summary.find("Measurement start time     : 2026-12-14 10:45:00"), std::string::npos) << summary;
}

// A recorder that keeps UTC is offered a start six minutes ahead in the user's time too.
TEST_F(MainWindowDefineTest, TheRestartProposalIsSixMinutesAheadInLocalTime) {
  const TDateTime now = EncodeDateTime({2026, 7, 1}, {12, 0, 0, 0});
  for (const TLoggerType type : {QBXCTDNr, PTHessalNr}) {
    window->mainForm()->SelectRecorderType(type, false);
    const TDateTime proposed = ProposedRestartTime(now, CurrentLogger());
    const TDateTime local = type == PTHessalNr ? TUtc::UtcTimeToLocalTime(proposed) : proposed;
    EXPECT_NEAR(local, now + 6.0 / 1440, 1e-6) << int(type);
  }
}

TEST_F(MainWindowDefineTest, ACancelledRestartStartsNothing) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  const TDateTime start = gMeasurementDefinition.StartDateTime();
  QTimer::singleShot(0, [] {
    if (TNMSDateTime* form = TNMSDateTime::Shown()) form->CancelButton()->click();
  });
  const std::size_t before = boxes->Presented().size();
  window->action(MenuId::RecorderRestart)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << "nothing was sent";
  EXPECT_EQ(boxes->Presented().size(), before) << "no start confirmation";
  EXPECT_EQ(gMeasurementDefinition.StartDateTime(), start);
}

// The sensor dialog of a recorder model, filled through the menu; OK is pressed until the
// dialog closes (a correction keeps it open once) and the boxes it showed are kept.
class SensorDefineTest : public MainWindowDefineTest {
 protected:
  // A build that offers the heart-rate and activity recorders besides this edition's models.
  void SetUp() override {
    MainWindowDefineTest::SetUp();
    RArrayOfLoggerType models = VelmoraValidLoggerTypes();
    models.insert(models.end(), {QbxWiskHRTNr, QBXUlvoActivityNr, QbxUlvoAtHrtNr});
    StartApplication(models, atVelmora, ProgramSession(), ProgramSettings());
  }
  void TearDown() override {
    window->session().gHeartFilters = HeartFilters{};
    TDefNMSTDPSForm::ChooseFilterFile() = nullptr;
    MainWindowDefineTest::TearDown();
  }
  void Select(TLoggerType type) {
    window->mainForm()->SelectRecorderType(type, false);
    CurrentLogger().SetRecVersion(20);
    window->askSingleOrMultiple = [] { return 1; };
  }
  void Define(std::function<void(TDefNMSTDPSForm&)> fill) {
    from = boxes->Presented().size();
    OnDialog<TDefNMSTDPSForm>([this, fill](TDefNMSTDPSForm& form) {
      fill(form);
      for (int press = 0; press < 3 && form.isVisible(); ++press) {
        form.OKBtn2()->click();
        if (form.isVisible()) refusedWhileOpen.push_back(LastBox());
        if (onRefusal && form.isVisible()) onRefusal(form);
      }
    });
    window->action(MenuId::RecorderDefine)->trigger();
  }
  std::string LastBox() const {
    const auto shown = boxes->Presented();
    return shown.size() > from ? shown.back().caption + ": " + shown.back().text : "";
  }
  // The definition encoded into the recorder's settings image, and read back.
  TMeasurementDefinition EncodedAndReadBack(RegisterImage& image) {
    image = RegisterImage(CurrentLogger().GetMaxIndSize());
    TMeasurementDefinition copy = gMeasurementDefinition;
    EncodeMeasurementSetup(image, copy, CurrentLogger(), ProgramEncoderContext());
    TMeasurementDefinition back;
    MidDecodeServices services{[] { return Now(); }, [](const char*) {}, [](TDateTime) {}};
    Mid2NtNms(back, image, CurrentLogger(), false, services);
    return back;
  }
  // The .NMS report of the current recorder: named after the model while none is selected.
  std::filesystem::path NmsReport() const {
    const TCurrentLogger& l = CurrentLogger();
    const std::string name = l.RecorderNotSelected ? std::string(gTypeFileNames[l.TypeNr()]) : l.RecorderName;
    return window->mainForm()->NMSPath / (name + ".NMS");
  }
  std::size_t from = 0;
  std::vector<std::string> refusedWhileOpen;
  std::function<void(TDefNMSTDPSForm&)> onRefusal;
};

// A TDateTime rounded to the whole second as the local short date and long time of the C
// locale ("yyyy-mm-dd hh:nn:ss").
std::string WholeSecondText(TDateTime t) {
  const long long seconds = std::llround(double(t) * 86400);
  const std::chrono::sys_days day =
      std::chrono::sys_days(std::chrono::year(1899) / 12 / 30) + std::chrono::days(seconds / 86400);
  const std::chrono::year_month_day ymd(day);
  const long long s = seconds % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), s / 3600, s / 60 % 60, s % 60);
  return text;
}

using test::FileLines;

TEST_F(SensorDefineTest, AHeartRecorderWithATemperaturePrimary) {
  Select(QbxWiskHRTNr);
  bool ecgBlocked = false;
  Define([&](TDefNMSTDPSForm& form) {
    EXPECT_EQ(form.PrimSecItem(0)->text(), "Normal (T + HR)");
    EXPECT_TRUE(form.PrimSecItem(2)->isHidden());
    EXPECT_FALSE(form.HeartFiltVal()->isHidden());
    form.PrimSecItem(1)->click();
    ecgBlocked = !form.SaveHrtBufferChk()->isEnabled();
    form.TdSpin()->setValue(4);
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(10);
    form.HeartFiltVal()->setCurrentIndex(0);
  });
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_TRUE(ecgBlocked) << "saved ECG and a primary exclude each other";
  ASSERT_EQ(refusedWhileOpen.size(), 1u);
  EXPECT_EQ(refusedWhileOpen[0],
            "Secondary counter error: Only values 0,3,5,7,9 -> 255 are allowed \rSecondary counter was changed");
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.NmsSiPrimary, 1);
  EXPECT_EQ(d.NmsSiG, 5) << "4 corrected to 5";
  EXPECT_EQ(d.NmsSiN, 65520);
  EXPECT_EQ(d.gNmsCalcType, 1);
  EXPECT_EQ(d.NmsIntervals[0].Kind, 1);
  EXPECT_EQ(d.NmsIntervals[0].G, 5);
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(image);
  EXPECT_EQ(back.NmsIntervalM, 10);
  EXPECT_EQ(back.NmsIntervalPrimary, 1)
      << "a primary channel (the new register layout keeps the choice in the sensor code)";
}

TEST_F(SensorDefineTest, AnActivityRecorderWithTheActivityPrimary) {
  Select(QBXUlvoActivityNr);
  Define([](TDefNMSTDPSForm& form) {
    EXPECT_EQ(form.PrimSecItem(2)->text(), "ACT as primary");
    EXPECT_EQ(form.Label8()->text(), "Values allowed are 0,2,4..254");
    EXPECT_TRUE(form.HeartFiltVal()->isHidden());
    form.PrimSecItem(2)->click();
    form.TdSpin()->setValue(7);
    form.MSpin()->setValue(5);
  });
  ASSERT_EQ(refusedWhileOpen.size(), 1u);
  EXPECT_EQ(refusedWhileOpen[0],
            "Secondary counter error: Only values 0,2,4,6 -> 254 are allowed \rSecondary counter was changed");
  EXPECT_EQ(gMeasurementDefinition.NmsSiPrimary, 2);
  EXPECT_EQ(gMeasurementDefinition.NmsSiG, 8);
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(image);
  EXPECT_EQ(back.NmsIntervalM, 5);
  EXPECT_EQ(back.NmsIntervalPrimary, 1)
      << "a primary channel (the new register layout keeps the choice in the sensor code)";
}

// The acoustic heart recorder's three transmit lines of a .NMS report, and those worked out for a
// case by acoustic_report_lines.py beside the test data.
std::vector<std::string> AcousticLines(const std::filesystem::path& report) {
  const std::vector<std::string> lines = test::FileLines(report);
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("\tTransmit offset (sec)"); });
  if (lines.end() - at < 3) return {"(no transmit lines)"};
  return {at, at + 3};
}

std::vector<std::string> WorkedAcousticLines(const std::string& name) {
  const std::vector<std::string> lines =
      test::FileLines(std::filesystem::path(VELMORA_TEST_DATA) / "setup" / "acoustic_report_lines.txt");
  const auto at = std::find(lines.begin(), lines.end(), "[" + name + "]");
  if (lines.end() - at < 4) return {"(no case " + name + ")"};
  return {at + 1, at + 4};
}

// Model 44: the acoustic options, the retransmit interval kept inside the interval, and the
// imported heart filter, which the settings image then carries.
TEST_F(SensorDefineTest, TheAcousticHeartRecorderWithAnImportedFilter) {
  const std::filesystem::path file = dir.path() / "TEST250.FLT";
  {
    std::ofstream out(file);
    out << "[Filter]\nVersion=1\nID=T250\nTargetFrequency=250\nTitle=Test filter 250Hz\nFrequency=250, 0\n"
           "Delay=3\nPeriod=4\nFilters=";
    for (int v = 100; v < 127; ++v) out << v << (v < 126 ? ", " : "\n");
  }
  TDefNMSTDPSForm::ChooseFilterFile() = [file](QWidget*) { return file; };
  Select(QbxUlvoAtHrtNr);
  QString importedCaption;
  onRefusal = [&](TDefNMSTDPSForm& form) {
    form.ImportFilterBtn()->click();
    importedCaption = form.HeartFiltVal()->currentText();
  };
  Define([](TDefNMSTDPSForm& form) {
    EXPECT_FALSE(form.ATGroupBox()->isHidden());
    EXPECT_TRUE(form.SSpin()->isHidden()) << "whole minutes outside production";
    form.MSpin()->setValue(10);
    form.ReTransIntSpin()->setValue(15);
    form.AtOffsetSpin()->setValue(3);
    form.AcousticOptionChk()->setChecked(true);
    form.HeartFiltVal()->setCurrentIndex(11);
  });
  ASSERT_EQ(refusedWhileOpen.size(), 1u);
  EXPECT_EQ(refusedWhileOpen[0], "Filter selection error: Please select another filter or import a filter");
  EXPECT_EQ(importedCaption, "Test filter 250Hz");
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.NmsReTransmitInterval, 9) << "15 does not fit a 10-minute interval";
  EXPECT_EQ(d.NmsAtOffset, 3);
  EXPECT_TRUE(d.NmsAcousticOn);
  EXPECT_EQ(AcousticLines(NmsReport()), WorkedAcousticLines("single 10 min, every 15, offset 3"));
  EXPECT_EQ(d.gNmsCalcType, 12);
  RegisterImage image;
  EncodedAndReadBack(image);
  // The filter record: frequency (low byte first), delay, period, then the coefficients.
  std::vector<int> want = {250, 0, 3, 4};
  for (int v = 100; v < 125; ++v) want.push_back(v);
  std::vector<int> got;
  for (std::size_t r = 141; r <= 169; ++r) got.push_back(image[r]);
  EXPECT_EQ(got, want);
}

// Model 44: the .NMS report tells as retransmissions per measurement what its own run
// counted for the defined sequence, not the figure of an earlier single-interval OK.
// Retransmit every 3 min: a 10-min interval has 3 (at 3, 6, 9 min), a 30-min one 9.
TEST_F(SensorDefineTest, TheAcousticReportCountsTheRetransmissionsOfTheDefinedSequence) {
  Select(QbxUlvoAtHrtNr);
  const std::filesystem::path report = NmsReport();
  const auto retransmitLine = [&report] {
    std::ifstream in(report, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
      if (line.find("ReTransmit each measurement") != std::string::npos) return line;
    return std::string("(no line)");
  };
  Define([](TDefNMSTDPSForm& form) {
    form.MSpin()->setValue(10);
    form.ReTransIntSpin()->setValue(3);
    form.AcousticOptionChk()->setChecked(true);
    form.HeartFiltVal()->setCurrentIndex(0);
  });
  ASSERT_TRUE(gMeasurementDefinition.NmsAcousticOn);
  EXPECT_EQ(retransmitLine(), "\tReTransmit each measurement : 3\r");
  EXPECT_EQ(AcousticLines(report), WorkedAcousticLines("single 10 min, every 3"));

  window->askSingleOrMultiple = [] { return 2; };
  OnDialog<TDefDNMSTdPsForm>([](TDefDNMSTdPsForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
    form.HS(1)->setValue(0), form.MS(1)->setValue(30), form.SS(1)->setValue(0), form.NS(1)->setValue(48);
    form.HeartFiltVal()->setCurrentIndex(0);
    for (int press = 0; press < 3 && form.isVisible(); ++press) form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_TRUE(gMeasurementDefinition.NmsMultiInterval) << Said();
  EXPECT_EQ(retransmitLine(), "\tReTransmit each measurement : 9\r");
  EXPECT_EQ(AcousticLines(report), WorkedAcousticLines("sequence of 30 min x 48, every 3"));
}

// Model 44: the .NMS report tells the transmit offset and retransmit interval of the definition
// it describes, as chosen in the dialog.
TEST_F(SensorDefineTest, TheAcousticReportTellsTheDefinedTransmitOffsetAndRetransmitInterval) {
  Select(QbxUlvoAtHrtNr);
  Define([](TDefNMSTDPSForm& form) {
    form.MSpin()->setValue(30);
    form.ReTransIntSpin()->setValue(7);
    form.AtOffsetSpin()->setValue(5);
    form.AcousticOptionChk()->setChecked(true);
    form.HeartFiltVal()->setCurrentIndex(0);
  });
  ASSERT_TRUE(gMeasurementDefinition.NmsAcousticOn) << Said();
  const std::vector<std::string> lines = FileLines(NmsReport());
  const auto offset = std::find(lines.begin(), lines.end(), "\tTransmit offset (sec)       : 5");
  ASSERT_NE(offset, lines.end()) << ::testing::PrintToString(lines);
  ASSERT_GE(lines.end() - offset, 3);
  // Every 7 minutes within 30: at 7, 14, 21 and 28.
  EXPECT_EQ(offset[1], "\tReTransmit interval (min)   : 7");
  EXPECT_EQ(offset[2], "\tReTransmit each measurement : 4");
  EXPECT_EQ(AcousticLines(NmsReport()), WorkedAcousticLines("single 30 min, every 7, offset 5"));
}

// An experiment period of 0 days ends in the first pass, with the initial measurement of
// the acoustic heart recorder: one temperature and one heart rate, no acoustic transmission
// and no ECG yet (the first pass takes no heart-rate record), at the start to the second.
TEST_F(SensorDefineTest, AnExperimentPeriodOfNoDaysEndsAtTheStartWithTheInitialMeasurement) {
  Select(QbxUlvoAtHrtNr);
  Define([](TDefNMSTDPSForm& form) {
    form.MSpin()->setValue(10);
    form.ReTransIntSpin()->setValue(3);
    form.AcousticOptionChk()->setChecked(true);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.MeasPeriodDays2()->setValue(0);
  });
  ASSERT_EQ(gMeasurementDefinition.NmsCalcDays, 0) << Said();
  const std::vector<std::string> lines = FileLines(NmsReport());
  const std::string heading =
      "\tExperiment period (0 days) ended : " + WholeSecondText(gMeasurementDefinition.StartDateTime());
  const auto at = std::find(lines.begin(), lines.end(), heading);
  ASSERT_NE(at, lines.end()) << heading << "\n" << ::testing::PrintToString(lines);
  ASSERT_GE(lines.end() - at, 5);
  EXPECT_EQ(at[-1], "") << "an empty line before the block";
  const std::vector<std::string> counts(at + 1, at + 5);
  EXPECT_EQ(counts, (std::vector<std::string>{"\t    Total   Temp. taken    : 1", "\t    Total   HR    taken    : 1",
                                              "\t    Total AT-transmissions : 0", "\t    Total ECG data         : 0"}));
  // The battery lines close the block: used, remaining and memory left, in that order.
  std::vector<std::string> tail;
  for (auto it = at + 5; it != lines.end() && !it->empty(); ++it) tail.push_back(it->substr(0, 30));
  ASSERT_GE(tail.size(), 3u) << ::testing::PrintToString(tail);
  EXPECT_EQ(std::vector<std::string>(tail.end() - 3, tail.end()),
            (std::vector<std::string>{"\t    Battery used (%)       : ", "\t    Battery remaining (%)  : ",
                                      "\t    Memory left (%)        : "}));
  // Three bytes (1.5 + 1.5) of a memory of thousands: 100.0 % left, to one decimal.
  const auto memoryLeft =
      std::find_if(at, lines.end(), [](const std::string& l) { return l.find("Memory left") != std::string::npos; });
  ASSERT_NE(memoryLeft, lines.end());
  // The decimal separator is the data files' choice.
  EXPECT_TRUE(*memoryLeft == "\t    Memory left (%)        : 100.0" || *memoryLeft == "\t    Memory left (%)        : 100,0")
      << *memoryLeft;
}

// Import Filter with a file whose value is no number: the user is told the line, and the
// filter list and the filters stay as they were.
TEST_F(SensorDefineTest, AFilterFileWithAValueThatIsNoNumberNamesItsLineAndChangesNothing) {
  struct BadFile {
    const char* text;
    const char* problem;
  };
  const BadFile cases[] = {
      {"Version=\r\n", "Line 1 \"Version=\": '' is not a valid integer value"},
      {"Title=Bad\r\nFilters=1, x, 3\r\n", "Line 2 \"Filters=1, x, 3\": ' x' is not a valid integer value"},
      {"Filters=99999999999\r\n", "Line 1 \"Filters=99999999999\": '99999999999' is not a valid integer value"},
  };
  std::filesystem::path file;
  TDefNMSTDPSForm::ChooseFilterFile() = [&file](QWidget*) { return file; };
  Select(QbxUlvoAtHrtNr);
  const HeartFilters before = window->session().gHeartFilters;
  std::vector<std::string> told;
  QString caption;
  Define([&](TDefNMSTDPSForm& form) {
    caption = form.HeartFiltVal()->itemText(11);
    for (const BadFile& c : cases) {
      file = dir.path() / "BAD.FLT";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
      form.ImportFilterBtn()->click();
      told.push_back(LastBox());
      EXPECT_EQ(form.HeartFiltVal()->itemText(11), caption) << c.text;
    }
    form.close();  // nothing more to define
  });
  ASSERT_EQ(told.size(), std::size(cases));
  for (std::size_t i = 0; i < told.size(); ++i)
    EXPECT_EQ(told[i], "Import Heart Filter: The file holds no heart filter:\r" + file.string() + "\r" + cases[i].problem);
  EXPECT_EQ(window->session().gHeartFilters.gHrFilterTables, before.gHrFilterTables);
  EXPECT_EQ(window->session().gHeartFilters.gImportedHeartFilter.Title, before.gImportedHeartFilter.Title);
  EXPECT_EQ(window->session().gHeartFilters.gImportedHeartFilter.Filter, before.gImportedHeartFilter.Filter);
  EXPECT_FALSE(window->session().gHeartFilters.gImportedFilterApplied);
}

// A heart-rate recorder whose firmware keeps only its own early heart table (model 19 at
// firmware 8) needs the correction filter of the program folder: the .NMS report names the
// one it loaded; without one the user is told the filter is not known and the define
// action ends as it should.
TEST_F(SensorDefineTest, TheReportTakesTheCorrectionHeartFilter) {
  const test::RecorderSetup r{.type = QbxWiskHRTNr, .firmware = 8, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  window->askSingleOrMultiple = [] { return 1; };
  const auto define = [this] {
    Define([](TDefNMSTDPSForm& form) {
      form.MSpin()->setValue(10);
      form.HeartFiltVal()->setCurrentIndex(0);  // setting 1: 80 Hz
    });
  };
  const std::filesystem::path report =
      window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS");

  define();
  EXPECT_NE(LastBox().find("The heart filter of setting 1 is not known"), std::string::npos) << Said();

  // Old type code 72, firmware 7 (the newest at or below 8), 80 Hz.
  const std::filesystem::path filters = window->mainForm()->Dir / "Filters";
  std::filesystem::create_directories(filters);
  std::string text = "Version=2\r\nID=4711\r\nTargetFrequency=80\r\nTitle=Test correction\r\nFrequency=78, 0\r\nFilters=";
  for (int i = 3; i <= 31; ++i) text += (i > 3 ? ", " : "") + std::to_string(i);
  std::ofstream(filters / "72_7_80.HRF", std::ios::binary) << text << "\r\n";
  define();
  std::ifstream in(report, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("\tCorrection heart filter used. ID= 4711\r\n\tFrom file: 72_7_80.HRF\r\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\tHeart filter actual frequency: 78\r\n"), std::string::npos);
}

// Seven interval types on a heart-rate recorder: OK corrects the counter of a primary and
// the count that must fit it, tells it once, and the second OK stores the sequence.
TEST_F(SensorDefineTest, AHeartRecorderWithSevenIntervalTypes) {
  Select(QbxWiskHRTNr);
  window->askSingleOrMultiple = [] { return 2; };
  std::vector<std::string> refusals;
  int counterAfterFirstOk = -1;
  OnDialog<TDefDNMSTdPsForm>([&](TDefDNMSTdPsForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k <= 7 ? 1 : 2);
    form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(6);
    form.PS(1)->setCurrentIndex(1);
    form.PS(1)->activated(1);
    form.SC(1)->setValue(4);
    form.HS(2)->setValue(0), form.MS(2)->setValue(0), form.SS(2)->setValue(30), form.NS(2)->setValue(240);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    const std::size_t before = boxes->Presented().size();
    form.OKBtn2()->click();
    counterAfterFirstOk = form.SC(1)->value();
    for (std::size_t i = before; i < boxes->Presented().size(); ++i)
      refusals.push_back(boxes->Presented()[i].caption + ": " + boxes->Presented()[i].text.substr(0, 60));
    if (form.isVisible()) form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(refusals.size(), 1u) << ::testing::PrintToString(refusals);
  EXPECT_EQ(refusals[0].substr(0, 21), "Interval correction: ");
  EXPECT_NE(refusals[0].find("Only the 0,3,5,7,9..255 secondary counter"), std::string::npos) << refusals[0];
  EXPECT_EQ(counterAfterFirstOk, 5) << "4 corrected to 5 in the row";
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMultiInterval);
  EXPECT_EQ(d.NmsMeasPrim[0], 1);
  EXPECT_EQ(d.NmsMeasITs[0].G, 5);
  EXPECT_EQ(d.NmsMeasITs[0].N, 5) << "6 measurements do not fit a counter of 5";
  EXPECT_EQ(d.NmsMeasPrim[1], 0);
  EXPECT_EQ(d.NmsMeasITs[1].S, 30);
  EXPECT_EQ(d.NmsIntervals[0].Kind, 1);
  EXPECT_EQ(d.NmsIntervals[0].G, 5);
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(image);
  EXPECT_EQ(back.NmsIntervalPrim[0], 1) << "interval type 1 has a primary channel";
  EXPECT_EQ(back.NmsIntervalPrim[1], 0);
  EXPECT_EQ(back.NmsTemplateMeasITs[0].M, 10);
  EXPECT_EQ(back.NmsTemplateMeasITs[1].S, 30);
  for (int step = 1; step <= 14; ++step) EXPECT_EQ(back.NmsTemplateIntSeq[step], step <= 7 ? 1 : 2) << step;
}

// The checks write the primary choices before OK is accepted; Cancel puts them back.
TEST_F(SensorDefineTest, CancelAfterARefusedOkPutsThePrimaryChoicesBack) {
  Select(QbxWiskHRTNr);
  window->askSingleOrMultiple = [] { return 2; };
  bool refused = false;
  OnDialog<TDefDNMSTdPsForm>([&](TDefDNMSTdPsForm& form) {
    form.PS(1)->setCurrentIndex(1);
    form.PS(1)->activated(1);
    form.SC(1)->setValue(4);
    form.OKBtn2()->click();
    refused = form.isVisible();
    form.CancelBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_TRUE(refused);
  EXPECT_EQ(gMeasurementDefinition.NmsMeasPrim[0], 0);
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval);
}

// The sensor dialogs with the models this group of tests needs beyond the fixture's,
// in the given edition; the multiple dialog is filled and OK pressed until it closes.
class SensorOptionsTest : public SensorDefineTest {
 protected:
  void Start(TApplicationType edition, std::initializer_list<TLoggerType> extra) {
    RArrayOfLoggerType models = VelmoraValidLoggerTypes();
    models.insert(models.end(), extra);
    StartApplication(models, edition, ProgramSession(), ProgramSettings());
  }
  void TearDown() override {
    ProgramSession().gProductionMode = false;
    ProgramSettings().units.gPuLimit = 60;  // the windows' settings
    ProgramSettings().units.gPuTempRefText = "60";
    SensorDefineTest::TearDown();
  }
  void DefineMultiple(std::function<void(TDefDNMSTdPsForm&)> fill) {
    window->askSingleOrMultiple = [] { return 2; };
    from = boxes->Presented().size();
    OnDialog<TDefDNMSTdPsForm>([this, fill](TDefDNMSTdPsForm& form) {
      fill(form);
      for (int press = 0; press < 3 && form.isVisible(); ++press) {
        form.OKBtn2()->click();
        if (form.isVisible()) refusedWhileOpen.push_back(LastBox());
        if (onRefusedMultiple && form.isVisible()) onRefusedMultiple(form);
      }
    });
    window->action(MenuId::RecorderDefine)->trigger();
  }
  std::function<void(TDefDNMSTdPsForm&)> onRefusedMultiple;
};

// The pasteurisation edition's start limit: shown with the limit in force, taken on OK and
// kept in the model's type INI, from which the next start of the program reads it.
TEST_F(SensorOptionsTest, ThePasteurisationLimitIsSetInTheSingleDialog) {
  Start(atFennick, {});
  Select(QBXVessaNr);
  window->settings().units.gPuLimit = 55;
  int shown = -1;
  Define([&](TDefNMSTDPSForm& form) {
    EXPECT_FALSE(form.editPasturisation()->isHidden());
    EXPECT_EQ(form.PrimSecItem(0)->text(), "Temp-pressure normal");
    shown = form.editPasturisation()->value();
    form.editPasturisation()->setValue(72);
    form.MSpin()->setValue(10);
  });
  EXPECT_EQ(shown, 55);
  EXPECT_EQ(window->settings().units.gPuLimit, 72);
  EXPECT_EQ(window->settings().units.gPuTempRefText, "72");
  EXPECT_EQ(platform::IniFile(window->mainForm()->TypeIniFileName).ReadWord("PU", "Limit", 0), 72);
  window->settings().units.gPuLimit = 60;
  window->mainForm()->ReadTypeIniFile(false);
  EXPECT_EQ(window->settings().units.gPuLimit, 72) << "read back from the type INI";
  EXPECT_EQ(window->settings().units.gPuTempRefText, "72");
}

// In the multiple dialog the limit is taken even by an OK that the corrections refuse.
TEST_F(SensorOptionsTest, ThePasteurisationLimitIsSetInTheMultipleDialog) {
  Start(atFennick, {});
  Select(QBXVessaNr);
  std::vector<int> afterRefusal;
  onRefusedMultiple = [&](TDefDNMSTdPsForm&) { afterRefusal.push_back(window->settings().units.gPuLimit); };
  DefineMultiple([](TDefDNMSTdPsForm& form) {
    EXPECT_FALSE(form.editPasturisation()->isHidden());
    EXPECT_EQ(form.editPasturisation()->value(), 60);
    form.editPasturisation()->setValue(64);
    form.PS(1)->setCurrentIndex(1);
    form.PS(1)->activated(1);
    form.SC(1)->setValue(4);  // the odd-counter rule refuses the first OK
    form.MS(1)->setValue(10);
  });
  ASSERT_FALSE(afterRefusal.empty()) << "the first OK was accepted";
  EXPECT_EQ(afterRefusal[0], 64);
  EXPECT_EQ(window->settings().units.gPuLimit, 64);
  EXPECT_EQ(window->settings().units.gPuTempRefText, "64");
}

// The heart-rate RF tag's cross-talk time shift in the multiple dialog: always on outside
// production mode; in production mode the user's choice, and only with interval type 1
// longer than one minute.
TEST_F(SensorOptionsTest, TheRfTagsTimeShiftInTheMultipleDialog) {
  struct Case {
    bool production;
    bool check;
    int minutes;
    bool enabled, shift;
  };
  for (const Case c : {Case{false, false, 10, false, true}, Case{true, true, 10, true, true},
                       Case{true, false, 10, true, false}, Case{true, true, 1, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "production " << c.production << ", checked " << c.check << ", " << c.minutes
                                      << " min");
    Start(atVelmora, {QbxWiskRfHrtNr});
    ProgramSession().gProductionMode = c.production;
    gMeasurementDefinition = TMeasurementDefinition{};
    gMeasurementDefinition.NmsRfTimeShift = false;
    Select(QbxWiskRfHrtNr);
    ProgramSession().gProductionMode = c.production;
    bool shown = false, enabled = false, checkedAtLoad = true;
    DefineMultiple([&](TDefDNMSTdPsForm& form) {
      shown = !form.MinCross()->isHidden();
      enabled = form.MinCross()->isEnabled();
      checkedAtLoad = form.MinCross()->isChecked();
      if (enabled) form.MinCross()->setChecked(c.check);
      for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
      form.HS(1)->setValue(0), form.MS(1)->setValue(c.minutes), form.SS(1)->setValue(0), form.NS(1)->setValue(10);
      form.HeartFiltVal()->setCurrentIndex(0);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(checkedAtLoad, !c.production) << "checked from the stored choice, forced on outside production";
    EXPECT_EQ(gMeasurementDefinition.NmsRfTimeShift, c.shift);
  }
}

// "Blink with each transmission" of a radio tag costs energy at each transmission: the
// battery report of the OK that switched it on already counts it, as the next OK does.
TEST_F(SensorOptionsTest, TheReportOfTheOkThatSwitchesTheRadioBlinkOnCountsIt) {
  Start(atVelmora, {QBXWiskRFNr});
  const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = 1234, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[16] = rid[17] = 255;  // a full battery
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  window->askSingleOrMultiple = [] { return 1; };
  const std::filesystem::path report = window->mainForm()->NMSPath / (CurrentLogger().RecorderName + ".NMS");
  // The report's battery lines, which follow the definition alone.
  const auto defineAndReadBattery = [&](bool blink) {
    bool offered = false;
    Define([&](TDefNMSTDPSForm& form) {
      offered = !form.BlinkRfChk()->isHidden();
      form.BlinkRfChk()->setChecked(blink);
      form.HSpin()->setValue(0);
      form.MSpin()->setValue(10);
    });
    EXPECT_TRUE(offered);
    std::ifstream in(report, std::ios::binary);
    std::string line, battery;
    while (std::getline(in, line))
      if (line.find("Batt") != std::string::npos || line.find("Battery") != std::string::npos) battery += line + "\n";
    return battery;
  };
  const std::string without = defineAndReadBattery(false);
  ASSERT_NE(without.find("Battery used"), std::string::npos) << without;
  const std::string first = defineAndReadBattery(true);
  EXPECT_TRUE(gMeasurementDefinition.gBlinkOn);
  const std::string again = defineAndReadBattery(true);
  EXPECT_NE(first, without) << "the blink costs energy";
  EXPECT_EQ(first, again) << "the same definition gives the same report";
}

// The samples-per-minute hint of the burst column belongs to the measurement-mode recorders.
TEST_F(SensorOptionsTest, TheBurstHintOnlyForTheMeasurementModeRecorders) {
  Start(atVelmora, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr});
  const std::string hint = "Define number of samples per minute (spm)\nfor the 1 minute Activity recording";
  for (const auto& [type, want] : std::vector<std::pair<TLoggerType, std::string>>{
           {QbxVessaHrtActNr, hint}, {QbxUlvoHrtActG2Nr, hint}, {QbxWiskHRTNr, ""}, {QBXUlvoActivityNr, ""}}) {
    SCOPED_TRACE(int(type));
    Select(type);
    std::string label = "?", box = "?";
    window->askSingleOrMultiple = [] { return 2; };
    OnDialog<TDefDNMSTdPsForm>([&](TDefDNMSTdPsForm& form) {
      label = form.BurstLabel()->toolTip().toStdString();
      box = form.BU(3)->toolTip().toStdString();
    });
    window->action(MenuId::RecorderDefine)->trigger();
    EXPECT_EQ(label, want);
    EXPECT_EQ(box, want);
  }
}

// The measurement-mode recorders show the seconds column and take seconds-only intervals:
// in mode "T+HR" a 10 s interval is raised to the normal-ECG minimum of 15 s (outside
// production mode), told once, and the second OK stores it.
TEST_F(SensorOptionsTest, TheMeasurementModeRecordersTakeSecondsOnlyIntervals) {
  for (const TLoggerType type : {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr}) {
    SCOPED_TRACE(int(type));
    Start(atVelmora, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr});
    gMeasurementDefinition = TMeasurementDefinition{};
    refusedWhileOpen.clear();
    Select(type);
    bool secondsShown = false;
    int secondsAfterFirstOk = -1;
    onRefusedMultiple = [&](TDefDNMSTdPsForm& form) {
      if (secondsAfterFirstOk < 0) secondsAfterFirstOk = form.SS(1)->value();
    };
    DefineMultiple([&](TDefDNMSTdPsForm& form) {
      secondsShown = !form.SS(1)->isHidden();
      for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
      form.PS(1)->setCurrentIndex(1);  // "T+HR"
      form.PS(1)->activated(1);
      form.HS(1)->setValue(0), form.MS(1)->setValue(0), form.SS(1)->setValue(10), form.NS(1)->setValue(60);
      form.HeartFiltVal()->setCurrentIndex(0);
      form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    });
    EXPECT_TRUE(secondsShown);
    ASSERT_EQ(refusedWhileOpen.size(), 1u) << ::testing::PrintToString(refusedWhileOpen);
    EXPECT_EQ(refusedWhileOpen[0].rfind("Interval correction: ", 0), 0u) << refusedWhileOpen[0];
    EXPECT_NE(refusedWhileOpen[0].find("With normal-ECG minimum 15sec are allowed"), std::string::npos)
        << refusedWhileOpen[0];
    EXPECT_EQ(secondsAfterFirstOk, 15);
    EXPECT_TRUE(gMeasurementDefinition.NmsMultiInterval);
    EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[0].S, 15);
    EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[0].M, 0);
    EXPECT_EQ(gMeasurementDefinition.NmsMeasITs[0].N, 60);
  }
}

// The continuous-ECG length is program-wide: a test that changes it puts it back.
struct KeepContinuousPeriod {
  uint16_t period = gContinuousPeriod;
  ~KeepContinuousPeriod() { gContinuousPeriod = period; }
};

// The continuous-ECG length chosen in a dialog the user then cancels is not kept: the next
// dialog shows, and the recorder's settings take, the length of the last OK (10 s).
TEST_F(SensorOptionsTest, CancelPutsTheContinuousEcgLengthBack) {
  const KeepContinuousPeriod keep;
  Start(atVelmora, {QbxUlvoHrtNr});
  ProgramSession().gProductionMode = true;  // continuous ECG is offered in production mode only
  Select(QbxUlvoHrtNr);
  Define([](TDefNMSTDPSForm& form) {
    form.HSpin()->setValue(0), form.MSpin()->setValue(10), form.SSpin()->setValue(0);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.ContinuousHeartMeasChk()->click();
    form.ContinuousCbo()->setCurrentIndex(1);  // "10 seconds"
  });
  ASSERT_TRUE(gMeasurementDefinition.gContinuousSingle) << ::testing::PrintToString(refusedWhileOpen);

  const auto singleCancelled = [&] {
    OnDialog<TDefNMSTDPSForm>([](TDefNMSTDPSForm& form) {
      form.ContinuousCbo()->setCurrentIndex(5);  // "5 minutes"
      form.CancelBtn2()->click();
    });
    window->action(MenuId::RecorderDefine)->trigger();
  };
  // The multiple dialog takes the length in its checks, which this OK fails (a secondary
  // counter of 4), and is then cancelled.
  bool multipleRefused = false;
  const auto multipleCancelled = [&] {
    window->askSingleOrMultiple = [] { return 2; };
    OnDialog<TDefDNMSTdPsForm>([&](TDefDNMSTdPsForm& form) {
      form.ContinuousCbo()->setCurrentIndex(5);
      form.PS(1)->setCurrentIndex(1);
      form.PS(1)->activated(1);
      form.SC(1)->setValue(4);
      form.OKBtn2()->click();
      multipleRefused = form.isVisible();
      form.CancelBtn2()->click();
    });
    window->action(MenuId::RecorderDefine)->trigger();
    window->askSingleOrMultiple = [] { return 1; };
    EXPECT_TRUE(multipleRefused);
  };
  for (const auto& [name, cancelled] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"single", singleCancelled}, {"multiple", multipleCancelled}}) {
    SCOPED_TRACE(name);
    cancelled();
    std::string shown;
    OnDialog<TDefNMSTDPSForm>([&](TDefNMSTDPSForm& form) {
      shown = form.ContinuousCbo()->currentText().toStdString();
      form.CancelBtn2()->click();
    });
    window->action(MenuId::RecorderDefine)->trigger();
    EXPECT_EQ(shown, "10 seconds");
    RegisterImage image;
    EncodedAndReadBack(image);
    EXPECT_EQ(image.wordAt(129), 10) << "the continuous length the recorder is given";
  }
}

// The long-ECG buffer length (coefficient 10 of the heart filter, register 210 of type 33) goes
// with the definition the recorder is given: a long-ECG choice of the other kind of definition,
// made earlier, leaves the 80 Hz filter's own byte 8 in place of the long buffer's 3.
TEST_F(SensorOptionsTest, TheLongEcgBufferFollowsTheDefinitionGiven) {
  const auto single = [this](bool longEcg) {
    Define([longEcg](TDefNMSTDPSForm& form) {
      form.HSpin()->setValue(0), form.MSpin()->setValue(10), form.SSpin()->setValue(0);
      form.HeartFiltVal()->setCurrentIndex(0);
      if (form.LongECGchk()->isChecked() != longEcg) form.LongECGchk()->click();
    });
    return !gMeasurementDefinition.NmsMultiInterval && gMeasurementDefinition.gLongEcg == longEcg;
  };
  const auto multiple = [this](bool longEcg) {
    DefineMultiple([longEcg](TDefDNMSTdPsForm& form) {
      for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
      form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(60);
      form.HeartFiltVal()->setCurrentIndex(0);
      form.BlinkChk(1)->setChecked(longEcg);
      form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    });
    window->askSingleOrMultiple = [] { return 1; };
    return gMeasurementDefinition.NmsMultiInterval &&
           gMeasurementDefinition.NmsMeasITs[0].Settings.BigHrBufferOn == longEcg;
  };
  struct LongEcgCase {
    const char* order;
    std::function<bool()> earlier, later;
    bool laterLong;
  };
  const std::vector<LongEcgCase> cases = {
      {"multiple with long ECG, then single without", [&] { return multiple(true); }, [&] { return single(false); },
       false},
      {"single with long ECG, then multiple without", [&] { return single(true); }, [&] { return multiple(false); },
       false},
      {"single with long ECG, then single with", [&] { return single(true); }, [&] { return single(true); }, true},
  };
  for (const LongEcgCase& c : cases) {
    SCOPED_TRACE(c.order);
    Start(atVelmora, {QbxUlvoHrtNr});
    gMeasurementDefinition = TMeasurementDefinition{};
    Select(QbxUlvoHrtNr);
    CurrentLogger().SetRecVersion(31);  // the long-ECG firmware
    RegisterImage image;
    ASSERT_TRUE(c.earlier()) << ::testing::PrintToString(refusedWhileOpen);
    EncodedAndReadBack(image);
    EXPECT_EQ(int(image.at(210)), 3) << "the long buffer of the earlier definition";
    ASSERT_TRUE(c.later()) << ::testing::PrintToString(refusedWhileOpen);
    EncodedAndReadBack(image);
    EXPECT_EQ(int(image.at(210)), c.laterLong ? 3 : 8);
  }
}

// A count below the secondary counter holds no whole group of measurements: OK raises it to
// the fewest whole groups, tells it once, and the second OK stores it.
TEST_F(SensorOptionsTest, ACountBelowTheSecondaryCounterBecomesWholeGroups) {
  struct Case {
    TLoggerType type;
    int choice, counter, count;
    int stored;
  };
  // Worked out by hand: 60 div 255 = 0 groups -> one group of 255; on the activity recorder
  // with the activity primary the groups go in pairs: 3 div 4 = 0 -> two groups of 4.
  for (const Case c : {Case{QbxWiskHRTNr, 1, 255, 60, 255}, Case{QBXUlvoActivityNr, 2, 4, 3, 8}}) {
    SCOPED_TRACE(int(c.type));
    gMeasurementDefinition = TMeasurementDefinition{};
    refusedWhileOpen.clear();
    Select(c.type);
    int countAfterFirstOk = -1;
    onRefusedMultiple = [&](TDefDNMSTdPsForm& form) {
      if (countAfterFirstOk < 0) countAfterFirstOk = form.NS(1)->value();
    };
    DefineMultiple([&](TDefDNMSTdPsForm& form) {
      for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
      form.PS(1)->setCurrentIndex(c.choice);
      form.PS(1)->activated(c.choice);
      form.SC(1)->setValue(c.counter);
      form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(c.count);
      if (!form.HeartFiltVal()->isHidden()) form.HeartFiltVal()->setCurrentIndex(0);
      form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    });
    ASSERT_EQ(refusedWhileOpen.size(), 1u) << ::testing::PrintToString(refusedWhileOpen);
    EXPECT_NE(refusedWhileOpen[0].find("Primary counter must be dividable with secondary counter"), std::string::npos)
        << refusedWhileOpen[0];
    EXPECT_EQ(countAfterFirstOk, c.stored);
    const TMeasurementDefinition& d = gMeasurementDefinition;
    EXPECT_TRUE(d.NmsMultiInterval);
    EXPECT_EQ(d.NmsMeasPrim[0], c.choice);
    EXPECT_EQ(d.NmsMeasITs[0].G, c.counter);
    EXPECT_EQ(d.NmsMeasITs[0].N, c.stored);
  }
}

// "Previous" puts back the primary choice a row had when the dialog opened; a row whose saved
// ECG the user has switched on since shows it as normal, as the dialog opens such a row, and
// the definition stores what the row shows: no primary channel beside the saved ECG.
TEST_F(SensorOptionsTest, PreviousKeepsThePrimaryChoiceOutOfARowWithSavedEcg) {
  Select(QbxWiskHRTNr);
  const auto times = [](TDefDNMSTdPsForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
    form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(10);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
  };
  DefineMultiple([&](TDefDNMSTdPsForm& form) {
    form.PS(1)->setCurrentIndex(1);
    form.PS(1)->activated(1);
    form.SC(1)->setValue(5);
    times(form);
  });
  ASSERT_EQ(gMeasurementDefinition.NmsMeasPrim[0], 1) << ::testing::PrintToString(refusedWhileOpen);
  int shownAfterPrevious = -1;
  bool counterEnabled = true;
  DefineMultiple([&](TDefDNMSTdPsForm& form) {
    form.PS(1)->setCurrentIndex(0);
    form.PS(1)->activated(0);
    form.Sb(1)->click();
    ASSERT_FALSE(form.PS(1)->isEnabled()) << "saved ECG blocks the primary choice";
    form.PreviousBtn()->click();
    shownAfterPrevious = form.PS(1)->currentIndex();
    counterEnabled = form.SC(1)->isEnabled();
    times(form);
  });
  EXPECT_EQ(shownAfterPrevious, 0);
  EXPECT_FALSE(counterEnabled);
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMeasITs[0].Settings.SaveBuff);
  EXPECT_EQ(d.NmsMeasPrim[0], 0);
  EXPECT_EQ(d.NmsMeasITs[0].G, 0);
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(image);
  EXPECT_EQ(back.NmsIntervalPrim[0], 0) << "the recorder is given no primary channel";
}

// Continuous ECG chosen for a row while the recorder offered it stays in the definition when the
// dialog hides it (outside production mode), where the row's saved ECG is then switched on. Back
// in production mode the dialog opens that row with saved ECG only, as the recorder takes the two
// only apart, and OK gives the recorder the saved ECG without continuous measurement.
TEST_F(SensorOptionsTest, ARowWithSavedEcgOpensWithoutTheContinuousEcgKeptBeside) {
  const KeepContinuousPeriod keep;
  Start(atVelmora, {QbxUlvoHrtNr});
  ProgramSession().gProductionMode = true;  // continuous ECG is offered in production mode only
  Select(QbxUlvoHrtNr);
  const auto times = [](TDefDNMSTdPsForm& form) {
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
    form.HS(1)->setValue(0), form.MS(1)->setValue(10), form.SS(1)->setValue(0), form.NS(1)->setValue(60);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
  };
  DefineMultiple([&](TDefDNMSTdPsForm& form) {
    times(form);
    form.CMChk(1)->click();
  });
  ASSERT_TRUE(gMeasurementDefinition.NmsMeasITs[0].Settings.ContinuousMeasurement)
      << ::testing::PrintToString(refusedWhileOpen);

  ProgramSession().gProductionMode = false;
  DefineMultiple([&](TDefDNMSTdPsForm& form) {
    times(form);
    form.Sb(1)->click();
  });
  ASSERT_TRUE(gMeasurementDefinition.NmsMeasITs[0].Settings.SaveBuff) << ::testing::PrintToString(refusedWhileOpen);

  ProgramSession().gProductionMode = true;
  bool saveShown = false, continuousShown = true, continuousEnabled = true;
  DefineMultiple([&](TDefDNMSTdPsForm& form) {
    saveShown = form.Sb(1)->isChecked();
    continuousShown = form.CMChk(1)->isChecked();
    continuousEnabled = form.CMChk(1)->isEnabled();
    times(form);
  });
  EXPECT_TRUE(saveShown);
  EXPECT_FALSE(continuousShown);
  EXPECT_FALSE(continuousEnabled) << "saved ECG blocks continuous ECG";
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMeasITs[0].Settings.SaveBuff);
  EXPECT_FALSE(d.NmsMeasITs[0].Settings.ContinuousMeasurement);
  EXPECT_EQ(d.NmsMeasITs[0].M, 10) << "the interval is kept in minutes, not in seconds as a continuous one";
  RegisterImage image;
  EncodedAndReadBack(image);
  // The options byte of interval type 1: minutes 0x02, saved ECG 0x10; continuous 0x05 would
  // add the seconds and hours bits.
  const uint8_t options = image.at(std::size_t(IntervalSlotRegister(1)));
  EXPECT_EQ(options & 0x10, 0x10) << "saved ECG";
  EXPECT_EQ(options & 0x07, 0x02) << "the interval in minutes, no continuous measurement";
}

// "Previous" in the single dialog as in the multiple one: the primary choice it puts back beside
// the saved ECG the user has switched on since shows as normal, and the recorder is given the
// saved ECG without a primary channel.
TEST_F(SensorOptionsTest, PreviousKeepsThePrimaryChoiceOutOfSavedEcgInTheSingleDialog) {
  Select(QbxWiskHRTNr);
  const auto interval = [](TDefNMSTDPSForm& form) {
    form.HSpin()->setValue(0), form.MSpin()->setValue(10), form.SSpin()->setValue(0);
    form.HeartFiltVal()->setCurrentIndex(0);
  };
  Define([&](TDefNMSTDPSForm& form) {
    form.PrimSecItem(1)->click();
    form.TdSpin()->setValue(5);
    interval(form);
  });
  ASSERT_EQ(gMeasurementDefinition.NmsSiPrimary, 1) << ::testing::PrintToString(refusedWhileOpen);
  int shownAfterPrevious = -1;
  bool savedEcg = false;
  Define([&](TDefNMSTDPSForm& form) {
    form.PrimSecItem(0)->click();
    form.SaveHrtBufferChk()->click();
    savedEcg = form.SaveHrtBufferChk()->isChecked();
    form.PreviousBtn()->click();
    shownAfterPrevious = form.PrimSecDef();
    interval(form);
  });
  ASSERT_TRUE(savedEcg);
  EXPECT_EQ(shownAfterPrevious, 0);
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsSaveEcg);
  EXPECT_EQ(d.NmsSiPrimary, 0);
  EXPECT_EQ(d.NmsSiG, 0) << "the counter put back with the choice is cleared with it";
  RegisterImage image;
  const TMeasurementDefinition back = EncodedAndReadBack(image);
  EXPECT_EQ(back.NmsIntervalPrimary, 0) << "the recorder is given no primary channel";
}

// A newly chosen model's definition holds none of the continuous-ECG lengths: the single dialog
// shows the first, "5 seconds", and measures the interval against it, so 5 s with continuous ECG
// is refused as the multiple dialog refuses it.
TEST_F(SensorOptionsTest, TheSingleDialogChecksTheIntervalAgainstTheContinuousLengthItShows) {
  const KeepContinuousPeriod keep;
  Start(atVelmora, {QbxUlvoHrtNr});
  ProgramSession().gProductionMode = true;  // continuous ECG is offered in production mode only
  Select(QbxUlvoHrtNr);
  std::string shown;
  Define([&](TDefNMSTDPSForm& form) {
    shown = form.ContinuousCbo()->currentText().toStdString();
    form.HSpin()->setValue(0), form.MSpin()->setValue(0), form.SSpin()->setValue(5);
    form.HeartFiltVal()->setCurrentIndex(0);
    form.ContinuousHeartMeasChk()->click();
  });
  EXPECT_EQ(shown, "5 seconds");
  ASSERT_FALSE(refusedWhileOpen.empty()) << "OK took a 5 s interval with 5 s of continuous ECG";
  EXPECT_EQ(refusedWhileOpen[0],
            "Continuous settings error: Interval time must be longer than the Continuous ECG time\rPlease change "
            "either the Interval time or the Continuous ECG time");
  EXPECT_EQ(gMeasurementDefinition.gContinuousSingle, 0) << "nothing was stored";
}

// An OK of the single dialog that fails the heart-rate seconds minimum with the imported-filter
// item chosen and no filter imported tells both, as the multiple dialog does.
TEST_F(SensorOptionsTest, TheSingleDialogTellsTheMissingFilterAlsoAfterTheSecondsBox) {
  Select(QbxWiskHRTNr);
  std::vector<std::string> firstOk;
  OnDialog<TDefNMSTDPSForm>([&](TDefNMSTDPSForm& form) {
    form.HSpin()->setValue(0), form.MSpin()->setValue(0), form.SSpin()->setValue(10);
    form.HeartFiltVal()->setCurrentIndex(11);
    const std::size_t before = boxes->Presented().size();
    form.OKBtn2()->click();
    for (std::size_t i = before; i < boxes->Presented().size(); ++i)
      firstOk.push_back(boxes->Presented()[i].caption + ": " + boxes->Presented()[i].text);
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(firstOk, (std::vector<std::string>{"Second interval error: Interval must be at least 15 seconds",
                                               "Filter selection error: Please select another filter or import "
                                               "a filter"}));
}

// Long ECG chosen while a recorder with the long-ECG firmware was connected does not follow the
// definition to a recorder of the model without it, opened from the recent list (which keeps the
// definition): the next dialog offers none, a 20 s interval meets the normal-ECG minimum (15 s
// outside production mode, not the long one of 30 s), and the battery calculation is not given
// the long buffer.
TEST_F(SensorOptionsTest, LongEcgStaysWithTheRecorderThatHasIt) {
  struct Case {
    const char* dialog;
    std::function<void(bool longEcg, int seconds)> define;
    std::function<bool()> longEcgStored;
  };
  const auto single = [this](bool longEcg, int seconds) {
    Define([=](TDefNMSTDPSForm& form) {
      form.HSpin()->setValue(0), form.MSpin()->setValue(seconds ? 0 : 10), form.SSpin()->setValue(seconds);
      form.HeartFiltVal()->setCurrentIndex(0);
      if (longEcg) form.LongECGchk()->click();
    });
  };
  const auto multiple = [this](bool longEcg, int seconds) {
    DefineMultiple([=](TDefDNMSTdPsForm& form) {
      for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
      form.HS(1)->setValue(0), form.MS(1)->setValue(seconds ? 0 : 10), form.SS(1)->setValue(seconds);
      form.NS(1)->setValue(60);
      form.HeartFiltVal()->setCurrentIndex(0);
      if (longEcg) form.BlinkChk(1)->setChecked(true);
      form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    });
    window->askSingleOrMultiple = [] { return 1; };
  };
  const std::vector<Case> cases = {
      {"single", single, [] { return gMeasurementDefinition.gLongEcg; }},
      {"multiple", multiple, [] { return gMeasurementDefinition.NmsMeasITs[0].Settings.BigHrBufferOn; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    Start(atVelmora, {QbxUlvoHrtNr});
    window->askSingleOrMultiple = [] { return 1; };
    window->chooseOpenFile = [](const QString&, const QString&, const QString&, const QString&) {
      return std::string();  // no measurement chosen after a recorder is opened
    };
    const auto connect = [this](const test::RecorderSetup& r) {
      StartRecorder(r, test::RidFor(r), test::RamFor(r));
      window->action(MenuId::RecorderConnect)->trigger();
      return ProgramSession().gConnected;
    };
    const test::RecorderSetup without{.type = QbxUlvoHrtNr, .firmware = 20, .serial = 1202, .pssm = 2};
    ASSERT_TRUE(connect(without)) << Said();
    const std::string ridWithout = window->mainForm()->RecorderFileName;
    window->action(MenuId::RecorderDisconnect)->trigger();

    const test::RecorderSetup withLongEcg{.type = QbxUlvoHrtNr, .firmware = 31, .serial = 1201, .pssm = 2};
    ASSERT_TRUE(connect(withLongEcg)) << Said();
    refusedWhileOpen.clear();
    c.define(true, 0);
    ASSERT_TRUE(c.longEcgStored()) << ::testing::PrintToString(refusedWhileOpen);
    window->action(MenuId::RecorderDisconnect)->trigger();

    const std::vector<std::string>& recent = window->mainForm()->typeIni.RecentRecorders;
    const auto at = std::find(recent.begin(), recent.end(), ridWithout);
    ASSERT_NE(at, recent.end());
    window->RefreshMenus();
    window->recentRecorderItem(int(at - recent.begin()))->trigger();
    ASSERT_EQ(window->mainForm()->RecorderFileName, ridWithout) << Said();
    ASSERT_EQ(CurrentLogger().RecVersion(), 20);
    c.define(false, 20);
    EXPECT_TRUE(refusedWhileOpen.empty()) << ::testing::PrintToString(refusedWhileOpen);
    EXPECT_FALSE(c.longEcgStored());
    EXPECT_FALSE(gMeasurementDefinition.NmsIntervals[0].Settings.BigHrBufferOn) << "the battery calculation's";
  }
}

// On a heart-rate recorder with long ECG the blink column of the multiple dialog holds the
// long-ECG boxes, and its heading says so; without long ECG the column is not there.
TEST_F(SensorOptionsTest, TheLongEcgColumnIsHeaded) {
  struct Case {
    int firmware;
    bool shown;
  };
  for (const Case c : {Case{31, true}, Case{20, false}}) {
    SCOPED_TRACE(c.firmware);
    Start(atVelmora, {QbxUlvoHrtNr});
    Select(QbxUlvoHrtNr);
    CurrentLogger().SetRecVersion(c.firmware);
    bool headingShown = !c.shown, boxShown = !c.shown;
    std::string heading;
    window->askSingleOrMultiple = [] { return 2; };
    OnDialog<TDefDNMSTdPsForm>([&](TDefDNMSTdPsForm& form) {
      headingShown = !form.BlinkLabel()->isHidden();
      boxShown = !form.BlinkChk(1)->isHidden();
      heading = form.BlinkLabel()->text().toStdString();
    });
    window->action(MenuId::RecorderDefine)->trigger();
    EXPECT_EQ(boxShown, c.shown);
    EXPECT_EQ(headingShown, c.shown);
    EXPECT_EQ(heading, c.shown ? "Long\nECG" : "Blink");
  }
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
      plain{"TDefNMSForm", "TDefDMNForm"}, twoIntervals{"TDefNMSForm", "TDefNMS2Form"}, tag{"TDefNMSHessalForm", ""};
  const std::map<TLoggerType, Expected> expected = {{QBXTiskNr, sensor},        {QBXWiskNr, sensor},
                                                    {QBXVessaNr, sensor},       {QBXVessaFNr, sensor},
                                                    {QBXUlvoNr, sensor},        {QbxDremiNr, sensor},
                                                    {QBXLogicNr, logic},        {QBXCTDNr, plain},
                                                    {QBXLogicCTDNr, logic},     {QBXPRNr, sensor},
                                                    {QBXLogicPRNr, logic},      {QbxTiltNr, sensor},
                                                    {QbxMagneticNr, sensor},    {TarvikZellNr, twoIntervals},
                                                    {TarvikZellUsbNr, plain},   {TarvikTDNr, plain},
                                                    {TarvikTiltNr, plain},      {TarvikCompassNr, plain},
                                                    {TarvikESnr, twoIntervals}, {TarvikLCnr, twoIntervals},
                                                    {PTHessalNr, tag}};
  const RArrayOfLoggerType models = VelmoraValidLoggerTypes();
  ASSERT_EQ(models.size(), expected.size());
  const std::set<std::string> built = {"TDefNMSForm",      "TDefDMNForm",  "TDefNMS2Form",  "TDefNMSTDPSForm",
                                       "TDefDNMSTdPsForm", "TDefNMSLForm", "TDefDNMSLForm", "TDefNMSHessalForm",
                                       "TDefNMSKrestForm", "TDefGPSForm",  "TDefMGPSForm"};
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
