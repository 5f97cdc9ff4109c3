// The listings of files that are missing, short, identical or of old firmware.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "listings_fixture.h"
#include "shell/temp_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Splits at \n and drops one trailing \r, so a listing written with \r\n line ends compares as
// plain text. The line break that ends a file adds no empty last line, which keeps lines.back() on
// the closing line and the line counts below exact.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - (l.ends_with('\r') ? 1 : 0)));
  return lines;
}

// Byte i stands for register i + 1 and wraps modulo 256: with seed 2, register 40 holds 39 * 5 + 2
// = 197. Two patterns with different seeds differ in every byte they share.
std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 5 + seed);
  return bytes;
}

class ListingFiles : public ListingsTest {
 protected:
  std::vector<std::string> Listing(const std::string& name) { return Lines(ReadBytes(dir_ / name)); }
  TempDir dir_;
};

TEST_F(ListingFiles, MissingInputWritesNothing) {
  UseRecorder(2, 5);
  EXPECT_FALSE(writer_.WriteMedListing(dir_ / "1X.MID"));
  EXPECT_FALSE(writer_.WriteMddListing(dir_ / "1X.MID"));
  EXPECT_FALSE(writer_.WriteRddListing(dir_ / "1X.MID", 3, true));
  EXPECT_FALSE(writer_.WriteMrdListing(dir_ / "1X.MID"));
  // A leftover count of 9 proves that the comparison resets the session's count even when it finds
  // no files to compare.
  ProgramSession().gCompareErrors = 9;
  EXPECT_EQ(writer_.WriteMedMddComparison(dir_ / "1X.MID", ProgramSession()), 0);
  EXPECT_EQ(ProgramSession().gCompareErrors, 0);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// A short file is listed as far as it goes: never with the registers of a file read before it.
TEST_F(ListingFiles, ShortImageIsListedAsShort) {
  UseRecorder(2, 5);
  dir_.Write("1X.MED", Pattern(319, 1));
  ASSERT_TRUE(writer_.WriteMedListing(dir_ / "1X.MID"));
  // The second, shorter image goes through the same writer and over the same listing, so registers
  // 41 to 319 of the first would show up here if anything were carried over.
  dir_.Write("1X.MED", Pattern(40, 2));
  ASSERT_TRUE(writer_.WriteMedListing(dir_ / "1X.MID"));
  const auto lines = Listing("1X.MET");
  // Eight header lines, one line per register, one closing rule. Register 40 is therefore at index
  // 8 + 39.
  ASSERT_EQ(lines.size(), 8u + 40u + 1u);
  EXPECT_EQ(lines[8 + 39], RegisterLine(40, uint8_t(39 * 5 + 2), "ABAR_L   "));
  EXPECT_EQ(lines.back(), "   ---------------------------");

  dir_.Write("1X.MRD", Pattern(100, 3));
  ASSERT_TRUE(writer_.WriteMrdListing(dir_ / "1X.MID"));
  const auto ram = Listing("1X.MRT");
  EXPECT_EQ(ram.size(), 8u + 100u + 2u + 1u);  // two separators, no bank lines
  for (const auto& l : ram) EXPECT_EQ(l.find("BANK"), std::string::npos);
}

TEST_F(ListingFiles, FlatRamHasNoSeparators) {
  UseRecorder(19, 7);
  // With this recorder the 114 bytes give just header, registers and closing rule, without the two
  // separators counted in the test above.
  dir_.Write("1X.MRD", Pattern(114, 3));
  ASSERT_TRUE(writer_.WriteMrdListing(dir_ / "1X.MID"));
  EXPECT_EQ(Listing("1X.MRT").size(), 8u + 114u + 1u);
}

// The names follow the layout the file itself shows: an old-firmware image of model 5.
TEST_F(ListingFiles, OldFirmwareFileIsNamedForItsOwnLayout) {
  UseRecorder(5, 8);
  // The recorder is set up without the old-firmware flag; listing the 475-byte image is what turns
  // gOldFwType5 on. Register 475 then holds 474 * 5 + 4 = 2374, which is 70 modulo 256.
  dir_.Write("1X.MDD", Pattern(475, 4));
  ASSERT_TRUE(writer_.WriteMddListing(dir_ / "1X.MID"));
  EXPECT_TRUE(ProgramSession().gOldFwType5);
  const auto lines = Listing("1X.MDR");
  ASSERT_EQ(lines.size(), 8u + 475u + 1u);
  EXPECT_EQ(lines[8 + 474], RegisterLine(475, uint8_t(474 * 5 + 4), "STR1_C1_5"));
}

TEST_F(ListingFiles, RdrHeaderAfterTheStartAndOtherwise) {
  UseRecorder(2, 5);
  dir_.Write("1X.RDD", Pattern(319, 5));
  // The number and the flag together choose the fourth header line: 12 with true gives the
  // sequence number, 0 with false the creation time, 4 with false the last known number. Each call
  // rewrites the same .RDR.
  ASSERT_TRUE(writer_.WriteRddListing(dir_ / "1X.RID", 12, true));
  auto lines = Listing("1X.RDR");
  EXPECT_EQ(lines[3], "   Sequence number: 12");
  EXPECT_EQ(lines[4], std::string("   SNMS Time: ") + kFixedNow);
  ASSERT_TRUE(writer_.WriteRddListing(dir_ / "1X.RID", 0, false));
  lines = Listing("1X.RDR");
  EXPECT_EQ(lines[3], std::string("   Creation Time: ") + kFixedNow);
  EXPECT_EQ(lines[6], "   Reg.   Value  Function");
  ASSERT_TRUE(writer_.WriteRddListing(dir_ / "1X.RID", 4, false));
  EXPECT_EQ(Listing("1X.RDR")[3], "   Last known sequence number: 4");
}

TEST_F(ListingFiles, IdenticalImagesGiveNoComparison) {
  UseRecorder(2, 5);
  dir_.Write("1X.MED", Pattern(319, 6));
  dir_.Write("1X.MDD", Pattern(319, 6));
  EXPECT_EQ(writer_.WriteMedMddComparison(dir_ / "1X.MID", ProgramSession()), 0);
  EXPECT_FALSE(fs::exists(dir_ / "1X.DMD"));
}

// Registers only one of the files holds are not compared, whichever is longer.
TEST_F(ListingFiles, ComparisonStaysInsideBothImages) {
  UseRecorder(5, 8);
  auto med = Pattern(731, 7);
  auto mdd = Pattern(475, 7);
  // Register 3 goes from 17 to 16, the one difference among the 475 shared registers. Registers
  // 476 to 731 exist in the .MED alone and must not add to the count.
  mdd[2] ^= 1;
  dir_.Write("1X.MED", med);
  dir_.Write("1X.MDD", mdd);
  EXPECT_EQ(writer_.WriteMedMddComparison(dir_ / "1X.MID", ProgramSession()), 1);
  const auto lines = Listing("1X.DMD");
  EXPECT_EQ(lines[8], DifferenceLine(3, med[2], mdd[2], "PSN      "));
  EXPECT_EQ(lines.back(), "   Number of Errors: 1");

  // Now the .MDD is the longer one, and the seeds make every shared register differ. The count is
  // then the number of registers compared: 15, plus 72 for 61 to 132, plus 336 for 140 to 475,
  // which makes 423.
  dir_.Write("1X.MED", Pattern(475, 7));
  dir_.Write("1X.MDD", Pattern(731, 8));
  EXPECT_EQ(writer_.WriteMedMddComparison(dir_ / "1X.MID", ProgramSession()),
            std::size_t(15 + (132 - 61 + 1) + (475 - 140 + 1)));
}

}  // namespace
}  // namespace velmora::test
