// The satellite tag through the conversion entry: its records in the normal and the
// calibration run modes, byte for byte, with the compressed values it transmits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/sat_tag_golden_cases.h"

namespace velmora::test {
namespace {

class SatTagConversionTest : public GoldenConversionTest {
 protected:
  SatTagConversionTest() : GoldenConversionTest("velmora_sat_tag_") {}

  // The value rows of a data file, without their number and time.
  std::vector<std::string> Rows(const std::string& file) {
    std::vector<std::string> rows;
    std::ifstream in(dir / file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line.back() == '\r') line.pop_back();
      rows.push_back(line.substr(line.find('\t', line.find('\t') + 1) + 1));
    }
    return rows;
  }
};

TEST_F(SatTagConversionTest, NormalRunMode) { ExpectGolden(Model28(Job(28, 10, 28, "Z28")), "model28_tag", "Z28"); }

TEST_F(SatTagConversionTest, CalibrationRunMode) {
  ExpectGolden(Model28Calibration(Job(28, 10, 28, "Z29")), "model28_tag_cal", "Z29");
}

// The data file's headers name the user's units; the values are written in them (the
// compressed values stay in °C, metres and lux, as the tag sends them).
TEST_F(SatTagConversionTest, ValuesInTheUnitsTheHeadersName) {
  ConversionJob job = Model28(Job(28, 10, 28, "Z28"));
  job.settings.gUnitsT = {eFahrenheit, 3};
  job.settings.gUnitsTi = {eFahrenheit, 2};
  job.settings.gUnitsL = {eFootCandle, 3};
  std::ofstream(dir / "Z28.DAD", std::ios::binary) << "128\r\n7\r\n133\r\n12\r\n208\r\n7\r\n232\r\n3\r\n";
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  // 20.0390625 °C, 20 °C, and x = 999.990234375: 10^(x/16384 + x²/2³⁰) = 1.15336 lux, 0.10715 foot-candles.
  EXPECT_EQ(Rows("Z28.DAT"), std::vector<std::string>{"68.070\t1.951\t68.00\t0.107"});
  EXPECT_EQ(Rows("Z28.CBT"), std::vector<std::string>{"230\t29\t101\t20.039\t19.000\t0.05\t0.06\t1.153"});
  const std::string header = ReadFile(dir / "Z28.DAT");
  EXPECT_NE(header.find("Temp(\xB0"
                        "F)"),
            std::string::npos);
  EXPECT_NE(header.find("Light(FootCandle)"), std::string::npos);
}

}  // namespace
}  // namespace velmora::test
