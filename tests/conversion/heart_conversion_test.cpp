// The heart-rate recorders: both firmware generations against their golden files, the
// continuous ECG block with its end mark, and a block whose end mark never comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/conversion_entry.h"
#include "conversion/ecg_block_writer.h"
#include "conversion/heart_golden_cases.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class HeartConversionTest : public test::GoldenConversionTest {
 protected:
  HeartConversionTest() : GoldenConversionTest("velmora_heart_") {}

  void WriteDad(const std::vector<int>& values) {
    std::ofstream out(dir / "UHL191.DAD", std::ios::binary);
    for (int v : values) out << v << "\r\n";
  }

  static std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
  }

  // Model 19 with the continuous measurement of its later firmware: every measurement after the
  // first is a block of `period` seconds.
  ConversionJob Continuous(uint16_t period) {
    ConversionJob job = test::HeartRecorder(Job(19, 30, 191, "UHL191"), 200);
    job.intervals.gIntervalSlots[0][8] = 1;
    job.gImageContinuousPeriod = period;
    return job;
  }
};

TEST_F(HeartConversionTest, OldFirmwareReadsItsBurstsAfterTheRecord) {
  ExpectGolden(test::Model19Bursts(Job(19, 4, 190, "UHL190")), "model19_fw4", "UHL190");
}

TEST_F(HeartConversionTest, ReconversionFiltersTheHeartRateAndReadsBurstsBeforeTheRecord) {
  ExpectGolden(test::Model22Reconversion(Job(22, 10, 220, "UHT220")), "model22_recon", "UHT220");
}

TEST_F(HeartConversionTest, ContinuousBlockEndsAtItsMarkAndSpreadsItsSamplesOverThePeriod) {
  // The first record, then ten values (two groups) and the end mark "-ECG-".
  WriteDad({220, 61, 5, 10, 20, 30, 40, 228, 1, 2, 3, 4, 0, 45, 69, 67, 71, 45});
  const ConversionResult r = ConvertDad(Continuous(8));
  ASSERT_TRUE(r.ok) << r.failureText;
  const std::vector<std::string> hat = Lines(dir / "UHL191.HAT");
  ASSERT_EQ(hat.size(), 15u + 8u);
  // Eight samples over 8 s; the high bits 3, 2, 1, 0 of 228 go to the first to fourth value.
  const std::vector<std::string> samples(hat.end() - 8, hat.end());
  EXPECT_EQ(samples, (std::vector<std::string>{"2\t02.01.24 12:01:00.000\t40", "2\t02.01.24 12:01:01.000\t286",
                                               "2\t02.01.24 12:01:02.000\t532", "2\t02.01.24 12:01:03.000\t778",
                                               "2\t02.01.24 12:01:04.000\t4", "2\t02.01.24 12:01:05.000\t3",
                                               "2\t02.01.24 12:01:06.000\t2", "2\t02.01.24 12:01:07.000\t1"}));
  // The block's values wait for the next echo, after the frame.
  const std::string dac = test::ReadFile(dir / "UHL191.DAC");
  EXPECT_NE(
      dac.find(
          "\r\n  Continuous-2 ---------------\r\n----------------------\r\n  10  20  30  40 228   1   2   3   4   0"),
      std::string::npos)
      << dac;
}

TEST_F(HeartConversionTest, ContinuousBlockWithoutItsMarkWithinItsBufferStopsTheConversion) {
  std::vector<int> values = {220, 61, 5};
  values.resize(values.size() + EcgBlockWriter::kContinuousCapacity + 1, 7);
  WriteDad(values);
  const ConversionResult r = ConvertDad(Continuous(8));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failureText.find("no end mark"), std::string::npos) << r.failureText;
  ASSERT_EQ(boxes->Presented().size(), 1u);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"UHL191.DAD"});
}

TEST(EcgGroupTest, SamplesTakeTheirHighBitsFromTheFifthValueAndGoOutLastFirst) {
  const std::array<uint16_t, 5> group = {10, 20, 30, 40, 228};
  EXPECT_EQ(EcgGroupSamples(group), (std::array<uint16_t, 4>{40, 286, 532, 778}));
}

TEST(EcgGroupTest, SampleTimesCarryMillisecondsAndWrapAtMidnight) {
  EXPECT_EQ(EcgSampleTime(12 * 3600, 0.02L, ':', '.'), "12:00:00.020");
  EXPECT_EQ(EcgSampleTime(12 * 3600, 0.01L, ':', ','), "12:00:00,010");
  EXPECT_EQ(EcgSampleTime(86399, 1.5L, '.', '.'), "00.00.00.500");
}

}  // namespace
