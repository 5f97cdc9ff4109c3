// File > Reconvert Data > Current, offscreen, after a retrieval from the simulated
// recorder: the conversion window that only the conversion ends, and the numbered
// copies in the sequence folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <future>

#include "conversion/conversion_entry.h"
#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "shell/file_lines.h"
#include "shell/main_window_fixture.h"
#include "shell/modal_answer.h"
#include "platform/ini_file.h"
#include "shell/production_log.h"
#include "shell/reconversion_copy.h"
#include "shell/recorder_ini.h"
#include "calibration/single_spike_correction.h"
#include "calibration/ui/derived_file_forms.h"
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/unit_frames.h"
#include "calibration/ui/select_previous_dat_form.h"
#include "core/channel_statistics.h"
#include "core/checksum.h"
#include "core/string_split.h"
#include "core/model_table.h"
#include "core/conversion_checks.h"
#include "core/register_operations.h"
#include "data/data_set.h"
#include "data/ui/tabular_forms.h"
#include "link/recorder_files.h"
#include "shell/reconversion_statistics.h"
#include "shell/recent_list.h"
#include "shell/ui/convert_working_form.h"
#include "shell/ui/creating_files_window.h"
#include "shell/ui/wizard_convert_directory_form.h"
#include "shell/ui/main_window.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(ReconversionCopy, ANumberTakenInTheFolderIsSkipped) {
  test::TempDir dir;
  const std::string data = (dir / "V1234_3.DAT").string();
  for (const char* taken : {"3-V1234_3.DAT", "4-V1234_3.DAT"}) std::ofstream(dir / taken) << "x";
  const ReconversionCopyName copy = NextReconversionCopy(dir.path(), 2, data);
  EXPECT_EQ(copy.number, 5);
  EXPECT_EQ(copy.datFilePath, dir / "5-V1234_3.DAT");
  EXPECT_EQ(NextReconversionCopy(dir.path(), 0, data).number, 1);
}

TEST(ReconversionCopy, TheRawDataStaysWithTheFirstCopyAndTheOptionalFilesFollowTheirSettings) {
  ConversionFolderModel model;
  const auto plain = ReconversionCopyExtensions(model, false, false);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".DAD"), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".MID"), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".CIT"), 1);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".TSD"), 0);
  const auto both = ReconversionCopyExtensions(model, true, true);
  EXPECT_EQ(std::count(both.begin(), both.end(), ".TSD"), 1);
  EXPECT_EQ(std::count(both.begin(), both.end(), ".ROC"), 1);
}

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

// The recorder's identity with its model's type code, as opening its RID file checks.
RegisterImage VessaRid() {
  RegisterImage rid = test::RidFor(kVessa);
  rid[2] = gTypeCodesNew[QBXVessaNr];
  SettingsCrcVariant v;
  v.recVersion = kVessa.firmware;
  v.maxIndSize = gTypeTable[QBXVessaNr].MaxInd;
  StoreImageCrc(rid, SettingsImageCrc(rid, QBXVessaNr, v), gTypeTable[QBXVessaNr].CRCA);
  return rid;
}

// The main window with the simulated recorder plugged in.
class RecorderWindowTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    ConnectingMainWindow::StartRecorder(kVessa, test::RidFor(kVessa), RamWithUsedBytes(kVessa.type, 1500));
    FillRecorderMemory(kVessa, Pattern(1500));
  }
  void TearDown() override {
    TearDownWindow();
    ProgramSession().gProductionMode = false;
  }
  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    return {ram.begin() + 1, ram.end()};
  }
};

// F9 on the production line with its log in the way: the run's entry is said, not lost silently.
TEST_F(RecorderWindowTest, AProductionLogEntryThatCannotBeWrittenIsReported) {
  ProgramSession().gProductionMode = true;
  const auto log = ProductionLogPath(window->mainForm()->Dir, QBXVessaNr);
  fs::create_directories(log);  // in the log's way
  window->action(MenuId::TestRun)->trigger();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().substr(0, asked.back().find('\r')),
            "The production log " + log.string() + " cannot be written.");
  EXPECT_TRUE(asked.back().ends_with("       OK")) << asked.back();
  EXPECT_NE(asked.back().find(CurrentLogger().RecorderName), std::string::npos);
}

class ReconversionTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    std::vector<uint8_t> memory = Pattern(300);
    ConnectingMainWindow::StartRecorder(kVessa, VessaRid(), RamWithUsedBytes(kVessa.type, 300));
    FillRecorderMemory(kVessa, std::move(memory));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected);
    window->mainForm()->typeIni.gAfterDRView = false;
    ASSERT_TRUE(window->DoRetrieveAndConvert(false));
    asked.clear();
  }
  void TearDown() override { TearDownWindow(); }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    return {ram.begin() + 1, ram.end()};
  }

  fs::path Folder() const {
    return fs::path(window->mainForm()->GetDataPath() + std::to_string(CurrentLogger().SequenceNumber()));
  }
  fs::path CopyNamed(int number, const char* extension) const {
    const fs::path data(window->mainForm()->DataFileName);
    return Folder() / (std::to_string(number) + "-" + data.stem().string() + extension);
  }
  int StoredNumber() const {
    return ReadSequenceReconNr(platform::IniFile(CurrentLogger().RecIniFileName()), CurrentLogger().SequenceNumber());
  }
  // The conversion holds at its end until the window shows; `fail` then throws there.
  void HoldUntilShown(bool fail) {
    window->prepareReconversion = [this, fail](ConversionJob& job) {
      job.copyDatToGroups = [this, fail](int, uint16_t, int, const std::string&) {
        shownFuture.wait();
        if (fail) throw std::runtime_error("The disk is full");
      };
    };
    window->conversionWindowShown = [this](TFormConvertWorking& form) {
      visibleWhenShown = form.isVisible() && form.isModal();
      shown.set_value();
    };
  }
  bool NoConversionWindowLeft() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFormConvertWorking*>(w)) return false;
    return true;
  }

  std::promise<void> shown;
  std::shared_future<void> shownFuture = shown.get_future().share();
  bool visibleWhenShown = false;
};

TEST_F(ReconversionTest, TheWindowClosesWhenTheConversionSucceedsAndTheCopiesAreNumbered) {
  HoldUntilShown(false);
  window->action(MenuId::FileReconvertCurrent)->trigger();  // returns only once the window closed
  EXPECT_TRUE(visibleWhenShown) << "the conversion window was up while the conversion ran";
  EXPECT_TRUE(NoConversionWindowLeft());
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".CIT")));
  EXPECT_EQ(StoredNumber(), 1);
  EXPECT_TRUE(window->mainForm()->reconvFlag);
  EXPECT_EQ(window->mainForm()->datFilePath, CopyNamed(1, ".DAT").string());

  // Copies 3 and 4 are in the folder and the stored number is 2: the new copy is 5.
  for (int n : {3, 4}) std::ofstream(CopyNamed(n, ".DAT")) << "x";
  platform::UpdateIniFile(CurrentLogger().RecIniFileName(), [](platform::IniFile& ini) {
    WriteSequenceReconNr(ini, CurrentLogger().SequenceNumber(), 2);
  });
  window->prepareReconversion = nullptr;
  window->conversionWindowShown = nullptr;
  EXPECT_TRUE(window->ReconvertData({}, true));
  EXPECT_TRUE(fs::exists(CopyNamed(5, ".DAT")));
  EXPECT_FALSE(fs::exists(CopyNamed(2, ".DAT")));
  EXPECT_EQ(StoredNumber(), 5);
}

// A long raw file reconverted on a machine of several processors, where its records are read
// ahead of the formulas, gives the files of one processor byte for byte: a value that is no
// number, the memory blocks' ends and a record the file ends inside included.
TEST_F(ReconversionTest, ALongRawFileReconvertsAlikeOnOneProcessorAndOnMany) {
  const fs::path dad = fs::path(window->mainForm()->DataFileName).replace_extension(".DAD");
  {
    std::ofstream out(dad, std::ios::binary);
    for (int i = 0; i < 75000; ++i)
      out << (i == 40000 ? std::string("x") : std::to_string((i * 37 + 11) % 256)) << "\r\n";
    out << "200\r\n";  // one value of a record that never ends
  }
  const TDateTime now = EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0);
  constexpr const char* kOutputs[] = {".DAT", ".DAB", ".BPD", ".DAC", ".OOR"};
  std::vector<std::string> first;
  for (const unsigned processors : {1u, 8u}) {
    SCOPED_TRACE(std::to_string(processors) + " processors");
    window->prepareReconversion = [&](ConversionJob& job) {
      job.processors = processors;
      job.now = [now] { return now; };
    };
    window->action(MenuId::FileReconvertCurrent)->trigger();
    std::vector<std::string> outputs;
    for (const char* ext : kOutputs) {
      std::ifstream in(fs::path(window->mainForm()->DataFileName).replace_extension(ext), std::ios::binary);
      std::string text(std::istreambuf_iterator<char>(in), {});
      // A data set's first line tells when its file was written.
      if (text.starts_with("#B\tCreated:")) text.erase(0, text.find('\n'));
      outputs.push_back(std::move(text));
    }
    ASSERT_GT(test::DataLines(fs::path(window->mainForm()->DataFileName).replace_extension(".DAT")).size(), 24000u);
    if (first.empty()) {
      first = outputs;
      continue;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
      const std::string& a = outputs[i];
      const std::string& b = first[i];
      const size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
      EXPECT_TRUE(a == b) << kOutputs[i] << " parts at byte " << at << ": \"" << a.substr(at, 60) << "\" against \""
                          << b.substr(std::min(at, b.size()), 60) << "\"";
    }
  }
}

// The window says what it converts and counts the measurements: at its end it shows the number
// of the last one, the number the data file's last row carries.
TEST_F(ReconversionTest, TheConversionWindowNamesItsWorkAndShowsTheLastMeasurementNumber) {
  HoldUntilShown(false);
  std::string heading, titleBar, numberAtEnd;
  bool closeBox = true;
  window->conversionWindowShown = [&](TFormConvertWorking& form) {
    if (auto* label = form.findChild<QLabel*>("LabelHeader")) heading = label->text().toStdString();
    titleBar = form.windowTitle().toStdString();
    closeBox = form.windowFlags().testFlag(Qt::WindowCloseButtonHint);
    QObject::connect(&form, &QDialog::finished, [&form, &numberAtEnd] {
      if (auto* label = form.findChild<QLabel*>("LabelData")) numberAtEnd = label->text().toStdString();
    });
    shown.set_value();
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(titleBar, "Please Wait!");
  EXPECT_EQ(heading, "Converting data (DAD->DAT)");
  EXPECT_FALSE(closeBox) << "only the conversion ends the window";
  const std::vector<std::string> rows = test::DataLines(CopyNamed(1, ".DAT"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(numberAtEnd, rows.back().substr(0, rows.back().find_first_of("\t ")));
}

// The recorder INI cannot take the sequence's reconversion number: the reconversion still ends
// with its numbered copy, and the error is told in a plain box.
TEST_F(ReconversionTest, ASequenceNumberThatCannotBeStoredIsToldAndTheCopyStays) {
  const std::string recorderIni = CurrentLogger().RecIniFileName();
  const fs::path inTheWay = recorderIni + ".new";
  fs::create_directories(inTheWay / "in the way");
  window->action(MenuId::FileReconvertCurrent)->trigger();
  fs::remove_all(inTheWay);
  const std::string told =
      "std::runtime_error error raised, with message : Cannot create file \"" + recorderIni + "\". ";
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const std::string& a) { return a.starts_with(told); }), 1)
      << (asked.empty() ? std::string("nothing told") : asked.back());
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
  EXPECT_EQ(window->mainForm()->datFilePath, CopyNamed(1, ".DAT").string());
  EXPECT_EQ(StoredNumber(), 0);
}

TEST_F(ReconversionTest, TheTimeSynchronousAndRateOfChangeFilesComeWithTheReconversion) {
  window->mainForm()->typeIni.gTsdMake = true;  // as Settings > TSD and Settings > ROC store them
  window->mainForm()->typeIni.gRocMake = true;
  // The files are written under the "Please wait" window, which goes before the report shows.
  std::string waitTitle;
  bool waitVisible = false, derivedBeforeWait = true;
  window->creatingFilesShown = [&](TFormCreatingFilesInformation& wait) {
    waitTitle = wait.windowTitle().toStdString();
    waitVisible = wait.isVisible();
    derivedBeforeWait = fs::exists(fs::path(window->mainForm()->DataFileName).replace_extension(".TSD"));
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(waitTitle, "Please wait");
  EXPECT_TRUE(waitVisible);
  EXPECT_FALSE(derivedBeforeWait) << "the window stands before the derived files are made";
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<TFormCreatingFilesInformation*>(w), nullptr) << "the window went with the work";
  const fs::path data(window->mainForm()->DataFileName);
  EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(".TSD")));
  EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(".ROC")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".TSD")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".ROC")));
}

// Settings > TSD with a five-minute grid and empty cells, then File > Reconvert Data of a
// recording every five minutes from midnight to 15:00 with the one at 14:55 missing. The data
// file holds those lines in place of the converted ones from the moment the "Please wait"
// window comes. Every measurement is copied once, and one empty line stands at 14:55 with the
// number of the measurement after it: the grid still meets the measurements after 178 steps.
TEST_F(ReconversionTest, TheTimeSynchronousGridMeetsEveryMeasurementOfALongRecording) {
  test::WhenShown<TTSDForm>([](TTSDForm& form) {
    form.MTSD->setChecked(true);
    form.IES->setChecked(true);
    form.SIRbt->Item(2)->click();  // "  5 Minutes"
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsTsd)->trigger();
  ASSERT_TRUE(window->mainForm()->typeIni.gTsdMake);
  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  std::vector<std::string> expected;
  window->creatingFilesShown = [&](TFormCreatingFilesInformation&) {
    std::vector<std::string> header;
    for (const std::string& line : test::FileLines(dat))
      if (line.find('#') != std::string::npos) header.push_back(line);
    ASSERT_FALSE(header.empty());
    expected = header;
    std::ofstream out(dat, std::ios::binary | std::ios::trunc);
    for (const std::string& line : header) out << line << "\r\n";
    int number = 0;
    for (int minute = 0; minute <= 15 * 60; minute += 5) {
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d:00", minute / 60, minute % 60);
      if (minute == 14 * 60 + 55) {
        expected.push_back(std::to_string(number + 1) + "\t14.12.2026 " + time + "\t____");
        continue;
      }
      const std::string line = std::to_string(++number) + "\t14.12.2026 " + time + "\t10.000";
      out << line << "\r\n";
      expected.push_back(line);
    }
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_FALSE(expected.empty()) << "the files were made";
  EXPECT_EQ(test::FileLines(fs::path(dat).replace_extension(".TSD")), expected);
}

// A number written with a decimal point or comma.
double Number(std::string text) {
  std::ranges::replace(text, ',', '.');
  return std::stod(text);
}

// Settings > ROC with the change per sample ("no unit") in four decimals and no prefix, then
// File > Reconvert Data: the rate-of-change file shows every rate with the four decimals asked
// for, whatever decimals the measured values have, and each rate is the change since the value
// before it (the first is 0).
TEST_F(ReconversionTest, TheRateOfChangeFileShowsTheDecimalsTheUserChose) {
  test::WhenShown<TROCForm>([](TROCForm& form) {
    form.MROC->setChecked(true);
    form.TIRbt->Item(3)->click();  // "no unit (constant = 1)"
    if (form.Um->isChecked()) form.Um->click();
    form.ND->setValue(4);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsRoc)->trigger();
  ASSERT_EQ(window->mainForm()->typeIni.gRocTU, 4);
  window->action(MenuId::FileReconvertCurrent)->trigger();
  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  const auto isData = [](const std::string& line) { return !line.empty() && line.find('#') == std::string::npos; };
  std::vector<std::string> datRows, rocRows;
  std::ranges::copy_if(test::FileLines(dat), std::back_inserter(datRows), isData);
  std::ranges::copy_if(test::FileLines(fs::path(dat).replace_extension(".ROC")), std::back_inserter(rocRows), isData);
  ASSERT_GT(datRows.size(), 2u);
  ASSERT_EQ(rocRows.size(), datRows.size());
  std::vector<double> lastValue;
  int rates = 0;
  for (std::size_t i = 0; i < datRows.size(); ++i) {
    const std::vector<std::string> d = SplitByChar(datRows[i], '\t'), r = SplitByChar(rocRows[i], '\t');
    ASSERT_EQ(r.size(), d.size()) << rocRows[i];
    EXPECT_EQ(r[0], d[0]);
    EXPECT_EQ(r[1], d[1]);
    lastValue.resize(d.size() - 2, std::nan(""));
    for (std::size_t s = 0; s + 2 < d.size(); ++s) {
      const std::string& v = d[s + 2];
      if (v == "____") {
        EXPECT_EQ(r[s + 2], "____");
        continue;
      }
      const std::size_t point = r[s + 2].find_first_of(".,");
      ASSERT_NE(point, std::string::npos) << rocRows[i];
      EXPECT_EQ(r[s + 2].size() - point - 1, 4u) << "four decimals: " << rocRows[i];
      const double value = Number(v);
      double rate = 0;
      if (!std::isnan(lastValue[s])) {
        rate = value - lastValue[s];
        ++rates;
      }
      EXPECT_NEAR(Number(r[s + 2]), rate, 0.00005 + 1e-9) << datRows[i] << " / " << rocRows[i];
      lastValue[s] = value;
    }
  }
  EXPECT_GT(rates, 0);
}

// A data file may hold a line whose date and time cannot be read (edited by hand, damaged on
// a disk). The reconversion's rewrites read the file as File > Open does: the line keeps its
// row at the current time, and the user is told in the words the opening uses. A spike
// correction writes the row back readable, so the rate of change after it has nothing to tell.
struct UnreadableLineCase {
  const char* name;
  bool spikes;
  bool rateOfChange;
};
void PrintTo(const UnreadableLineCase& c, std::ostream* os) { *os << c.name; }

class ReconversionRewriteTest : public ReconversionTest, public ::testing::WithParamInterface<UnreadableLineCase> {
 protected:
  void TearDown() override {
    SingleSpikeSettings().DefaultValues();  // the settings of the program run
    ReconversionTest::TearDown();
  }
};

TEST_P(ReconversionRewriteTest, ALineWhoseDateAndTimeCannotBeReadIsToldOnce) {
  const UnreadableLineCase& c = GetParam();
  window->mainForm()->typeIni.gRocMake = c.rateOfChange;  // as Settings > ROC stores it
  if (c.spikes) {  // what the temperature definition's spike frame keeps
    PSpikeRecord temp = SingleSpikeSettings().GetRecord("Temp");
    ASSERT_NE(temp, nullptr);
    temp->FDoCorrection = true;
    temp->FTime = 60;
    temp->FLimit = 5;
  }
  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  int badLine = 0;
  // The converted file is complete when the "Please wait" window comes: the line goes in then.
  window->creatingFilesShown = [&](TFormCreatingFilesInformation&) {
    std::ifstream in(dat, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(text.ends_with("\r\n"));
    badLine = int(std::count(text.begin(), text.end(), '\n')) + 1;
    std::ofstream(dat, std::ios::binary | std::ios::app) << "abc\r\n";
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_GT(badLine, 0) << "the files were made";
  const std::string told = dat.string() +
                           "\r1 data line(s) with a date and time that could not be read were given the current "
                           "time.\rFirst: line " +
                           std::to_string(badLine) + ": abc";
  const auto presented = boxes->Presented();
  EXPECT_EQ(std::count_if(presented.begin(), presented.end(), [&](const auto& b) { return b.text == told; }), 1)
      << Said();
  if (c.rateOfChange) {
    EXPECT_TRUE(fs::exists(fs::path(dat).replace_extension(".ROC")));
  }
  std::ifstream in(dat, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after.find("abc") == std::string::npos, c.spikes) << "only the spike correction rewrites the file";
}

INSTANTIATE_TEST_SUITE_P(Rewrites, ReconversionRewriteTest,
                         ::testing::Values(UnreadableLineCase{"SpikeCorrection", true, false},
                                           UnreadableLineCase{"RateOfChange", false, true},
                                           UnreadableLineCase{"SpikeCorrectionThenRateOfChange", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pressure in bar has the series title "Press" in the data file. The spike correction the
// user switches on in the pressure definition reaches that series: a lone spike between two
// equal neighbours is taken back to their value.
TEST_F(ReconversionTest, ThePressureDefinitionsSpikeCorrectionReachesAPressureInBar) {
  test::WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    form.P->group->Item(eBar)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  ASSERT_EQ(window->settings().units.gUnitsP.FType, eBar);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.SingleSpikeFrame1->ActiveChk->setChecked(true);
    form.SingleSpikeFrame1->TimeTxt->setText("9999");
    form.SingleSpikeFrame1->UnitCbo->setCurrentIndex(2);  // hours: any two neighbours qualify
    form.SingleSpikeFrame1->LimitTxt->setText("50");
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  ASSERT_TRUE(SingleSpikeSettings().DoCorrection());

  const fs::path dat = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  bool spiked = false;
  // The converted file is complete when the "Please wait" window comes: the spike goes in then,
  // before the correction reads the file. Rows 1 to 3 a minute apart, pressures 1, 100 and 1.
  window->creatingFilesShown = [&](TFormCreatingFilesInformation&) {
    std::string text;
    {
      std::ifstream in(dat, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const char* const rows[] = {"1\t", "2\t", "3\t"};
    const char* const minutes[] = {"30", "31", "32"};
    const char* const pressures[] = {"1", "100", "1"};
    for (int k = 0; k < 3; ++k) {
      const std::size_t start = text.find(std::string("\n") + rows[k]) + 1;
      const std::size_t end = text.find('\r', start);
      ASSERT_NE(end, std::string::npos);
      std::vector<std::string> f = SplitByChar(text.substr(start, end - start), '\t');
      ASSERT_EQ(f.size(), 4u) << "number, date and time, temperature, pressure";
      ASSERT_EQ(f[1].size(), 19u);
      f[1].replace(14, 2, minutes[k]);
      f[3] = pressures[k];
      text.replace(start, end - start, f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3]);
    }
    std::ofstream(dat, std::ios::binary | std::ios::trunc) << text;
    spiked = true;
  };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  SingleSpikeSettings().DefaultValues();  // the settings of the program run
  ASSERT_TRUE(spiked) << "the files were made";

  const std::unique_ptr<TData> after = TData::CreateFromFile(dat.string());
  ASSERT_EQ(after->SeriesRecordCount(), 2);
  EXPECT_EQ(after->GetSeries(1).FCaption, "Press(Bar)");
  EXPECT_NEAR(after->ReadMeas(1, 0), 1.0, 1e-9);
  EXPECT_NEAR(after->ReadMeas(1, 1), 1.0, 1e-9) << "the spike is corrected";
  EXPECT_NEAR(after->ReadMeas(1, 2), 1.0, 1e-9);
}

TEST_F(ReconversionTest, TheWindowClosesWhenTheConversionFailsWithAnException) {
  HoldUntilShown(true);
  bool waitShown = false;
  window->creatingFilesShown = [&](TFormCreatingFilesInformation&) { waitShown = true; };
  EXPECT_FALSE(window->ReconvertData({}, true));
  EXPECT_FALSE(waitShown) << "no files are written after a failed conversion";
  EXPECT_TRUE(visibleWhenShown);
  EXPECT_TRUE(NoConversionWindowLeft());
  const auto boxes_ = boxes->Presented();
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().caption, "Conversion Error");
  EXPECT_EQ(boxes_.back().text, "The disk is full");
  EXPECT_FALSE(fs::exists(CopyNamed(1, ".DAT"))) << "a failed conversion makes no copy";
  EXPECT_EQ(StoredNumber(), 0);
}

TEST_F(ReconversionTest, AConversionThatEndsBeforeTheWindowShowsDoesNotLeaveItWaiting) {
  bool finishedFirst = false;
  window->beforeConversionWindow = [&](TConvertThread& thread) {
    thread.Wait();
    finishedFirst = thread.Finished();
  };
  bool shownAtAll = false;
  window->conversionWindowShown = [&](TFormConvertWorking&) { shownAtAll = true; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_TRUE(finishedFirst);
  EXPECT_FALSE(shownAtAll);
  EXPECT_TRUE(NoConversionWindowLeft());
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
}

TEST(ReconversionStatistics, TheAngleColumnsOfEachFamilyGoToTheirAxes) {
  TChannelStatistics statistics;
  for (std::size_t column = 1; column <= 12; ++column) {
    statistics.gStatDvMin[column] = uint16_t(100 * column);
    statistics.gStatDvMax[column] = uint16_t(100 * column + 1);
  }
  const std::array<uint16_t, 12> before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  struct Case {
    int model;
    std::array<uint16_t, 12> want;
  };
  // Worked by hand from the column each axis takes: tilt X 3, Y 4; compass X 6, Y 7; W 8.
  const Case cases[] = {
      {9, {300, 301, 400, 401, 5, 6, 7, 8, 9, 10, 11, 12}},
      {11, {300, 301, 400, 401, 5, 6, 7, 8, 9, 10, 11, 12}},
      {15, {600, 601, 700, 701, 5, 6, 7, 8, 9, 10, 11, 12}},
      {17, {600, 601, 700, 701, 5, 6, 7, 8, 9, 10, 800, 801}},
      {3, before},
  };
  for (const Case& c : cases) {
    std::array<uint16_t, 12> stat = before;
    EXPECT_EQ(TakeAngleStatistics(c.model, statistics, stat), c.model != 3) << "model " << c.model;
    EXPECT_EQ(stat, c.want) << "model " << c.model;
  }
}

TEST_F(ReconversionTest, TheBackupCalibrationIsUsedWhenItsFileIsThereAndTheMeasurementsOtherwise) {
  uint8_t selector = 99;
  std::vector<uint8_t> backup;
  window->prepareReconversion = [&](ConversionJob& job) {
    selector = job.calibrationImageSelector;
    backup = job.recorder.rbd;
  };
  window->session().gReconState = 2;  // "RBD file" in the Data Reconvert Definition
  EXPECT_TRUE(window->ReconvertData({}, true));
  EXPECT_EQ(selector, 0) << "no backup file: the measurement's calibration";
  EXPECT_EQ(window->session().gReconState, 0);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "The RBD-file was not found in datapath. MID-file used instead!"),
            asked.end())
      << ::testing::PrintToString(asked);

  RegisterImage image = test::RidFor(kVessa);
  image[90] = 0xA5;  // a calibration byte of its own
  const fs::path rbd = window->mainForm()->RBDPath / (CurrentLogger().RecorderName + ".RBD");
  fs::create_directories(rbd.parent_path());
  const auto bytes = test::Bytes(image);
  ASSERT_TRUE(WriteRegisterFile(rbd, std::span<const uint8_t>(bytes).first(CurrentLogger().GetMaxIndSize())));
  asked.clear();
  window->session().gReconState = 2;
  EXPECT_TRUE(window->ReconvertData({}, true));
  EXPECT_EQ(selector, 2);
  ASSERT_GT(backup.size(), 90u);
  EXPECT_EQ(backup[90 - 1], 0xA5) << "the backup file's image";
  EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
  window->session().gReconState = 0;
}

TEST_F(ReconversionTest, ValuesOutsideTheUnitRangeAreToldAfterTheReconversion) {
  window->mainForm()->recorderIni.gOorShow = true;
  window->mainForm()->oorSettings.gOorUvTemp = {1000, 2000};  // no temperature lies in it
  const std::size_t before = boxes->Presented().size();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  const auto shown = boxes->Presented();
  bool told = false;
  for (std::size_t i = before; i < shown.size(); ++i)
    told = told || shown[i].text.find("measurements outside Unit Value range") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_GT(ProgramSession().gOorCountUV, 0);
}

TEST_F(ReconversionTest, PreviousConvertsAnEarlierRawFileChosenInItsDialog) {
  const fs::path data(window->mainForm()->DataFileName);
  const fs::path earlier = data.parent_path() / ("1#" + data.stem().string() + ".DAD");
  fs::copy_file(fs::path(data).replace_extension(".DAD"), earlier);
  std::ofstream(fs::path(earlier).replace_extension(".MIT")) << "the earlier information";
  std::string testFile;
  window->prepareReconversion = [&](ConversionJob& job) { testFile = job.testFile; };
  QStringList listed;
  QTimer::singleShot(0, [&] {
    TSelectPreviousDatForm* dialog = TSelectPreviousDatForm::Existing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Select previous conversion");
    for (int i = 0; i < dialog->DatFiles()->count(); ++i) listed << dialog->DatFiles()->itemText(i);
    dialog->OKbtn()->click();
  });
  QAction* previous = window->reconvertPreviousItem();
  ASSERT_NE(previous, nullptr);
  previous->trigger();
  EXPECT_EQ(listed, QStringList{QString::fromStdString(earlier.filename().string())});
  EXPECT_EQ(fs::path(testFile), earlier);
  std::ifstream mit(fs::path(data).replace_extension(".MIT"));
  std::string line;
  std::getline(mit, line);
  EXPECT_EQ(line, "the earlier information") << "the chosen file's information replaces the current one";
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
}

// The "Previous" beside a kind's "Current".
QAction* PreviousBeside(QAction* current) {
  for (QObject* o : current->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) return m->actions().value(1);
  return nullptr;
}

TEST_F(ReconversionTest, PreviousOfAViewKindOffersTheSequenceFoldersEarlierFiles) {
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(fs::exists(CopyNamed(1, ".CIT")));
  std::vector<std::pair<std::string, std::string>> offered;
  window->choosePrevious = [&](const std::string& folder, const std::string& mask) {
    offered.emplace_back(folder, mask);
    return CopyNamed(1, ".CIT").string();
  };
  QAction* text = PreviousBeside(window->measurementTextCurrent(1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Previous");
  text->trigger();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(fs::path(offered[0].first), Folder() / "");
  EXPECT_EQ(offered[0].second, "*.CIT");
  const TTabularForm* pages = gTextFormList().Find(TabularKeyOf(CopyNamed(1, ".CIT").string()));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->FilePaths().back(), CopyNamed(1, ".CIT").string());

  window->choosePrevious = [&](const std::string& folder, const std::string& mask) {
    offered.emplace_back(folder, mask);
    return std::string();  // cancelled
  };
  PreviousBeside(window->dataTrendCurrent(4))->trigger();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1].second, "*.DAB");
}

TEST_F(ReconversionTest, ImportedFilesOpenInSelectionOrderAndComeBackFromTheRecentImports) {
  const fs::path data = fs::path(window->mainForm()->DataFileName).replace_extension(".DAT");
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  std::vector<fs::path> files;
  for (const char* name : {"c.DAT", "a.DAT", "b.DAT"}) {
    files.push_back(elsewhere / name);
    fs::copy_file(data, files.back());
  }
  std::ofstream(elsewhere / "a.CIT") << "the report of a";
  QString title;
  window->chooseOpenFiles = [&](const QString& t, const QString&, const QString&) {
    title = t;
    QStringList list;
    for (const fs::path& f : files) list << QString::fromStdString(f.string());
    return list;
  };
  const int windowsBefore = int(window->mdiArea()->subWindowList().size());
  window->action(MenuId::FileImport)->trigger();
  EXPECT_EQ(title, "Select a Data file");
  EXPECT_EQ(window->mainForm()->ImportPath, elsewhere);
  const auto& recent = window->mainForm()->typeIni.RecentImportFiles;
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_EQ(recent[0], files[2].string()) << "the last import first";
  EXPECT_EQ(recent[2], files[0].string());
  EXPECT_EQ(int(window->mdiArea()->subWindowList().size()), windowsBefore + 3 + 1)
      << "three data windows and a's report";
  EXPECT_NE(gTextFormList().Find(TabularKeyOf((elsewhere / "a.CIT").string())), nullptr);

  QAction* item = window->recentImportItem(2);
  ASSERT_TRUE(item->isVisible());
  EXPECT_EQ(RecentItemPath(item->text().toStdString()), files[0].string());
  fs::remove(files[0]);
  asked.clear();
  item->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], files[0].string() + "\rPlease use the browser");
}

TEST_F(ReconversionTest, TheFolderWizardConvertsTheNewestSequenceLeftUnconverted) {
  const fs::path data(window->mainForm()->DataFileName);
  const fs::path folder = data.parent_path();
  ASSERT_TRUE(fs::exists(fs::path(window->mainForm()->RecorderFileName).replace_extension(".RID")));
  ASSERT_EQ(fs::path(window->mainForm()->RecorderFileName).parent_path(), folder)
      << "the recorder's files lie together";
  const fs::path dab = fs::path(data).replace_extension(".DAB");
  fs::remove(dab);
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  QAction* item = window->action(MenuId::WizardConvertAll);
  ASSERT_TRUE(item->isVisible());
  bool refused = false;
  QTimer::singleShot(0, [&] {
    TWizardConvertDirectoryForm& source = window->convertDirectoryForm();
    ASSERT_TRUE(source.isVisible());
    EXPECT_EQ(source.windowTitle(), "Source path");
    source.PathTxt()->setText(QString::fromStdString((folder / "no such folder").string()));
    source.OkButton()->click();
    refused = source.isVisible();
    source.PathTxt()->setText(QString::fromStdString(folder.string()));
    source.OkButton()->click();
  });
  item->trigger();
  ProgramSession().gProductionMode = false;
  EXPECT_TRUE(refused);
  const auto shown = boxes->Presented();
  EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                         [](const MessageBoxRequest& b) { return b.text == "Selected path is not a valid directory"; }),
            shown.end());
  EXPECT_TRUE(fs::exists(dab)) << "converted again";
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));

  // Converted now: a second run passes the recorder by.
  fs::remove(CopyNamed(1, ".DAT"));
  EXPECT_TRUE(window->ConvertDirectoryStep());
  EXPECT_FALSE(fs::exists(CopyNamed(2, ".DAT")));
}

// A Tarvik CTD (letter A) before the Vessa in the folder, beside the files of a QBX UlvoAT-HRT
// (letters CHA) of the same serial: the wizard goes on to the Vessa.
TEST_F(ReconversionTest, TheFolderWizardPassesByTheFilesOfARecorderWhoseNameEndsAlike) {
  const fs::path data(window->mainForm()->DataFileName);
  const fs::path folder = data.parent_path();
  ASSERT_LT(std::string("A0521"), fs::path(window->mainForm()->RecorderFileName).stem().string())
      << "the other recorder comes first";
  for (const char* file : {"A0521.RID", "3CHA0521.MID", "3CHA0521.DAD"}) std::ofstream(folder / file) << "x";
  const fs::path dab = fs::path(data).replace_extension(".DAB");
  fs::remove(dab);
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  QTimer::singleShot(0, [&] {
    TWizardConvertDirectoryForm& source = window->convertDirectoryForm();
    source.PathTxt()->setText(QString::fromStdString(folder.string()));
    source.OkButton()->click();
  });
  window->action(MenuId::WizardConvertAll)->trigger();
  ProgramSession().gProductionMode = false;
  EXPECT_TRUE(fs::exists(dab)) << "the Vessa is converted" << ::testing::PrintToString(asked);
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const std::string& a) { return a.find("not a valid integer") != std::string::npos; }),
            0);
}

// The folder wizard opens each recorder silently: the information report that is missing is
// made without a question, and the calibration report is written again.
TEST_F(ReconversionTest, TheFolderWizardRemakesTheRecorderReportsWithoutAsking) {
  const fs::path data(window->mainForm()->DataFileName);
  const fs::path recorder(window->mainForm()->RecorderFileName);
  const fs::path rit = fs::path(recorder).replace_extension(".RIT");
  const fs::path rci = fs::path(recorder).replace_extension(".RCI");
  ASSERT_TRUE(fs::remove(rit));
  ASSERT_TRUE(fs::remove(rci));
  fs::remove(fs::path(data).replace_extension(".DAB"));
  window->convertDirectoryForm().PathTxt()->setText(QString::fromStdString(data.parent_path().string()));
  EXPECT_TRUE(window->ConvertDirectoryStep());
  EXPECT_TRUE(fs::exists(rit));
  EXPECT_TRUE(fs::exists(rci));
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "Make a new RIT file"), 0) << ::testing::PrintToString(asked);
  EXPECT_EQ(window->mainForm()->RecorderFileName, recorder.string());
}

// A recorder storing its counts in words (temperature and pressure, two values each), retrieved
// from the simulated recorder.
class WordRecordReconversionTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = QbxDremiNr,
                                .firmware = sim::SimModelFor(QbxDremiNr).firmware,
                                .serial = 1234,
                                .pssm = 0,
                                .calibrated = true};
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
    ram[50] = 40;  // ten records of four bytes in its memory
    StartRecorder(r, test::RidFor(r), {ram.begin() + 1, ram.end()});
    FillRecorderMemory(r, Pattern(40));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected);
    window->mainForm()->typeIni.gAfterDRView = false;
    ASSERT_TRUE(window->DoRetrieveAndConvert(false));
    asked.clear();
  }
  void TearDown() override { TearDownWindow(); }

  fs::path SequenceFile(const char* extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }
};

// A value of the raw data that is no number (a damaged file) is replaced in its record, which is
// converted in its place; the records after it are converted as before, not dropped.
TEST_F(WordRecordReconversionTest, AValueThatIsNoNumberLeavesTheRecordsAfterItConverted) {
  const std::vector<std::vector<std::string>> retrieved = test::DataCells(SequenceFile(".DAB"));
  ASSERT_GE(retrieved.size(), 4u);
  std::vector<std::string> raw = test::FileLines(SequenceFile(".DAD"));
  ASSERT_GE(raw.size(), 8u);
  // The second record: temperature in values 5 and 6, pressure in values 7 and 8.
  const int pressure = std::stoi(raw[6]) + 256 * std::stoi(raw[7]);
  raw[5] = "x7";
  {
    std::ofstream out(SequenceFile(".DAD"), std::ios::binary);
    for (const std::string& line : raw) out << line << "\r\n";
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();

  const std::vector<std::vector<std::string>> reconverted = test::DataCells(SequenceFile(".DAB"));
  ASSERT_EQ(reconverted.size(), retrieved.size()) << "every record converted";
  EXPECT_EQ(reconverted[0], retrieved[0]);
  ASSERT_EQ(reconverted[1].size(), 2u);
  EXPECT_EQ(reconverted[1][1], std::to_string(pressure)) << "the record with the replaced value";
  for (std::size_t i = 2; i < retrieved.size(); ++i) EXPECT_EQ(reconverted[i], retrieved[i]) << "record " << i + 1;
  const std::vector<std::string> report = test::FileLines(SequenceFile(".CIT"));
  EXPECT_NE(std::find(report.begin(), report.end(), "\tRaw data: 1 value(s) not a number, replaced (first in line 6)"),
            report.end());
}

}  // namespace
}  // namespace velmora
