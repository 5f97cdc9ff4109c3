// The link's per-model facts of single firmware versions and connection
// flags, against the models and versions of the recorder documentation
// written out here by hand.
#include <gtest/gtest.h>

#include <string_view>

#include "core/link_variant_model_rows.h"
#include "core/packet_layout_model_rows.h"
#include "model_query_cases.h"

namespace velmora {
namespace {

// The shared checker runs each query over the whole model range, so a model left out of a list
// here is asserted false, not skipped.
const test::ModelQueryCase kLinkVariantQueries[] = {
    {"older CTD firmware flag", HoldsOldCtdFirmwareFlag, ModelsIn("5")},
    {"G2 named in the retrieval report", NamesG2InRetrievalReport, ModelsIn("22")},
    {"conductivity sub-type", HasConductivitySubType, ModelsIn("5")},
    {"paged flash memory", HasPagedFlashMemory, ModelsIn("12")},
};

TEST(LinkVariantModelRows, ModelQueriesOfEveryModel) { test::ExpectModelQueries(kLinkVariantQueries); }

// The model list mainly excludes: models outside it must answer false at the sampled firmware
// versions, while models inside it are checked only at the versions written out. The answer need
// not be a threshold: model 13 has the early 64 KiB banks at 6 and 8 but not at 5, 7 or 9.
const test::VersionQueryCase kVersionQueries[] = {
    {"register 50 at 142", StartsFirstFirmwareAt142, ModelsIn("1"), {{1, 1, true}, {1, 0, false}, {1, 2, false}}},
    {"register 50 cleared",
     ClearsAddressRegister50,
     ModelsIn("19, 25, 33, 44"),
     {{33, 0, true},
      {33, 40, true},
      {44, 0, true},
      {25, 5, false},
      {25, 6, true},
      {25, 30, true},
      {19, 29, false},
      {19, 30, true},
      {19, 254, true}}},
    {"31 sectors", ErasesThirtyOneSectors, ModelsIn("12"), {{12, 13, false}, {12, 14, true}, {12, 40, true}}},
    {"fixed trim",
     KeepsFixedTrim,
     ModelsIn("25, 33"),
     {{33, 0, true}, {33, 3, true}, {33, 4, false}, {25, 5, false}, {25, 6, true}, {25, 9, true}, {25, 10, false}}},
    {"early status byte", HasEarlyStatusByte, ModelsIn("14"), {{14, 4, false}, {14, 5, true}, {14, 30, true}}},
    {"64 KiB banks of early firmware",
     HasEarlyBigBanks,
     ModelsIn("13"),
     {{13, 5, false}, {13, 6, true}, {13, 7, false}, {13, 8, true}, {13, 9, false}}},
};

TEST(LinkVariantModelRows, FirmwareGatedQueriesOfEveryModel) { test::ExpectVersionQueries(kVersionQueries); }

TEST(LinkVariantModelRows, TotalEraseCountsThirtyOneBlocksOnTheTarvikCtdOnly) {
  // Model 21 alone answers "31"; comparing string views checks the characters, not pointers.
  for (int m = 0; m < int(kLoggerTypeCount); ++m)
    EXPECT_EQ(TotalEraseBlockText(m), m == 21 ? std::string_view("31") : std::string_view("45")) << m;
  // A value outside the table gets the common text "45", the same as an ordinary model, so the
  // result does not show that the model was unknown.
  EXPECT_EQ(TotalEraseBlockText(-1), "45");
}

}  // namespace
}  // namespace velmora
