// The firmware a recorder chosen without a connection is taken to have, per
// model and edition, against the versions of the recorder documentation
// written out here by hand.
#include <gtest/gtest.h>

#include <optional>

#include "core/default_firmware_model_rows.h"
#include "model_query_cases.h"

namespace velmora {
namespace {

struct DefaultCase {
  int model;
  std::optional<uint8_t> quorra, fennick, others;  // none: the newest known firmware
};

TEST(DefaultFirmwareModelRows, FirmwareOfEveryModelInEachEdition) {
  const DefaultCase cases[] = {
      {0, 23, 23, 23},
      {2, std::nullopt, 19, std::nullopt},
      {3, 31, 14, 14},
      {5, 15, std::nullopt, 15},
      {13, 10, 9, 9},
      {16, 5, std::nullopt, 5},
      {19, 30, 30, 30},
      {22, 19, 19, 19},
      {35, 23, std::nullopt, 23},
      {41, 36, std::nullopt, 36},
  };
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    DefaultCase expected{m, std::nullopt, std::nullopt, std::nullopt};
    for (const DefaultCase& c : cases)
      if (c.model == m) expected = c;
    EXPECT_EQ(DefaultFirmware(m, atQuorra), expected.quorra) << m;
    EXPECT_EQ(DefaultFirmware(m, atFennick), expected.fennick) << m;
    for (TApplicationType edition : {atVelmora, atDulse, atTessaro, atHarrowin, atKrestel, atSolvane, atPellam})
      EXPECT_EQ(DefaultFirmware(m, edition), expected.others) << m << " edition " << int(edition);
  }
  EXPECT_EQ(DefaultFirmware(-1, atVelmora), std::nullopt);
}

const test::ModelQueryCase kDefaultFirmwareQueries[] = {
    {"sub-type by edition", SetsSubTypeByEdition, ModelsIn("13")},
};

TEST(DefaultFirmwareModelRows, SubTypeFollowsTheEditionForItsModelsOnly) { test::ExpectModelQueries(kDefaultFirmwareQueries); }

}  // namespace
}  // namespace velmora
