// A QBX pitch-and-roll recorder retrieved from the Recorder menu against the simulated
// recorder, offscreen: its raw counts and its pitch and roll reach the data files the user opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calibration/ui/pitch_roll_form.h"
#include "calibration/ui/temperature_definition_form.h"
#include "conversion/conversion_job.h"
#include "core/global_variables.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/recorder_ini.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveTwoAxisTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The recorder `r` holding `memory`, calibrated as the golden case model9_pr: T = -5 +
  // 0.01·count °C, P = 0.001·count bar, both angle axes over the counts 1048..3048.
  // `program` completes the register image (the measurement's interval program).
  // Without `selectType` the recorder is plugged in while the program keeps its model, as a
  // user changes recorders.
  void StartRecorder(const test::RecorderSetup& r, std::vector<uint8_t> memory,
                     const std::function<void(RegisterImage&)>& program = {}, bool selectType = true) {
    RegisterImage rid = test::RidFor(r);
    if (program) program(rid);
    test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    test::PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    test::PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    for (int reg : {324, 327}) {
      rid[size_t(reg)] = 3048 & 255;
      rid[size_t(reg + 1)] = uint8_t(((1048 >> 8) << 4) | (3048 >> 8));
      rid[size_t(reg + 2)] = 1048 & 255;
    }
    const TRec& row = gTypeTable[r.type];
    test::SealSettings(rid, r);
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
    const int64_t address = int64_t(memory.size()) + 1 + row.MaxInd;  // bank 0 counts from the registers' end
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    if (selectType) {
      ConnectingMainWindow::StartRecorder(r, rid, {ram.begin() + 1, ram.end()});
    } else {
      sim::SimModel model = test::SimModelOf(r, rid, {ram.begin() + 1, ram.end()});
      model.trim = 0x42;
      recorder = std::make_unique<sim::SimRecorder>(std::move(model));
      PlugRecorder();
    }
    FillRecorderMemory(r, std::move(memory));
  }

  // The last two fields of a row of values, read with either decimal character.
  static std::pair<double, double> LastTwo(std::string row) {
    std::replace(row.begin(), row.end(), ',', '.');
    const std::size_t second = row.rfind('\t');
    const std::size_t first = row.rfind('\t', second - 1);
    return {std::stod(row.substr(first + 1, second - first - 1)), std::stod(row.substr(second + 1))};
  }

  // Connects the recorder holding two combined measurements of the golden case (each a
  // temperature-and-pressure record and an angle record), lets `adjust` change the recorder's
  // settings, retrieves it and returns the pitch and roll of the two rows.
  std::vector<std::pair<double, double>> RetrieveGoldenPair(uint16_t serial,
                                                            const std::function<void(RecorderIniSettings&)>& adjust) {
    if (!ConnectGoldenPair(serial)) return {};
    if (adjust) adjust(window->mainForm()->recorderIni);
    return RetrieveAngles();
  }

  // Plugs in and connects the recorder holding the golden pair; true when connected.
  bool ConnectGoldenPair(uint16_t serial, bool selectType = true) {
    const test::RecorderSetup r{.type = QBXPRNr, .firmware = 10, .serial = serial};
    std::vector<uint8_t> memory;
    {
      std::ifstream dad(fs::path(VELMORA_TEST_DATA) / "conversion" / "model9_pr" / "X900.DAD");
      for (int v; memory.size() < 12 && dad >> v;) memory.push_back(uint8_t(v));
    }
    StartRecorder(r, memory, {}, selectType);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    EXPECT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    asked.clear();
    return ProgramSession().gConnected;
  }

  // Recorder > Connect, then Recorder > Retrieve of the recorder started.
  void ConnectThenRetrieve() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(ProgramSession().gDataRetrieved) << ::testing::PrintToString(asked) << Said();
  }

  // Retrieves the connected golden pair and returns the pitch and roll of its two rows.
  std::vector<std::pair<double, double>> RetrieveAngles() {
    window->action(MenuId::RecorderRetrieve)->trigger();
    std::string said;
    for (const std::string& a : asked) said += a + "\n";
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    EXPECT_TRUE(ProgramSession().gDataRetrieved) << said;
    if (!ProgramSession().gDataRetrieved) return {};
    EXPECT_EQ(Values(SequenceFile(".DAB")),
              (std::vector<std::string>{"1500\t100\t2548\t1548", "1510\t200\t2048\t2048"}));
    std::vector<std::pair<double, double>> angles;
    for (const std::string& row : Values(SequenceFile(".DAT"))) angles.push_back(LastTwo(row));
    return angles;
  }
};

TEST_F(RetrieveTwoAxisTest, APitchRollRetrievalConvertsPitchAndRoll) {
  const auto angles = RetrieveGoldenPair(900, nullptr);
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0].first, -30.0, 0.051);
  EXPECT_NEAR(angles[0].second, 30.0, 0.051);
  EXPECT_NEAR(angles[1].first, 0.0, 0.051);
  EXPECT_NEAR(angles[1].second, 0.0, 0.051);
}

// The type settings' angle decimals ("AD" of the type's settings file) and the out-of-range line
// of the first row's pitch: -30° below the recorder's default pitch limits 0..180, the tested
// value written with those decimals.
TEST_F(RetrieveTwoAxisTest, APitchOutOfRangeIsLoggedWithTheTypesAngleDecimals) {
  struct Case {
    const char* typeSettings;  // written before the type becomes current; empty: none
    uint16_t serial;           // a recorder, and so a folder, of its own
    const char* tested;
  };
  const Case cases[] = {{"", 920, "-30"}, {"[Formats]\r\nAD=2\r\nDP=1\r\n", 921, "-30.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tested);
    TearDownWindow();
    SetUpWindow(Asked::Text);
    if (*c.typeSettings != '\0') {
      std::ofstream ini(window->mainForm()->Dir / (std::string(gTypeFileNames[QBXPRNr]) + ".ini"), std::ios::binary);
      ini << c.typeSettings;
    }
    ASSERT_EQ(RetrieveGoldenPair(c.serial, nullptr).size(), 2u);
    std::vector<std::string> pitchLines;
    std::ifstream oor(SequenceFile(".OOR"), std::ios::binary);
    for (std::string line; std::getline(oor, line);)
      if (line.find("\tPitch\t") != std::string::npos) pitchLines.push_back(line);
    ASSERT_EQ(pitchLines.size(), 1u) << ::testing::PrintToString(pitchLines);
    const std::string& line = pitchLines[0];
    EXPECT_EQ(line.rfind("\t1\t", 0), 0u) << line;
    const std::size_t type = line.find("\tPitch\t");
    const std::size_t end = line.find('\t', type + 7);
    EXPECT_EQ(line.substr(type + 7, end - type - 7), c.tested) << line;
    EXPECT_EQ(line.substr(end, 10), "\tUV-min  \t") << line;
  }
}

// The out-of-range summary of a retrieval ends with the two angle blocks as one group: an empty
// line sets them off from the pressure block, and the Y-angle block follows the X-angle block
// directly.
TEST_F(RetrieveTwoAxisTest, TheAngleBlocksCloseTheOutOfRangeSummaryAsOneGroup) {
  ASSERT_EQ(RetrieveGoldenPair(903, nullptr).size(), 2u);
  std::vector<std::string> lines;
  std::ifstream oor(SequenceFile(".OOR"), std::ios::binary);
  for (std::string line; std::getline(oor, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const auto x = std::find(lines.begin(), lines.end(), "\tX-angle OORS");
  ASSERT_NE(x, lines.end()) << ::testing::PrintToString(lines);
  ASSERT_GE(lines.end() - x, 10);
  EXPECT_EQ(*(x - 1), "");
  EXPECT_EQ((x - 2)->rfind("\tUV-OORS corrected:  ", 0), 0u) << *(x - 2);
  const std::vector<std::string> labels{
      "\tDV-OORS detected :  ", "\tDV-OORS corrected:  ", "\tUV-OORS detected :  ", "\tUV-OORS corrected:  "};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(x[1 + i].rfind(labels[i], 0), 0u) << x[1 + i];
    EXPECT_EQ(x[6 + i].rfind(labels[i], 0), 0u) << x[6 + i];
  }
  EXPECT_EQ(x[5], "\tY-angle OORS");
  EXPECT_EQ(lines.end() - x, 10) << "nothing follows the Y-angle block";
}

// The angle offsets the user chose for the next retrieval apply to the retrieval's conversion,
// whatever the reconversion's own choice is.
TEST_F(RetrieveTwoAxisTest, TheRetrievalAppliesTheAngleOffsetsChosenForIt) {
  const auto angles = RetrieveGoldenPair(901, [](RecorderIniSettings& ini) {
    ini.g2DAdjusAtRetrieve = true;
    ini.g2DAdjust = false;
    ini.gXAdjust = 2.0;
    ini.gYAdjust = -3.0;
  });
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0].first, -28.0, 0.051);
  EXPECT_NEAR(angles[0].second, 27.0, 0.051);
  EXPECT_NEAR(angles[1].first, 2.0, 0.051);
  EXPECT_NEAR(angles[1].second, -3.0, 0.051);

  // The report tells the offsets with three decimals, after the type's angle decimals (none).
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  std::string report{std::istreambuf_iterator<char>(cit), {}};
  std::replace(report.begin(), report.end(), ',', '.');
  EXPECT_NE(report.find("\tAngle unit: deg.(\xB0)\r\n"
                        "\tAngle numb. of decimals :\t0\r\n"
                        "\tPitch-angle offset adjusted (\xB0) : 2.000\r\n"
                        "\tRoll-angle offset adjusted (\xB0)  : -3.000\r\n"),
            std::string::npos)
      << report;
}

// Pitch and roll offsets of 2° and a range whose X midpoint is the first row's pitch count (2548),
// all chosen in the two-axis dialog, the range also for the next retrieval.
void ChooseOffsetsAndRange(TD2DRForm& form, bool rangeAtRetrieval) {
  form.Aadj->setChecked(false);
  form.ov[0]->setValue(2);
  form.ov[1]->setValue(2);
  form.CB2->setChecked(true);
  form.NewOr->setChecked(false);
  const int range[4] = {1548, 3548, 1048, 3048};
  for (std::size_t i = 0; i < 4; ++i) form.rangeFields[i]->setValue(range[i]);
  form.CB3->setChecked(rangeAtRetrieval);
  form.OKBtn->click();
}

// A recorder never connected before has no settings file: no offset and no range chosen for
// another recorder applies to its retrieval.
TEST_F(RetrieveTwoAxisTest, ARecorderConnectedForTheFirstTimeTakesNoAngleChoicesOfAnother) {
  ASSERT_TRUE(ConnectGoldenPair(910));
  test::WhenShown<TD2DRForm>([](TD2DRForm& form) { ChooseOffsetsAndRange(form, true); });
  window->action(MenuId::Edit2D)->trigger();
  ASSERT_TRUE(window->mainForm()->recorderIni.gTiltNewOrigoRetrieve);
  window->action(MenuId::RecorderDisconnect)->trigger();

  ASSERT_TRUE(ConnectGoldenPair(911, false));
  const auto angles = RetrieveAngles();
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0].first, -30.0, 0.051);
  EXPECT_NEAR(angles[0].second, 30.0, 0.051);
  EXPECT_NEAR(angles[1].first, 0.0, 0.051);
  EXPECT_NEAR(angles[1].second, 0.0, 0.051);
  test::WhenShown<TD2DRForm>([](TD2DRForm& form) {
    EXPECT_TRUE(form.Aadj->isChecked());
    EXPECT_TRUE(form.NewOr->isChecked());
    form.CancelBtn->click();
  });
  window->action(MenuId::Edit2D)->trigger();
}

// A range chosen for reconversions only ends at the next connection, as the retrieval's own
// choice (none) becomes the active one.
TEST_F(RetrieveTwoAxisTest, ARangeChosenForReconversionsOnlyEndsAtTheNextConnection) {
  ASSERT_TRUE(ConnectGoldenPair(912));
  ASSERT_EQ(RetrieveAngles().size(), 2u);
  test::WhenShown<TD2DRForm>([](TD2DRForm& form) { ChooseOffsetsAndRange(form, false); });
  window->action(MenuId::Edit2D)->trigger();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.tilt.gTiltNewOrigo) << "the range applies until then";
  ASSERT_TRUE(seen.tilt.g2DAdjust);

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.tilt.gTiltNewOrigo);
  EXPECT_TRUE(seen.tilt.g2DAdjust) << "the offsets were chosen for the retrieval too";
  EXPECT_DOUBLE_EQ(double(seen.tilt.gXAdjust), 2.0);
}

// Secondary measurements of one kind, N = 3: after a combined measurement (a temperature-and-
// pressure record, then an angle record) come two single measurements of angles only or of
// temperature and pressure only, one record each, then a combined one again. Worked out by hand
// from the record layouts: the raw counts of every measurement, "" where it has none.
struct SecondaryTwoAxisCase {
  const char* name;
  uint16_t serial;  // a recorder, and so a folder, of its own
  uint8_t itcv;     // on (0x08), secondary measurements of the angles (0x10)
  std::vector<std::pair<int, int>> records;  // the two 12-bit counts of each record
  std::vector<std::vector<std::string>> rows;  // .DAB: temperature, pressure, count 1, count 2
};

const SecondaryTwoAxisCase kSecondaryTwoAxisCases[] = {
    {"angles only",
     905,
     0x18,
     {{1500, 100}, {2548, 1548}, {2048, 2048}, {2100, 2000}, {1510, 200}, {2000, 2100}, {1900, 1800}, {1800, 1900},
      {1520, 300}, {2548, 1548}},
     {{"1500", "100", "2548", "1548"},
      {"", "", "2048", "2048"},
      {"", "", "2100", "2000"},
      {"1510", "200", "2000", "2100"},
      {"", "", "1900", "1800"},
      {"", "", "1800", "1900"},
      {"1520", "300", "2548", "1548"}}},
    {"temperature and pressure only",
     906,
     0x08,
     {{1500, 100}, {2548, 1548}, {1510, 200}, {1520, 300}, {1530, 400}, {2048, 2048}},
     {{"1500", "100", "2548", "1548"}, {"1510", "200", "", ""}, {"1520", "300", "", ""}, {"1530", "400", "2048", "2048"}}},
};

TEST_F(RetrieveTwoAxisTest, SecondaryMeasurementsTakeOneRecordOfAnglesOrOfTemperatureAndPressure) {
  for (const SecondaryTwoAxisCase& c : kSecondaryTwoAxisCases) {
    SCOPED_TRACE(c.name);
    TearDownWindow();
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = QBXPRNr, .firmware = 10, .serial = c.serial};
    std::vector<uint8_t> memory;
    for (const auto& [a, b] : c.records)
      memory.insert(memory.end(), {uint8_t(a & 0xFF), uint8_t(b & 0xFF), uint8_t((a >> 8) | (b >> 8) << 4)});
    StartRecorder(r, std::move(memory), [&c](RegisterImage& rid) {
      // Interval type 1 in every step: 1 min, N = 3, 1000 measurements.
      rid[66] = c.itcv;
      rid[67] = 0, rid[68] = 3, rid[69] = 1, rid[70] = 0;
      rid.setWordAt(71, 1000);
      for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
    });
    ASSERT_NO_FATAL_FAILURE(ConnectThenRetrieve());
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : Values(SequenceFile(".DAB"))) {
      std::vector<std::string> cells;
      for (std::size_t from = 0;;) {
        const std::size_t tab = row.find('\t', from);
        const std::string cell = row.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
        cells.push_back(cell.find_first_of("0123456789") == std::string::npos ? "" : cell);
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      cells.resize(4);
      rows.push_back(cells);
    }
    EXPECT_EQ(rows, c.rows) << Said();
  }
}

// The dive shift chosen in Edit > Reconvert Definitions > Temperature Definition for measurements
// 1 to 3, one measurement later, applied by File > Reconvert Data to three combined measurements
// of temperature counts 1500, 1510 and 1520 measured every second. Each takes the count of the
// measurement after it, the last its own (there is none after it): 1510, 1520, 1520, so with
// T = -5 + 0.01 * count 10.10, 10.20 and 10.20 °C. The compass moves its clock before the
// pressure step, the pitch-and-roll recorder after it; both shift alike.
struct DiveShiftTwoAxisCase {
  const char* name;
  TLoggerType type;
  uint16_t serial;  // a recorder, and so a folder, of its own
};

const DiveShiftTwoAxisCase kDiveShiftTwoAxisCases[] = {
    {"pitch and roll", QBXPRNr, 907},
    {"compass", QBXCompassNr, 908},
};

TEST_F(RetrieveTwoAxisTest, TheDiveShiftTakesTheTemperatureOfALaterMeasurement) {
  for (const DiveShiftTwoAxisCase& c : kDiveShiftTwoAxisCases) {
    SCOPED_TRACE(c.name);
    TearDownWindow();
    SetUpWindow(Asked::Text, {QBXCompassNr});  // a build that lists the compass
    const test::RecorderSetup r{.type = c.type, .firmware = 10, .serial = c.serial};
    std::vector<uint8_t> memory;
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{
             {1500, 100}, {2048, 2048}, {1510, 200}, {2048, 2048}, {1520, 300}, {2048, 2048}})
      memory.insert(memory.end(), {uint8_t(a & 0xFF), uint8_t(b & 0xFF), uint8_t((a >> 8) | (b >> 8) << 4)});
    StartRecorder(r, std::move(memory), [](RegisterImage& rid) {
      // Interval type 1 in every step: one second, 1000 measurements.
      rid[66] = 0;
      rid[67] = 0, rid[68] = 0, rid[69] = 0, rid[70] = 1;
      rid.setWordAt(71, 1000);
      for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
    });
    ASSERT_NO_FATAL_FAILURE(ConnectThenRetrieve());
    // The raw temperature and pressure counts of each row (the compass keeps one count of its
    // axes only).
    const auto counts = [this] {
      std::vector<std::string> rows;
      for (const std::string& row : Values(SequenceFile(".DAB"))) rows.push_back(row.substr(0, row.find('\t', 5)));
      return rows;
    };
    ASSERT_EQ(counts(), (std::vector<std::string>{"1500\t100", "1510\t200", "1520\t300"}));

    test::WhenShown<TDRTForm>([](TDRTForm& form) {
      form.EnabledTSD->setChecked(true);
      form.StartTSD->setValue(1);
      form.EndTSD->setValue(3);
      form.ShiftTSD->setValue(1);
      form.OKBtn->click();
    });
    window->action(MenuId::EditTemperatureDefinition)->trigger();
    window->action(MenuId::FileReconvertCurrent)->trigger();
    EXPECT_EQ(counts(), (std::vector<std::string>{"1510\t100", "1520\t200", "1520\t300"})) << Said();
    std::vector<double> temperatures;
    for (std::string row : Values(SequenceFile(".DAT"))) {
      std::replace(row.begin(), row.end(), ',', '.');
      temperatures.push_back(std::stod(row.substr(0, row.find('\t'))));
    }
    ASSERT_EQ(temperatures.size(), 3u);
    EXPECT_NEAR(temperatures[0], 10.10, 1e-9);
    EXPECT_NEAR(temperatures[1], 10.20, 1e-9);
    EXPECT_NEAR(temperatures[2], 10.20, 1e-9);
  }
}

// The two-axis compass, listed by the editions built for its line.
class RetrieveCompassTest : public RetrieveTwoAxisTest {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text, {QBXCompassNr}); }
};

// A compass of firmware 10 with both axes over the counts 1048..3048 (midpoint 2048, span
// 2000): its .DAB rows keep both raw counts, and the headings of two combined measurements are
// worked out by hand (x' and y' are twice the offsets over the
// span, the heading comes from their quadrant, four compass points by default):
//   X 2548, Y 2548: x' = 0.5, y' = 0.5, 360 - atan(1) = 315, compass point 270;
//   X 1548, Y 2337: x' = -0.5, y' = 0.289, 180 - atan(0.289 / -0.5) = 210.03 -> 210, point 180.
TEST_F(RetrieveCompassTest, ACompassRetrievalWritesTheHeadingsAndCompassPointsWorkedOutByHand) {
  const test::RecorderSetup r{.type = QBXCompassNr, .firmware = 10, .serial = 910};
  // Each measurement: T and P (low bytes, then the high nibbles), then X and Y the same way.
  StartRecorder(r, {220, 100, 5, 244, 244, 0x99, 230, 200, 5, 12, 33, 0x96});
  ConnectThenRetrieve();
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"1500\t100\t2548\t2548", "1510\t200\t1548\t2337"}));
  std::vector<std::pair<double, double>> headings;
  for (const std::string& row : Values(SequenceFile(".DAT"))) headings.push_back(LastTwo(row));
  EXPECT_EQ(headings, (std::vector<std::pair<double, double>>{{315, 270}, {210, 180}}));
}

}  // namespace
}  // namespace velmora
