// The settings checksum's per-model ranges, for every model, against the
// registers of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/checksum.h"
#include "core/checksum_model_rows.h"
#include "model_query_cases.h"

namespace velmora {
namespace {

const test::ModelQueryCase kQueries[] = {
    {"own first range end", HasOwnFirstCrcRangeEnd, ModelsIn("18, 21, 27, 29, 35, 39, 42")},
    {"first range to 143", EndsFirstCrcRangeAt143, ModelsIn("29, 37")},
};

TEST(ChecksumModelRows, FirstRangeQueriesOfEveryModel) { test::ExpectModelQueries(kQueries); }

// The second range of each model, for a plain recorder and for the firmware variants that
// move its end.
struct SecondRangeCase {
  std::set<int> models;
  uint16_t first, last;
  uint16_t lastFirstFirmware, lastOldCtd, lastOldMagnetic;
};

TEST(ChecksumModelRows, SecondRangeOfEveryModelAndFirmwareVariant) {
  constexpr uint16_t kSize = 300;  // the settings size the heart and activity recorders end at
  const SecondRangeCase cases[] = {
      {{0, 24, 30}, 90, 149, 149, 149, 149},
      {{1}, 90, 475, 397, 475, 475},
      {{26, 31}, 90, 475, 475, 475, 475},
      {{2, 3, 4, 12, 13, 18, 20, 23}, 140, 319, 319, 319, 319},
      {{19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44}, 140, kSize, kSize, kSize, kSize},
      {{5}, 140, 731, 731, 475, 731},
      {{6}, 194, 399, 399, 399, 399},
      {{7, 11}, 140, 349, 349, 349, 349},
      {{8}, 140, 731, 731, 731, 731},
      {{9, 10, 14, 15}, 140, 575, 575, 575, 575},
      {{16}, 140, 831, 831, 831, 575},
      {{17}, 140, 1022, 1022, 1022, 1022},
      {{21, 27, 35, 39, 42}, 140, 1156, 1156, 1156, 1156},
      {{28}, 321, 1024, 1024, 1024, 1024},
      {{29, 37}, 161, 352, 352, 352, 352},
  };
  std::set<int> seen;
  for (const SecondRangeCase& c : cases) {
    for (int m : c.models) {
      seen.insert(m);
      const auto type = TLoggerType(m);
      const auto second = [&](SettingsCrcVariant v) { return SettingsCrcRanges(type, v).back(); };
      const RegisterRange plain{c.first, c.last};
      EXPECT_EQ(second({2, kSize}), plain) << m;
      EXPECT_EQ(second({1, kSize}), (RegisterRange{c.first, c.lastFirstFirmware})) << m;
      EXPECT_EQ(second({2, kSize, false, true}), (RegisterRange{c.first, c.lastOldCtd})) << m;
      EXPECT_EQ(second({2, kSize, false, false, true}), (RegisterRange{c.first, c.lastOldMagnetic})) << m;
    }
  }
  EXPECT_EQ(seen.size(), kLoggerTypeCount);
}

}  // namespace
}  // namespace velmora
