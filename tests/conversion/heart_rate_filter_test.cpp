// The heart-rate quality filter: each case is one pass (or two) of samples with the heart rate
// and QI the filter must leave, worked out by hand from the dialog's choices.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "conversion/heart_rate_filter.h"

namespace velmora {
namespace {

// Runs a table of filter settings and sample sequences through TQIFilter and compares what comes
// out with the expected rate and QI. Each table entry becomes one parameterised test with a filter
// of its own, and its samples are fed in order, because an earlier sample can decide what a later
// one turns into. A sample marked as first goes to First and the others to Other, so one entry can
// hold several passes. An empty optional stands for a removed value.
constexpr std::optional<uint16_t> N = std::nullopt;
constexpr bool kFirst = true, kLater = false;

// Filled by position in the table: the call to use, the rate and QI going in, then the rate and QI
// expected out. In the last-good cases the two expectations part: 99 with QI 2 after a good 65
// gives 65 with QI 2.
struct Sample {
  bool first;
  uint16_t hr, qi;
  std::optional<uint16_t> wantHr, wantQi;
};

// The order of the samples is part of the case. With reconvert false the settings must have no
// effect: 250 with QI 3 passes although it is above 180 and its QI is bad.
struct FilterCase {
  std::string name;
  HeartRateFilterSettings settings;
  bool reconvert;
  std::vector<Sample> samples;
};

// The filter is switched on here; a case for the switched-off filter spells its settings out. As
// the cases use them, def 0, 1 and 2 make QI 3, QI 2 and up, and QI 1 and up bad, while 3 judges
// by the limits alone, whatever andOr says. Otherwise andOr 0 ignores the limits, 1 needs both
// faults and 2 either one.
HeartRateFilterSettings Qi(uint16_t def, uint16_t out, uint16_t andOr, uint16_t low = 40, uint16_t high = 180) {
  return {true, def, out, andOr, low, high};
}
constexpr uint16_t kLastGood = 0, kRemove = 1;

// In the AND, last good case, 100 with QI 0 becomes the model. 150 with QI 3 is inside the limits
// and 200 with QI 0 has a good QI, so both pass, yet neither replaces the model: 190 with QI 3
// fails on both counts and shows 100.
const std::vector<FilterCase>& Cases() {
  static const std::vector<FilterCase> cases = {
      {"filter on but the conversion after a retrieval",
       Qi(0, kRemove, 2),
       false,
       {{kFirst, 70, 3, 70, 3}, {kLater, 250, 3, 250, 3}}},
      {"filter off on a reconversion",
       {false, 0, kRemove, 2, 40, 180},
       true,
       {{kFirst, 70, 3, 70, 3}, {kLater, 250, 3, 250, 3}}},
      {"QI=3, remove: only QI 3 goes, the first sample too",
       Qi(0, kRemove, 0),
       true,
       {{kFirst, 90, 3, N, N},
        {kLater, 70, 0, 70, 0},
        {kLater, 71, 1, 71, 1},
        {kLater, 72, 2, 72, 2},
        {kLater, 73, 3, N, N},
        {kLater, 300, 0, 300, 0}}},
      {"QI=3 and 2, remove",
       Qi(1, kRemove, 0),
       true,
       {{kFirst, 70, 1, 70, 1}, {kLater, 71, 2, N, N}, {kLater, 72, 3, N, N}, {kLater, 73, 0, 73, 0}}},
      {"QI=3, 2 and 1, remove",
       Qi(2, kRemove, 0),
       true,
       {{kFirst, 70, 0, 70, 0}, {kLater, 71, 1, N, N}, {kLater, 72, 2, N, N}}},
      {"QI=3, 2 and 1, last good: a bad sample shows the last QI-0 rate with its own QI",
       Qi(2, kLastGood, 0),
       true,
       {{kFirst, 60, 0, 60, 0},
        {kLater, 65, 0, 65, 0},
        {kLater, 99, 2, 65, 2},
        {kLater, 70, 1, 65, 1},
        {kLater, 75, 0, 75, 0},
        {kLater, 80, 3, 75, 3}}},
      {"last good: a good first sample is the model, a bad one is not",
       Qi(0, kLastGood, 0),
       true,
       {{kFirst, 55, 0, 55, 0}, {kLater, 200, 3, 55, 3}}},
      {"last good: bad samples pass until a good one is seen",
       Qi(0, kLastGood, 0),
       true,
       {{kFirst, 50, 3, 50, 3}, {kLater, 200, 3, 200, 3}, {kLater, 60, 0, 60, 0}, {kLater, 210, 3, 60, 3}}},
      {"last good: a new pass starts afresh",
       Qi(0, kLastGood, 0),
       true,
       {{kFirst, 60, 0, 60, 0}, {kLater, 70, 3, 60, 3}, {kFirst, 90, 3, 90, 3}, {kLater, 95, 3, 95, 3}}},
      {"only limits, remove: the bounds are inclusive",
       Qi(3, kRemove, 0),
       true,
       {{kFirst, 40, 3, 40, 3}, {kLater, 180, 3, 180, 3}, {kLater, 39, 0, N, N}, {kLater, 181, 0, N, N}}},
      {"only limits, remove: the first sample too", Qi(3, kRemove, 1), true, {{kFirst, 39, 0, N, N}}},
      {"only limits, last good: the QI plays no part",
       Qi(3, kLastGood, 0),
       true,
       {{kFirst, 30, 0, 30, 0},
        {kLater, 35, 0, 35, 0},
        {kLater, 100, 1, 100, 1},
        {kLater, 200, 2, 100, 2},
        {kLater, 120, 3, 120, 3},
        {kLater, 20, 0, 120, 0}}},
      {"only limits, last good: a first sample inside is the model",
       Qi(3, kLastGood, 2),
       true,
       {{kFirst, 50, 3, 50, 3}, {kLater, 300, 0, 50, 0}}},
      {"AND, remove: bad QI and outside the limits",
       Qi(0, kRemove, 1),
       true,
       {{kFirst, 100, 3, 100, 3}, {kLater, 200, 0, 200, 0}, {kLater, 200, 3, N, N}, {kLater, 30, 3, N, N}}},
      {"OR, remove: bad QI or outside the limits",
       Qi(0, kRemove, 2),
       true,
       {{kFirst, 100, 3, N, N}, {kLater, 200, 0, N, N}, {kLater, 100, 2, 100, 2}, {kLater, 40, 0, 40, 0}}},
      {"AND, last good: bad inside and good outside pass; good outside is no model",
       Qi(0, kLastGood, 1),
       true,
       {{kFirst, 100, 0, 100, 0},
        {kLater, 150, 3, 150, 3},
        {kLater, 200, 0, 200, 0},
        {kLater, 190, 3, 100, 3},
        {kLater, 120, 0, 120, 0},
        {kLater, 10, 3, 120, 3}}},
      {"OR, last good: good outside replaced once a model exists",
       Qi(0, kLastGood, 2),
       true,
       {{kFirst, 200, 0, 200, 0},
        {kLater, 190, 0, 190, 0},
        {kLater, 100, 0, 100, 0},
        {kLater, 150, 3, 100, 3},
        {kLater, 250, 0, 100, 0},
        {kLater, 160, 1, 160, 1}}},
      {"lower limit above the upper: every rate is outside",
       Qi(3, kRemove, 0, 100, 50),
       true,
       {{kFirst, 75, 0, N, N}, {kLater, 100, 0, N, N}, {kLater, 50, 0, N, N}}},
      {"lower limit above the upper, OR last good: nothing becomes the model",
       Qi(0, kLastGood, 2, 100, 50),
       true,
       {{kFirst, 75, 0, 75, 0}, {kLater, 80, 3, 80, 3}}},
      {"a QI definition not offered removes nothing",
       Qi(4, kRemove, 0),
       true,
       {{kFirst, 70, 3, 70, 3}, {kLater, 71, 0, 71, 0}}},
      {"a QI definition not offered has no good sample to show",
       Qi(4, kLastGood, 0),
       true,
       {{kFirst, 70, 0, 70, 0}, {kLater, 80, 3, 80, 3}}},
  };
  return cases;
}

class HeartRateFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(HeartRateFilterTest, LeavesTheExpectedRateAndQi) {
  const FilterCase& c = GetParam();
  // One filter serves the whole case, so the last good rate carries from sample to sample and a
  // second First in the same case can show that it is forgotten.
  TQIFilter filter(c.settings);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const Sample& s = c.samples[i];
    const FilteredHeartRate got =
        s.first ? filter.First(c.reconvert, s.hr, s.qi) : filter.Other(c.reconvert, s.hr, s.qi);
    // A mismatch does not end the loop, so one wrong model can show up as several failing samples;
    // look at the lowest index first.
    EXPECT_EQ(got, (FilteredHeartRate{s.wantHr, s.wantQi})) << "sample " << i << ": " << s.hr << " bpm, QI " << s.qi;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeartRateFilterTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                           // GoogleTest allows no spaces or punctuation such as commas in these
                           // names, so the zero-based index is used instead of the case's
                           // description. Inserting a case renumbers those after it.
                           return "case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace velmora
