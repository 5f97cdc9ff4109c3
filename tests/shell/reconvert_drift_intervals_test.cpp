// File > Reconvert Data after a QBX CTD retrieval from the simulated recorder, offscreen: the
// pressure drift of the pressure definition grows with the converted time, and the new
// measurement definition, when the user chooses it over the MID file's, sets the time stamps.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/pressure_definition.h"
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/reconversion_form.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/single_interval_form.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ReconvertDriftIntervalsTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    gMeasurementDefinition = TMeasurementDefinition{};
  }
  void TearDown() override {
    TearDownWindow();
    // The definitions last for the program run; the next test starts another.
    PressureDefinitionSettings() = PressureSettings{};
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  // A QBX CTD measuring every 12 hours (slot 1: hours in its second register, 100 measurements,
  // every step slot 1) whose memory holds the golden case's frames
  // (tests/data/retrieve/model5_drift_golden.py).
  void RetrieveCtdEvery12Hours(const fs::path& golden) {
    const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 503};
    StartRecorder(r, GoldenMemory(golden), [](RegisterImage& rid) {
      test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
      test::PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
      test::PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
      test::PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
      test::PutConstants(rid, 380, {2500, 0, 0, 0, 0, 0});
      PutPackedRange(rid, gTypeTable[QBXCTDNr].TMMBVA, 200, 3900);
      PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
      PutPackedRange(rid, 446, 120, 3980);
      rid[67] = 12;   // slot 1: 12 hours
      rid[71] = 100;  // 100 measurements
      for (std::size_t step = 115; step <= 128; ++step) rid[step] = 1;
    });
    ConnectAndRetrieve();
  }

  // The lines of a text file, without their line ends.
  static std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // The seconds of the day of each data row's time (the field after the date).
  std::vector<int> TimesOfDay() const {
    std::vector<int> seconds;
    std::ifstream in(SequenceFile(".DAT"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t tab = line.find('\t');
      const std::size_t blank = line.find_first_of(" \t", tab + 1);
      const std::string time = line.substr(blank + 1, 8);
      seconds.push_back(std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 +
                        std::stoi(time.substr(6, 2)));
    }
    return seconds;
  }
};

// Edit > Reconvert Definitions > Pressure Definition: 1000 mbar a day, negative slope. Every
// measurement's pressure is 0.5 bar lower than the one 12 hours before would be without it.
TEST_F(ReconvertDriftIntervalsTest, APressureDriftGrowsWithTheConvertedTime) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_drift" / "expected.txt";
  RetrieveCtdEvery12Hours(golden);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.LdRbt->click();
    form.LAV->setValue(1000);
    form.LMSub->click();
    form.LAT->setValue(1);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ExpectGoldenRows(golden, 2, "reconversion with the drift");
}

// The conversion report tells the drift the user defined: the amount in mbar without its sign
// (the negative slope subtracts) and its time span in days, each in five characters.
TEST_F(ReconvertDriftIntervalsTest, TheReportTellsTheDefinedPressureDrift) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_drift" / "expected.txt";
  RetrieveCtdEvery12Hours(golden);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.LdRbt->click();
    form.LAV->setValue(750);
    form.LMSub->click();
    form.LAT->setValue(3);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();

  const std::vector<std::string> report = Lines(SequenceFile(".CIT"));
  const auto drift = std::find(report.begin(), report.end(), "\tPressure linear correction (mBAR) :   750");
  ASSERT_NE(drift, report.end()) << Told();
  ASSERT_NE(drift + 1, report.end());
  EXPECT_EQ(drift[1], "\tPress linear corr. time-span(Days):     3");
}

// Recorder > Define: a single interval of 15 minutes; Edit > Reconvert Definitions > Data
// Definition: the new measurement definition's intervals. The rows follow each other by 15
// minutes, not by the MID file's 12 hours.
TEST_F(ReconvertDriftIntervalsTest, TheNewMeasurementDefinitionsIntervalSetsTheTimes) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_drift" / "expected.txt";
  RetrieveCtdEvery12Hours(golden);
  const std::vector<int> retrieved = TimesOfDay();
  ASSERT_EQ(retrieved.size(), 4u);
  EXPECT_EQ((retrieved[1] - retrieved[0] + 86400) % 86400, 43200) << "the MID file's interval";

  window->askSingleOrMultiple = [] { return 1; };
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDefNMSForm*>(TNmsBaseForm::Shown());
    if (!form) return;
    form->HSpin()->setValue(0);
    form->MSpin()->setValue(15);
    form->SSpin()->setValue(0);
    form->OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(gMeasurementDefinition.NmsSiM, 15) << Told();

  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.UNIbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  const std::vector<int> times = TimesOfDay();
  ASSERT_EQ(times.size(), 4u) << Told();
  for (std::size_t row = 1; row < times.size(); ++row)
    EXPECT_EQ((times[row] - times[row - 1] + 86400) % 86400, 900) << "row " << row;
}

// The new measurement definition chosen for one reconversion (Edit > Reconvert Definitions >
// Data Definition) lasts until the next connection: connected again, the recorder's retrieved
// data is reconverted with its MID file's 12 hours, although the next sequence was since
// defined with 15 minutes.
TEST_F(ReconvertDriftIntervalsTest, AConnectionTakesTheReconversionBackToTheRecordersOwnIntervals) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_drift" / "expected.txt";
  RetrieveCtdEvery12Hours(golden);
  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.UNIbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected) << Told();

  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  window->askSingleOrMultiple = [] { return 1; };
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDefNMSForm*>(TNmsBaseForm::Shown());
    if (!form) return;
    form->HSpin()->setValue(0);
    form->MSpin()->setValue(15);
    form->SSpin()->setValue(0);
    form->OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  ASSERT_EQ(gMeasurementDefinition.NmsSiM, 15) << Told();

  bool midIntervals = false;
  test::WhenShown<TDRForm>([&midIntervals](TDRForm& form) {
    midIntervals = form.URIbtn->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  EXPECT_TRUE(midIntervals) << "Data Definition offers the recorder's own intervals again";

  window->action(MenuId::FileReconvertCurrent)->trigger();
  const std::vector<int> times = TimesOfDay();
  ASSERT_EQ(times.size(), 4u) << Told();
  for (std::size_t row = 1; row < times.size(); ++row)
    EXPECT_EQ((times[row] - times[row - 1] + 86400) % 86400, 43200) << "row " << row;
}

// A range chosen in Data Definition ("User defined number of data") converts only its
// measurements; the next connection brings File > Reconvert Data back to all of them, without
// the user opening the dialog again.
TEST_F(ReconvertDriftIntervalsTest, AConnectionTakesTheReconversionBackToAllMeasurements) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_drift" / "expected.txt";
  RetrieveCtdEvery12Hours(golden);
  const std::size_t all = TimesOfDay().size();
  ASSERT_EQ(all, 4u) << Told();
  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.UBtn->click();
    form.ReConSD->setValue(1);
    form.ReConND->setValue(2);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_LT(TimesOfDay().size(), all) << "the chosen range holds until the next connection";

  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected) << Told();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(TimesOfDay().size(), all) << Told();
}

}  // namespace
}  // namespace velmora
