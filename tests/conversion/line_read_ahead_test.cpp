// The lines of a raw data file read ahead on a thread of their own: the record loop gets the
// same lines, values and bytes taken as when it reads them itself, an error of the reading side
// reaches it unchanged after the lines read before it, and a source dropped half read ends its
// thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/line_read_ahead.h"
#include "conversion/raw_line_source.h"

using namespace velmora;

namespace {

constexpr int kLines = 70000;

class LineReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("velmora_read_ahead_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".DAD");
    // Every form of line: numbers of every length (beyond 32 bits too), blanks, signs, text,
    // empty lines, both line ends, a line longer than the source's buffer, and a last line
    // without its line end.
    const char* forms[] = {"7",    "42", "255", "007", "65535", "1234567", "4294967296", "123456789012",
                           " 12 ", "-3", "x1",  "",    "9\r",   "+5"};
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      text += forms[static_cast<size_t>(i * 5 % 14)];
      if (i == kLines / 2) text += std::string(100000, ' ');
      text += i % 5 == 0 ? "\n" : "\r\n";
    }
    text += "123";
    std::ofstream(path_, std::ios::binary) << text;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::filesystem::path path_;
};

struct Read {
  RawLineSource::Line line;
  int64_t value;
  uint64_t taken;
  bool operator==(const Read&) const = default;
};

// Reads up to `count` lines the way the record loop does, asking for the end now and then.
std::vector<Read> ReadLines(RawLineSource& source, size_t count) {
  std::vector<Read> lines;
  while (lines.size() < count) {
    if (lines.size() % 3 == 0 && source.AtEnd()) break;
    int64_t value = -99;
    const RawLineSource::Line line = source.Next(value);
    if (line == RawLineSource::Line::End) break;
    lines.push_back({line, value, source.BytesTaken()});
  }
  return lines;
}

}  // namespace

TEST_F(LineReadAheadTest, ReadAheadLinesMatchDirectOnes) {
  RawLineSource direct(path_);
  const std::vector<Read> expected = ReadLines(direct, SIZE_MAX);
  ASSERT_EQ(expected.size(), static_cast<size_t>(kLines + 1));
  // One line a block, a block size that divides nothing, the file's line count, the default.
  for (const size_t blockLines : {size_t{1}, size_t{7}, size_t{kLines + 1}, size_t{0}}) {
    RawLineSource ahead(path_, RawLineSource::ReadAhead{blockLines, {}});
    EXPECT_EQ(ahead.Name(), direct.Name());
    EXPECT_EQ(ahead.TotalBytes(), direct.TotalBytes());
    EXPECT_EQ(ahead.BytesTaken(), 0u);
    EXPECT_EQ(ReadLines(ahead, SIZE_MAX), expected) << "blocks of " << blockLines;
    int64_t value = 0;
    EXPECT_TRUE(ahead.AtEnd());
    EXPECT_EQ(ahead.Next(value), RawLineSource::Line::End);
    EXPECT_EQ(ahead.BytesTaken(), direct.TotalBytes());
  }
}

TEST_F(LineReadAheadTest, AMissingFileFailsAsWithoutReadAhead) {
  const std::filesystem::path missing("/nonexistent/X.DAD");
  std::string direct, ahead;
  try {
    RawLineSource source(missing);
  } catch (const std::runtime_error& e) {
    direct = e.what();
  }
  try {
    RawLineSource source(missing, RawLineSource::ReadAhead{});
  } catch (const std::runtime_error& e) {
    ahead = e.what();
  }
  EXPECT_EQ(direct, "X.DAD File Not Found");
  EXPECT_EQ(ahead, direct);
}

// The reading side fails before its fourth block: the reader gets the three blocks read before,
// in order, then the same exception, at a Next or at AtEnd, and again if it asks once more.
TEST_F(LineReadAheadTest, AReadingErrorReachesTheReaderAfterTheLinesBeforeIt) {
  RawLineSource direct(path_);
  const std::vector<Read> expected = ReadLines(direct, 30);
  const auto failAtFourth = [](size_t block) {
    if (block == 3) throw std::out_of_range("Read error in block 3");
  };
  for (const bool askEnd : {false, true}) {
    RawLineSource ahead(path_, RawLineSource::ReadAhead{10, failAtFourth});
    std::vector<Read> lines;
    std::string message;
    try {
      for (;;) {
        if (askEnd) ahead.AtEnd();
        int64_t value = -99;
        const RawLineSource::Line line = ahead.Next(value);
        lines.push_back({line, value, ahead.BytesTaken()});
      }
    } catch (const std::out_of_range& e) {
      message = e.what();
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(message, "Read error in block 3");
    int64_t value = 0;
    EXPECT_THROW(ahead.Next(value), std::out_of_range);
  }
}

// A pass that stops early or fails drops its source half read, or before reading a line: the
// reading thread, waiting for room or still reading, ends with it.
TEST_F(LineReadAheadTest, ASourceLeftHalfReadEndsItsThread) {
  for (const size_t taken : {size_t{0}, size_t{1}, size_t{25}, size_t{5000}}) {
    RawLineSource ahead(path_, RawLineSource::ReadAhead{7, {}});
    EXPECT_EQ(ReadLines(ahead, taken).size(), taken);
  }
}
