// The boot loader's firmware records and the heart-rate test's sample blocks, checked against
// records and blocks worked out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "devices/boot_loader_records.h"
#include "devices/heart_rate_test.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The text as the firmware file holds it: UTF-16, little-endian, no byte-order mark.
Bytes Utf16(const std::string& text) {
  Bytes bytes;
  for (char c : text) {
    bytes.push_back(std::uint8_t(c));
    bytes.push_back(0);
  }
  return bytes;
}

TEST(FirmwareRecords, IntelHexRecordsBecomeBinaryRecords) {
  // The classic examples of the format: 3 data bytes at 0x0030, 16 at 0x0100, end of file.
  const auto records =
      ParseFirmwareText(Utf16(":0300300002337A1E\r\n:10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (Bytes{0x03, 0x00, 0x30, 0x00, 0x02, 0x33, 0x7A, 0x1E}));
  EXPECT_EQ(records[1].size(), 21u);
  EXPECT_EQ(records[2], (Bytes{0, 0, 0, 1, 255}));
  EXPECT_EQ(BootRecordNumbers(records[0]), "  3   0  48   0   2  51 122  30");
  EXPECT_EQ(BootRecordNumbers(records[2]), "  0   0   0   1 255");
  EXPECT_EQ(ParseFirmwareText(Utf16(":0300300002337a1e\r\n:00000001ff\r\n")).size(), 2u) << "lower case digits";
}

TEST(FirmwareRecords, DamagedFilesAreRefusedNamingTheRecord) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {":0300300002337A1F\r\n:00000001FF\r\n", "Record 1 of the firmware file has a wrong checksum"},
      {":0300300002337A1E\r\n;00000001FF\r\n", "Record 2 of the firmware file does not start with ':'"},
      {":0300300002337A1E\n:00000001FF\r\n", "Record 1 of the firmware file does not end in a line end"},
      {":03003000023G7A1E\r\n:00000001FF\r\n", "Record 1 of the firmware file holds a character"},
      {":FB00300002337A1E\r\n:00000001FF\r\n", "Record 1 of the firmware file holds more than 250 data bytes"},
      {":0300300002337A1E\r\n", "The firmware file ends without an end-of-file record"},
  };
  for (const Case& c : cases) {
    try {
      ParseFirmwareText(Utf16(c.text));
      ADD_FAILURE() << c.text << " was taken";
    } catch (const FirmwareFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(HeartSamples, TheRecordersAnswerGivesRateAndQuality) {
  EXPECT_EQ(DecodeHeartAnswer(0x4B, 0x98).heartRate, 75);
  EXPECT_EQ(DecodeHeartAnswer(0x4B, 0x98).qualityIndex, 38);
  EXPECT_EQ(DecodeHeartAnswer(0x2C, 0x9B).heartRate, 812);
  EXPECT_EQ(DecodeHeartAnswer(0x2C, 0x9B).qualityIndex, 38);
}

// Past the end of the file each place of a group of four keeps the sample read into it last.
TEST(HeartSamples, AShortLastBlockRepeatsTheLastSampleOfEachPlaceInTheGroup) {
  struct Case {
    int samples;  // sample i is i
    int block, record;
    std::vector<std::pair<int, int>> values;  // index in the block, value
  };
  const Case cases[] = {
      {700, 1, 700, {{99, 700}, {100, 697}, {101, 698}, {102, 699}, {103, 700}, {598, 699}, {599, 700}}},
      // The file ends inside a group: its later places keep the samples of the block before.
      {601, 1, 601, {{0, 601}, {1, 598}, {2, 599}, {3, 600}, {4, 601}, {599, 600}}},
      // A place never read holds the first sample.
      {2, 0, 2, {{0, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {599, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    std::vector<HeartSample> samples;
    for (int i = 1; i <= c.samples; ++i) samples.push_back({i, i});
    const auto blocks = HeartBlocks(samples);
    ASSERT_EQ(int(blocks.size()), c.block + 1);
    EXPECT_EQ(blocks[std::size_t(c.block)].record, c.record);
    for (const auto& [index, value] : c.values)
      EXPECT_EQ(blocks[std::size_t(c.block)].values[std::size_t(index)], value) << index;
  }
  EXPECT_TRUE(HeartBlocks({}).empty());
}

TEST(HeartSamples, HeaderLinesAreSkippedAndValuesAbove1023Refused) {
  std::istringstream good("# HAT\r\n# second\r\n1\tx\t5\r\n2\tx\t1023\r\n");
  const auto samples = ReadHatSamples(good);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[1].record, 2);
  EXPECT_EQ(samples[1].value, 1023);
  for (const char* bad : {"1\tx\t1024\n", "1\tx\t-1\n", "1\tx\n", "1\tx\tab\n"}) {
    std::istringstream in(std::string("# HAT\n") + bad);
    EXPECT_THROW(ReadHatSamples(in), HatFileError) << bad;
  }
}

}  // namespace
}  // namespace velmora
