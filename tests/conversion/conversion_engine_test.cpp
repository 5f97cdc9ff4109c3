/*
 * Runs a whole conversion of a recorder's raw data file and checks the decisions made around it.
 * Each test has a folder of its own, and message boxes are collected instead of shown, so failures
 * can be read back. The smaller tests cover the choice of conversion kind, the measurement count
 * and the interval check. The larger ones call ConvertDad with missing, empty and valid input and
 * look at both its result and the files left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/conversion_kind.h"
#include "data/measurement_count.h"
#include "conversion/model2_job.h"
#include "core/extended_float.h"
#include "core/message_box.h"
#include "core/model_table.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

using test::PutExtended;
using test::ReadFile;

// Binary mode writes CR LF and lone LF exactly as given, and an existing file is replaced. The
// stream closes on return, so the caller can read the file at once.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class ConversionEngineTest : public test::ConversionFolderTest {
 protected:
  ConversionEngineTest() : ConversionFolderTest("velmora_conv_") {}

  // The golden model-2 job (T = -5 + 0.01·count °C, P = 0.001·count bar),
  // converted from its sequence image alone.
  ConversionJob Model2Job() {
    ConversionJob job = test::Model2Job(dir, env);
    job.recorder.rid.clear();
    return job;
  }
};

TEST_F(ConversionEngineTest, KindTableFirstMatchingRuleWins) {
  struct Case {
    KindInputs in;
    uint8_t kind;
  };
  // Neighbouring cases differ in few inputs to show which rule comes first. Type 5 with the flag
  // set goes by the fourth input, 1, 2 or 3, but without the flag it is ckCtd. Type 19 changes
  // from ckHeartOld to ckHeart between 4 and 5 in the third input.
  const Case cases[] = {
      {{0, false, 22, 0, true}, ckTdEquivalent}, {{0, false, 21, 0, false}, ckBasic},
      {{37, true, 1, 1, false}, ckTdEquivalent}, {{37, false, 1, 1, false}, ckDefault},
      {{5, true, 1, 1, false}, ckBasic},         {{5, true, 1, 2, false}, ckSubType2},
      {{5, true, 1, 3, false}, ckCtdSubType},    {{5, false, 1, 0, false}, ckCtd},
      {{1, false, 1, 0, false}, ckTiVersion1},   {{1, false, 2, 0, false}, ckTiCorrected},
      {{26, false, 2, 0, false}, ckTiCorrected}, {{31, false, 2, 0, false}, ckLoadCell},
      {{19, false, 4, 0, false}, ckHeartOld},    {{19, false, 5, 0, false}, ckHeart},
      {{2, false, 10, 0, false}, ckDefault},     {{3, true, 10, 2, false}, ckSubType2},
  };
  for (const Case& c : cases) EXPECT_EQ(DeriveConversionKind(c.in), c.kind) << "type " << c.in.typeNr;
}

TEST_F(ConversionEngineTest, NumberOfMeasurementsFromTheTailOfADataFile) {
  const fs::path f = dir / "a.DAT";
  WriteFile(f, "#1\theader\r\n17\t02.01.2024 12:00:00\t1.0\r\n18\t02.01.2024 12:01:00\t1.0");
  // The count is the number that starts the piece before the last line feed. In a file that ends
  // with a line feed this is the last row; here row 18 is unfinished, so 17 counts.
  EXPECT_EQ(GetNumberOfMeasurements(f.string()), 17);  // the second piece of the tail
  WriteFile(f, "no line feed at all");
  EXPECT_EQ(GetNumberOfMeasurements(f.string()), 0);
  std::string big(300, 'x');
  big += "\r\n42\tx\r\n43\tx";
  WriteFile(f, big);
  EXPECT_EQ(GetNumberOfMeasurements(f.string()), 42);
  // A piece that does not start with a number gives 0, as do a file without line feeds and a
  // missing file.
  WriteFile(f, "a\nabc\tx\n");
  EXPECT_EQ(GetNumberOfMeasurements(f.string()), 0);
  EXPECT_EQ(GetNumberOfMeasurements((dir / "missing.DAT").string()), 0);
}

TEST_F(ConversionEngineTest, SingleIntervalSequenceDecidesTheDiveShiftPass) {
  IntervalTable t;
  t.gIntervalSeconds[0] = 1;
  // A 0 ends the sequence, so {1, 1} is two steps of interval 1. The answer is true only while
  // each step uses that interval and it lasts one second; a 2 in third place or an interval of two
  // seconds makes it false.
  t.gIntervalSequence = {1, 1};
  EXPECT_TRUE(IsSingleIntervalSequence(t));
  t.gIntervalSequence[2] = 2;
  EXPECT_FALSE(IsSingleIntervalSequence(t));
  t.gIntervalSequence[2] = 0;
  t.gIntervalSeconds[0] = 2;
  EXPECT_FALSE(IsSingleIntervalSequence(t));
}

TEST_F(ConversionEngineTest, MissingInputLeavesEarlierOutputsAndTellsTheUser) {
  ConversionJob job = Model2Job();
  WriteFile(dir / "M123.DAT", "earlier data");
  WriteFile(dir / "M123.DAC", "earlier echo");
  const ConversionResult r = ConvertDad(job);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failureCaption, "DAD File Not Found");
  EXPECT_EQ(r.failureText, "Not found: " + (dir / "M123.DAD").string() + "\rTerminating conversion!");
  // The failure is both returned and shown, once. The assertion stops the test here because the
  // next line reads the first box.
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "DAD File Not Found");
  EXPECT_EQ(ReadFile(dir / "M123.DAT"), "earlier data");
  EXPECT_EQ(ReadFile(dir / "M123.DAC"), "earlier echo");
  // A failed run must not leave unfinished .part files beside the earlier outputs.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".part");
}

TEST_F(ConversionEngineTest, OverrideInputNamesItsExtensionInTheCaption) {
  ConversionJob job = Model2Job();
  job.testFile = (dir / "x.TST").string();
  // With an override file the caption takes that file's extension, dot included, in place of DAD.
  // An empty file is refused as well, under a caption of its own.
  EXPECT_EQ(ConvertDad(job).failureCaption, ".TST File Not Found");
  WriteFile(dir / "x.TST", "");
  EXPECT_EQ(ConvertDad(job).failureCaption, ".TST File empty");
}

// Golden files worked out by tests/data/conversion/model2_golden.py from the data-file rules.
TEST_F(ConversionEngineTest, Model2GoldenConversion) {
  ConversionJob job = Model2Job();
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion/model2/M123.DAD", dir / "M123.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  for (const char* ext : {".DAT", ".DAB", ".BPD", ".DAC", ".OOR"}) {
    const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion/model2" / (std::string("M123") + ext);
    std::string expected = ReadFile(golden);
    // The golden files hold @DIR@ where an output names its folder, since that folder changes from
    // run to run.
    if (const size_t at = expected.find("@DIR@"); at != std::string::npos) expected.replace(at, 5, dir.string());
    EXPECT_EQ(ReadFile(dir / (std::string("M123") + ext)), expected) << ext;
  }
  EXPECT_EQ(r.gMeasNr, 7);
  EXPECT_EQ(r.titles.gConvSeriesCount, 2);
  EXPECT_EQ(r.titles.gColumnTitles[2], "Pressure(Bar)");
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".part");
}

}  // namespace
