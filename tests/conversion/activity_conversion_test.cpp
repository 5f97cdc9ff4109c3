// The activity recorders converted: golden cases of each generation, and the records the
// interval settings do not describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conversion/activity_golden_cases.h"

using namespace velmora;

namespace {

class ActivityConversionTest : public test::GoldenConversionTest {
 protected:
  ActivityConversionTest() : GoldenConversionTest("velmora_activity_") {}
};

TEST_F(ActivityConversionTest, SecondGenerationBuffersAndSecondaryTemperatures) {
  ExpectGolden(test::Model36Buffers(Job(36, 10, 360, "MXL360")), "model36_act", "MXL360");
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

}  // namespace
