// The activity and heart-rate activity recorders converted by File > Reconvert Data after a
// connection to the simulated recorder, offscreen: the records reach the data files the user
// opens, and a record the interval settings do not describe is reported, not misread.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "platform/ini_file.h"
#include "qt_app.h"
#include "shell/conversion_job_builders.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ReconvertActivityTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // This edition lists no activity recorder: the program is started as an edition that lists
  // the four models beside its own.
  void SetUp() override {
    SetUpWindow(Asked::Text, {QBXUlvoActivityNr, QbxVessaActNr, QbxVessaHrtActNr, QBXUlvoHrtActivityNr});
  }
  void TearDown() override { TearDownWindow(); }

  // Connects to recorder `r` whose register image `prepare` completes, leaves `raw` as the raw
  // data of an earlier retrieval and reconverts it.
  void ReconvertRaw(const test::RecorderSetup& r, const std::function<void(RegisterImage&)>& prepare,
                    const std::vector<int>& raw) {
    RegisterImage rid = test::RidFor(r);
    test::PutConstants(rid, 220, {-5.0L, 0.01L, 0, 0, 0, 0});
    prepare(rid);
    const TRec& row = gTypeTable[r.type];
    test::SealSettings(rid, r);
    StartRecorder(r, rid, std::vector<uint8_t>(row.MaxRam, 0));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << Said();
    fs::create_directories(SequenceFile(".DAD").parent_path());
    {
      std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
      for (int value : raw) dad << value << "\r\n";
    }
    window->action(MenuId::FileReconvertCurrent)->trigger();
  }

  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// Four samples of gravity along Z: the stored signed words 0, 0, 1000.
std::vector<int> FirstRecordSamples() {
  std::vector<int> values;
  for (int k = 0; k < 4; ++k) values.insert(values.end(), {0, 0, 0, 0, 0xE8, 0x03});
  return values;
}

// VAR 6.0 (a Single), MinEA 12, MaxEA 50, AvgEA 30, Skew and Kurt 0.
const std::vector<int> kActivityBlock{0, 0, 0xC0, 0x40, 12, 0, 50, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(ReconvertActivityTest, SecondGenerationActivityRecorderConvertsItsSummaries) {
  const test::RecorderSetup r{.type = QbxVessaActNr, .firmware = 10, .serial = 360};
  std::vector<int> raw = FirstRecordSamples();
  raw.insert(raw.end(), kActivityBlock.begin(), kActivityBlock.end());
  raw.insert(raw.end(), {0xD0, 0x07});  // T 2000
  raw.insert(raw.end(), kActivityBlock.begin(), kActivityBlock.end());
  raw.insert(raw.end(), {0xDA, 0x07});  // T 2010
  // Interval type 1 keeps no burst; two samples a minute (below the corrected burst sizes).
  ReconvertRaw(
      r, [](RegisterImage&) {}, raw);
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_EQ(dab.size(), 5u) << Said();
  EXPECT_EQ(dab[0], "2000\t6\t12\t50\t30\t0\t0\t4096\t4096\t5096");
  EXPECT_EQ(dab[3], "____\t____\t____\t____\t____\t____\t____\t4096\t4096\t5096");
  EXPECT_EQ(dab[4], "2010\t6\t12\t50\t30\t0\t0\t____\t____\t____");
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 2u);
  EXPECT_EQ(Values(SequenceFile(".ACT")).size(), 5u);
}

// The first record, then three heart records.
std::vector<int> HeartActivityRaw() {
  std::vector<int> raw = FirstRecordSamples();
  raw.insert(raw.end(), kActivityBlock.begin(), kActivityBlock.end());
  raw.insert(raw.end(), {0xD0, 72, 0x07});  // T 2000, heart rate 72, QI 0
  raw.insert(raw.end(), {0xDA, 80, 0x07});  // T 2010, heart rate 80, QI 0
  raw.insert(raw.end(), {0xE4, 90, 0x07});  // T 2020, heart rate 90, QI 0
  return raw;
}

TEST_F(ReconvertActivityTest, HeartRateActivityRecorderStopsAtAModeItDoesNotHave) {
  const test::RecorderSetup r{.type = QbxVessaHrtActNr, .firmware = 10, .serial = 381};
  // Mode 2 is none of the recorder's: its records cannot be read, so none is.
  ReconvertRaw(
      r, [](RegisterImage& rid) { rid[69] = 2; }, HeartActivityRaw());
  EXPECT_EQ(Values(SequenceFile(".DAB")).size(), 4u) << Said();
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 1u);
  const std::string report = Text(SequenceFile(".CIT"));
  EXPECT_NE(report.find("Conversion stopped early after measurement 1"), std::string::npos) << report;
  EXPECT_NE(report.find("measurement mode 2 of interval type 1 is none of 3, 5, 7 and 65"), std::string::npos)
      << report;
}

TEST_F(ReconvertActivityTest, FirstGenerationActivityRecorderConvertsItsSamples) {
  const test::RecorderSetup r{.type = QBXUlvoActivityNr, .firmware = 10, .serial = 340};
  // The first record (a sample of gravity along Z, temperature 2000), then a pair of samples
  // with temperatures 2010 and 2020; the stored words are Y, X, Z.
  const std::vector<int> raw{0, 0,    0,    0, 0xE8, 0x03, 0xA0, 0xD0, 0x7F, 0x58, 0x02, 0,
                             0, 0x20, 0x03, 0, 0,    0,    0,    0xE8, 0x03, 0xE4, 0xDA, 0x77};
  ReconvertRaw(
      r, [](RegisterImage&) {}, raw);
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_EQ(dab.size(), 3u) << Said();
  EXPECT_EQ(dab[0], "2000\t4096\t4096\t5096");
  EXPECT_EQ(dab[1], "2010\t4096\t4696\t4896");
  EXPECT_EQ(dab[2], "2020\t4096\t4096\t5096");
  EXPECT_EQ(Values(SequenceFile(".ACT")).size(), 3u);
}

TEST_F(ReconvertActivityTest, FirstGenerationHeartRateActivityRecorderConvertsSamplesWithHeartRates) {
  const test::RecorderSetup r{.type = QBXUlvoHrtActivityNr, .firmware = 10, .serial = 320};
  // Without primary and secondary measurements every record is a sample (stored Y, X, Z) and a
  // heart record: temperature 2000 with heart rate 72, then 2010 with heart rate 80.
  const std::vector<int> raw{0, 0, 0, 0, 0xE8, 0x03, 0xD0, 72, 0x07, 0, 0, 0x58, 0x02, 0x20, 0x03, 0xDA, 80, 0x07};
  ReconvertRaw(
      r, [](RegisterImage&) {}, raw);
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_EQ(dab.size(), 2u) << Said();
  EXPECT_EQ(dab[0], "2000\t72\t4096\t4096\t5096");
  EXPECT_EQ(dab[1], "2010\t80\t4696\t4096\t4896");
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 2u);
  EXPECT_EQ(Values(SequenceFile(".ACT")).size(), 2u);
  EXPECT_TRUE(fs::exists(SequenceFile(".HAT")));
  // Every sample's tilt angles reach the 90° file, a line each after the header.
  const std::string a90 = Text(SequenceFile(".A90"));
  EXPECT_NE(a90.find("\r\n1\t"), std::string::npos) << a90;
  EXPECT_NE(a90.find("\r\n2\t"), std::string::npos) << a90;
}

// The fields of a data row (number and date-time left out), split at its tabs.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = row.find('\t', from);
    fields.push_back(row.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// A number field; an empty (null) one reads as not a number.
double NumberOrNan(const std::string& field) {
  return field.find_first_of("0123456789") == std::string::npos ? std::nan("") : std::stod(field);
}

// A measurement every 20 s, three a minute: measurements 2 to 4 form a minute, 5 to 7 the next
// and so on; the first measurement of a minute closes the one before, whose variance (of the
// external accelerations of its three measurements, over 3 - 1) and category (3 above 20000, 2
// above 1000, 1 above 5) go to its last row. With the data sets handed to their files four rows
// at a time, the last rows of some minutes (rows 4 and 16) are the last of their block when the
// next minute closes them: their variance and category must still reach the files.
// The levels the minutes are classed by: the program's own, or typed into the type INI out of
// order and twice, which the program reads as the same three levels.
struct ActivityLevelsCase {
  const char* name;
  const char* typedLevels;  // the type INI's "ActivityCategory", or null for the program's own
};
void PrintTo(const ActivityLevelsCase& c, std::ostream* os) { *os << c.name; }

class ReconvertActivityMinutesTest : public ReconvertActivityTest,
                                     public ::testing::WithParamInterface<ActivityLevelsCase> {};

TEST_P(ReconvertActivityMinutesTest, FirstGenerationMinutesClosedAcrossABlockKeepTheirActivity) {
  const test::RecorderSetup r{.type = QBXUlvoActivityNr, .firmware = 10, .serial = 341};
  if (const char* typed = GetParam().typedLevels) {
    // The choice of the recorder type reads its type INI, as the connection does again.
    window->mainForm()->SelectRecorderType(r.type, false);
    platform::UpdateIniFile(window->mainForm()->TypeIniFileName, [typed](platform::IniFile& ini) {
      ini.WriteString("Conversion", "ActivityCategory", typed);
    });
  }
  const auto sample = [](int m) {
    const int z = 1000 + 100 * (m % 3);
    return std::vector<int>{0, 0, 0, 0, z & 0xFF, z >> 8};
  };
  std::vector<int> raw = sample(1);
  raw.insert(raw.end(), {0xD0, 0xD0, 0x77});  // temperatures 2000
  for (int m = 2; m <= 17; m += 2) {
    for (int k : {m, m + 1}) {
      const std::vector<int> s = sample(k);
      raw.insert(raw.end(), s.begin(), s.end());
    }
    raw.insert(raw.end(), {0xD0, 0xD0, 0x77});
  }
  window->prepareReconversion = [](ConversionJob& job) { job.dataSetBlockRows = 4; };
  ReconvertRaw(
      r,
      [](RegisterImage& rid) {
        rid[67] = 20;  // interval type 1: 20 s, 1000 measurements, every step
        rid.setWordAt(71, 1000);
        for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
      },
      raw);
  const std::vector<std::string> dat = Values(SequenceFile(".DAT"));
  const std::vector<std::string> act = Values(SequenceFile(".ACT"));
  ASSERT_EQ(dat.size(), 17u) << Said();
  ASSERT_EQ(act.size(), 17u);
  std::vector<double> ea;
  for (const std::string& row : dat) ea.push_back(std::stod(Fields(row).at(3)));
  for (std::size_t i = 0; i < dat.size(); ++i) {
    const int m = static_cast<int>(i) + 1;
    const std::vector<std::string> d = Fields(dat[i]), a = Fields(act[i]);
    ASSERT_EQ(d.size(), 4u) << dat[i];
    ASSERT_EQ(a.size(), 8u) << act[i];
    // Measurements 4, 7, 10, 13 and 16 close their minutes; the minute of 17 never closes.
    const bool closes = m >= 4 && m <= 16 && m % 3 == 1;
    double variance = 0;
    if (closes) {
      const double mean = (ea[i - 2] + ea[i - 1] + ea[i]) / 3;
      for (std::size_t k = i - 2; k <= i; ++k) variance += (ea[k] - mean) * (ea[k] - mean) / 2;
    }
    const double category = variance > 20000 ? 3 : variance > 1000 ? 2 : variance > 5 ? 1 : 0;
    for (const std::vector<std::string>* fields : {&d, &a}) {
      if (closes) {
        EXPECT_NEAR(NumberOrNan((*fields)[1]), variance, 1e-9 * variance + 1e-3) << "VAR of measurement " << m;
        EXPECT_DOUBLE_EQ(NumberOrNan((*fields)[2]), category) << "ACT of measurement " << m;
      } else {
        EXPECT_EQ((*fields)[1].find_first_of("0123456789"), std::string::npos) << "VAR of measurement " << m;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReconvertActivityMinutesTest,
                         ::testing::Values(ActivityLevelsCase{"ProgramLevels", nullptr},
                                           ActivityLevelsCase{"TypedOutOfOrderAndTwice", "5;1000;20000;1000;"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Secondary acceleration with N = 3: a block of three samples, then a block of two samples and
// a record whose first temperature belongs to the last sample of the block before. The blocks
// give the measurements 2-4 and 8-10 (samples only; 4 and 10 wait for their temperature), 5-6
// and 11-12 (samples only) and 7 and 13 (the record's sample with its second temperature). With
// the data sets handed to their files four rows at a time, rows 4 and 10 are handed over
// before their temperature comes: it must still reach them.
TEST_F(ReconvertActivityTest, FirstGenerationTemperatureOfTheBlockBeforeReachesItsRowAcrossABlock) {
  const test::RecorderSetup r{.type = QBXUlvoActivityNr, .firmware = 10, .serial = 342};
  const std::vector<int> sample{0, 0, 0, 0, 0xE8, 0x03};
  const std::vector<int> record{0, 0, 0, 0, 0xE8, 0x03, 0xDA, 0xD0, 0x77};  // temperatures 2000, then 2010
  std::vector<int> raw = record;                                           // the first measurement: 2000
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 5; ++k) raw.insert(raw.end(), sample.begin(), sample.end());
    raw.insert(raw.end(), record.begin(), record.end());
  }
  window->prepareReconversion = [](ConversionJob& job) { job.dataSetBlockRows = 4; };
  ReconvertRaw(
      r,
      [](RegisterImage& rid) {
        rid[66] = 0x08;  // interval type 1: primary and secondary measurements on
        rid[67] = 20;    // 20 s
        rid[69] = 0x04;  // secondary acceleration
        rid[70] = 3;     // N = 3
        rid.setWordAt(71, 1000);
        for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
      },
      raw);
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_EQ(dab.size(), 13u) << Said();
  const std::vector<std::string> temperatures{"2000", "", "", "2000", "", "", "2010",
                                              "",     "", "2000", "", "", "2010"};
  for (std::size_t i = 0; i < dab.size(); ++i) {
    const std::string t = Fields(dab[i]).at(0);
    EXPECT_EQ(t.find_first_of("0123456789") == std::string::npos ? "" : t, temperatures[i])
        << "measurement " << i + 1;
  }
  const std::vector<std::string> dat = Values(SequenceFile(".DAT"));
  ASSERT_EQ(dat.size(), 13u);
  for (std::size_t i : {3u, 9u}) EXPECT_NEAR(NumberOrNan(Fields(dat[i]).at(0)), 15.0, 0.005) << "measurement " << i + 1;
}

// Continuous ECG measurements are offered in production mode only: the program is started so.
class ReconvertActivityProductionTest : public ReconvertActivityTest {
 protected:
  void SetUp() override {
    registry.WriteInteger("Mode", "M", kProductionModeValue);
    ReconvertActivityTest::SetUp();
  }
  void TearDown() override {
    ReconvertActivityTest::TearDown();
    SetProgramProductionMode(false);
  }

  // A first-generation heart-rate activity recorder measuring every 20 s: three measurements of
  // interval type 1 (a sample and a heart record each, the sample's Z growing with `m` mod 4),
  // then one continuous ECG block of interval type 2 (one group of five values and its end
  // mark): the continuous blocks are measurements 5, 9, 13 and 17 of the 18 reconverted.
  static constexpr std::array<int, 5> kEcgGroup{10, 20, 30, 40, 228};
  void ReconvertWithContinuousBlocks() {
    const test::RecorderSetup r{.type = QBXUlvoHrtActivityNr, .firmware = 10, .serial = 322};
    const auto record = [](int m) {
      const int z = 1000 + 2 * (m % 4);
      return std::vector<int>{0, 0, 0, 0, z & 0xFF, z >> 8, 0xD0, 72, 0x07};  // T 2000, heart rate 72
    };
    std::vector<int> continuous(kEcgGroup.begin(), kEcgGroup.end());
    continuous.insert(continuous.end(), {45, 69, 67, 71, 45});  // "-ECG-"
    std::vector<int> raw;
    for (int m = 1; m <= 18; ++m) {
      const std::vector<int> v = m % 4 == 1 && m > 1 ? continuous : record(m);
      raw.insert(raw.end(), v.begin(), v.end());
    }
    ReconvertRaw(
        r,
        [](RegisterImage& rid) {
          rid[67] = 20;  // interval type 1: 20 s, three measurements
          rid.setWordAt(71, 3);
          rid[73] = 0x05;  // interval type 2: continuous, 20 s, one measurement
          rid[74] = 20;
          rid.setWordAt(78, 1);
          for (int step = 1; step <= 14; ++step) rid[114 + step] = step % 2 == 1 ? 1 : 2;
        },
        raw);
  }
};

// A continuous ECG measurement has no row. The minutes (hh:mm:01 .. hh:mm+1:00) hold
// measurements 2-4, 5-7, 8-10, 11-13, 14-16 and 17-19, and the first sample of each minute
// closes the one before. A minute's variance and category belong on its last row in DAT as in
// ACT, whatever continuous blocks came before.
TEST_F(ReconvertActivityProductionTest, FirstGenerationHeartRateMinutesKeepTheirRowsAfterContinuousBlocks) {
  ReconvertWithContinuousBlocks();
  std::vector<int> blocks;  // the measurement numbers of the ECG samples
  for (const std::string& line : test::DataLines(SequenceFile(".HAT"))) blocks.push_back(std::stoi(line));
  ASSERT_EQ(blocks, (std::vector<int>{5, 5, 5, 5, 9, 9, 9, 9, 13, 13, 13, 13, 17, 17, 17, 17})) << Said();
  const std::vector<std::string> dat = Values(SequenceFile(".DAT"));
  const std::vector<std::string> act = Values(SequenceFile(".ACT"));
  ASSERT_EQ(dat.size(), 14u);
  ASSERT_EQ(act.size(), 14u);
  // The measurement of each row, and the rows that close a minute with the rows of that minute.
  const std::vector<int> measurement{1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 18};
  const std::vector<std::vector<std::size_t>> minutes{{1, 2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11, 12}};
  std::vector<double> ea;
  for (const std::string& row : dat) ea.push_back(std::stod(Fields(row).at(5)));
  std::vector<double> variance(dat.size(), std::nan(""));
  for (const auto& rows : minutes) {
    double mean = 0, squares = 0;
    for (std::size_t k : rows) mean += ea[k] / static_cast<double>(rows.size());
    for (std::size_t k : rows) squares += (ea[k] - mean) * (ea[k] - mean);
    variance[rows.back()] = squares / static_cast<double>(rows.size() - 1);
  }
  for (std::size_t i = 0; i < dat.size(); ++i) {
    const std::vector<std::string> d = Fields(dat[i]), a = Fields(act[i]);
    ASSERT_EQ(d.size(), 6u) << dat[i];
    ASSERT_EQ(a.size(), 8u) << act[i];
    const double v = variance[i];
    const double category = v > 20000 ? 3 : v > 1000 ? 2 : v > 5 ? 1 : 0;
    for (const auto& [var, cat] : {std::pair{d[3], d[4]}, std::pair{a[1], a[2]}}) {
      if (std::isnan(v)) {
        EXPECT_TRUE(std::isnan(NumberOrNan(var))) << "VAR of measurement " << measurement[i] << ": " << var;
      } else {
        EXPECT_NEAR(NumberOrNan(var), v, 1e-9 * v + 0.5) << "VAR of measurement " << measurement[i] << ": " << dat[i];
        EXPECT_DOUBLE_EQ(NumberOrNan(cat), category) << "ACT of measurement " << measurement[i];
      }
    }
  }
}

// The raw-data echo shows every value of a continuous ECG block: the values of its unfinished
// last line (here its only group) follow its frame, before the next record's values.
TEST_F(ReconvertActivityProductionTest, FirstGenerationHeartRateEchoesTheWholeContinuousBlock) {
  ReconvertWithContinuousBlocks();
  const std::string dac = Text(SequenceFile(".DAC"));
  for (int m : {5, 9, 13, 17}) {
    std::string block = "\r\n  Continuous-" + std::to_string(m) + " ---------------\r\n----------------------\r\n";
    for (int v : kEcgGroup) block += (v < 100 ? "  " : " ") + std::to_string(v);
    EXPECT_NE(dac.find(block), std::string::npos) << "measurement " << m << ":\n" << dac;
  }
}

// The early firmware of the first-generation heart-rate activity recorder takes the one-second
// clock correction and its word (registers 141..142) into the conversion; later firmware none.
TEST_F(ReconvertActivityTest, TheEarlyHeartRateActivityFirmwareTakesItsClockCorrection) {
  CurrentLogger().SetTypeNr(QBXUlvoHrtActivityNr);
  CurrentLogger().SetRecVersion(9);
  if (ProgramSession().gMidImage.highest() < 142)
    ProgramSession().gMidImage.allocate(gTypeTable[QBXUlvoHrtActivityNr].MaxInd);
  ProgramSession().gMidImage.setWordAt(141, 75);
  const ConversionJob early = BuildRetrievalConversionJob(SequenceFile(".DAT"), {}, window->settings());
  ASSERT_EQ(early.recorder.typeNr, QBXUlvoHrtActivityNr);
  EXPECT_TRUE(early.clock.oneSecondCorrectionModel);
  EXPECT_EQ(early.clock.correctionWord, 75);
  CurrentLogger().SetRecVersion(10);
  EXPECT_FALSE(
      BuildRetrievalConversionJob(SequenceFile(".DAT"), {}, window->settings()).clock.oneSecondCorrectionModel);
}

}  // namespace
}  // namespace velmora
