// The activity recorders converted: golden cases of each generation, and the records the
// interval settings do not describe.
#include <gtest/gtest.h>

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

}  // namespace
