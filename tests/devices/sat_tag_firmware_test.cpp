// The radio program of the satellite tag: the image built from the firmware files, the
// release notes, the block upload with its checksums against the simulated tag, and the
// whole-program check that comes before the flash is erased.
#include <gtest/gtest.h>

#include <fstream>

#include "devices/sat_tag_firmware.h"
#include "devices/sat_tag_radio.h"
#include "sat_tag_fixture.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Missing parent directories are created and an existing file is replaced. The stream is a
// temporary, closed at the end of the statement, so the text is on disk before the next call reads
// it.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A memory file of `n` bytes (value i & 0xFF + seed), 16 a line after an 8-character prefix.
std::string MemoryFile(std::size_t n, std::uint8_t seed) {
  static const char* hex = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    // The prefix is exactly the eight characters the reader skips. The newline goes before each
    // line but the first, and the std::string operand is what makes the + a concatenation.
    if (i % 16 == 0) text += (i ? "\n" : "") + std::string("@P 0000 ");
    const std::uint8_t b = std::uint8_t(i + seed);
    text += hex[b >> 4];
    text += hex[b & 15];
  }
  return text + "\n";
}

// The expected counterpart of MemoryFile: both must keep the same formula, wrapping at 256, so
// that index 255 with seed 1 gives 0.
Bytes MemoryBytes(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i + seed);
  return b;
}

// The version digits 203 read as major 2, minor 03. The three checksums use different notations on
// purpose: 0x hexadecimal, plain decimal (1193046 is 0x123456) and $ hexadecimal. They stand on
// the third to fifth lines after the heading, a position the parser relies on.
const std::string kNotes =
    "ARTIC_R3_0v203_\n"
    "Release notes\n"
    "CRC checksum values:\n"
    "---------------------\n"
    "memory  crc\n"
    "PMEM : 0x00ABCDEF\n"
    "XMEM : 1193046\n"
    "YMEM : $010203\n"
    "end\n";

class SatTagFirmwareFiles : public ::testing::Test {
 protected:
  // The default sizes add up to 1500 bytes, which is not a whole number of 256-byte blocks, so the
  // padding is exercised. Different seeds make a swapped order of the memories visible.
  void WriteFirmware(std::size_t p = 1000, std::size_t x = 300, std::size_t y = 200) {
    WriteText(ArticFiles::Pmem(dir.path()), MemoryFile(p, 1));
    WriteText(ArticFiles::Xmem(dir.path()), MemoryFile(x, 2));
    WriteText(ArticFiles::Ymem(dir.path()), MemoryFile(y, 3));
    WriteText(ArticFiles::Notes(dir.path()), kNotes);
  }
  test::TempDir dir;
};

TEST_F(SatTagFirmwareFiles, TheImageOfThreeMemoryFiles) {
  WriteFirmware();
  const ArticProgramImage image = LoadArticProgramImage(dir.path());
  // The header holds the unpadded lengths, low byte first: 1000 is 0x03E8, stored as E8 03.
  EXPECT_EQ(image.header, (Bytes{0xE8, 0x03, 0x2C, 0x01, 0xC8, 0x00}));
  ASSERT_EQ(image.program.size(), 1536u);
  Bytes expected = MemoryBytes(1000, 1);
  for (auto part : {MemoryBytes(300, 2), MemoryBytes(200, 3)})
    expected.insert(expected.end(), part.begin(), part.end());
  // 1500 bytes grow to 6 blocks of 256, which is 1536.
  expected.resize(1536, 0);
  EXPECT_EQ(image.program, expected) << "the parts in order, the last 36 bytes zero";
  // Three bytes per memory in the order P, X, Y, high byte first, unlike the lengths in the
  // header.
  EXPECT_EQ(image.crc, (Bytes{0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03}));
  EXPECT_EQ(image.majorVersion, 2);
  EXPECT_EQ(image.minorVersion, 3);

  const ArticProgramImage whole = BuildArticProgramImage(Bytes(256), Bytes(256), Bytes(), {}, 255, 255);
  EXPECT_EQ(whole.program.size(), 512u) << "no padding on a whole number of blocks";
}

TEST_F(SatTagFirmwareFiles, MemoryFileLines) {
  const fs::path file = dir / "m.PMEM";
  // The first line gives A1 and B2 and drops the odd C; the next two have nothing after the
  // prefix; in the last the unreadable pair ZZ becomes 0 and 0f is accepted in lower case. This
  // plain reader is lenient, and the validated load is what rejects bad pairs.
  WriteText(file, "12345678A1B2C\n12345678\nabc\n12345678ZZ0f\n");
  EXPECT_EQ(ReadArticFile(file), (Bytes{0xA1, 0xB2, 0x00, 0x0F}));
  EXPECT_TRUE(ReadArticFile(dir / "missing").empty());
}

TEST_F(SatTagFirmwareFiles, ReleaseNotes) {
  struct Case {
    std::string text;
    bool found;
    int major, minor;
  };
  // The last two digits are the minor version and those before them the major, so 1207 gives 12
  // and 7. A version that cannot be read gives 255 for both, and the version is reported even when
  // the checksums are not found.
  const Case cases[] = {
      {kNotes, true, 2, 3},
      {"ARTIC_R3_0vXY_\nCRC checksum values:\n-\n-\n1\n2\n3\n", true, 255, 255},
      {"no version\n", false, 255, 255},
      // The heading among the last five lines is not looked at.
      {"x_0v1207_\na\nCRC checksum values:\n-\n-\n1\n2\n", false, 12, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(dir / "notes.txt", c.text);
    // The 9 and the zeroes are markers: the checksum must keep its marker when nothing is found,
    // while the versions are overwritten either way.
    Bytes crc{9};
    std::uint8_t major = 0, minor = 0;
    EXPECT_EQ(ReadArticReleaseNotes(dir / "notes.txt", crc, major, minor), c.found);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    if (!c.found) {
      EXPECT_EQ(crc, Bytes{9}) << "left as it was";
    }
  }
  WriteText(dir / "bad.txt", "x\nCRC checksum values:\n-\n-\nP : 12\nX : twelve\nY : 1\n");
  Bytes crc;
  std::uint8_t major = 0, minor = 0;
  // The two failures have unrelated types: std::invalid_argument is a logic error, so a handler
  // for std::runtime_error does not catch it.
  EXPECT_THROW(ReadArticReleaseNotes(dir / "bad.txt", crc, major, minor), std::invalid_argument);
  EXPECT_THROW(ReadArticReleaseNotes(dir / "none.txt", crc, major, minor), std::runtime_error);
}

TEST_F(SatTagFirmwareFiles, OnlyASoundProgramPassesTheCheck) {
  WriteFirmware();
  EXPECT_NO_THROW(LoadValidatedArticProgramImage(dir.path()));
  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"missing YMEM", [&] { fs::remove(ArticFiles::Ymem(dir.path())); }},
      {"empty XMEM", [&] { WriteText(ArticFiles::Xmem(dir.path()), "@P 0000 \n"); }},
      {"bad pair", [&] { WriteText(ArticFiles::Pmem(dir.path()), "@P 0000 A1G2\n"); }},
      {"no checksum", [&] { WriteText(ArticFiles::Notes(dir.path()), "ARTIC_0v203_\n"); }},
      {"no notes", [&] { fs::remove(ArticFiles::Notes(dir.path())); }},
      {"wide checksum",
       [&] {
         // 0x1000000 is one more than the three bytes of a checksum can hold. The trailing z keeps
         // the heading clear of the last five lines.
         WriteText(ArticFiles::Notes(dir.path()), "x\nCRC checksum values:\n-\n-\nP : 0x1000000\nX : 1\nY : 2\nz\n");
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // All four files are written anew, so each damage is tested alone and deleted files are back.
    WriteFirmware();
    d.apply();
    EXPECT_THROW(LoadValidatedArticProgramImage(dir.path()), std::runtime_error);
  }
}

// The directory, link and layout live in the bases and so exist before the driver that is built
// from them.
class SatTagUploadTest : public SatTagFirmwareFiles, protected test::SatTagLink {
 protected:
  void SetUp() override {
    Connect();
    SetBuffer(50, {});  // the program is read back from the flash
  }
  void SetHeaderFor(std::size_t bytes) {
    // The whole length goes into the first field, low byte first: 768 becomes 00 03. The field has
    // 16 bits, so larger programs would not fit.
    const Bytes header{std::uint8_t(bytes & 0xFF), std::uint8_t(bytes >> 8), 0, 0, 0, 0};
    ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(header));
  }
  TPtHessal driver{link, layout, dir.path()};
};

TEST_F(SatTagUploadTest, ABlockThatMismatchesTwiceIsSentAgainAndTheThirdMismatchFails) {
  const Bytes program = MemoryBytes(768, 7);
  SetHeaderFor(program.size());
  // The index counts from 0, so this is the second of three blocks. Sends come to 1 + 3 + 1 = 5.
  tag.crcMismatches[1] = 2;
  ASSERT_TRUE(driver.WriteArticProgramToLoggerAndVerify(program));
  EXPECT_EQ(tag.Flash(), program);
  EXPECT_EQ(tag.BlocksSent(), 5) << "block 2 three times";

  tag.crcMismatches[0] = 3;
  EXPECT_FALSE(driver.WriteArticProgramToLogger(program));
}

TEST_F(SatTagUploadTest, AProgramOfNoWholeBlocksIsRefusedBeforeAnythingIsSent) {
  // Connecting has already sent bytes to the tag, so the log must be emptied for the check below
  // to mean anything.
  recorder.ClearLog();
  EXPECT_FALSE(driver.WriteArticProgramToLogger(Bytes(255)));
  EXPECT_TRUE(recorder.ReceivedBytes().empty());
}

TEST_F(SatTagUploadTest, StoringTheProgramErasesWritesAndVerifies) {
  WriteFirmware();
  ASSERT_TRUE(driver.StoreArticProgramInPtHessal());
  const ArticProgramImage image = LoadArticProgramImage(dir.path());
  EXPECT_EQ(tag.ErasedBlocks(), (std::vector<int>{0, 1}));
  EXPECT_EQ(tag.Header(), image.header);
  EXPECT_EQ(tag.Flash(), image.program);
}

TEST_F(SatTagUploadTest, ADamagedProgramLeavesTheFlashAlone) {
  WriteFirmware();
  WriteText(ArticFiles::Pmem(dir.path()), "@P 0000 A1G2\n");
  recorder.ClearLog();
  EXPECT_THROW(driver.StoreArticProgramInPtHessal(), std::runtime_error);
  EXPECT_TRUE(tag.ErasedBlocks().empty());
  EXPECT_TRUE(recorder.ReceivedBytes().empty()) << "nothing was sent to the tag";
}

TEST_F(SatTagUploadTest, TheChipStartsWhenItsChecksumMatchesTheReleaseNotes) {
  WriteFirmware();
  tag.chipCrc = {0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03};
  tag.QueueInterruptLines({0, 0, 1});  // line 1 at the third poll
  EXPECT_TRUE(driver.StartArticR1());
  EXPECT_EQ(tag.Header(), (Bytes{0xE8, 0x03, 0x2C, 0x01, 0xC8, 0x00}));

  tag.chipCrc[8] = 0;
  tag.QueueInterruptLines({1});
  EXPECT_FALSE(driver.StartArticR1());

  tag.QueueInterruptLines({1});
  tag.intRegister = {0, 0x02, 0};
  // The chip's checksum is still the wrong one here, so this start does not depend on the release
  // notes' values.
  EXPECT_TRUE(driver.StartArticR2());
  tag.resetStatus = {0x55, 0, 0};  // the chip did not reset
  EXPECT_FALSE(driver.StartArticR2());
}

TEST_F(SatTagUploadTest, TheProgramFromArticApbIsPaddedToWholeBlocks) {
  // One decimal number a line gives 3 bytes, and 253 zeroes fill the block.
  WriteText(dir / "ARTIC.APB", "1\n2\n255\n");
  Bytes program;
  ASSERT_TRUE(driver.LoadArticProgramToBuffer(program));
  ASSERT_EQ(program.size(), 256u);
  EXPECT_EQ(program[2], 255);
  EXPECT_EQ(program[3], 0);
}

}  // namespace
}  // namespace velmora
