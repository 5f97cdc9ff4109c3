// File > Reconvert Data with the user's definitions, offscreen, after a retrieval from the
// simulated model-2 recorder: the temperature offset and single-spike correction, the data
// definition's range and start, and the out-of-range limit with its correction, each set in
// its own dialog from the main window's menus, change the data file as worked out by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "calibration/single_spike_correction.h"
#include "calibration/ui/oor_forms.h"
#include "calibration/ui/reconversion_form.h"
#include "calibration/ui/temperature_definition_form.h"
#include "conversion/conversion_job.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "data/data_set.h"
#include "shell/main_window_fixture.h"
#include "shell/modal_answer.h"
#include "shell/ui/convert_working_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/settings_gui.h"

namespace velmora {
namespace {

using test::WhenShown;

namespace fs = std::filesystem;

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

// Temperature counts of the twelve measurements (T = 40 - 0.01 count); the pressure is fixed.
constexpr int kCounts[] = {1000, 1100, 1110, 1120, 1500, 1130, 1140, 1000, 1150, 1160, 1170, 1180};
constexpr int kPressureCount = 1000;

std::vector<uint8_t> Records() {
  std::vector<uint8_t> m;
  for (int t : kCounts) {
    m.push_back(uint8_t(t & 0xFF));
    m.push_back(uint8_t(kPressureCount & 0xFF));
    m.push_back(uint8_t((t >> 8) | ((kPressureCount >> 8) << 4)));
  }
  return m;
}

// The recorder's identity, and one interval (a minute unless told) for the whole sequence.
RegisterImage VessaRid(uint8_t hours = 0, uint8_t minutes = 1) {
  RegisterImage rid = test::RidFor(kVessa);
  rid[2] = gTypeCodesNew[QBXVessaNr];
  rid[67] = hours, rid[69] = minutes, rid[70] = 0;  // interval type 1: h, min, 0 s
  rid[71] = 0xE8, rid[72] = 0x03;         // 1000 measurements
  rid[115] = 1;                           // the sequence's first step
  SettingsCrcVariant v;
  v.recVersion = kVessa.firmware;
  v.maxIndSize = gTypeTable[QBXVessaNr].MaxInd;
  StoreImageCrc(rid, SettingsImageCrc(rid, QBXVessaNr, v), gTypeTable[QBXVessaNr].CRCA);
  return rid;
}

std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
  std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
  const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;
  ram[49] = uint8_t(address >> 8);
  ram[50] = uint8_t(address & 0xFF);
  return {ram.begin() + 1, ram.end()};
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "number TAB temperature" of every row of the data file, as the hand-worked file lists them.
std::string TemperatureRows(const fs::path& dat) {
  const auto data = TData::CreateFromFile(dat.string());
  int series = -1;
  for (int i = 0; i < data->SeriesRecordCount(); ++i)
    if (SplitCaptionUnit(data->GetSeries(i).FCaption).name == "Temp") series = i;
  if (series < 0) return "no temperature series";
  std::string rows;
  for (int r = 0; r < data->DataCount(); ++r) {
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", data->YValue(series)[std::size_t(r)]);
    rows += std::to_string(data->MeasurementNumber(r)) + "\t" + value + "\n";
  }
  return rows;
}

class ReconversionSettingsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    SingleSpikeSettings().DefaultValues();
    const std::vector<uint8_t> memory = Records();
    StartRecorder(kVessa, intervalHours > 0 ? VessaRid(intervalHours, 0) : VessaRid(),
                  RamWithUsedBytes(kVessa.type, int64_t(memory.size())));
    FillRecorderMemory(kVessa, memory);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected);
    window->mainForm()->typeIni.gAfterDRView = false;
    window->mainForm()->typeIni.gAfterReconViewDAT = false;
    ASSERT_TRUE(window->DoRetrieveAndConvert(false));
    asked.clear();
  }
  void TearDown() override {
    TearDownWindow();
    SingleSpikeSettings().DefaultValues();
  }
  // An item the user can reach: shown and enabled, under an enabled menu.
  void ExpectReachable(MenuId item, MenuId parent) {
    window->RefreshMenus();
    EXPECT_TRUE(window->action(parent)->isEnabled());
    EXPECT_TRUE(window->action(item)->isVisible());
    EXPECT_TRUE(window->action(item)->isEnabled());
  }
  uint8_t intervalHours = 0;  // 0: a minute between the measurements

  // Edit > Reconvert Definitions > Data Definition: 5 minutes added over 2 days.
  void AddFiveMinutesOverTwoDays() {
    WhenShown<TDRForm>([](TDRForm& form) {
      form.LdRbt->click();
      form.LAV->setValue(5);
      form.LMAdd->click();
      form.LAT->setValue(2);
      form.OKBtn->click();
    });
    window->action(MenuId::EditDataDefinition)->trigger();
  }
};

TEST_F(ReconversionSettingsTest, OffsetRangeLimitAndSpikeChangeTheReconvertedDataAsWorkedByHand) {
  // Edit > Reconvert Definitions > Temperature Definition: 1500 m°C added, spikes of 1 °C
  // within two minutes removed.
  ExpectReachable(MenuId::EditTemperatureDefinition, MenuId::EditReconvertDefinitions);
  WhenShown<TDRTForm>([](TDRTForm& form) {
    TOffSetFrame& f = *form.OffSetFrame;
    f.AdRbt->click();
    f.ZA->setValue(1500);
    f.PMAdd->click();
    TSingleSpikeFrame& s = *form.SingleSpikeFrame1;
    EXPECT_TRUE(s.isVisibleTo(&form));
    EXPECT_EQ(s.GroupBox1->title(), "Single spike correction");
    EXPECT_FALSE(s.ActiveChk->isChecked());
    s.ActiveChk->setChecked(true);
    s.TimeTxt->setText("2");
    s.UnitCbo->setCurrentIndex(1);  // min
    s.LimitTxt->setText("1");
    form.OKBtn->click();
  });
  window->action(MenuId::EditTemperatureDefinition)->trigger();
  const TSpikeRecord* spike = SingleSpikeSettings().GetRecord("Temp");
  ASSERT_NE(spike, nullptr);
  EXPECT_TRUE(spike->FDoCorrection);
  EXPECT_EQ(spike->FTime, 120) << "2 min are kept as seconds";
  EXPECT_EQ(spike->FLimit, 1.0);
  // Shown again in seconds; a time that is no number switches the correction off on OK.
  WhenShown<TDRTForm>([](TDRTForm& form) {
    TSingleSpikeFrame& s = *form.SingleSpikeFrame1;
    EXPECT_EQ(s.TimeTxt->text(), "120");
    EXPECT_EQ(s.UnitCbo->currentText(), "sec");
    s.TimeTxt->setText("2x");
    EXPECT_NE(s.TimeTxt->palette().color(QPalette::Base), s.LimitTxt->palette().color(QPalette::Base))
        << "the field shows it holds no number";
    form.CancelBtn->click();
  });
  EXPECT_FALSE(window->ExecuteTemperatureDefinition());
  EXPECT_TRUE(spike->FDoCorrection) << "Cancel commits nothing";

  // Edit > Reconvert Definitions > Data Definition: measurements 2 to 11 from 13.12.2026 10:00.
  ExpectReachable(MenuId::EditDataDefinition, MenuId::EditReconvertDefinitions);
  WhenShown<TDRForm>([](TDRForm& form) {
    form.UBtn->click();
    form.ReConSD->setValue(2);
    form.ReConND->setValue(11);
    form.DatePicker->setDate(QDate(2026, 12, 13));
    form.SHSpin->setValue(10);
    form.SMSpin->setValue(0);
    form.URIbtn->click();
    form.OorRb0->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();

  // Settings > Out Of Range: temperatures above 31 °C become 31 °C.
  ExpectReachable(MenuId::SettingsOorLimits, MenuId::SettingsOutOfRange);
  WhenShown<TDefTOORForm>([](TDefTOORForm& form) {
    form.rows[kOorRowTemp].uvMin->setValue(0);
    form.rows[kOorRowTemp].uvMax->setValue(31);
    form.DisplayChk->setChecked(false);
    form.OkBut->click();
  });
  WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(0)->click();
    form.UVRG->Item(2)->click();  // "Max/Min UV-limits"
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorLimits)->trigger();

  // File > Reconvert Data > Current.
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  ExpectReachable(MenuId::FileReconvertCurrent, MenuId::FileReconvertData);
  window->action(MenuId::FileReconvertCurrent)->trigger();
  for (const auto& box : boxes->Presented()) EXPECT_NE(box.caption, "Conversion Error") << box.text;
  EXPECT_TRUE(seen.offsetAdjustTemp);
  EXPECT_DOUBLE_EQ(double(seen.settings.gOffsetT.FValue), -1.5);
  EXPECT_FALSE(seen.range.gReconAllMeas);
  EXPECT_EQ(seen.range.gConvertFromNr, 2);
  EXPECT_EQ(seen.range.gConvertToNr, 11);
  EXPECT_EQ(seen.oor.gOorUvMode, 2);

  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  EXPECT_EQ(TemperatureRows(dat), ReadText(fs::path(VELMORA_TEST_DATA) / "conversion/model2_recon/temperatures.txt"));
  EXPECT_NE(ReadText(dat).find("13.12.2026"), std::string::npos) << "the start of the data definition";
}

// A reconversion of a range of measurements counts its progress up to the range's last
// measurement, not up to the last one of the data file converted before.
TEST_F(ReconversionSettingsTest, TheProgressOfARangeRunsToItsLastMeasurement) {
  WhenShown<TDRForm>([](TDRForm& form) {
    form.UBtn->click();
    form.ReConSD->setValue(2);
    form.ReConND->setValue(5);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  int maximum = -1;
  window->beforeConversionWindow = [&](TConvertThread&) {
    if (auto* form = window->findChild<TFormConvertWorking*>())
      maximum = form->findChild<QProgressBar*>()->maximum();
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(maximum, 5) << "the end of the range, not the last measurement of the earlier data file";
}

// Settings > Options, conversion page: the zeroing of negative pressures and conductivities
// reaches the reconversion.
TEST_F(ReconversionSettingsTest, TheZeroingOfNegativeValuesReachesTheReconversion) {
  WhenShown<TSettingsGUI>([](TSettingsGUI& form) {
    form.ZeroPressureChk->setChecked(true);
    form.ZeroConductivityChk->setChecked(false);
    form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  window->action(MenuId::SettingsOptions)->trigger();

  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_TRUE(seen.settings.gZeroNegativePressure);
  EXPECT_FALSE(seen.settings.gZeroNegativeConductivity);
}

TEST_F(ReconversionSettingsTest, TheSpikeSettingsLastUntilTheNextConnection) {
  SingleSpikeSettings().GetRecord("Temp")->FDoCorrection = true;
  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_FALSE(SingleSpikeSettings().DoCorrection());
}

// Settings > Out Of Range > Correction definition: "Last Value" and "Max/Min UV-limits"; then
// Recorder > Retrieve Data. The retrieval sets both back to "No Correction": the dialog shows
// none and the next File > Reconvert Data substitutes nothing.
TEST_F(ReconversionSettingsTest, ARetrievalSetsBothCorrectionModesBackToNone) {
  WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(1)->click();  // "Last Value"
    form.UVRG->Item(2)->click();  // "Max/Min UV-limits"
    form.OKBtn->click();
  });
  ExpectReachable(MenuId::SettingsOorCorrection, MenuId::SettingsOutOfRange);
  window->action(MenuId::SettingsOorCorrection)->trigger();

  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  fs::remove(dat);
  ExpectReachable(MenuId::RecorderRetrieve, MenuId::Recorder);
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(fs::exists(dat)) << "the retrieval converted anew: " << Said();

  int shownDv = -1, shownUv = -1;
  WhenShown<TDEfOorCorrForm>([&](TDEfOorCorrForm& form) {
    shownDv = form.DVRG->ItemIndex();
    shownUv = form.UVRG->ItemIndex();
    form.CancelBtn->click();
  });
  window->action(MenuId::SettingsOorCorrection)->trigger();
  EXPECT_EQ(shownDv, 0);
  EXPECT_EQ(shownUv, 0);

  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(seen.oor.gOorDvMode, 0);
  EXPECT_EQ(seen.oor.gOorUvMode, 0);
}

// Edit > Reconvert Definitions > Data Definition: 5 minutes added over 2 days. The adjustment
// belongs to this recorder's data: after the next connection the reconversion has none.
TEST_F(ReconversionSettingsTest, ATimeAdjustmentEndsAtTheNextConnection) {
  AddFiveMinutesOverTwoDays();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.clock.gTimeLinearOn) << "the adjustment applies until then";

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.clock.gTimeLinearOn);
  EXPECT_EQ(seen.clock.gTimeLinearStep, 0);
}

// The same adjustment ends when a recorder is opened from its RID file: the measurement opened
// with it is reconverted without it.
TEST_F(ReconversionSettingsTest, ATimeAdjustmentEndsWhenARecorderIsOpenedFromItsFile) {
  AddFiveMinutesOverTwoDays();
  const std::string rid = window->mainForm()->RecorderFileName;
  const fs::path mid = SequenceFile(".MID");
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);

  int dialogs = 0;  // File > Browse: the recorder's RID, then its measurement
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return ++dialogs == 1 ? rid : mid.string();
  };
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(window->mainForm()->RecorderFileName, rid) << (asked.empty() ? "" : asked.back());
  bool reconverted = false;
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job, reconverted = true; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(reconverted) << (asked.empty() ? "" : asked.back());
  EXPECT_FALSE(seen.clock.gTimeLinearOn);
  EXPECT_EQ(seen.clock.gTimeLinearStep, 0);
}

// Twelve measurements half a day apart; the end of the conversion sets the clock on to the
// measurement after the last, so the converted time is 12 x 12 h = 6 days. The time adjustment
// of the Data Definition tells the days of the last conversion: those of the reconversion, and
// after the next retrieval (which counts no converted time) the least it shows, one.
class ReconversionDurationTest : public ReconversionSettingsTest {
 protected:
  ReconversionDurationTest() { intervalHours = 12; }
  std::string ShownDuration() {
    std::string text;
    WhenShown<TDRForm>([&](TDRForm& form) {
      form.LdRbt->click();
      if (form.LCND->isVisible()) text = form.LCND->text().toStdString();
      form.CancelBtn->click();
    });
    window->action(MenuId::EditDataDefinition)->trigger();
    return text;
  }
};

TEST_F(ReconversionDurationTest, TheTimeAdjustmentTellsTheDaysOfTheLastConversion) {
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(ShownDuration(), "Last calc. meas. time (days):  6");

  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_EQ(ShownDuration(), "Last calc. meas. time (days):  1");
}

}  // namespace
}  // namespace velmora
