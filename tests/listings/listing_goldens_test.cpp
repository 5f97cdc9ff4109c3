// Every listing of a set of recorder models compared byte for byte with the
// listings worked out by hand (tests/data/listings, see make_goldens.py there).
#include <filesystem>
#include <string>

#include "listings_fixture.h"
#include "shell/temp_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The folder name serves twice, as the place of the input and golden files and as the test's name
// suffix. It must be unique and keep to letters, digits and underscores, as GoogleTest requires of
// parameter names.
struct GoldenCase {
  const char* folder;
  int type;
  int firmware;
  RecorderVariant variant;
};

// Model 3 appears with four firmware versions, each with its own goldens. Flags left out of the
// braces stay false.
const GoldenCase kCases[] = {
    {"m0", 0, 22, {.type0Fw22 = true}},
    {"m2", 2, 5, {}},
    {"m3fw10", 3, 10, {}},
    {"m3fw11", 3, 11, {}},
    {"m3fw17", 3, 17, {}},
    {"m3fw20", 3, 20, {}},
    {"m5", 5, 8, {}},
    {"m16", 16, 5, {.magneticNewLayout = true}},
    {"m19", 19, 7, {}},
    {"m21", 21, 5, {}},
    {"m28", 28, 3, {}},
    {"m42", 42, 3, {}},
};

class ListingGoldens : public ListingsTest, public ::testing::WithParamInterface<GoldenCase> {};

// The golden with the listing's own name and the clock filled in.
std::string Expected(const fs::path& golden, const fs::path& listing) {
  std::string text = ListingsTest::ReadBytes(golden);
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@FILE@", listing.string()},
                                    std::pair<std::string, std::string>{"@NOW@", kFixedNow}}) {
    // The search resumes behind the inserted value, so a path that happened to contain the mark
    // itself could not make the loop run forever.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

TEST_P(ListingGoldens, EveryListingMatchesTheWorkedOutOne) {
  const GoldenCase& c = GetParam();
  const fs::path data = fs::path(VELMORA_TEST_DATA) / "listings" / c.folder;
  TempDir dir;
  // The inputs are copied because the listings are written beside them; the test data folder stays
  // unchanged.
  for (const char* ext : {".MED", ".MDD", ".RDD", ".MRD"})
    fs::copy_file(data / (std::string("7X") + ext), dir / (std::string("7X") + ext));
  UseRecorder(c.type, c.firmware, c.variant);
  const fs::path base = dir / "7X.MID";

  EXPECT_TRUE(writer_.WriteMedListing(base));
  EXPECT_TRUE(writer_.WriteMddListing(base));
  EXPECT_TRUE(writer_.WriteRddListing(base, 7, true));
  EXPECT_TRUE(writer_.WriteMrdListing(base));
  const uint16_t errors = writer_.WriteMedMddComparison(base, ProgramSession());
  // Identical images would produce no .DMD at all, so each case needs at least one difference for
  // the loop below to have a comparison to read.
  EXPECT_GT(errors, 0);
  EXPECT_EQ(ProgramSession().gCompareErrors, errors);

  for (const char* ext : {".MET", ".MDR", ".RDR", ".MRT", ".DMD"}) {
    SCOPED_TRACE(ext);
    // The full path is needed, not just the name: it is what Expected puts in place of @FILE@.
    const fs::path listing = dir / (std::string("7X") + ext);
    EXPECT_EQ(ReadBytes(listing), Expected(data / (std::string("7X") + ext), listing));
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ListingGoldens, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace velmora::test
