// The GPS recorder's own conversion against the golden files of
// tests/data/conversion/gps_golden.py, its clock and position rules, and what it makes of
// damaged input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conversion/golden_cases.h"
#include "conversion/gps/gps_clock.h"
#include "conversion/gps/gps_positions.h"
#include "conversion/gps/gps_converter.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class GpsConversionTest : public GoldenConversionTest {
 protected:
  GpsConversionTest() : GoldenConversionTest("velmora_gps_") {}

  // The recorder of the golden cases: serial 700, firmware 14, its plan and calibration.
  ConversionJob GpsJob(uint8_t positionFormat) {
    ConversionJob job = Job(QBXGPSNr, 14, 700, "G700");
    job.recorder.sequenceNrText = "1_";
    job.clock.start = {24, 1, 2, 12, 0, 0};
    job.clock.startDelay = 5;
    job.clock.text = ClockTextFormat::FromChoices(0, 0, 0, 0, 0);
    std::vector<uint8_t>& mid = job.recorder.mid;
    const auto set = [&mid](std::initializer_list<std::pair<int, int>> regs) {
      for (auto [r, v] : regs) mid[static_cast<size_t>(r - 1)] = static_cast<uint8_t>(v);
    };
    set({{25, 1}, {26, 0}, {27, 52}, {28, 4}, {29, positionFormat}, {60, 30}});
    set({{66, 0x18}, {67, 0}, {68, 2}, {69, 1}, {70, 0}, {71, 3}, {72, 0}});
    set({{73, 0x40}, {74, 0}, {75, 2}, {76, 2}, {77, 0}, {78, 3}, {79, 0}, {137, 0}, {138, 5}, {139, 1}, {140, 0}});
    set({{80, 0x28}, {81, 0}, {82, 1}, {83, 0}, {84, 30}, {85, 2}, {86, 0}});
    set({{166, 0}, {168, 0}, {169, 10}, {170, 2}, {171, 0}});
    set({{115, 1}, {116, 2}, {117, 3}});
    for (int step = 4; step <= 14; ++step) set({{114 + step, 1}});
    PutExtended(mid, 200, {0, 0.25L, 0, 0, 0, 0});
    PutExtended(mid, 260, {0, 0.001L, 0, 0, 0, 0});
    PutExtended(mid, 320, {40, 0.5L, 0, 0, 0, 0});
    return job;
  }

  // Converts the folder's raw file; every file the folder holds is compared byte for byte.
  ConversionResult ExpectGps(const ConversionJob& job, const std::string& folder) {
    const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / folder;
    fs::copy_file(golden / "S700.DAD", dir / "S700.DAD");
    ConversionJob j = job;
    j.path = (dir / "S700.DAT").string();
    const ConversionResult r = ConvertDad(j);
    EXPECT_TRUE(r.ok) << r.failureText;
    ExpectGoldenFiles(golden);
    EXPECT_TRUE(boxes->Presented().empty());
    return r;
  }
};

// Primary GPS with an attempt every second measurement, a special-interval burst after a good
// code, after-good modes 1 and 2, the low-gain minute at a 60 s interval, a wrong code, and the
// compiled positions in each of the four position formats.
TEST_F(GpsConversionTest, ConvertsThePlanInEachPositionFormat) {
  const char* folders[] = {"model6_gps_global", "model6_gps_fps1", "model6_gps_fps2", "model6_gps_id"};
  for (uint8_t format = 0; format < 4; ++format) {
    SCOPED_TRACE(folders[format]);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    const ConversionResult r = ExpectGps(GpsJob(format), folders[format]);
    EXPECT_EQ(r.gps.tdMeasurements, 14);
    EXPECT_EQ(r.gps.attempts, 8);
    EXPECT_EQ(r.gps.soundDetections, 8);
    EXPECT_EQ(r.gps.readPositions, 5);
    EXPECT_EQ(r.gps.highGainCodes, 10);
    EXPECT_EQ(r.gps.lowGainCodes, 5);
    EXPECT_EQ(r.gps.goodCodes, 3);
  }
}

// The raw data end inside a measurement: the conversion ends cleanly with what was whole, and no
// row is made of the bytes left from an earlier read.
TEST_F(GpsConversionTest, ATruncatedRawFileEndsWithTheLastWholeMeasurement) {
  const ConversionResult r = ExpectGps(GpsJob(0), "model6_gps_truncated");
  EXPECT_EQ(r.gps.tdMeasurements, 10);
}

// A measurement image whose sequence names an interval type that does not exist is told, and
// nothing is written.
TEST_F(GpsConversionTest, ASequenceStepWithoutAnIntervalTypeIsReported) {
  ConversionJob job = GpsJob(0);
  job.recorder.mid[115 - 1] = 9;
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion" / "model6_gps_global" / "S700.DAD", dir / "S700.DAD");
  job.path = (dir / "S700.DAT").string();
  const ConversionResult r = ConvertDad(job);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failureText.find("interval type 9"), std::string::npos) << r.failureText;
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "S700.GPS"));
}

// The outputs take the name of the window's data file, whatever raw file is converted: the
// window then shows the data file's report and position files.
TEST_F(GpsConversionTest, TheOutputsAreNamedAfterTheDataFileWhateverRawFileIsConverted) {
  ConversionJob job = GpsJob(0);
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion" / "model6_gps_global" / "S700.DAD", dir / "OLD.DAD");
  job.path = (dir / "S700.DAT").string();
  job.testFile = (dir / "OLD.DAD").string();
  job.isReconvert = true;
  ASSERT_TRUE(ConvertDad(job).ok);
  for (const char* ext : {".DAT", ".DAB", ".DAC", ".GPS", ".POS", ".AGF", ".OOR"}) {
    EXPECT_TRUE(fs::exists(dir / (std::string("S700") + ext))) << ext;
    EXPECT_FALSE(fs::exists(dir / (std::string("OLD") + ext))) << ext;
  }
}

// The memory pages end before their last bytes, which carry no data. One interval type without
// GPS: every pass reads one measurement of three bytes. Firmware 14 (the older layout): page 1
// ends once 32366 bytes are read, the 10789th measurement reaches 32367 and 32368 - 32367 = 1
// byte is skipped; page 2 ends at 32765, the 10922nd measurement of the page reaches 32766 and
// 32767 - 32766 = 1 byte is skipped. Firmware 17 (the newer layout): page 1 ends at 65134, the
// 21712th measurement reaches 65136 and 65136 - 65136 = 0 bytes are skipped. The skipped bytes
// are 238; every measurement is read whole: measurement n carries the counts n and 7n (mod 4096).
TEST_F(GpsConversionTest, ThePageEndsAreSkipped) {
  const struct {
    int firmware;
    std::vector<int> pageMeasurements, skipped;
  } cases[] = {{14, {10789, 10922}, {1, 1}}, {17, {21712}, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    ConversionJob job = GpsJob(0);
    job.recorder.recVersion = c.firmware;
    std::vector<uint8_t>& mid = job.recorder.mid;
    // Type 1: no GPS, one second, 65535 measurements, in every step.
    for (auto [r, v] : {std::pair{66, 0}, {67, 0}, {68, 0}, {69, 0}, {70, 1}, {71, 0xFF}, {72, 0xFF}})
      mid[static_cast<size_t>(r - 1)] = static_cast<uint8_t>(v);
    for (int step = 1; step <= 14; ++step) mid[static_cast<size_t>(114 + step - 1)] = 1;
    std::vector<int> raw;
    int n = 0;
    const auto measurement = [&raw, &n] {
      ++n;
      const int t = n % 4096, p = 7 * n % 4096;
      raw.insert(raw.end(), {t & 0xFF, p & 0xFF, (p >> 8) << 4 | t >> 8});
    };
    for (size_t page = 0; page < c.pageMeasurements.size(); ++page) {
      for (int k = 0; k < c.pageMeasurements[page]; ++k) measurement();
      raw.insert(raw.end(), static_cast<size_t>(c.skipped[page]), 238);
    }
    for (int k = 0; k < 3; ++k) measurement();
    WriteDad(dir / "S700.DAD", raw);
    job.path = (dir / "S700.DAT").string();
    const ConversionResult r = ConvertDad(job);
    ASSERT_TRUE(r.ok) << r.failureText;

    const std::vector<std::string> rows = Rows(dir / "S700.DAB");
    ASSERT_EQ(rows.size(), static_cast<size_t>(n));
    for (int m = 1; m <= n; ++m) {
      const std::string& row = rows[static_cast<size_t>(m - 1)];
      const std::string counts = row.substr(row.find('\t', row.find('\t') + 1) + 1);
      ASSERT_EQ(counts, std::to_string(m % 4096) + "\t" + std::to_string(7 * m % 4096)) << "measurement " << m;
    }
    std::ifstream in(dir / "S700.DAC", std::ios::binary);
    const std::string echo{std::istreambuf_iterator<char>(in), {}};
    for (size_t page = 2; page <= c.pageMeasurements.size() + 1; ++page) {
      const std::string line =
          "\r\n------------  " + std::to_string(page) + "  -----------------------------------\r\n";
      EXPECT_NE(echo.find(line), std::string::npos) << page;
    }
    EXPECT_EQ(echo.find("------------  " + std::to_string(c.pageMeasurements.size() + 2) + "  "), std::string::npos);
    if (c.pageMeasurements.size() > 1) {
      EXPECT_NE(echo.find("    238 ------------\r\n"), std::string::npos);
    }
  }
}

// Firmware below 10 goes through the common conversion; from 10 on the GPS converter takes it.
TEST(GpsConverterChoice, FollowsTheFirmware) {
  EXPECT_FALSE(HasOwnGpsConverter(QBXGPSNr, 9));
  EXPECT_TRUE(HasOwnGpsConverter(QBXGPSNr, 10));
  EXPECT_FALSE(HasOwnGpsConverter(2, 20));
}

TEST(GpsClock, CarriesEveryPartAndTheCentury) {
  GpsClock c{99, 12, 31, 23, 59, 30};
  c.Advance(86400);
  EXPECT_EQ(c.DateText({}), "01.01.00");
  EXPECT_EQ(c.TimeText({}), "23:59:30");
  c = {99, 12, 31, 0, 0, 0};
  c.Advance(86400);
  EXPECT_EQ(c.DateText({}), "01.01.00");
  c = {24, 2, 28, 10, 59, 0};
  c.AddMinute();  // the low-gain minute carries into the hour
  EXPECT_EQ(c.TimeText({}), "11:00:00");
  c.Advance(86400);
  EXPECT_EQ(c.DateText({}), "29.02.24");
  c = {23, 2, 28, 23, 59, 59};
  c.Advance(1);
  EXPECT_EQ(c.DateText({}), "01.03.23");
  EXPECT_EQ(c.TimeText({}), "00:00:00");
}

TEST(GpsPositions, FormatsAndErrorCodes) {
  // FPS2 with base latitude 52 and a raw latitude of 0: 3120 minutes.
  GpsPositionContext c;
  c.codes = {1, 1, 52, 4, 2};
  EXPECT_EQ(GpsPositionText({0, 0, 0, 0}, GpsFormat::Fps2, c), "N5200.000 E00400.000");
  EXPECT_EQ(GpsLatitudeText(3000.5, true, 1), "N5000.500");
  EXPECT_EQ(GpsLatitudeText(3000.5, false, 0), "S5000,500");
  // b3 without its validity bit and the parity wrong.
  EXPECT_EQ(GpsErrorCode({0x94, 0x41, 0x23, 0x11}, 40, 30), "13");
  EXPECT_EQ(GpsErrorCode({0x95, 0x41, 0x23, 0x11}, 40, 30), "0");
  EXPECT_EQ(GpsErrorCode({0x95, 0x41, 0x23, 0x11}, 20, 30), "2");
  EXPECT_EQ(GpsFixId({0x95, 0x95, 0x23, 0}), 74);
  EXPECT_EQ(GpsFixId({0x01, 0x01, 0x23, 0}), 0);
}

// Two fixes agreeing in latitude only: the high gain counts that among good fixes, the low gain
// among bad ones.
TEST(GpsPositions, HalfAgreementDependsOnTheGainPart) {
  GpsPositionContext c;
  const GpsFixBytes good1{0x81, 0x31, 0xA1, 0x51}, good2{0x81, 0x31, 0xA3, 0x55};
  const GpsFixBytes bad1{0x81, 0x31, 0xA1, 0x50}, bad2{0x81, 0x31, 0xA3, 0x54};
  const std::vector<GpsFixBytes> good{good1, good2}, bad{bad1, bad2};
  EXPECT_EQ(CompileGpsPart(good, true, c).agreement, 1);
  EXPECT_EQ(CompileGpsPart(good, false, c).agreement, 0);
  EXPECT_EQ(CompileGpsPart(bad, true, c).agreement, 0);
  EXPECT_EQ(CompileGpsPart(bad, false, c).agreement, 1);
  EXPECT_EQ(CompileGpsPart({}, true, c).position, std::string(20, ' '));
}

// A reconversion by the user's new measurement-sequence definition takes its plan from it:
// with interval type 1 at two minutes instead of one, measurement 3 is taken at 12:04:05
// (5 s start delay and two intervals) instead of 12:02:05.
TEST_F(GpsConversionTest, AReconversionByTheNewDefinitionTakesItsPlan) {
  ConversionJob job = GpsJob(0);
  const GpsPlan image = GpsPlanFromImage(job.recorder.mid);
  GpsPlanDefinition definition{image.types, image.sequence};
  definition.types[0].seconds = 120;
  job.isReconvert = true;
  job.gConvNewData = false;
  job.gpsDefinition = definition;
  job.path = (dir / "S700.DAT").string();
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion" / "model6_gps_global" / "S700.DAD", dir / "S700.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  std::vector<std::string> rows;
  std::ifstream in(dir / "S700.DAT", std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(line);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 19), "1\t02.01.24 12:00:05");
  EXPECT_EQ(rows[1].substr(0, 19), "3\t02.01.24 12:04:05");
}

}  // namespace
}  // namespace velmora::test
