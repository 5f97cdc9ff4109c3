// The temperature-and-light recorder through the conversion entry: its first record, and a
// record of four samples in each of the five record modes of its primary/secondary scheme; an
// empty cell reads "____".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "conversion/bird_golden_cases.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class BirdConversionTest : public GoldenConversionTest {
 protected:
  BirdConversionTest() : GoldenConversionTest("velmora_bird_") {}

  // The recorder of the golden case model18_bird. The first record holds temperature 500 and light 100; the second the samples
  // 0x312, 0x234, 0x156 and 0x078 (786, 564, 342, 120).
  std::vector<std::string> Convert(TIntervalSlotSettings slot) {
    ConversionJob job = Model18(Job(18, 10, 40, "W40"));
    job.intervals.gIntervalSlots[0] = slot;
    {
      std::ofstream dad(dir / "W40.DAD", std::ios::binary);
      for (int v : {0xF4, 0x64, 0x01, 0x12, 0x34, 0x56, 0x78, 0xE4}) dad << v << "\r\n";
    }
    const ConversionResult r = ConvertDad(job);
    EXPECT_TRUE(r.ok) << r.failureText;
    EXPECT_TRUE(boxes->Presented().empty());
    std::vector<std::string> rows;
    std::ifstream in(dir / "W40.DAT", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line.back() == '\r') line.pop_back();
      std::size_t at = line.find('\t');
      at = line.find('\t', at + 1);
      rows.push_back(line.substr(at + 1));
    }
    return rows;
  }
};

TIntervalSlotSettings Slot(bool on, bool secondaryFirstChannel, uint8_t cycle) {
  TIntervalSlotSettings s{};
  s[0] = on;
  s[2] = secondaryFirstChannel;
  s[3] = !secondaryFirstChannel;
  s[4] = cycle;
  return s;
}

TEST_F(BirdConversionTest, CombinedRecordsWithoutTheScheme) {
  EXPECT_EQ(Convert(Slot(false, true, 0)), (std::vector<std::string>{"0.000\t50.0", "2.860\t282.0", "-1.580\t60.0"}));
}

TEST_F(BirdConversionTest, TemperatureOnly) {
  EXPECT_EQ(Convert(Slot(true, true, 0)),
            (std::vector<std::string>{"0.000\t50.0", "2.860\t____", "0.640\t____", "-1.580\t____", "-3.800\t____"}));
}

TEST_F(BirdConversionTest, LightOnly) {
  EXPECT_EQ(Convert(Slot(true, false, 0)),
            (std::vector<std::string>{"0.000\t50.0", "____\t393.0", "____\t282.0", "____\t171.0", "____\t60.0"}));
}

TEST_F(BirdConversionTest, TemperatureThenCombined) {
  EXPECT_EQ(Convert(Slot(true, true, 1)),
            (std::vector<std::string>{"0.000\t50.0", "2.860\t____", "0.640\t____", "-1.580\t60.0"}));
}

TEST_F(BirdConversionTest, LightThenCombined) {
  EXPECT_EQ(Convert(Slot(true, false, 1)),
            (std::vector<std::string>{"0.000\t50.0", "____\t393.0", "____\t282.0", "-1.580\t60.0"}));
}

// Linear estimation outside the calibration range: the light range 100..900 of the register
// image (its packed pair) on the curve 0.001·count² lux gives the least-squares line through (100, 10),
// (500, 250) and (900, 810): slope 1, offset -143.333. A light count of 950, above the range,
// reads 806.7 lux (the curve would give 902.5).
TEST_F(BirdConversionTest, LightOutsideItsRangeIsEstimatedOnTheRangesLine) {
  ConversionJob job = Model18(Job(18, 10, 40, "W40"));
  PutExtended(job.recorder.mid, 200, {0, 0, 0.001L, 0, 0, 0});
  std::vector<uint8_t>& rid = job.recorder.rid;
  rid.assign(job.recorder.mid.size(), 0);
  rid[14] = 2;  // register 15: the recorder is calibrated
  // The packed pair of counts 100 and 900.
  const size_t range = gTypeTable[18].PMMBVA - 1u;
  rid[range] = 132, rid[range + 1] = 0x03, rid[range + 2] = 100;
  job.isReconvert = true;
  job.oor.gOorLimitSet = 2;  // the register image's range
  job.light.gLightOcrLinCalc = true;
  {
    std::ofstream dad(dir / "W40.DAD", std::ios::binary);
    for (int v : {0xF4, 0xB6, 0x31}) dad << v << "\r\n";  // temperature 500, light 950
  }
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  std::ifstream in(dir / "W40.DAT", std::ios::binary);
  std::string row;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') row = line;
  EXPECT_NE(row.find("\t0.000\t806.7"), std::string::npos) << row;
}

}  // namespace
}  // namespace velmora::test
