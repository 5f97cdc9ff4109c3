// The battery calculator's memory variants and sizes per model, against the
// figures of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/calc_parameters_model_rows.h"
#include "model_query_cases.h"

namespace velmora {
namespace {

std::vector<int32_t> Items(const std::array<int32_t, 5>& values, std::size_t n) {
  return {values.begin(), values.begin() + std::ptrdiff_t(n)};
}

struct MemoryCase {
  std::set<int> models;
  std::vector<int32_t> memoryKb, kmeas, kmeasTempOnly;
  int defaultItem;
};

// The variants every edition shares; models 2 and 3 have their own in one edition each.
const std::initializer_list<MemoryCase> kSharedRows = {
    {{0}, {130, 260, 525, 790, 1050}, {87, 175, 349, 524, 700}, {87, 175, 260, 393, 525}, 2},
    {{4}, {130, 260, 390, 790}, {43, 87, 130, 262}, {86, 174, 260, 524}, 1},
    {{5, 8}, {200, 390}, {43, 87}, {86, 174}, 1},
    {{6}, {130, 260}, {30, 54}, {60, 108}, 1},
    {{7}, {390, 790}, {125, 251}, {250, 502}, 1},
    {{9, 11}, {260, 525}, {43, 87}, {86, 174}, 1},
    {{10}, {260, 525}, {43, 87}, {86, 174}, 0},
    {{12}, {1050, 2100}, {350, 700}, {700, 1400}, 1},
    {{13}, {16, 65, 131}, {5, 21, 43}, {10, 43, 87}, 1},
    {{14}, {260, 390}, {29, 43}, {87, 130}, 1},
    {{16}, {260, 390}, {17, 26}, {87, 130}, 1},
    {{18}, {65}, {26}, {52}, 0},
    {{19}, {65, 130, 262}, {21, 43, 87}, {43, 86, 174}, 2},
    {{21}, {33000, 66000}, {5590, 11185}, {4125, 8250}, 1},
    {{22}, {65, 130}, {43, 86}, {43, 86}, 1},
    {{25}, {65, 130, 2048}, {21, 43, 699}, {43, 86, 1398}, -1},
    {{27}, {33000, 66000}, {8389, 16777}, {8389, 16777}, 0},
    {{29, 37}, {131}, {32}, {65}, 0},
    {{32, 33, 34, 44}, {2048}, {699}, {1398}, 0},
    {{35}, {33000, 66000}, {3355, 6710}, {6710, 6710}, 0},
    {{36, 43}, {2048}, {105}, {1398}, 0},
    {{38, 41}, {2048, 16777}, {100, 799}, {1398, 1398}, 0},
    {{39}, {33000, 66000}, {1118, 2236}, {1118, 2236}, 1},
    {{40}, {1048}, {52}, {524}, 0},
    {{42}, {33000, 66000}, {16777, 33556}, {8389, 16777}, 0},
};
const MemoryCase kModel2 = {{2}, {65, 130, 260}, {22, 43, 87}, {44, 86, 174}, 0};
const MemoryCase kModel2Fennick = {{2}, {130}, {43}, {86}, 0};
const MemoryCase kModel3 = {{3}, {65, 130}, {21, 43}, {43, 87}, 0};
const MemoryCase kModel3Quorra = {{3}, {65, 131, 262}, {21, 65, 131}, {43, 65, 131}, 0};

std::vector<MemoryCase> With(MemoryCase a, MemoryCase b) {
  std::vector<MemoryCase> rows(kSharedRows);
  rows.push_back(a);
  rows.push_back(b);
  return rows;
}

TEST(CalcParametersModelRows, MemoryVariantsOfEveryModelInEachEdition) {
  const struct {
    TApplicationType edition;
    std::vector<MemoryCase> rows;
  } editions[] = {{atVelmora, With(kModel2, kModel3)},
                  {atFennick, With(kModel2Fennick, kModel3)},
                  {atQuorra, With(kModel2, kModel3Quorra)},
                  {atDulse, With(kModel2, kModel3)}};
  for (const auto& e : editions) {
    SCOPED_TRACE(testing::Message() << "edition " << int(e.edition));
    for (int m = 0; m < int(kLoggerTypeCount); ++m) {
      MemoryCase expected{{}, {}, {}, {}, 0};
      for (const MemoryCase& c : e.rows)
        if (c.models.contains(m)) expected = c;
      const TCalcMemoryRow row = CalcMemoryRowOf(m, e.edition);
      const std::size_t n = CalcMemoryItemCount(row);
      EXPECT_EQ(Items(row.memoryKb, n), expected.memoryKb) << m;
      EXPECT_EQ(Items(row.kmeas, n), expected.kmeas) << m;
      EXPECT_EQ(Items(row.kmeasTempOnly, n), expected.kmeasTempOnly) << m;
      EXPECT_EQ(row.defaultItem, expected.defaultItem) << m;
    }
    EXPECT_EQ(CalcMemoryItemCount(CalcMemoryRowOf(-1, e.edition)), 0u);
  }
}

TEST(CalcParametersModelRows, MemorySizesOfEveryModel) {
  const struct {
    std::set<int> models;
    std::vector<int32_t> bytes;
  } cases[] = {
      {{4}, {130746, 261821, 392874, 786101}},
      {{5, 8}, {195864, 392478}},
      {{6}, {130749, 261741}},
      {{7}, {392874, 786101}},
      {{9, 10, 11}, {261561, 523705}},
      {{18}, {65215}},
      {{21, 27, 35, 39, 42}, {33554432, 67108864}},
  };
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    std::vector<int32_t> expected;
    for (const auto& c : cases)
      if (c.models.contains(m)) expected = c.bytes;
    const auto sizes = CalcMemorySizes(m);
    EXPECT_EQ(std::vector<int32_t>(sizes.begin(), sizes.end()), expected) << m;
  }
  EXPECT_TRUE(CalcMemorySizes(-1).empty());
}

const test::ModelQueryCase kQueries[] = {
    {"firmware chosen by temperature only", ChoosesFirmwareByTemperatureOnly, ModelsIn("13")},
};

TEST(CalcParametersModelRows, TemperatureOnlyChoosesTheFirmwareOfItsModelsOnly) { test::ExpectModelQueries(kQueries); }

}  // namespace
}  // namespace velmora
