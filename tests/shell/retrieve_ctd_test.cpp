// The conversions of a QBX CTD retrieved from the Recorder menu and of a Tarvik Zell USB by
// File > Reconvert Data, against the simulated recorder, offscreen: the raw counts, the salinity
// and the conductivity bin file reach the data files the user opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/reconversion_form.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/ui/unit_frames.h"
#include "calibration/sensor_definitions.h"
#include "calibration/pressure_definition.h"
#include "conversion/conversion_job.h"
#include "core/global_variables.h"
#include "calibration/ui/oor_forms.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "modal_answer.h"
#include "file_lines.h"
#include "link/recorder_files.h"
#include "retrieving_main_window.h"
#include "shell/program_retrieval_shell.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveCtdTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override {
    TearDownWindow();
    // The definitions last for the program run; the next test starts another.
    SensorDefinitionSettings() = SensorDefinitions{};
    PressureDefinitionSettings() = PressureSettings{};
  }

  static void PutConstants(RegisterImage& rid, int reg, std::initializer_list<long double> values) {
    test::PutConstants(rid, reg, values);
  }

  // The first two frames of the golden case model5_ctd, as the recorder's memory holds them.
  static std::vector<uint8_t> TwoCtdFrames() {
    std::vector<uint8_t> memory;
    std::ifstream dad(fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd" / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
    return memory;
  }

  // Temperature -5 + 0.01 T and conductivity 0.02 C mS/cm.
  static void CalibrateTemperatureAndConductivity(RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
  }

  // Edit > Reconvert Definitions > Conductivity definition: a drift of 100 µS/cm over 10 days
  // from measurement 3.
  void DefineConductivityDriftFromMeasurement3() {
    test::WhenShown<TDRSForm>([](TDRSForm& form) {
      form.drift.LdRbt->click();
      form.drift.LAV->setValue(100);
      form.drift.LAT->setValue(10);
      form.CondLinearFromPoint->setValue(3);
      form.OKBtn->click();
    });
    window->action(MenuId::EditConductivityDefinition)->trigger();
  }

  // A QBX CTD whose register image keeps valid temperature, pressure and conductivity ranges
  // (conductivity 120..3980) and whose memory holds the golden case's frames, counts outside that
  // range among them (tests/data/retrieve/model5_oor_golden.py).
  void StartCtdWithRanges(const fs::path& golden) {
    const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 502};
    StartRecorder(r, GoldenMemory(golden), [](RegisterImage& rid) {
      PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
      PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
      PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
      PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
      PutConstants(rid, 380, {2500, 0, 0, 0, 0, 0});
      PutPackedRange(rid, gTypeTable[QBXCTDNr].TMMBVA, 200, 3900);
      PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
      PutPackedRange(rid, 446, 120, 3980);
    });
  }

  // A QBX CTD of firmware 9 whose conductivity cell has two temperature correction sets and the
  // count ranges they apply from, and whose memory holds the golden case's frames
  // (tests/data/retrieve/model5_tempcorr_golden.py).
  void StartCtdWithTemperatureCorrection(const fs::path& golden) {
    const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 9, .serial = 509};
    StartRecorder(r, GoldenMemory(golden), [](RegisterImage& rid) {
      PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
      PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
      PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
      PutConstants(rid, 320, {0, 0.023L, 0, 0, 0, 0});
      PutConstants(rid, 380, {2500, 10, 0, 0, 0, 0});
      PutConstants(rid, 460, {2500, 4, 0, 0, 0, 0});
      PutConstants(rid, 530, {0, 0.023L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      PutPackedRange(rid, gTypeTable[QBXCTDNr].TMMBVA, 200, 3900);
      PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
      PutPackedRange(rid, 446, 300, 3000);
      PutPackedRange(rid, 457, 100, 1500);  // the counts of correction set A
      PutPackedRange(rid, 520, 2500, 4000);  // and of set B
    });
  }

  // A QBX CTD whose memory holds the golden case's frames and whose conductivity cell corrects
  // `perDegree` counts per degree below 20 degC (tests/data/retrieve/model5_choices_golden.py).
  void StartCtdCorrecting(const fs::path& golden, long double perDegree) {
    const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 504};
    StartRecorder(r, GoldenMemory(golden), [perDegree](RegisterImage& rid) {
      PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
      PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
      PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
      PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
      PutConstants(rid, 380, {2500, perDegree, 0, 0, 0, 0});
      PutPackedRange(rid, gTypeTable[QBXCTDNr].TMMBVA, 200, 3900);
      PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
      PutPackedRange(rid, 446, 120, 3980);
    });
  }

  // Edit > Reconvert Definitions > Conductivity definition, confirmed with OK after `choose`.
  void DefineConductivity(void (*choose)(TDRSForm&)) {
    test::WhenShown<TDRSForm>([choose](TDRSForm& form) {
      choose(form);
      form.OKBtn->click();
    });
    window->action(MenuId::EditConductivityDefinition)->trigger();
  }

  // The .OOR lines of the conductivity and the salinity against the golden OOR lines.
  void ExpectGoldenOorLines(const fs::path& golden) {
    std::vector<std::vector<std::string>> events;
    for (auto& e : OorEvents(SequenceFile(".OOR")))
      if (e[1] == "Conduc" || e[1] == "Salinty") events.push_back(e);
    const auto want = Golden(golden, "OOR");
    ASSERT_EQ(events.size(), want.size()) << ::testing::PrintToString(events);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(events[i][0], want[i][0]) << i;
      EXPECT_EQ(events[i][1], want[i][1]) << i;
      EXPECT_NEAR(Number(events[i][2], 0), std::stod(want[i][2]), 0.0051) << i;
      EXPECT_EQ(events[i][3], want[i][3]) << i;
    }
  }
};

// Two CTD frames (temperature and pressure twice, then both conductivities) as the golden case
// model5_ctd holds them, with its calibration.
TEST_F(RetrieveCtdTest, AQbxCtdRetrievalConvertsItsFramesWithSalinity) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 500};
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd";
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(golden / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
    PutConstants(rid, 380, {0, 0, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"1500\t1000\t2000", "1510\t1100\t2010", "1600\t2000\t2200", "1620\t2100\t2250"}));
  // The golden case's temperature, salinity and conductivity: the same counts and calibration,
  // in the user's units and decimals (the depth, and with it the sound speed, follows the
  // user's sea-water choice).
  const std::vector<std::string> want = Values(golden / "S500.DAT"), got = Values(SequenceFile(".DAT"));
  ASSERT_GE(want.size(), 4u);
  ASSERT_EQ(got.size(), 4u);
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t column : {0u, 2u, 3u})
      EXPECT_NEAR(Number(got[row], column), Number(want[row], column), 0.0051)
          << "row " << row << ", column " << column;
  EXPECT_EQ(Values(SequenceFile(".BCD")), (std::vector<std::string>{"2000\t0", "2010\t0", "2200\t0", "2250\t0"}));
}

// The conversion report of a QBX CTD names each statistics column for what it holds: the
// salinity column and the conductivity column beside it, each with the conductivity counts it
// was computed from. The conductivity of the counts 2000, 2010, 2200, 2250 at 0.02 mS/cm a
// count is 40.0, 40.2, 44.0, 45.0: mean 42.3, middle 42.5; the counts' mean 2115, middle
// (2000 + 2250) / 2 = 2125; four values of 1.5 bytes are 6 bytes, far below 0.01 % of the memory.
TEST_F(RetrieveCtdTest, TheReportNamesTheSalinityAndTheConductivityColumnsForWhatTheyHold) {
  StartRecorder({.type = QBXCTDNr, .firmware = 8, .serial = 505}, TwoCtdFrames(), CalibrateTemperatureAndConductivity);
  ConnectAndRetrieve();

  const std::vector<std::string> report = test::FileLines(SequenceFile(".CIT"));
  const auto rowsAfter = [&report](const std::string& heading) {
    const auto at = std::find(report.begin(), report.end(), heading);
    std::vector<std::string> rows;
    if (at == report.end()) return rows;
    for (auto row = at + 3; row != report.end() && !row->empty(); ++row) rows.push_back(*row);
    return rows;
  };
  const std::vector<std::string> values = rowsAfter("\tUnit value statistics");
  const std::vector<std::string> counts = rowsAfter("\tDecimal value statistics");
  ASSERT_GE(values.size(), 4u) << Told();
  ASSERT_GE(counts.size(), 4u);
  const std::string four = "   " + std::string(6, ' ') + "4";
  EXPECT_EQ(values[2].substr(0, 31), "\tSalinity(psu)" + std::string(7, ' ') + four);
  EXPECT_EQ(values[3], "\tConductivity(mS/cm) " + four + "   " + "      0,00" + "      " + "    40,0" + "   " +
                           "    45,0" + "   " + "    42,3" + "   " + "    42,5");
  const std::string conductivityCounts = "\tConductivity-bin    " + four + "   " + "         6" + "      " +
                                         "    2000" + "   " + "    2250" + "   " + "    2115" + "   " + "    2125";
  EXPECT_EQ(counts[2], conductivityCounts);
  EXPECT_EQ(counts[3], conductivityCounts);
  // The data file's fifth series, the sound velocity, is counted in no column: its row shows
  // zeros rather than the values a search for the minimum and maximum starts from.
  ASSERT_GE(values.size(), 5u);
  ASSERT_GE(counts.size(), 5u);
  const std::string none = "\t" + std::string(20, ' ') + "   " + std::string(6, ' ') + "0";
  EXPECT_EQ(values[4], none + "   " + "      0,00" + "      " + "     0,0" + "   " + "     0,0" + "   " + "     0,0" +
                           "   " + "     0,0");
  EXPECT_EQ(counts[4], none + "   " + "         0" + "      " + "       0" + "   " + "       0" + "   " + "       0" +
                           "   " + "       0");
}

// Settings > Units: the sound velocity with 4 decimals. The retrieval's data file describes the
// sound velocity series with them and writes its values so.
TEST_F(RetrieveCtdTest, TheSoundVelocityIsWrittenWithTheDecimalsTheUserChose) {
  StartRecorder({.type = QBXCTDNr, .firmware = 8, .serial = 503}, TwoCtdFrames(), CalibrateTemperatureAndConductivity);
  test::WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    form.V->ND->setValue(4);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  ConnectAndRetrieve();

  std::ifstream dat(SequenceFile(".DAT"), std::ios::binary);
  std::string velocitySeries;
  for (std::string line; std::getline(dat, line);)
    if (line.rfind("##\tSeries\t4\t", 0) == 0) velocitySeries = line;
  EXPECT_EQ(velocitySeries, "##\tSeries\t4\tSound Velocity(m/sec)\t$00404080\t4\tVelocity(m/sec)\t4\r");
  const std::vector<std::string> rows = Values(SequenceFile(".DAT"));
  ASSERT_EQ(rows.size(), 4u);
  for (const std::string& row : rows) {
    const std::string velocity = row.substr(row.find_last_of('\t') + 1);
    const std::size_t point = velocity.find_first_of(".,");
    ASSERT_NE(point, std::string::npos) << row;
    EXPECT_EQ(velocity.size() - point - 1, 4u) << row;
  }
}

// Edit > Reconvert Definitions > Conductivity definition: a drift of 100 µS/cm over 10 days from
// measurement 3. It belongs to this recorder's data: after the next connection the reconversion
// has none and starts from the first measurement again.
TEST_F(RetrieveCtdTest, AConductivityDriftEndsAtTheNextConnection) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 501};
  StartRecorder(r, TwoCtdFrames(), CalibrateTemperatureAndConductivity);
  ConnectAndRetrieve();
  DefineConductivityDriftFromMeasurement3();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.settings.gCondDriftOn) << "the drift applies until then";
  ASSERT_EQ(seen.settings.gCondDriftStart, 3);

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.settings.gCondDriftOn);
  EXPECT_EQ(seen.settings.gCondDriftStart, 1);
}

// A CTD met for the first time keeps no drift start of the recorder before: the conductivity
// dialog shows the first measurement, and confirming it leaves the reconversion's drift there.
TEST_F(RetrieveCtdTest, ARecorderMetForTheFirstTimeCountsItsConductivityDriftFromTheFirstMeasurement) {
  StartRecorder({.type = QBXCTDNr, .firmware = 8, .serial = 531}, TwoCtdFrames(), CalibrateTemperatureAndConductivity);
  std::unique_ptr<sim::SimRecorder> newcomer = std::move(recorder);
  StartRecorder({.type = QBXCTDNr, .firmware = 8, .serial = 530}, TwoCtdFrames(), CalibrateTemperatureAndConductivity);
  ConnectAndRetrieve();
  DefineConductivityDriftFromMeasurement3();
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);

  recorder = std::move(newcomer);
  PlugRecorder();
  ConnectAndRetrieve();
  int shown = 0;
  test::WhenShown<TDRSForm>([&shown](TDRSForm& form) {
    shown = form.CondLinearFromPoint->value();
    form.OKBtn->click();
  });
  window->action(MenuId::EditConductivityDefinition)->trigger();
  EXPECT_EQ(shown, 1) << "Start in point nr.";
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(seen.settings.gCondDriftStart, 1);
}

// A choice of Edit > Reconvert Definitions > Conductivity definition and the golden rows it
// gives (tests/data/retrieve/model5_choices_golden.py).
struct CtdChoiceCase {
  const char* name;
  const char* golden;     // the rows' kind in the golden file
  long double perDegree;  // the cell's temperature correction, counts per degree below 20 degC
  void (*choose)(TDRSForm&);
};

void PrintTo(const CtdChoiceCase& c, std::ostream* os) { *os << c.name; }

class RetrieveCtdChoiceTest : public RetrieveCtdTest, public ::testing::WithParamInterface<CtdChoiceCase> {};

// Between Recorder > Connect and Recorder > Retrieve the user makes a choice in the conductivity
// definition: the conversion after the retrieval converts with it, as a reconversion would.
TEST_P(RetrieveCtdChoiceTest, TheRetrievalConvertsWithTheConductivityChoiceMadeSinceTheConnect) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_choices" / "expected.txt";
  StartCtdCorrecting(golden, GetParam().perDegree);
  ConnectAndRetrieve([this] { DefineConductivity(GetParam().choose); });

  const auto want = Golden(golden, GetParam().golden);
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row) {
    EXPECT_NEAR(Number(got[row], 2), std::stod(want[row][1]), 0.0051) << "salinity, row " << row;
    EXPECT_NEAR(Number(got[row], 3), std::stod(want[row][2]), 0.0051) << "conductivity, row " << row;
  }
}

// Leaving out the circuit's temperature correction converts the raw count itself; a fixed depth
// of 500 m takes the salinity at 500 dbar, lower than at the recorder's 10 to 21 dbar.
INSTANTIATE_TEST_SUITE_P(
    Choices, RetrieveCtdChoiceTest,
    ::testing::Values(CtdChoiceCase{"WithoutCircuitTemperatureCorrection", "NOTEMP", 10,
                                    [](TDRSForm& form) { form.TempcorCb->setChecked(true); }},
                      CtdChoiceCase{"WithFixedDepth", "DEPTH", 0,
                                    [](TDRSForm& form) {
                                      form.UserDefPressCor->setChecked(true);
                                      form.CTP->setValue(500);
                                    }}),
    [](const ::testing::TestParamInfo<CtdChoiceCase>& info) { return std::string(info.param.name); });

// A conductivity drift of 100 µS/cm over 10 days chosen between the connect and the retrieval is
// told by the conversion report of the retrieval's conversion. Its converted time starts only
// with a reconversion, so the values stay as measured.
TEST_F(RetrieveCtdTest, AConductivityDriftChosenBeforeTheRetrievalIsToldByItsReport) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_choices" / "expected.txt";
  StartCtdCorrecting(golden, 0);
  ConnectAndRetrieve([this] { DefineConductivityDriftFromMeasurement3(); });

  EXPECT_TRUE(Contains(SequenceFile(".CIT"), "\tConductivity linear correction (mPSU)    :   100\r\n")) << Told();
  EXPECT_TRUE(Contains(SequenceFile(".CIT"), "\tConductivity linear corr. time-span(Days):    10\r\n"));
  const auto want = Golden(golden, "DEPTH");  // its conductivities: 0.02 mS/cm a count
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t row = 0; row < want.size(); ++row)
    EXPECT_NEAR(Number(got[row], 3), std::stod(want[row][2]), 0.0051) << "conductivity, row " << row;
}

// The conductivity counts outside the register image's range (63 and 53 below 120, 4022 above
// 3980) are tested against that range: DV lines with the count the test saw (the
// temperature-corrected one), conductivity and salinity from that rounded count.
TEST_F(RetrieveCtdTest, ConductivityCountsOutsideTheRecordersRangeAreTestedAgainstIt) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  StartCtdWithRanges(golden);
  ConnectAndRetrieve();

  ExpectGoldenRows(golden, 4, "retrieval");
  EXPECT_TRUE(Contains(SequenceFile(".OOR"), "\tDV OOR detection method: RID values\r\n"));
  // The raw-value lines: the engineering limits are the user's.
  std::vector<std::vector<std::string>> events, want;
  for (auto& e : OorEvents(SequenceFile(".OOR")))
    if (e[3].starts_with("DV-")) events.push_back(e);
  for (auto& w : Golden(golden, "OOR"))
    if (w[3].starts_with("DV-")) want.push_back(w);
  ASSERT_EQ(events.size(), want.size()) << ::testing::PrintToString(events);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events[i][0], want[i][0]) << i;
    EXPECT_EQ(events[i][1], want[i][1]) << i;
    std::string value = events[i][2];
    std::replace(value.begin(), value.end(), ',', '.');
    EXPECT_NEAR(std::stod(value), std::stod(want[i][2]), 0.0051) << i;
    EXPECT_EQ(events[i][3], want[i][3]) << i;
  }
}

// The conversion report names the limits the conductivity counts were tested with, as it does
// the temperature's: both from the register image, each limit in four characters.
TEST_F(RetrieveCtdTest, TheReportNamesTheConductivityLimitsOfTheRegisterImage) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  StartCtdWithRanges(golden);
  ConnectAndRetrieve();

  EXPECT_TRUE(Contains(SequenceFile(".CIT"), "\tRID: Temperature Calibration limits:  200 - 3900\r\n"));
  EXPECT_TRUE(Contains(SequenceFile(".CIT"), "\tRID: Conductivity Calibr. limits:  120 - 3980\r\n"));
}

// File > Reconvert Data > Current right after the retrieval converts the same raw data with the
// retrieval's limit set: the same values and the same detection method.
TEST_F(RetrieveCtdTest, AReconversionAfterTheRetrievalKeepsItsLimitSet) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  StartCtdWithRanges(golden);
  ConnectAndRetrieve();
  const std::vector<std::string> retrieved = Values(SequenceFile(".DAT"));

  window->action(MenuId::FileReconvertCurrent)->trigger();
  ExpectGoldenRows(golden, 4, "reconversion");
  EXPECT_EQ(Values(SequenceFile(".DAT")), retrieved);
  EXPECT_TRUE(Contains(SequenceFile(".OOR"), "\tDV OOR detection method: RID values\r\n"));
}

// Edit > Reconvert Definitions > Pressure Definition: a drift of 50 mbar over 5 days ("Negative
// slope correction"), and the linear estimation outside the calibration range chosen for the
// next retrieval only. The drift belongs to the earlier data: after the next connection the
// reconversion has none, and the estimate chosen for retrieval is the one it uses; the retrieval
// after that connection converts with it too.
TEST_F(RetrieveCtdTest, APressureDriftEndsAndTheRetrievalsLinearEstimateHoldsAfterTheNextConnection) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 502};
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd" / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  // Before the user confirms a pressure definition, its initial values hold: the temperature
  // load corrections are on.
  EXPECT_TRUE(seen.settings.gWithPress);
  EXPECT_TRUE(seen.settings.gType2Fw21Option);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.LdRbt->click();
    form.LAV->setValue(50);
    form.LMSub->click();
    form.LAT->setValue(5);
    form.COCR->setChecked(false);
    form.UCOCRNt->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.settings.gPressDriftOn) << "the drift applies until then";
  EXPECT_DOUBLE_EQ(double(seen.settings.gPressDriftRate), -50.0 / 432000000.0);
  EXPECT_FALSE(seen.settings.gOcrLinCalc) << "chosen for the next retrieval only";

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  bool drift = true, estimate = false;
  test::WhenShown<TDRPForm>([&](TDRPForm& form) {
    drift = form.LdRbt->isChecked();
    estimate = form.COCR->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  EXPECT_FALSE(drift);
  EXPECT_TRUE(estimate);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.settings.gPressDriftOn);
  EXPECT_EQ(seen.settings.gPressDriftRate, 0);
  EXPECT_TRUE(seen.settings.gOcrLinCalc);

  ConversionJob retrieved;
  window->prepareRetrieval = [&retrieved](ProgramRetrievalShell& shell) {
    shell.prepareJob = [&retrieved](ConversionJob& job) { retrieved = job; };
  };
  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << Said();
  EXPECT_TRUE(retrieved.settings.gOcrLinCalc);
  EXPECT_FALSE(retrieved.settings.gPressDriftOn);
}

// File > Reconvert Data on the raw data of a Tarvik Zell USB: four temperatures, low bytes first,
// one row each in the data files.
TEST_F(RetrieveCtdTest, ATarvikZellUsbReconversionConvertsItsTemperatures) {
  const test::RecorderSetup r{.type = TarvikZellUsbNr, .firmware = 10, .serial = 420};
  StartRecorder(r, {}, [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  // The raw data an earlier retrieval left.
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (int v : {0x10, 0x27, 0x20, 0x4E, 0x30, 0x75, 0x40, 0x9C}) dad << v << "\r\n";  // 10000 .. 40000
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();
  std::string said;
  for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"10000", "20000", "30000", "40000"})) << said;
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 4u);
}

// A raw data file of the USB line edited by hand: the second of three records holds a value
// that is no byte. Its record is read whole and makes no row, the records after it are read
// from where they start, and the conversion report tells the value's line.
struct UsbFaultCase {
  const char* name;
  TLoggerType type;
  std::vector<std::string> lines;  // of the .DAD file
  std::vector<std::string> dab;    // the counts of the rows, worked out by hand
  std::string reportLine;
};

void PrintTo(const UsbFaultCase& c, std::ostream* os) { *os << c.name; }

class UsbLineFaultTest : public RetrieveCtdTest, public ::testing::WithParamInterface<UsbFaultCase> {
 protected:
  // The edition lists the Tarvik CTD as a build for its line would.
  void SetUp() override { SetUpWindow(Asked::Text, {TarvikCTDnr}); }
};

TEST_P(UsbLineFaultTest, ARecordWithAValueThatIsNoByteMakesNoRowAndTheNextRecordsKeepTheirPlace) {
  const UsbFaultCase& c = GetParam();
  StartRecorder({.type = c.type, .firmware = gLatestFwVersion[c.type], .serial = 430}, {}, [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (const std::string& line : c.lines) dad << line << "\r\n";
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();

  EXPECT_EQ(Values(SequenceFile(".DAB")), c.dab) << Told();
  const std::vector<std::string> report = test::FileLines(SequenceFile(".CIT"));
  EXPECT_NE(std::find(report.begin(), report.end(), c.reportLine), report.end()) << Told();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UsbLineFaultTest,
    ::testing::Values(
        // Two counts a record, low byte first: 10000, then 300 + 256 * 78, then 30000.
        UsbFaultCase{"ZellUsb",
                     TarvikZellUsbNr,
                     {"16", "39", "300", "78", "48", "117"},
                     {"10000", "30000"},
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 3)"},
        // Temperature and pressure: (10000, 20000), a record with 300 as its low temperature
        // byte's high byte, then (50000, 60000).
        UsbFaultCase{"TarvikTd",
                     TarvikTDNr,
                     {"16", "39", "32", "78", "48", "300", "64", "156", "80", "195", "96", "234"},
                     {"10000\t20000", "50000\t60000"},
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 6)"},
        // Temperature, pressure, conductivity and Ti: (10000, 20000, 30000, 40000), a record
        // with 300 in its fourth byte, then (10001, 20001, 30001, 40001).
        UsbFaultCase{"TarvikCtd",
                     TarvikCTDnr,
                     {"16", "39", "32", "78", "48", "117", "64", "156", "1",  "2",   "3",  "300",
                      "5",  "6",  "7",  "8",  "17", "39",  "33", "78",  "49", "117", "65", "156"},
                     {"10000\t20000\t30000\t40000", "10001\t20001\t30001\t40001"},
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 12)"},
        // A line that is no number in the same place: replaced by 255, and its record converted:
        // (1 + 256 * 2, 3 + 256 * 255, 5 + 256 * 6, 7 + 256 * 8).
        UsbFaultCase{"TarvikCtdNotANumber",
                     TarvikCTDnr,
                     {"16", "39", "32", "78", "48", "117", "64", "156", "1",  "2",   "3",  "x",
                      "5",  "6",  "7",  "8",  "17", "39",  "33", "78",  "49", "117", "65", "156"},
                     {"10000\t20000\t30000\t40000", "513\t65283\t1541\t2055", "10001\t20001\t30001\t40001"},
                     "\tRaw data: 1 value(s) not a number, replaced (first in line 12)"}),
    [](const ::testing::TestParamInfo<UsbFaultCase>& info) { return std::string(info.param.name); });

// A QBX CT (the QBX CTD with its conductivity-temperature sub-type) retrieved after Edit >
// Reconvert Definitions > Conductivity definition with "Fixed depth  (m)" 500. T = -5 + 0.01
// count degC, conductivity 0.02 count mS/cm; the salinity at T and the fixed depth as its
// pressure, the sound speed at the fixed depth in metres. Worked out by hand from PSS-78 and
// Mackenzie (1981): tests/data/retrieve/qbx_ct_depth.py.
TEST_F(RetrieveCtdTest, AQbxCtTakesTheFixedDepthForItsSalinityAndSoundSpeed) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 505};
  // (T, conductivity): (2000, 2000), (2500, 2100), (1000, 1500).
  StartRecorder(r, {0xD0, 0xD0, 0x77, 0xC4, 0x34, 0x89, 0xE8, 0xDC, 0x53}, [](RegisterImage& rid) {
    rid[1] = 64;  // the sub-type, sensor mode 3
    CalibrateTemperatureAndConductivity(rid);
  });
  ConnectAndRetrieve([this] {
    ASSERT_TRUE(CurrentLogger().SubTypeActive());
    DefineConductivity([](TDRSForm& form) { form.CTP->setValue(500); });
  });

  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"2000\t2000", "2500\t2100", "1000\t1500"}))
      << Told();
  // Temperature, salinity, conductivity, sound speed.
  const double want[][4] = {
      {15.0, 32.1703, 40.0, 1511.5260}, {20.0, 30.0513, 42.0, 1524.0366}, {5.0, 30.7845, 30.0, 1473.3774}};
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), 3u);
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t column = 0; column < 4; ++column)
      EXPECT_NEAR(Number(got[row], column), want[row][column], 0.0051) << "row " << row << ", column " << column;
}

// The program last ran with the Tarvik CTD, so it starts with that model and offers its
// conductivity definition; a Tarvik CT (the sub-type: temperature, conductivity stored as 32767
// minus the count, inner temperature; no pressure) is then plugged in, connected, given "Fixed
// depth  (m)" 500 and retrieved. T and Ti = -5 + 0.001 count degC, conductivity 0.02 count
// mS/cm; the salinity at the inner temperature and 0 dbar, the sound speed at the outer
// temperature and the fixed depth in metres; a conductivity count below 200 shows conductivity
// and salinity 0. Worked out by hand from PSS-78 and Mackenzie (1981):
// tests/data/retrieve/tarvik_ct_depth.py.
class TarvikCtTest : public RetrieveCtdTest {
 protected:
  void SetUp() override {
    registry.WriteInteger("Recorder", "Nr", TarvikCTDnr + 1);
    SetUpWindow(Asked::Text, {TarvikCTDnr});
  }

  // The recorder `r` holding `memory` plugged in, its model the one the program started with.
  void PlugRecorderOfStartUpModel(const test::RecorderSetup& r, std::vector<uint8_t> memory,
                                  const std::function<void(RegisterImage&)>& calibrate) {
    ASSERT_EQ(CurrentLogger().TypeNr(), r.type);
    RegisterImage rid = test::RidFor(r);
    calibrate(rid);
    test::SealSettings(rid, r);
    sim::SimModel model = test::SimModelOf(r, rid, RamWithUsedBytes(r.type, int64_t(memory.size())));
    model.trim = 0x42;
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    PlugRecorder();
    FillRecorderMemory(r, std::move(memory));
  }
};

TEST_F(TarvikCtTest, ItsSoundSpeedTakesTheFixedDepthInMetres) {
  const test::RecorderSetup r{.type = TarvikCTDnr, .firmware = gLatestFwVersion[TarvikCTDnr], .serial = 433};
  // (T, conductivity, Ti): (20000, 2000, 21000), (25000, 2100, 24000), (10000, 150, 11000).
  PlugRecorderOfStartUpModel(
      r, {0x20, 0x4E, 0x2F, 0x78, 0x08, 0x52, 0xA8, 0x61, 0xCB, 0x77, 0xC0, 0x5D, 0x10, 0x27, 0x69, 0x7F, 0xF8, 0x2A},
      [](RegisterImage& rid) {
        rid[1] = 64;  // the sub-type, sensor mode 4
        PutConstants(rid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
        PutConstants(rid, 700, {-5.0L, 0.001L, 0, 0, 0, 0});
        PutConstants(rid, 530, {0, 0.02L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      });
  ConnectAndRetrieve([this] {
    ASSERT_TRUE(CurrentLogger().SubTypeActive());
    ASSERT_TRUE(window->action(MenuId::EditConductivityDefinition)->isVisible());
    DefineConductivity([](TDRSForm& form) { form.CTP->setValue(500); });
  });

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"20000\t2000\t21000", "25000\t2100\t24000", "10000\t150\t11000"}))
      << Told();
  // Temperature, salinity, conductivity, sound speed.
  const double want[][4] = {{15.0, 31.5451, 40.0, 1510.7844}, {20.0, 30.9360, 42.0, 1525.0406}, {5.0, 0, 0, 1433.7039}};
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), 3u);
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t column = 0; column < 4; ++column)
      EXPECT_NEAR(Number(got[row], column), want[row][column], 0.0051) << "row " << row << ", column " << column;
}

// A retrieved USB recorder whose raw data file is damaged in one line, then File > Reconvert
// Data: every record keeps its measurement number and time. A line that is no number stands as
// 255 and its record is converted; a value above 255 leaves its record without rows.
struct UsbClockCase {
  const char* name;
  TLoggerType type;
  std::vector<uint8_t> memory;
  std::size_t line;        // of the .DAD file, 1 for the first
  const char* damage;      // what the line then holds
  std::size_t row;         // of the retrieved .DAB rows, the damaged record's
  std::size_t fromEnd;     // the cell that changes, 1 for the last one of the row
  const char* cell;        // its count, worked out by hand; none: the row is dropped
  const char* reportLine;  // of the conversion report
};

void PrintTo(const UsbClockCase& c, std::ostream* os) { *os << c.name; }

class UsbRecordTimeTest : public RetrieveCtdTest, public ::testing::WithParamInterface<UsbClockCase> {};

TEST_P(UsbRecordTimeTest, ADamagedRecordKeepsTheTimesOfTheRecordsAfterIt) {
  const UsbClockCase& c = GetParam();
  StartRecorder({.type = c.type, .firmware = gLatestFwVersion[c.type], .serial = 432}, c.memory, [](RegisterImage&) {});
  ConnectAndRetrieve();
  const std::vector<std::string> retrieved = test::DataLines(SequenceFile(".DAB"));
  ASSERT_EQ(retrieved.size(), 4u) << Told();
  std::vector<std::string> raw = test::FileLines(SequenceFile(".DAD"));
  ASSERT_EQ(raw.size(), c.memory.size());
  raw[c.line - 1] = c.damage;
  {
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (const std::string& line : raw) dad << line << "\r\n";
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();

  std::vector<std::string> want = retrieved;
  if (*c.cell == '\0') {
    want.erase(want.begin() + std::ptrdiff_t(c.row));
  } else {
    std::vector<std::string> cells = Fields(want[c.row]);
    cells[cells.size() - c.fromEnd] = c.cell;
    std::string line = cells.front();
    for (std::size_t i = 1; i < cells.size(); ++i) line += "\t" + cells[i];
    want[c.row] = line;
  }
  EXPECT_EQ(test::DataLines(SequenceFile(".DAB")), want) << Told();
  const std::vector<std::string> report = test::FileLines(SequenceFile(".CIT"));
  EXPECT_NE(std::find(report.begin(), report.end(), c.reportLine), report.end()) << ::testing::PrintToString(report);
}

const std::vector<uint8_t> kTiltRecords{32,  78, 220, 5, 208, 7,  208, 7,   196, 9,   48,  117, 64,  156,
                                        232, 3,  220, 5, 184, 11, 80,  195, 96,  234, 208, 7,   196, 9,
                                        244, 1,  232, 3, 208, 7,  100, 0,   200, 0,   44,  1};

// The compass block after each full record of the compass: twenty zero values.
std::vector<uint8_t> WithCompassBlocks(std::initializer_list<std::vector<uint8_t>> fullRecords) {
  std::vector<uint8_t> memory;
  for (const std::vector<uint8_t>& full : fullRecords) {
    memory.insert(memory.end(), full.begin(), full.end());
    memory.insert(memory.end(), 20, 0);
  }
  return memory;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UsbRecordTimeTest,
    ::testing::Values(
        // Temperatures 10000, 20000, 30000, 40000; line 4 is the second one's high byte:
        // 32 + 256 * 255 = 65312.
        UsbClockCase{"ZellUsbNotANumber",
                     TarvikZellUsbNr,
                     {16, 39, 32, 78, 48, 117, 64, 156},
                     4,
                     "x",
                     1,
                     1,
                     "65312",
                     "\tRaw data: 1 value(s) not a number, replaced (first in line 4)"},
        UsbClockCase{"ZellUsbAbove255",
                     TarvikZellUsbNr,
                     {16, 39, 32, 78, 48, 117, 64, 156},
                     4,
                     "300",
                     1,
                     0,
                     "",
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 4)"},
        // Temperature and pressure: (10000, 20000), (30000, 40000), (50000, 60000), (1000, 2000);
        // line 6 is the second temperature's high byte: 48 + 256 * 255 = 65328.
        UsbClockCase{"TarvikTdNotANumber",
                     TarvikTDNr,
                     {16, 39, 32, 78, 48, 117, 64, 156, 80, 195, 96, 234, 232, 3, 208, 7},
                     6,
                     "x7",
                     1,
                     2,
                     "65328",
                     "\tRaw data: 1 value(s) not a number, replaced (first in line 6)"},
        UsbClockCase{"TarvikTdAbove255",
                     TarvikTDNr,
                     {16, 39, 32, 78, 48, 117, 64, 156, 80, 195, 96, 234, 232, 3, 208, 7},
                     6,
                     "300",
                     1,
                     0,
                     "",
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 6)"},
        // Full records: temperature, pressure, Y, X, Z. Line 12 is the second temperature's high
        // byte: 48 + 256 * 255 = 65328, the first of the row's five counts.
        UsbClockCase{"TarvikTiltNotANumber", TarvikTiltNr, kTiltRecords, 12, "x", 1, 5, "65328",
                     "\tRaw data: 1 value(s) not a number, replaced (first in line 12)"},
        UsbClockCase{"TarvikTiltAbove255", TarvikTiltNr, kTiltRecords, 12, "256", 1, 0, "",
                     "\tRaw data: 1 value(s) above 255, their record(s) not converted (first in line 12)"},
        // Four measurements of thirty values: temperature, pressure, Y, X, Z, then the compass
        // block. Line 32 is the second temperature's high byte: 48 + 256 * 255 = 65328, the
        // first of the row's fifteen counts.
        UsbClockCase{"TarvikCompassNotANumber", TarvikCompassNr,
                     WithCompassBlocks({{32, 78, 220, 5, 208, 7, 208, 7, 196, 9},
                                        {48, 117, 64, 156, 232, 3, 220, 5, 184, 11},
                                        {80, 195, 96, 234, 208, 7, 196, 9, 244, 1},
                                        {232, 3, 208, 7, 100, 0, 200, 0, 44, 1}}),
                     32, "x", 1, 15, "65328", "\tRaw data: 1 value(s) not a number, replaced (first in line 32)"}),
    [](const ::testing::TestParamInfo<UsbClockCase>& info) { return std::string(info.param.name); });

// Edit > Data Definition with "Skip invalid measurements" and "Enable binary zero correction"
// between Recorder > Connect and Recorder > Retrieve: the retrieval's conversion takes both, as
// every conversion of the type does. The memory of a Tarvik TD, temperature and pressure low byte
// first: (10000, 20000), a record of zero counts, an erased record, (50000, 60000). The zero
// counts take the counts before them; the erased record makes no row.
TEST_F(RetrieveCtdTest, TheDataDefinitionsSkipAndBinaryZeroChoicesHoldForTheRetrievalsConversion) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = gLatestFwVersion[TarvikTDNr], .serial = 431};
  StartRecorder(r, {16, 39, 32, 78, 0, 0, 0, 0, 255, 255, 255, 255, 80, 195, 96, 234}, [](RegisterImage&) {});
  ConnectAndRetrieve([this] {
    test::WhenShown<TDRForm>([](TDRForm& form) {
      form.SkipInvalidMeasurementsChk->setChecked(true);
      form.EnableBinZeroCorrChBox->setChecked(true);
      form.OKBtn->click();
    });
    window->action(MenuId::EditDataDefinition)->trigger();
  });
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"10000\t20000", "10000\t20000", "50000\t60000"}))
      << Told();
}

// The cell's temperature correction moves the counts: a count inside the range that the
// correction takes below it, one above it with a fraction, one below it that the correction brings
// inside. The test sees the corrected count rounded, a flagged count is converted from that
// rounded count, and the DV line names it; set A is taken at the measurement's own temperature,
// set B at the frame's first.
TEST_F(RetrieveCtdTest, TemperatureCorrectedConductivityCountsAreTestedAndConvertedRounded) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_tempcorr" / "expected.txt";
  StartCtdWithTemperatureCorrection(golden);
  ConnectAndRetrieve();

  ExpectGoldenRows(golden, 4, "retrieval");
  std::vector<std::string> bcd;
  for (const auto& w : Golden(golden, "BCD")) bcd.push_back(w[1] + "\t" + w[2]);
  EXPECT_EQ(Values(SequenceFile(".BCD")), bcd);
  ExpectGoldenOorLines(golden);
}

// A QBX CTD whose register image lost its temperature range takes it from its backup file (the
// connection loads it). File > Recorder Backup with another backup of the recorder, whose
// temperature range is narrower, refused at "Ready to restore backup file to recorder?": File >
// Reconvert Data > Current then converts with the recorder's own backup again, the limits and
// the values of the retrieval.
TEST_F(RetrieveCtdTest, ABackupRestoreRefusedAtItsQuestionLeavesTheRecordersOwnBackupForTheReconversion) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 502};
  const auto calibrate = [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
    PutConstants(rid, 380, {2500, 0, 0, 0, 0, 0});
    PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
    PutPackedRange(rid, 446, 120, 3980);
  };
  const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial);
  const auto writeBackup = [&](const std::string& file, uint16_t low, uint16_t high) {
    RegisterImage image = test::RidFor(r);
    calibrate(image);
    PutPackedRange(image, gTypeTable[QBXCTDNr].TMMBVA, low, high);
    const auto bytes = test::Bytes(image);
    const fs::path path = window->mainForm()->RBDPath / file;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(WriteRegisterFile(path, std::span<const uint8_t>(bytes).first(gTypeTable[r.type].MaxInd)));
    return path;
  };
  writeBackup(name + ".RBD", 200, 3900);
  const fs::path other = writeBackup(name + " SPARE.RBD", 1000, 1010);
  StartRecorder(r, GoldenMemory(golden), calibrate);
  ConnectAndRetrieve();
  const auto temperatureLimits = [this] {
    std::vector<std::string> lines;
    for (const std::string& line : test::FileLines(SequenceFile(".CIT")))
      if (line.find("Temperature Calibration limits") != std::string::npos) lines.push_back(line);
    return lines;
  };
  const std::vector<std::string> retrievedLimits = temperatureLimits();
  ASSERT_EQ(retrievedLimits.size(), 1u);
  ASSERT_NE(retrievedLimits[0].find("200 - 3900"), std::string::npos) << retrievedLimits[0];
  const std::vector<std::string> retrieved = Values(SequenceFile(".DAT"));

  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return other.string();
  };
  asked.clear();
  answer = 2;  // Cancel
  window->action(MenuId::FileRecorderBackup)->trigger();
  answer = kIdOk;
  ASSERT_EQ(asked, std::vector<std::string>{"Ready to restore backup file to recorder?\r\rRecorder name: " +
                                            other.filename().string()});

  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(temperatureLimits(), retrievedLimits);
  EXPECT_EQ(Values(SequenceFile(".DAT")), retrieved);
}

// Settings > OOR Correction with the last good value for engineering values, then File >
// Reconvert Data > Current: a salinity out of range with its conductivity in range becomes 0,
// never the salinity of the sample before.
TEST_F(RetrieveCtdTest, UnderLastValueCorrectionAnOutOfRangeSalinityBecomesZero) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_tempcorr" / "expected.txt";
  StartCtdWithTemperatureCorrection(golden);
  ConnectAndRetrieve();

  test::WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(0)->click();
    form.UVRG->Item(1)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorCorrection)->trigger();
  ASSERT_EQ(window->mainForm()->oorSettings.gOorUvMode, 1);
  window->action(MenuId::FileReconvertCurrent)->trigger();

  const auto want = Golden(golden, "UV1");
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row) {
    EXPECT_NEAR(Number(got[row], 2), std::stod(want[row][1]), 0.0051) << "salinity, row " << row;
    EXPECT_NEAR(Number(got[row], 3), std::stod(want[row][2]), 0.0051) << "conductivity, row " << row;
  }
}

}  // namespace
}  // namespace velmora
