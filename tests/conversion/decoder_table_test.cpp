// Every conversion kind of the kind table goes through the decoder table: a kind with a decoder
// converts a golden case byte for byte, a kind without one is refused in the user's words and
// leaves no output. A kind cannot be registered on one side only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_kind.h"
#include "conversion/decoders/decoder_table.h"
#include "conversion/activity_golden_cases.h"
#include "conversion/bird_golden_cases.h"
#include "conversion/ctd_golden_cases.h"
#include "conversion/sat_tag_golden_cases.h"
#include "conversion/tilt_golden_cases.h"
#include "conversion/heart_golden_cases.h"
#include "conversion/two_axis_golden_cases.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// The recorder fields that decide the conversion kind. The defaults let a row give just type and
// firmware when the rest plays no part.
struct Recorder {
  int type, recVersion;
  bool subTypeActive = false;
  uint8_t sensorMode = 0;
  bool type0Fw22 = false;
};

// The kinds without a decoder: a recorder of each and the refusal it meets.
struct Refusal {
  uint8_t kind;
  Recorder recorder;
  // A view does not own its text, so give it a string literal or something else that outlives the
  // table.
  std::string_view text;
};

// Every conversion kind has its decoder now; a kind added without one is listed here with its
// refusal text until it has.
const std::vector<Refusal> kRefusals = {};

// Derives the kind from the job's recorder just as the tests need it. The values go in by
// position, with the sub-type before the firmware, unlike in Recorder above. For example, model 5
// with firmware 5 gives ckCtdSubType when its sub-type is active and ckCtd when it is not.
uint8_t KindOf(const ConversionRecorder& r) {
  return DeriveConversionKind({r.typeNr, r.subTypeActive, r.recVersion, r.sensorMode, r.type0Fw22});
}

class DecoderTableTest : public test::GoldenConversionTest {
 protected:
  DecoderTableTest() : GoldenConversionTest("velmora_decoders_") {}

  // A golden case of each kind with a decoder, from the golden conversions.
  struct Golden {
    // The kind this case stands for; the test checks it against the kind derived from the job's
    // recorder.
    uint8_t kind;
    std::string folder, name;
    ConversionJob job;
  };

  // Builds the jobs before the first folder is emptied, so a job must not count on files already
  // placed in the folder.
  std::vector<Golden> Goldens() {
    using namespace test;
    // Set up apart from the table because it needs two more fields after its helper has run: an
    // extra raw temperature of 2345, marked as valid.
    ConversionJob closing = Model0(Job(0, 21, 500, "T500"));
    closing.recorder.extraTempValid = true;
    closing.recorder.extraTempRaw = 2345;
    // One row per kind: the test takes the first match, so a second row for the same kind would
    // never be converted.
    return {
        {ckBasic, "model0_fw21", "T500", closing},
        {ckSubType2, "model3_p", "U78", Model3(Job(3, 10, 78, "U78"), 2)},
        {ckTdEquivalent, "model0_fw22", "T501", Model0Firmware22(Job(0, 22, 501, "T501"))},
        {ckTiVersion1, "model1_fw1", "P111", Model1Firmware1(Job(1, 1, 111, "P111"))},
        {ckTiCorrected, "model26_ti", "O606", Model26(Job(26, 2, 606, "O606"))},
        {ckLoadCell, "model31_kg", "SLL310", Model31(Job(31, 2, 310, "SLL310"), eKilogram)},
        {ckDefault, "model4_burst", "C400", Model4Burst(Job(4, 5, 400, "C400"))},
        {ckCtdSubType, "model5_ct", "S501", Model5Ct(Job(5, 5, 501, "S501"))},
        {ckCtd, "model5_ctd", "S500", Model5Ctd(Job(5, 5, 500, "S500"))},
        {ckTarvikCtd, "model21_ctd", "A210", Model21(Job(21, 10, 210, "A210"))},
        {ckTarvikTD, "model27_burst", "D270", Model27Bursts(Job(27, 13, 270, "D270"))},
        {ckTarvikZellUsb, "model42_usb", "LTL420", Model42(Job(42, 10, 420, "LTL420"))},
        {ckTiltCompass, "model14_bursts", "H140", Model14Bursts(Job(14, 5, 140, "H140"))},
        {ckTarvikTilt, "model35_bursts", "SXL350", Model35Bursts(Job(35, 20, 350, "SXL350"), false)},
        {ckTarvikCompass, "model39_compass", "SCL390", Model39(Job(39, 20, 390, "SCL390"))},
        {ckActivityG2, "model36_act", "MXL360", Model36Buffers(Job(36, 10, 360, "MXL360"))},
        {ckWiskActivity, "model40_act", "MWL400", Model40Summaries(Job(40, 3, 400, "MWL400"))},
        {ckHeartActivityG2, "model38_mode7", "MAL387", Model38Mode(Job(38, 10, 387, "MAL387"), 7)},
        {ckActivity, "model34_act", "CXL340", Model34FullPairs(Job(34, 10, 340, "CXL340"))},
        {ckHeartActivity, "model32_hract", "CHL320", Model32FullBlocks(Job(32, 10, 320, "CHL320"))},
        {ckHeartOld, "model19_fw4", "UHL190", Model19Bursts(Job(19, 4, 190, "UHL190"))},
        {ckHeart, "model22_recon", "UHT220", Model22Reconversion(Job(22, 10, 220, "UHT220"))},
        {ckPitchRoll, "model9_pr", "X900", TwoAxis(Job(9, 10, 900, "X900"))},
        {ckCompass, "model10_compass", "Q1000", TwoAxis(Job(10, 1, 1000, "Q1000"))},
        {ckBird, "model18_bird", "W40", Model18(Job(18, 10, 40, "W40"))},
        {ckPTHessal, "model28_tag_cal", "Z29", Model28Calibration(Job(28, 10, 28, "Z29"))},
    };
  }

  // Each case starts in an empty folder.
  void EmptyFolder() {
    // Files of the case before would otherwise count as outputs of a refused conversion, which
    // ExpectRefused finds by listing the folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Converts a small raw file for the refusal's recorder and expects UnsupportedKindError with the
  // listed text, and nothing in the folder but the input.
  void ExpectRefused(const Refusal& refusal) {
    const Recorder& r = refusal.recorder;
    ConversionJob job = Job(r.type, r.recVersion, 900, "R900");
    job.recorder.subTypeActive = r.subTypeActive;
    job.recorder.sensorMode = r.sensorMode;
    job.recorder.type0Fw22 = r.type0Fw22;
    // Stops here if the recorder gives another kind, as the refusal met below would then belong to
    // that kind.
    ASSERT_EQ(KindOf(job.recorder), refusal.kind) << "model " << r.type;
    // The unnamed stream is closed at the end of this statement, so the six values are on disk
    // before ConvertDad reads them.
    std::ofstream(dir / "R900.DAD", std::ios::binary) << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
    try {
      const ConversionResult result = ConvertDad(job);
      // Reached whenever ConvertDad returns, even with a failed result: a refusal has to come as
      // an exception.
      ADD_FAILURE() << "model " << r.type << " was not refused: " << result.failureText;
    } catch (const UnsupportedKindError& e) {
      // Compares the characters, not the pointers, because one side is a string_view.
      EXPECT_EQ(e.what(), refusal.text);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // With a single name expected, the unspecified order of the directory listing does not matter.
    EXPECT_EQ(left, std::vector<std::string>{"R900.DAD"}) << "model " << r.type << " left outputs";
  }
};

// Walks the kind table and sends each kind to its golden case or its refusal. While kRefusals is
// empty, a kind without a golden case fails the test.
TEST_F(DecoderTableTest, EveryKindConvertsItsGoldenCaseOrIsRefused) {
  const std::vector<Golden> goldens = Goldens();
  for (uint8_t kind : ConversionKinds()) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const auto golden =
        std::find_if(goldens.begin(), goldens.end(), [kind](const Golden& g) { return g.kind == kind; });
    const auto refusal =
        std::find_if(std::begin(kRefusals), std::end(kRefusals), [kind](const Refusal& r) { return r.kind == kind; });
    const bool hasGolden = golden != goldens.end(), hasRefusal = refusal != std::end(kRefusals);
    // Must be an ASSERT: with neither entry, the code below would dereference the end of
    // kRefusals. Two bools that differ mean exactly one entry was found.
    ASSERT_NE(hasGolden, hasRefusal) << "a kind needs a golden case or a refusal here, not both";
    EXPECT_EQ(HasDecoder(kind), hasGolden)
        << (hasGolden ? "golden case without a decoder" : "decoder without a golden case");
    EmptyFolder();
    if (hasGolden) {
      // Without this check a job whose fields lead to another kind could match its files through
      // that kind's decoder, leaving this one untested.
      ASSERT_EQ(KindOf(golden->job.recorder), kind) << golden->folder;
      ExpectGolden(golden->job, golden->folder, golden->name);
    } else {
      ExpectRefused(*refusal);
    }
  }
}

// A decoder of a kind the kind table never derives, or two decoders of one kind, would be half
// registered.
TEST_F(DecoderTableTest, EveryDecoderIsOfAKindOfTheKindTable) {
  // The reverse of the test above, which starts from the kinds and so cannot notice a decoder row
  // outside them.
  const std::vector<uint8_t> kinds = ConversionKinds();
  std::vector<uint8_t> seen;
  for (const DecoderRow& row : DecoderTable()) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), row.kind), kinds.end()) << "kind " << int(row.kind);
    // Looks among the rows already passed, so a repeated kind is reported at its second row.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), row.kind), seen.end()) << "kind " << int(row.kind) << " twice";
    seen.push_back(row.kind);
    // The row must also be found by the lookup, not just stand in the table.
    EXPECT_NE(DecoderFor(row.kind, "any"), nullptr);
  }
}

}  // namespace
