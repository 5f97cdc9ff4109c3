// The pasteurisation variant: model 2 converted in the pasteurisation edition. Its header, and
// golden conversions whose every output file is compared byte for byte with the files worked
// out by tests/data/conversion/tp_golden.py.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/conversion_headers.h"
#include "conversion/conversion_report.h"
#include "conversion/golden_job.h"
#include "core/extended_float.h"
#include "core/message_box.h"
#include "core/model_table.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

constexpr uint8_t kPasteurisationEdition = 2;

using test::PutExtended;
using test::ReadFile;

// ---- the header ----

struct PuHeaderCase {
  bool subTypeActive = false;
  uint8_t decimalPoint = 1;
};

std::string Header(const PuHeaderCase& c, const ConversionSettings& s, DatHeaderFlags flags, ColumnTitles& titles) {
  HeaderInputs in;
  in.typeNr = 2;
  in.subTypeActive = c.subTypeActive;
  in.sensorMode = c.subTypeActive ? 1 : 0;
  in.recorderText = "5-M123";
  in.dateTimeText = "04.03.2024 10:20:30";
  in.choices.decimalPoint = c.decimalPoint;
  in.settings = &s;
  return PuDatHeader(in, flags, TUnitsPu{2, 3}, titles);
}

TEST(PasteurisationHeader, TemperaturePressurePasteurisationAndCo2) {
  ConversionSettings s;
  s.gUnitsT = {eCelsius, 3};
  s.gUnitsP = {eBar, 2};
  s.gOffsetP.FValue = 0.15L;
  s.gOffsetT.FValue = -0.25L;
  s.gPressCurChk = true;
  ColumnTitles titles;
  const std::string h = Header({}, s, {true, true, true, false, -1}, titles);
  EXPECT_EQ(h,
            "#0\tDate-time:\t04.03.2024 10:20:30\r\n"
            "#1\tRecorder:\t5-M123\r\n"
            "#2\tFile type:\t1\r\n"
            "#3\tColumns:\t6\r\n"
            "#4\tChannels:\t4\r\n"
            "#5\tField separation:\t0\r\n"
            "#6\tDecimal point:\t1\r\n"
            "#7\tDate def.:\t0\t0\r\n"
            "#8\tTime def.:\t0\r\n"
            "#9\tChannel 1:\tTemperature(°C)\tTemp(°C)\t3\t1\r\n"
            "#10\tChannel 2:\tPressure(bar)\tPress(bar)\t2\t1\r\n"
            "#11\tReconvertion:\t1\r\n"
            "#12\tNo Temperature correction:\t1\r\n"
            "#13\tPressure offset correction:\t1\t0.150\r\n"
            "#14\tChannel 3:\tPasteurisation(PU)\tPasteur(PU)\t2\t1\r\n"
            "#18\tChannel 4:\tCo2(g/l)\tCo2(g/l)\t3\t1\r\n"
            "#19\tLine color:\t1\t2\t3\t4\r\n"
            "#21\tTemperature offset correction:\t1\t-0.250\r\n");
  EXPECT_EQ(titles.gConvSeriesCount, 2);
  EXPECT_EQ(titles.gColumnTitles[2], "Pressure(bar)");
  EXPECT_EQ(titles.gBinColumnTitles[2], "Press-bin");

  // The same offsets with a decimal comma; psi for any pressure unit but bar; no reconversion.
  s.gUnitsP = {eMeter, 1};
  const std::string comma = Header({false, 0}, s, {false, false, true, false, -1}, titles);
  EXPECT_NE(comma.find("#10\tChannel 2:\tPressure(psi)\tPress(psi)\t1\t1\r\n"), std::string::npos);
  EXPECT_NE(comma.find("#11\tReconvertion:\t0\r\n#13\tPressure offset correction:\t1\t0,150\r\n"), std::string::npos);
  EXPECT_EQ(comma.find("#12"), std::string::npos);
  EXPECT_EQ(comma.find("#21"), std::string::npos);
}

TEST(PasteurisationHeader, SubTypeActiveHasTemperatureAndPasteurisationOnly) {
  ConversionSettings s;
  s.gUnitsT = {eFahrenheit, 1};
  s.gOffsetP.FValue = 0.15L;
  ColumnTitles titles;
  titles.gConvSeriesCount = 7;  // whatever an earlier conversion left
  EXPECT_EQ(Header({true, 1}, s, {false, false, true, false, 4}, titles),
            "#0\tDate-time:\t04.03.2024 10:20:30\r\n"
            "#1\tRecorder:\t5-M123\r\n"
            "#2\tFile type:\t1\r\n"
            "#3\tColumns:\t4\r\n"
            "#4\tChannels:\t2\r\n"
            "#5\tField separation:\t0\r\n"
            "#6\tDecimal point:\t1\r\n"
            "#7\tDate def.:\t0\t0\r\n"
            "#8\tTime def.:\t0\r\n"
            "#9\tChannel 1:\tTemperature(°F)\tTemp(°F)\t1\t1\r\n"
            "#10\tChannel 2:\tPasteurisation(PU)\tPasteur(PU)\t2\t1\r\n"
            "#11\tReconvertion:\t0\r\n"
            "#19\tLine color:\t1\t3\t2\t4\r\n");
  EXPECT_EQ(titles.gConvSeriesCount, 1);
  EXPECT_EQ(titles.gColumnTitles[1], "Temperature(°F)");
}

// ---- golden conversions ----

class PasteurisationGoldenTest : public test::ConversionFolderTest {
 protected:
  PasteurisationGoldenTest() : ConversionFolderTest("velmora_pu_") {}
  void SetUp() override {
    ConversionFolderTest::SetUp();
    env.models[2].name = "QBX Vessa PU";  // as the pasteurisation edition names model 2
  }

  // Model 2 with T = 20 + count/64 °C and P = 0.001·count bar, a measurement a minute from
  // 02.01.2024 12:00:00; temperatures up to 100 °C are in range.
  ConversionJob Job(uint16_t serial, const std::string& name) {
    ConversionJob job;
    job.path = (dir / (name + ".DAT")).string();
    job.applicationType = kPasteurisationEdition;
    job.recorder.typeNr = 2;
    job.recorder.recVersion = 10;
    job.recorder.serialNumber = serial;
    job.recorder.sequenceNr = 2;
    job.recorder.recorderName = name;
    job.recorder.sequenceNrText = "2-";
    job.recorder.mid.assign(gTypeTable[2].MaxInd, 0);
    PutExtended(job.recorder.mid, 140, {20.0L, 0.015625L, 0, 0, 0, 0});
    PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
    test::SetGoldenSettings(job, env, 3);
    job.oor.gOorUvTemp = {-5, 100};
    job.gUnitsPu = {2, 2};
    return job;
  }

  ConversionResult ExpectGolden(const ConversionJob& job, const std::string& folder, const std::string& name) {
    const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / folder;
    fs::copy_file(golden / (name + ".DAD"), dir / (name + ".DAD"));
    const ConversionResult r = ConvertDad(job);
    EXPECT_TRUE(r.ok) << r.failureText;
    ExpectGoldenFiles(golden, ".CIT");
    EXPECT_TRUE(boxes->Presented().empty());
    return r;
  }
};

// Temperature and pressure with the pasteurisation units and the CO2 of every measurement; the
// time above 60 °C and the totals reach the data file and the report.
TEST_F(PasteurisationGoldenTest, TemperaturePressureRecorder) {
  const ConversionJob job = Job(130, "M130");
  const ConversionResult r = ExpectGolden(job, "model2_pu", "M130");
  EXPECT_EQ(r.gPuTimeText, "  4.0");

  ConversionReportInputs in = ReportInputsFor(job, r);
  in.applicationName = "Velmora";
  TChannelStatistics statistics = r.statistics;
  const std::string report = ConversionInfoText(in, statistics);
  const std::string golden = ReadFile(fs::path(VELMORA_TEST_DATA) / "conversion" / "model2_pu" / "pasteurisation.CIT");
  // The report's own lines of the variant, as the independent script worked them out.
  EXPECT_NE(report.find(golden), std::string::npos) << report;
  EXPECT_NE(report.find("\tPasteurisation unit            : PU\r\n\tPasteur. number of decimals    : 2\r\n"
                        "\tCo2 unit                       : g/l\r\n\tCo2 number of decimals         : 2\r\n"),
            std::string::npos);
}

// The temperature-only sub-type: two temperatures per record, pasteurisation units and no CO2.
TEST_F(PasteurisationGoldenTest, TemperatureOnlySubType) {
  ConversionJob job = Job(131, "M131");
  job.recorder.subTypeActive = true;
  job.recorder.sensorMode = 1;
  const ConversionResult r = ExpectGolden(job, "model2_pu_t", "M131");

  TChannelStatistics statistics = r.statistics;
  const std::string report = ConversionInfoText(ReportInputsFor(job, r), statistics);
  EXPECT_NE(report.find("\t#Pasteurisation data\r\n"), std::string::npos);
  EXPECT_EQ(report.find("\t#Co2 data"), std::string::npos);
}

// Outside the pasteurisation edition model 2 has neither the units nor the report section.
TEST_F(PasteurisationGoldenTest, OtherEditionsWriteNoPasteurisation) {
  ConversionJob job = Job(132, "M132");
  job.applicationType = 1;
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion" / "model2_pu" / "M130.DAD", dir / "M132.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.gPuTotalText.empty() && r.gPuTimeText.empty());
  EXPECT_EQ(ReadFile(dir / "M132.DAT").find("Pasteur"), std::string::npos);
  TChannelStatistics statistics = r.statistics;
  const std::string report = ConversionInfoText(ReportInputsFor(job, r), statistics);
  EXPECT_EQ(report.find("\t#Pasteurisation data"), std::string::npos);
  EXPECT_EQ(report.find("\tPasteurisation unit"), std::string::npos);
}

}  // namespace
