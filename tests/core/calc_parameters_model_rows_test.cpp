// The battery calculator's memory variants and sizes per model, against the
// figures of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/calc_parameters_model_rows.h"
#include "model_query_cases.h"

namespace velmora {
namespace {

// Copies the first n entries of a row's five-slot array into a vector, so that the comparison with
// a hand-written list covers length as well as values. With n = 0 the result is empty. Nothing
// here checks n, so it must lie between 0 and 5.
std::vector<int32_t> Items(const std::array<int32_t, 5>& values, std::size_t n) {
  return {values.begin(), values.begin() + std::ptrdiff_t(n)};
}

// The expected memory choices of a set of models that share them. The three lists must have the
// same length, because the test cuts all three arrays of a row at one common item count.
struct MemoryCase {
  std::set<int> models;
  std::vector<int32_t> memoryKb, kmeas, kmeasTempOnly;
  // Zero-based index into the three lists: the 2 of model 0 picks 525 from memoryKb. Model 25
  // expects -1, which picks no entry.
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
// Models 2 and 3 stay out of the shared rows because their variants depend on the edition: model 2
// offers three sizes here but a single one in the Fennick row below.
const MemoryCase kModel2 = {{2}, {65, 130, 260}, {22, 43, 87}, {44, 86, 174}, 0};
const MemoryCase kModel2Fennick = {{2}, {130}, {43}, {86}, 0};
const MemoryCase kModel3 = {{3}, {65, 130}, {21, 43}, {43, 87}, 0};
const MemoryCase kModel3Quorra = {{3}, {65, 131, 262}, {21, 65, 131}, {43, 65, 131}, 0};

// Builds the full table of one edition by appending its rows for models 2 and 3 to a copy of the
// shared ones. The shared list has no entry for either model, so the appended rows never compete
// with another match.
std::vector<MemoryCase> With(MemoryCase a, MemoryCase b) {
  std::vector<MemoryCase> rows(kSharedRows);
  rows.push_back(a);
  rows.push_back(b);
  return rows;
}

// Walks through all models in all four editions, so a variant that leaks from one edition into
// another shows up as well as a wrong figure.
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
      // A model that no row names keeps these empty lists and default item 0. Model 1, for
      // example, must therefore report an item count of 0, since a larger count would make the
      // compared vectors longer than the expected ones.
      MemoryCase expected{{}, {}, {}, {}, 0};
      // The search does not stop at a match, so a model listed in two rows would silently take the
      // later one. Keep each model in a single row per edition.
      for (const MemoryCase& c : e.rows)
        if (c.models.contains(m)) expected = c;
      const TCalcMemoryRow row = CalcMemoryRowOf(m, e.edition);
      // The count comes from the row itself and is checked only through the lengths below: for
      // model 4 it has to be 4, and whatever the fifth slot holds is not compared.
      const std::size_t n = CalcMemoryItemCount(row);
      EXPECT_EQ(Items(row.memoryKb, n), expected.memoryKb) << m;
      EXPECT_EQ(Items(row.kmeas, n), expected.kmeas) << m;
      EXPECT_EQ(Items(row.kmeasTempOnly, n), expected.kmeasTempOnly) << m;
      EXPECT_EQ(row.defaultItem, expected.defaultItem) << m;
    }
    // A number below the first model must give a row without items, in whichever edition is asked.
    EXPECT_EQ(CalcMemoryItemCount(CalcMemoryRowOf(-1, e.edition)), 0u);
  }
}

// Byte sizes belong to the same item positions as the kilobyte variants: model 4 lists 130, 260,
// 390 and 790 there, and 130746, 261821, 392874 and 786101 here. Models without an entry must
// return an empty list.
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

// The boxes a few models show, written out from the recorder documentation.
TEST(CalcParametersModelRows, TheBoxesOfTheModelsWithBoxesOfTheirOwn) {
  // A member that an initializer leaves out keeps the default of TCalcControlsRow, so an empty {}
  // asserts that the model has no box settings of its own in that edition. Models 2 and 3 appear
  // twice because their boxes change with the edition.
  const struct {
    int type;
    TApplicationType edition;
    TCalcControlsRow row;
  } cases[] = {
      {4, atVelmora, {.burst = CalcBox::Enabled, .burstTick = CalcBurstTick::AboveFirmware, .burstAboveFirmware = 13}},
      {14,
       atQuorra,
       {.burst = CalcBox::Enabled,
        .burstTick = CalcBurstTick::AboveFirmware,
        .burstAboveFirmware = 4,
        .tempOnly = CalcBox::Unshown}},
      {2,
       atFennick,
       {.burst = CalcBox::Enabled,
        .burstCaption = "High Temp. Batt.",
        .burstTick = CalcBurstTick::AboveFirmware,
        .burstAboveFirmware = 20}},
      {2, atVelmora, {}},
      {3, atDulse, {.tempOnlyPanel = CalcPanel::Shown, .burst = CalcBox::Hidden, .tempOnly = CalcBox::Enabled}},
      {3,
       atQuorra,
       {.tempOnlyPanel = CalcPanel::Shown,
        .burst = CalcBox::Disabled,
        .burstCaption = "T16 type",
        .burstTick = CalcBurstTick::StoredFlag,
        .burstFlag = CalcVariantFlag::T16,
        .tempOnly = CalcBox::Hidden,
        .flaggedItemFirmware = 40}},
      {19,
       atVelmora,
       {.tempOnlyPanel = CalcPanel::Shown,
        .burst = CalcBox::Disabled,
        .burstCaption = "Long ECG option",
        .burstTick = CalcBurstTick::NewOrEarlierItem,
        .burstItem = 2,
        .tempOnly = CalcBox::Hidden}},
      {44,
       atVelmora,
       {.tempOnlyPanel = CalcPanel::Shown,
        .burst = CalcBox::Enabled,
        .burstCaption = "Long ECG option",
        .burstTick = CalcBurstTick::LongBufferFirmware,
        .tempOnly = CalcBox::Hidden}},
      {21, atVelmora, {.ctFromSubType = true, .usagePanel = true}},
      {18, atVelmora, {.itemIndex = 0}},
      {39,
       atVelmora,
       {.tempOnlyPanel = CalcPanel::Shown,
        .tempOnly = CalcBox::Enabled,
        .tempOnlyCaption = "Recharge version<16",
        .tempOnlyFlag = CalcVariantFlag::OldFirmwareCharged}},
      {41, atVelmora, {.tempOnlyPanel = CalcPanel::Hidden}},
      {1, atVelmora, {}},
      {42, atVelmora, {}},
  };
  // The rows are compared as a whole inside EXPECT_TRUE, so a failure prints no member values; the
  // message supplies the model and edition needed to find the row.
  for (const auto& c : cases)
    EXPECT_TRUE(CalcControlsRowOf(c.type, c.edition) == c.row) << "model " << c.type << ", edition " << int(c.edition);
  // A number that is no model must fall back to the default row.
  EXPECT_TRUE(CalcControlsRowOf(-1, atVelmora) == TCalcControlsRow{});
}

// What OK sets for a few models, written out from the recorder documentation.
TEST(CalcParametersModelRows, TheChoicesOfTheModelsWithChoicesOfTheirOwn) {
  // Model 0 has both kinds of choice: one that is set whichever item is picked, and one per memory
  // item.
  const TCalcChoiceRow zero = CalcChoiceRowOf(0, atVelmora);
  EXPECT_TRUE(zero.always ==
              (TCalcItemChoice{.firmware = Firmware(17), .burstFirmware = Firmware(23), .burstFlag = true}));
  // The positional lists follow the member order, so the {} holds the place of the burst firmware
  // and the 0 after it is compared with the fourth member. Item 0 is the 130 KB variant, here as
  // 130859 bytes.
  EXPECT_TRUE(zero.items[0] == (TCalcItemChoice{SizeOf(130859), Firmware(11), {}, 0}));
  EXPECT_TRUE(zero.items[1] == (TCalcItemChoice{SizeOf(261927), Firmware(14), {}, 0}));
  EXPECT_TRUE(zero.items[4] == (TCalcItemChoice{SizeOf(1048335)}));
  EXPECT_EQ(zero.itemFlag, CalcVariantFlag::HighRes);
  EXPECT_EQ(zero.burstFlag, CalcVariantFlag::HighRes);

  // In this edition model 2 has a single memory variant, so its size sits in the common choice.
  // The other editions offer three, and there item 2, the 260 KB variant, carries its own 261821
  // bytes.
  EXPECT_TRUE(CalcChoiceRowOf(2, atFennick).always == (TCalcItemChoice{SizeOf(130751), Firmware(19), Firmware(21)}));
  EXPECT_TRUE(CalcChoiceRowOf(2, atVelmora).items[2] == (TCalcItemChoice{SizeOf(261821)}));
  // The same item index means different memory in two editions: item 1 of model 3 is 131070 bytes
  // here and 130751 bytes in the Velmora edition checked below.
  const TCalcChoiceRow quorra3 = CalcChoiceRowOf(3, atQuorra);
  EXPECT_TRUE(quorra3.items[1] == (TCalcItemChoice{SizeOf(131070), Firmware(31), {}, 1}));
  EXPECT_EQ(quorra3.burstSetsItemFlagFrom, 1);
  EXPECT_TRUE(CalcChoiceRowOf(3, atVelmora).items[1] == (TCalcItemChoice{SizeOf(130751)}));

  // Model 13 keeps a second item list for the temperature-only variant. Its third item is filled
  // in only there, so the entry in the plain list must stay at its defaults.
  const TCalcChoiceRow thirteen = CalcChoiceRowOf(13, atVelmora);
  EXPECT_TRUE(thirteen.tempOnlyVariant);
  EXPECT_TRUE(thirteen.items[2] == TCalcItemChoice{}) << "the third item wants the temperature-only variant";
  EXPECT_TRUE(thirteen.tempOnlyItems[2] == (TCalcItemChoice{SizeOf(130749), Firmware(11), {}, 1, false, 1, -1, 1}));

  const TCalcChoiceRow sixteen = CalcChoiceRowOf(16, atVelmora);
  EXPECT_TRUE(sixteen.items[1] == (TCalcItemChoice{SizeOf(392379), Firmware(5), Firmware(8), 0, true}));
  EXPECT_EQ(sixteen.burstFlag, CalcVariantFlag::NewMagChip);

  EXPECT_EQ(CalcChoiceRowOf(22, atVelmora).burstItem, 1);
  EXPECT_EQ(CalcChoiceRowOf(25, atVelmora).burstItem, 2);
  EXPECT_TRUE(CalcChoiceRowOf(33, atVelmora).always ==
              (TCalcItemChoice{kModelDataSize, kLatestFirmware, kLongBufferFirmware}));
  EXPECT_EQ(CalcChoiceRowOf(41, atVelmora).sameFromItem, 1);
  EXPECT_EQ(CalcChoiceRowOf(35, atVelmora).panelBurstFlag, CalcVariantFlag::ExtendedBurst);
  EXPECT_EQ(CalcChoiceRowOf(39, atVelmora).panelBurstFlag, CalcVariantFlag::None);
  EXPECT_EQ(CalcChoiceRowOf(39, atVelmora).panelTempOnlyFlag, CalcVariantFlag::OldFirmwareCharged);
  EXPECT_TRUE(CalcChoiceRowOf(37, atVelmora).dremoTemperature);
  // The sensor mode is checked for all models, so the 0 of the unlisted ones is asserted too:
  // models 5 and 8 give 3, model 21 gives 4.
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const int ctMode = m == 5 || m == 8 ? 3 : m == 21 ? 4 : 0;
    EXPECT_EQ(CalcChoiceRowOf(m, atVelmora).ctSensorMode, ctMode) << m;
  }
}

// The models OK gives their whole memory (or the chosen size) without a row of their own.
TEST(CalcParametersModelRows, ModelsWithoutChoicesOfTheirOwn) {
  // The set works in both directions: a listed model must return the default row and an unlisted
  // one must differ from it. Giving a model its first own choice therefore means removing its
  // number here, and the same set has to hold in all four editions.
  const std::set<int> without = {1, 6, 7, 9, 10, 11, 15, 17, 18, 20, 23, 24, 26, 28, 30, 31, 34, 36, 38, 40, 43};
  for (TApplicationType e : {atVelmora, atFennick, atQuorra, atDulse})
    for (int m = 0; m < int(kLoggerTypeCount); ++m)
      EXPECT_EQ(CalcChoiceRowOf(m, e) == TCalcChoiceRow{}, without.contains(m)) << m << ", edition " << int(e);
  // The count of models is the first number past the last one, which must give the default row as
  // well.
  EXPECT_TRUE(CalcChoiceRowOf(int(kLoggerTypeCount), atVelmora) == TCalcChoiceRow{});
}

}  // namespace
}  // namespace velmora
