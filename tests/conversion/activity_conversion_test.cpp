// The activity recorders converted: golden cases of each generation, and the records the
// interval settings do not describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "conversion/activity_golden_cases.h"

using namespace velmora;

namespace {

class ActivityConversionTest : public test::GoldenConversionTest {
 protected:
  ActivityConversionTest() : GoldenConversionTest("velmora_activity_") {}
};

TEST_F(ActivityConversionTest, FirstGenerationSamplesWithTheVarianceOfEachMinute) {
  ExpectGolden(test::Model34FullPairs(Job(34, 10, 340, "CXL340")), "model34_act", "CXL340");
}

TEST_F(ActivityConversionTest, FirstGenerationHeartRateBlocksWithBursts) {
  ExpectGolden(test::Model32FullBlocks(Job(32, 10, 320, "CHL320")), "model32_hract", "CHL320");
}

TEST_F(ActivityConversionTest, FirstGenerationHeartRateBlocksOfEachMode) {
  // Temperature blocks ending in the memory's filler, acceleration blocks, alternating records.
  struct Case {
    uint8_t mode;
    bool bursts;
    int seconds;
    std::string folder, name;
    uint16_t serial;
  };
  const Case cases[] = {{0x01, true, 60, "model32_temp_blocks", "CHT320", 321},
                        {0x04, false, 15, "model32_acc_blocks", "CHA320", 322},
                        {0x41, false, 60, "model32_alternate", "CHR320", 323}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ExpectGolden(test::Model32Blocks(Job(32, 10, c.serial, c.name), c.mode, c.bursts, c.seconds), c.folder, c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
}

TEST_F(ActivityConversionTest, SecondGenerationBuffersAndSecondaryTemperatures) {
  ExpectGolden(test::Model36Buffers(Job(36, 10, 360, "MXL360")), "model36_act", "MXL360");
}

TEST_F(ActivityConversionTest, SecondGenerationBurstsOfMoreThanSixtyAMinuteWithMilliseconds) {
  ExpectGolden(test::ActivityRecorder(Job(36, 10, 361, "MXL361"), 0x86), "model36_fast", "MXL361");
}

TEST_F(ActivityConversionTest, SecondGenerationSummariesCorrectedWithYFirstSamples) {
  ExpectGolden(test::Model40Summaries(Job(40, 3, 400, "MWL400")), "model40_act", "MWL400");
}

TEST_F(ActivityConversionTest, HeartRateActivityModes) {
  // 3: heart records; 5: summaries without heart word; 7: summaries with one; 65: temperatures.
  for (const uint8_t mode : {3, 5, 7, 65}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string name = "MAL38" + std::to_string(mode % 10);
    ExpectGolden(test::Model38Mode(Job(38, 10, static_cast<uint16_t>(380 + mode % 10), name), mode),
                 "model38_mode" + std::to_string(mode), name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
}

TEST_F(ActivityConversionTest, HeartRateActivityEcgBursts) {
  // Mode 3 with long bursts; mode 7 without and with the stored accelerometer burst.
  struct Case {
    uint8_t mode, activityRegister;
    bool longBurst;
    std::string folder, name;
    uint16_t serial;
  };
  const Case cases[] = {{3, 0x04, true, "model38_mode3_ecg", "MAE383", 383},
                        {7, 0x04, false, "model38_mode7_ecg", "MAE387", 387},
                        {7, 0x81, false, "model38_mode7_ecg_acc", "MAB387", 387}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ExpectGolden(test::Model38Ecg(Job(38, 10, c.serial, c.name), c.mode, c.activityRegister, c.longBurst), c.folder,
                 c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
}

// Primary and secondary measurements on with neither a secondary temperature nor a secondary
// acceleration: the blocks cannot be read, so the pass ends after the first record and says so.
TEST_F(ActivityConversionTest, FirstGenerationStopsAtASlotItCannotRead) {
  ConversionJob job = test::Model34FullPairs(Job(34, 10, 341, "CXL341"));
  job.intervals.gIntervalSlots[0][0] = 1;
  job.intervals.gIntervalSlots[0][1] = 0x02;
  std::ofstream dad(dir / "CXL341.DAD", std::ios::binary);
  for (int v : {0, 0, 0, 0, 0xE8, 0x03, 0xA0, 0xD0, 0x7F, 1, 2, 3, 4, 5, 6}) dad << v << "\r\n";
  dad.close();
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  EXPECT_EQ(r.gMeasReadCount, 1);
  ASSERT_TRUE(r.rawRead.Stopped());
  ASSERT_FALSE(r.rawRead.Lines().empty());
  EXPECT_EQ(r.rawRead.Lines().back(),
            "Conversion stopped early after measurement 1 (raw data line 9): interval type 1 has secondary "
            "measurements of neither temperature nor acceleration; the rest of the raw data was not converted");
}

}  // namespace
