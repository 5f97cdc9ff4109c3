// The shared core's per-model queries and values, for every model, against
// the figures of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/core_model_rows.h"

namespace velmora {
namespace {

TEST(CoreModelRows, EarlyFennickAndDremoBatteryLivesBelongToTheirModelsAndFirmware) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The first firmware version without the early battery life, 0 for models that never had it.
    // Model 3 still has it at version 8 and no longer at 9; model 25 has it at 1 and not at 2.
    const int below = m == 3 ? 9 : m == 25 ? 2 : 0;
    EXPECT_EQ(HasEarlyBatteryLife(m, 0), below > 0) << m;
    if (below > 0) {
      EXPECT_TRUE(HasEarlyBatteryLife(m, below - 1)) << m;
      EXPECT_FALSE(HasEarlyBatteryLife(m, below)) << m;
    }
    // The figure is looked up by model alone, so whether it applies to a given firmware has to be
    // asked of HasEarlyBatteryLife.
    EXPECT_EQ(EarlyBatteryLife(m), m == 3 ? 14080 : m == 25 ? 46750 : 0) << m;
    // For model 2 the limit runs the other way: version 19 does not have this battery life and
    // version 20 does.
    EXPECT_FALSE(HasFennickBatteryLife(m, 19)) << m;
    EXPECT_EQ(HasFennickBatteryLife(m, 20), m == 2) << m;
  }
  EXPECT_FALSE(HasEarlyBatteryLife(-1, 0));
}

TEST(CoreModelRows, OnlyTheGpsRecorderEndsItsFirstChecksumRangeAt160) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(EndsFirstCrcRangeAt160(m), m == 6) << m;
}

TEST(CoreModelRows, LogicLevelFactoryRegistersOfTheLogicRecorders) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // 0 means that the model has no such register, and a model number outside the table gets the
    // same answer.
    const int expected = m == 7 ? 324 : m == 8 ? 654 : m == 11 ? 334 : 0;
    EXPECT_EQ(LogicLevelFactoryIndex(m), expected) << m;
  }
  EXPECT_EQ(LogicLevelFactoryIndex(-1), 0);
}

TEST(CoreModelRows, NewRecorderItemsNameTheCtAndCompassVariants) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The leading space belongs to the suffix, so it can be appended to a name as it is.
    const std::string_view expected = m == 5 ? " & QBX CT" : m == 16 ? " compass" : "";
    EXPECT_EQ(NewRecorderItemSuffix(m), expected) << m;
  }
}

TEST(CoreModelRows, SensorMasksWithAndWithoutTheSubType) {
  struct Row {
    std::set<int> models;
    uint16_t mask, subTypeMask;
  };
  // The two masks differ in just two rows, and there the sub-type drops the bit of value 2: 3
  // becomes 1 and 7 becomes 5. Model 8 keeps its full 7.
  const Row rows[] = {
      {{0, 20, 23, 42}, 1, 1}, {{1, 26}, 11, 11},    {{2, 3, 4, 12, 13, 37}, 3, 1},
      {{7, 27}, 3, 3},         {{5}, 7, 5},          {{8}, 7, 7},
      {{9, 11}, 259, 259},     {{14, 35}, 579, 579}, {{15}, 195, 195},
      {{16}, 707, 707},        {{18}, 33, 33},       {{19, 22, 25, 33, 44}, 17, 17},
  };
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    uint16_t mask = 0, subTypeMask = 0;
    // No model stands in two rows, so the order of the rows does not matter. A model in none of
    // them keeps 0 for both masks.
    for (const Row& r : rows)
      if (r.models.contains(m)) mask = r.mask, subTypeMask = r.subTypeMask;
    EXPECT_EQ(SensorMaskOf(m, false), mask) << m;
    EXPECT_EQ(SensorMaskOf(m, true), subTypeMask) << m;
  }
  EXPECT_EQ(SensorMaskOf(-1, false), 0);
  for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(ChartsWithHistogramSetting(m), m == 16) << m;
}

TEST(CoreModelRows, SettingsReportModeTextsOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // Cases that set only the normal text, such as 20 and 32, leave the primary text empty, and
    // models under default expect both to be empty.
    std::string_view normal = "", primary = "";
    switch (m) {
      case 9:
      case 11: normal = "TD-PR normal", primary = "PR as primary"; break;
      case 10: normal = "TD-Compass normal", primary = "Compass as primary"; break;
      case 14: normal = "TD-Tilt normal", primary = "Tilt as primary"; break;
      case 15: normal = "TD-CompTilt normal", primary = "CompTilt as primary"; break;
      case 16: normal = "TD-Magnetic normal", primary = "Magnetic as primary"; break;
      case 17: normal = "TD-GeoMag normal", primary = "GeoMag as primary"; break;
      case 18: normal = "TL normal", primary = "L as primary"; break;
      case 20:
      case 23: normal = "T-RF normal"; break;
      case 19:
      case 22:
      case 25:
      case 33:
      case 44: normal = "Normal (T + HR)", primary = "T as primary"; break;
      case 32: normal = "Normal (T + HR + ACT)"; break;
      case 34:
      case 36:
      case 40:
      case 43: normal = "Normal (T + ACT)"; break;
      case 38:
      case 41: normal = "T+HR+ACT"; break;
      default: break;
    }
    EXPECT_EQ(NormalModeText(m), normal) << m;
    EXPECT_EQ(PrimaryMeasurementText(m), primary) << m;
    EXPECT_EQ(HasContinuousEcgMode(m), m == 25 || m == 32 || m == 33) << m;
    EXPECT_EQ(IsFirstActivityHeartModel(m), m == 32) << m;
    // Model 34 shares its normal text with 36, 40 and 43, yet it alone answers true here, so the
    // text cannot stand in for this query.
    EXPECT_EQ(IsFirstActivityOnlyModel(m), m == 34) << m;
  }
}

}  // namespace
}  // namespace velmora
