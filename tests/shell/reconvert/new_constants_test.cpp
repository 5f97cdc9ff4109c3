// New calibration constants from a .NCT file into the settings image, and the
// sequence the folder conversion takes.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "core/extended_float.h"
#include "shell/new_constants.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

// Checks two steps on the way to new calibration constants, parsing the text and writing the
// values into a register image, and separately the choice of a recorder's newest sequence from the
// file names in a folder. ConstantAt reads a constant back from ten consecutive registers, so the
// tests compare decoded numbers instead of raw bytes. The folder tests create tiny files, as only
// the names matter to them.
long double ConstantAt(const RegisterImage& image, std::size_t reg) {
  std::array<uint8_t, 10> bytes{};
  for (std::size_t i = 0; i < 10; ++i) bytes[i] = image[reg + i];
  return DecodeExtended(bytes);
}

TEST(NewConstants, SixConstantsAsExtendedFloatsAndTheTwelveBitPair) {
  RegisterImage image(160);
  image[15] = 7;
  const NewConstants values = ParseNewConstants(" 1,5\n-2\n3,25e-3\n0\n  100 \n-0,125\n300\n4095\n", ',');
  InsertNewConstants(image, values, 2026, 12, 14);
  const long double want[] = {1.5L, -2.0L, 3.25e-3L, 0.0L, 100.0L, -0.125L};
  // The constants lie ten registers apart, from 90 to 149, and must come back exactly equal.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(ConstantAt(image, 90 + 10 * i), want[i]) << "constant " << i + 1;
  // The seventh and eighth lines are 12-bit values sharing register 86. 300 is 1 * 256 + 44 and
  // 4095 is 15 * 256 + 255, so 86 holds 15 * 16 + 1 = 241.
  EXPECT_EQ(image[85], 44);
  EXPECT_EQ(image[87], 255);
  EXPECT_EQ(image[86], 241);
  EXPECT_EQ(image[15], 8) << "one more calibration";
  EXPECT_EQ(image[12], 14);
  EXPECT_EQ(image[13], 12);
  EXPECT_EQ(image[14], 26);
}

TEST(NewConstants, SixLinesOnlyGiveAAndCOfZero) {
  RegisterImage image(160);
  // Preset to 9 so that the zeros must really be written, not just left over from a new image.
  image[85] = image[86] = image[87] = 9;
  InsertNewConstants(image, ParseNewConstants("1\n2\n3\n4\n5\n6\n", '.'), 2026, 1, 2);
  EXPECT_EQ(image[85], 0);
  EXPECT_EQ(image[86], 0);
  EXPECT_EQ(image[87], 0);
}

TEST(NewConstants, ACountOf255AndBadValuesChangeNothing) {
  RegisterImage image(160);
  // The count is one byte, so one more calibration would wrap it to 0.
  image[15] = 255;
  image[90] = 0x5A;
  EXPECT_THROW(InsertNewConstants(image, ParseNewConstants("1\n", '.'), 2026, 1, 2), std::range_error);
  EXPECT_EQ(image[15], 255);
  EXPECT_EQ(image[90], 0x5A) << "nothing written";
  EXPECT_THROW(ParseNewConstants("1\n2\n3\n4\n5\n6\n4096\n0\n", '.'), std::range_error);
  EXPECT_THROW(ParseNewConstants("1\n2\nthree\n", '.'), std::invalid_argument);
}

TEST(FolderConversion, TheHighestSequenceWithRawDataIsTaken) {
  test::TempDir dir;
  for (const char* f : {"1V1234.MID", "1V1234.DAD", "2V1234.MID", "2V1234.DAD", "10V1234.MID", "10V1234.DAD",
                        "11V1234.MID", "3W1234.MID", "3W1234.DAD"})
    std::ofstream(dir / f) << "x";
  // Sequences compare as numbers: as text, "2" would sort after "10".
  EXPECT_EQ(NewestSequenceWithRawData(dir.path(), "V1234"), 10) << "11 has no raw data, 10 beats 2";
  EXPECT_EQ(NewestSequenceWithRawData(dir.path(), "V9999"), std::nullopt);
  std::ofstream(dir / "xV1234.MID") << "x";
  std::ofstream(dir / "xV1234.DAD") << "x";
  EXPECT_THROW(NewestSequenceWithRawData(dir.path(), "V1234"), std::invalid_argument);
}

// Letter codes that end with another model's code: "UHL" (QBX Wisk-HRT) with "L" (QBX logic),
// "CHA" (QBX UlvoAT-HRT) with "A" (Tarvik CTD). Both recorders' files may share one folder.
TEST(FolderConversion, TheFilesOfARecorderWhoseNameEndsWithThisOneArePassedBy) {
  struct Case {
    const char* recorder;
    std::vector<const char*> files;
    std::optional<int> newest;
  };
  // 3UHL0521 also ends with L0521; cutting off that suffix would leave "3UH", which must neither
  // count as sequence 3 nor throw.
  const Case cases[] = {
      {"L0521", {"1L0521.MID", "1L0521.DAD", "3UHL0521.MID", "3UHL0521.DAD"}, 1},
      {"A0521", {"12CHA0521.MID", "12CHA0521.DAD"}, std::nullopt},
      {"UHL0521", {"2UHL0521.MID", "2UHL0521.DAD", "5L0521.MID", "5L0521.DAD"}, 2},
  };
  for (const Case& c : cases) {
    // Each case needs its own folder: 3UHL0521 left from the first would beat the 2 expected in
    // the last.
    test::TempDir dir;
    for (const char* f : c.files) std::ofstream(dir / f) << "x";
    EXPECT_EQ(NewestSequenceWithRawData(dir.path(), c.recorder), c.newest) << c.recorder;
  }
  // Letters that make no model's code stay a malformed sequence number.
  test::TempDir dir;
  for (const char* f : {"3QL0521.MID", "3QL0521.DAD"}) std::ofstream(dir / f) << "x";
  EXPECT_THROW(NewestSequenceWithRawData(dir.path(), "L0521"), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
