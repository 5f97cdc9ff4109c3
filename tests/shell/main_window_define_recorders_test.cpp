// The setup dialogs of the logic recorders and the satellite tag, opened from the Recorder menu, filled and confirmed
// offscreen, with the settings image the definition encodes to.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "core/calibration_ranges.h"
#include "core/features.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "main_window_fixture.h"
#include "start_user.h"
#include "setup/encoder_context.h"
#include "setup/settings_encoder.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/logic_conductivity_frame.h"
#include "setup/ui/logic_interval_forms.h"
#include "setup/ui/lat_long_frame.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/satellite_tag_form.h"

namespace velmora {
namespace {

class DefineRecordersTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
    savedProduction_ = ProgramSession().gProductionMode;
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
  }
  void TearDown() override {
    ProgramSession().gProductionMode = savedProduction_;
    SetMessageBoxService(std::make_shared<HeadlessMessageBox>(true));
    TearDownWindow();
    TNmsBaseForm::Clock() = [] { return Now(); };
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  void Select(TLoggerType type, int firmware) {
    window->mainForm()->SelectRecorderType(type, false);
    CurrentLogger().SetRecVersion(firmware);
  }

  // Runs `act` on the setup dialog once the menu item has opened it.
  template <typename Form>
  void OnDialog(std::function<void(Form&)> act) {
    QTimer::singleShot(0, [this, act] {
      auto* form = qobject_cast<Form*>(TNmsBaseForm::Shown());
      dialogTitle = form ? form->windowTitle() : QString();
      if (!form) return;
      act(*form);
      if (form->isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        form->reject();
      }
    });
  }

  void Define(int singleOrMultiple) {
    window->askSingleOrMultiple = [singleOrMultiple] { return singleOrMultiple; };
    window->action(MenuId::RecorderDefine)->trigger();
  }

  static RegisterImage Encoded() {
    RegisterImage image(CurrentLogger().GetMaxIndSize());
    TMeasurementDefinition copy = gMeasurementDefinition;
    EncodeMeasurementSetup(image, copy, CurrentLogger(), ProgramEncoderContext());
    return image;
  }

  // The boxes shown from `from` on, as caption and text.
  std::vector<std::string> Shown(std::size_t from) const {
    std::vector<std::string> out;
    const auto presented = boxes->Presented();
    for (std::size_t i = from; i < presented.size(); ++i)
      out.push_back(presented[i].caption + ": " + presented[i].text);
    return out;
  }

  QString dialogTitle;
  std::shared_ptr<HeadlessMessageBox> boxes;

 private:
  bool savedProduction_ = false;
};

// The depth limit in metres as bins, worked out by hand with 33 mm per bin
// above bin 100: 100 m = 100000 / 33 = 3030.3 -> 3030 + 100 = 3130 = 0x0C3A.
void PressureScale() {
  ProgramSession().gMsFactor = 33;
  ProgramSession().gPressRangeBins.Bin1 = 100;
}

TEST_F(DefineRecordersTest, ALogicRecorderWithoutTheSwitchStoresANewDepthLimit) {
  Select(QBXLogicNr, 20);
  PressureScale();
  bool typeHidden = false;
  OnDialog<TDefNMSLForm>([&](TDefNMSLForm& form) {
    TLogicConductivityFrame& f = *form.LogicConductivityFrame();
    typeHidden = f.LogicTypeCbo()->isHidden();
    EXPECT_TRUE(f.LogicLevelGrp()->isEnabled());
    f.LogicUserRdo()->click();
    EXPECT_FALSE(f.LogicDisabledRdo()->isChecked()) << "the frame keeps its radios exclusive";
    f.LogicUserSpn()->setValue(100);
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(5);
    form.SSpin()->setValue(0);
    form.OKBtn2()->click();
  });
  Define(1);
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_TRUE(typeHidden) << "no saltwater switch on this model";
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.gLogicType, ltDl);
  EXPECT_EQ(d.gLogicSource, lsUser);
  EXPECT_EQ(d.gLogicMValue, 100);
  EXPECT_EQ(d.gIntervalText, "00:05:00");
  const RegisterImage image = Encoded();
  EXPECT_EQ(image.at(59), 0x0C);
  EXPECT_EQ(image.at(60), 0x3A);
}

// A fine pressure scale does not reach 999 m in 16 bits: 999000 / 10 = 99900 + 100 = 100000
// bins, past 0xFFFF. The limit stored is the deepest the registers hold, 0xFFFF, never the
// 100000 - 65536 = 34464 bins (about 344 m) that dropping the high part would give.
TEST_F(DefineRecordersTest, ADepthLimitBeyondTheRegistersIsStoredAsTheDeepestTheyHold) {
  Select(QBXLogicNr, 20);
  ProgramSession().gMsFactor = 10;
  ProgramSession().gPressRangeBins.Bin1 = 100;
  OnDialog<TDefNMSLForm>([&](TDefNMSLForm& form) {
    TLogicConductivityFrame& f = *form.LogicConductivityFrame();
    f.LogicUserRdo()->click();
    f.LogicUserSpn()->setValue(999);
    form.OKBtn2()->click();
  });
  Define(1);
  ASSERT_EQ(gMeasurementDefinition.gLogicMValue, 999);
  const RegisterImage image = Encoded();
  EXPECT_EQ(image.at(59), 0xFF);
  EXPECT_EQ(image.at(60), 0xFF);
}

TEST_F(DefineRecordersTest, TheDepthLimitIsKeptInTheConnectedRecordersIniFile) {
  const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(Shown(0));
  OnDialog<TDefNMSLForm>([](TDefNMSLForm& form) {
    TLogicConductivityFrame& f = *form.LogicConductivityFrame();
    f.LogicUserRdo()->click();
    f.LogicUserSpn()->setValue(85);
    form.OKBtn2()->click();
  });
  Define(1);
  ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
  std::ifstream in(CurrentLogger().RecIniFileName(), std::ios::binary);
  ASSERT_TRUE(in) << CurrentLogger().RecIniFileName();
  std::stringstream text;
  text << in.rdbuf();
  const std::string ini = text.str();
  const std::size_t section = ini.find("[LogicLevel]");
  ASSERT_NE(section, std::string::npos) << ini;
  EXPECT_NE(ini.find("MValue=85", section), std::string::npos) << ini;

  // The next reading of the recorder's file offers the same limit again.
  gMeasurementDefinition.gLogicMValue = 0;
  window->mainForm()->ReadRecIniFile();
  EXPECT_EQ(gMeasurementDefinition.gLogicMValue, 85);
}

// A multi-start defined with a new depth limit starts every recorder connected afterwards
// with that limit, whatever limit the recorder's own INI file keeps from an earlier start.
// Outside a multi-start the connected recorder is offered its own limit again.
TEST_F(DefineRecordersTest, AMultiStartStartsTheNextRecorderWithItsOwnDepthLimit) {
  struct Case {
    bool multiMode;
    TLogicSource source;  // the definition's limit at the start that follows the connect
    int32_t metres;
  };
  for (const Case& c : {Case{true, lsUser, 85}, Case{false, lsLast, 4}}) {
    SCOPED_TRACE(c.multiMode ? "multi mode" : "single mode");
    const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 1234, .pssm = 2};
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
    Select(QBXLogicNr, 20);
    const auto ini =
        std::filesystem::path(gTypeDir) / (TCurrentLogger::GetRecorderLetterAndSerial(QBXLogicNr, 1234) + ".INI");
    std::ofstream(ini) << "[LogicLevel]\nMValue=4\n";
    OnDialog<TDefNMSLForm>([&](TDefNMSLForm& form) {
      (c.multiMode ? form.MultiModeItem() : form.SingleModeItem())->click();
      TLogicConductivityFrame& f = *form.LogicConductivityFrame();
      f.LogicUserRdo()->click();
      f.LogicUserSpn()->setValue(85);
      form.OKBtn2()->click();
    });
    Define(1);
    ASSERT_EQ(gMeasurementDefinition.NmsMultiMode, c.multiMode);
    ASSERT_EQ(gMeasurementDefinition.gLogicSource, lsUser);

    std::vector<std::pair<int, int32_t>> started;
    window->startRecorder = [&] {
      started.emplace_back(gMeasurementDefinition.gLogicSource, gMeasurementDefinition.gLogicMValue);
    };
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(Shown(0));
    if (c.multiMode) {
      EXPECT_EQ(started, (std::vector<std::pair<int, int32_t>>{{c.source, c.metres}}));
    } else {
      EXPECT_TRUE(started.empty());
      EXPECT_EQ(gMeasurementDefinition.gLogicSource, c.source);
      EXPECT_EQ(gMeasurementDefinition.gLogicMValue, c.metres);
    }
    TearDown();  // the next case starts the program afresh
    SetUp();
  }
}

// A logic recorder keeps its depth limit in its working registers 59..60. Connected in a
// program that has defined nothing for it yet, its setup dialog offers that limit ("Same as
// in last measurement sequence"), and OK and the start keep it on the recorder.
TEST_F(DefineRecordersTest, AConnectedLogicRecorderIsOfferedItsOwnDepthLimit) {
  const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 1234, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[59] = 0x0C, rid[60] = 0x3A;  // bin 3130
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(Shown(0));
  bool lastOffered = false;
  OnDialog<TDefNMSLForm>([&lastOffered](TDefNMSLForm& form) {
    lastOffered = form.LogicConductivityFrame()->LogicLastRdo()->isChecked();
    // A start far enough ahead for the start sequence's own check.
    form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  Define(1);
  ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_TRUE(lastOffered);
  test::StartUser user;
  ASSERT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
  const std::vector<uint8_t> onRecorder = recorder->Registers();  // register 1 at 0
  EXPECT_EQ(onRecorder.at(58), 0x0C);
  EXPECT_EQ(onRecorder.at(59), 0x3A);
}

TEST_F(DefineRecordersTest, AnEmptyLogicIntervalBecomesTenSeconds) {
  Select(QBXLogicNr, 20);
  std::size_t boxesBefore = 0;
  OnDialog<TDefNMSLForm>([&](TDefNMSLForm& form) {
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(0);
    boxesBefore = boxes->Presented().size();
    form.OKBtn2()->click();
    EXPECT_TRUE(form.isVisible()) << "the corrected interval is shown first";
    EXPECT_EQ(form.SSpin()->value(), 10);
    form.OKBtn2()->click();
  });
  Define(1);
  const std::vector<std::string> shown = Shown(boxesBefore);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("Interval correction: All interval parameters where nill"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Sec. was changed to 10"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Meas. interval: 00:00:10"), std::string::npos) << "the interval it was changed to\n"
                                                                           << shown[0];
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:00:10");
}

TEST_F(DefineRecordersTest, TheSaltwaterSwitchAloneDisablesTheDepthLimit) {
  Select(QBXLogicCTDNr, 20);  // firmware above 6 offers the switch
  PressureScale();
  gMeasurementDefinition.gLogicType = ltDl;
  gMeasurementDefinition.gLogicSource = lsUser;
  gMeasurementDefinition.gLogicMValue = 40;
  bool groupEnabled = true;
  bool factoryShown = true;
  std::string countHeading;
  OnDialog<TDefDNMSLForm>([&](TDefDNMSLForm& form) {
    TLogicConductivityFrame& f = *form.LogicConductivityFrame();
    EXPECT_FALSE(f.LogicTypeCbo()->isHidden());
    EXPECT_TRUE(f.LogicUserRdo()->isChecked());
    EXPECT_EQ(f.LogicUserSpn()->value(), 40);
    factoryShown = !f.LogicFactoryTxt()->isHidden();
    countHeading = form.findChild<QLabel*>(QStringLiteral("NumberOfMeasurementsLbl"))->text().toStdString();
    f.LogicTypeCbo()->setCurrentIndex(ltCl);
    emit f.LogicTypeCbo()->activated(ltCl);
    groupEnabled = f.LogicLevelGrp()->isEnabled();
    EXPECT_TRUE(f.LogicDisabledRdo()->isChecked());
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(1);
    form.HS(1)->setValue(0);
    form.MS(1)->setValue(1);
    form.SS(1)->setValue(0);
    form.NS(1)->setValue(60);
    form.OKBtn2()->click();
  });
  Define(2);
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_FALSE(groupEnabled);
  EXPECT_FALSE(factoryShown) << "no recorder connected or selected";
  EXPECT_EQ(countHeading, "Number of meas.");
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMultiInterval);
  EXPECT_EQ(d.gLogicType, ltCl);
  EXPECT_EQ(d.gLogicSource, lsDisabled);
  // Bin 0 is 100 bins below the scale's start: -100 * 33 / 1000 = -3.3, +0.5 towards zero -> -2.
  EXPECT_EQ(d.gLogicMValue, -2);
  EXPECT_EQ(d.NmsMeasITs[0].M, 1);
  const RegisterImage image = Encoded();
  EXPECT_EQ(image.at(59), 0);
  EXPECT_EQ(image.at(60), 0);
  EXPECT_EQ(image.at(gTypeTable.at(QBXLogicCTDNr).FlagA) & 0x80, 0x80) << "the switch flag";
}

// The logic dialogs offer no burst: the burst chosen for another model's single interval is
// offered again when that model is chosen after a logic definition.
TEST_F(DefineRecordersTest, ALogicDefinitionKeepsTheBurstChosenForAnotherModel) {
  for (const int singleOrMultiple : {1, 2}) {
    SCOPED_TRACE(singleOrMultiple == 1 ? "single interval" : "interval types");
    Select(TarvikTDNr, 20);
    OnDialog<TDefNMSForm>([](TDefNMSForm& form) {
      form.BurstCbo()->setCurrentIndex(2);
      form.OKBtn2()->click();
    });
    Define(1);
    ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");

    Select(QBXLogicNr, 20);
    dialogTitle.clear();
    if (singleOrMultiple == 1)
      OnDialog<TDefNMSLForm>([](TDefNMSLForm& form) { form.OKBtn2()->click(); });
    else
      OnDialog<TDefDNMSLForm>([](TDefDNMSLForm& form) { form.OKBtn2()->click(); });
    Define(singleOrMultiple);
    ASSERT_EQ(dialogTitle, "Set New Measurement Sequence");
    // The calculators and the template take the logic definition's 0:02:00.
    EXPECT_EQ(gMeasurementDefinition.NmsIntervals[0].Seconds, 120);
    EXPECT_EQ(gMeasurementDefinition.NmsTemplateMeasITs[0].M, 2);

    Select(TarvikTDNr, 20);
    std::string offered;
    OnDialog<TDefNMSForm>([&offered](TDefNMSForm& form) {
      offered = form.BurstCbo()->currentText().toStdString();
      form.reject();
    });
    Define(1);
    EXPECT_EQ(offered, "10 Hz");
  }
}

// A fixed zone two hours east of UTC without daylight saving for the tag's clock.
class FixedZone {
 public:
  FixedZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
    setenv("TZ", "VLM-02", 1);
    tzset();
  }
  ~FixedZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(DefineRecordersTest, TheSatelliteTagStoresItsReleaseInUtcAndItsPosition) {
  FixedZone zone;
  Select(PTHessalNr, 20);
  ProgramSession().gProductionMode = false;
  gMeasurementDefinition.NmsSiM = 5;
  gMeasurementDefinition.NmsSatTagSettings.TiltLimit = 7;
  const TDateTime now = window->connectOptions.now();
  bool intervalHidden = false, limitsHidden = false;
  TDateTime releaseShown = 0;
  QStringList releaseLabels;
  OnDialog<TDefNMSHessalForm>([&](TDefNMSHessalForm& form) {
    for (const QLabel* label : form.ReleaseTimeCfg()->findChildren<QLabel*>()) releaseLabels << label->text();
    intervalHidden = form.findChild<QGroupBox*>("IBox")->isHidden();
    limitsHidden = form.GroupBox2()->isHidden();
    EXPECT_EQ(form.SSpin()->value(), 20);
    EXPECT_EQ(form.MSpin()->value(), 0);
    releaseShown = form.ReleaseTimeCfg()->DateTime();
    form.StartTimeConfigFrame()->SetDateTime(EncodeDateTime({2026, 12, 15}, {8, 0, 0, 0}));
    form.ReleaseTimeCfg()->SetDateTime(EncodeDateTime({2027, 2, 1}, {12, 30, 0, 0}));
    TLatLongFrame& p = *form.LatLongFrame1();
    p.DLatD()->setValue(0);
    p.DLatM()->setValue(30);
    p.DLatH()->setCurrentIndex(1);  // south
    p.DLonD()->setValue(10);
    p.DLonM()->setValue(15);
    p.DLonS()->setValue(36);
    p.DLonH()->setCurrentIndex(1);  // west
    EXPECT_EQ(p.DLatM()->maximum(), 59);
    form.SaltWaterSwitchOptionChk()->setChecked(true);
    form.OKBtn2()->click();
  });
  Define(1);
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence for PT Hessal");
  EXPECT_EQ(releaseLabels.join('|').toStdString(), "Release date:|Release time:  Hour|Min");
  EXPECT_TRUE(intervalHidden);
  EXPECT_TRUE(limitsHidden);
  EXPECT_GE(releaseShown, now + 30.0 - 1.0 / 1440) << "at least 30 days ahead";
  const TSatTagSettings& tag = gMeasurementDefinition.NmsSatTagSettings;
  EXPECT_FLOAT_EQ(tag.Latitude, -0.5f);
  EXPECT_FLOAT_EQ(tag.Longitude, -(10 + 15 / 60.0f + 36 / 3600.0f));
  EXPECT_EQ(tag.BulkCount, 6) << "2 minutes of 20-second measurements";
  EXPECT_EQ(tag.TiltLimit, 1000) << "a normal user gets the default limits";
  EXPECT_TRUE(tag.SaltWaterSwitch);
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:00:20");
  // 15 Dec 08:00 local is 06:00 UTC; 1 Feb 12:30 local is 10:30 UTC: 48 days apart.
  EXPECT_EQ(gMeasurementDefinition.NmsCalcDays, 48);
  const RegisterImage image = Encoded();
  const uint8_t release[] = {0x27, 0x02, 0x01, 0x10, 0x30};  // BCD yy mm dd hh mm, UTC
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(image.at(137 + i), release[i]) << "release register " << 137 + i;
  EXPECT_EQ(image.at(135) | image.at(136) << 8, 6);
  EXPECT_EQ(image.at(142) & 2, 2) << "saltwater start";
}

TEST_F(DefineRecordersTest, AReleaseBeforeTheStartIsRefused) {
  FixedZone zone;
  Select(PTHessalNr, 20);
  ProgramSession().gProductionMode = false;
  std::size_t before = 0;
  OnDialog<TDefNMSHessalForm>([&](TDefNMSHessalForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(EncodeDateTime({2027, 3, 1}, {8, 0, 0, 0}));
    form.ReleaseTimeCfg()->SetDateTime(EncodeDateTime({2027, 2, 1}, {8, 0, 0, 0}));
    before = boxes->Presented().size();
    form.OKBtn2()->click();
    EXPECT_TRUE(form.isVisible()) << "refused";
    form.ReleaseTimeCfg()->SetDateTime(EncodeDateTime({2027, 3, 11}, {8, 0, 0, 0}));
    form.OKBtn2()->click();
  });
  Define(1);
  const std::vector<std::string> shown = Shown(before);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "Release time correction: The release time must be later than the start time");
  EXPECT_EQ(gMeasurementDefinition.NmsCalcDays, 10);
}

// The transmit mode, the run mode and the bulk storage interval are not taken from the
// definition: a second definition in the same run offers what was set in them the first time,
// so confirming it again does not quietly put back the first items.
TEST_F(DefineRecordersTest, TheSatelliteTagOffersItsLastTransmitModeRunModeAndBulkInterval) {
  FixedZone zone;
  Select(PTHessalNr, 20);
  ProgramSession().gProductionMode = true;  // the run mode and the bulk storage interval are production settings
  OnDialog<TDefNMSHessalForm>([&](TDefNMSHessalForm& form) {
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(0);
    form.SSpin()->setValue(20);
    form.TransmitModeItem(1)->setChecked(true);
    form.RunModeCbo()->setCurrentIndex(1);
    form.BulkStorageInterval()->setValue(4);
    form.OKBtn2()->click();
  });
  Define(1);
  const TSatTagSettings first = gMeasurementDefinition.NmsSatTagSettings;
  EXPECT_EQ(first.TransmitMode, 1);
  EXPECT_EQ(first.RunMode, 1);
  EXPECT_EQ(first.BulkCount, 12) << "4 minutes of 20-second measurements";

  bool shark = false;
  int runMode = -1, bulk = -1;
  OnDialog<TDefNMSHessalForm>([&](TDefNMSHessalForm& form) {
    shark = form.TransmitModeItem(1)->isChecked();
    runMode = form.RunModeCbo()->currentIndex();
    bulk = form.BulkStorageInterval()->value();
    // Back to the first items, for the definitions that follow in this program.
    form.TransmitModeItem(0)->setChecked(true);
    form.RunModeCbo()->setCurrentIndex(0);
    form.BulkStorageInterval()->setValue(2);
    form.OKBtn2()->click();
  });
  Define(1);
  EXPECT_TRUE(shark) << "Tx on surfacing (Shark mode) still chosen";
  EXPECT_EQ(runMode, 1) << "Calibration";
  EXPECT_EQ(bulk, 4);
}

}  // namespace
}  // namespace velmora
