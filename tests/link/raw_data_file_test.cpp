/*
 * Checks the text form in which recorder bytes are kept, one decimal number per CR LF line, by
 * writing through TRawDataFile and comparing the exact characters that reach the disk. Each test
 * works in a temporary folder of its own, which is removed afterwards. Failures show in two places
 * and are checked in that order: ok() tells after construction whether the file opened, and Close
 * tells whether the lines were written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "link/raw_data_file.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class RawDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side from sharing a folder.
    dir_ = fs::temp_directory_path() / ("velmora_dad_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Text(const fs::path& p) {
    // Binary mode keeps CR and LF as they are, so the comparison sees the real line ends.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

}  // namespace

TEST_F(RawDataFileTest, OneDecimalBytePerCrLfLine) {
  const fs::path f = dir_ / "7M0042.DAD";
  TRawDataFile out(f, TRawDataFile::Mode::Rewrite);
  ASSERT_TRUE(out.ok());
  // One-, two- and three-digit values are mixed, so padding or a dropped digit would show.
  const uint8_t bytes[] = {0, 7, 10, 99, 100, 255};
  out.Write(bytes);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Text(f), "0\r\n7\r\n10\r\n99\r\n100\r\n255\r\n");
  EXPECT_EQ(ReadRawDataFile(f), std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
}

TEST_F(RawDataFileTest, RewriteAppendAndCreate) {
  const fs::path f = dir_ / "x.DAD";
  const uint8_t a[] = {1, 2}, b[] = {3};
  {
    TRawDataFile out(f, TRawDataFile::Mode::Rewrite);
    out.Write(a);
    ASSERT_TRUE(out.Close());
  }
  {
    TRawDataFile out(f, TRawDataFile::Mode::Append);
    out.Write(b);
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(Text(f), "1\r\n2\r\n3\r\n");
  {
    TRawDataFile out(f, TRawDataFile::Mode::Rewrite);
    out.Write(b);
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(Text(f), "3\r\n");
  {
    // Create also empties a file that already holds lines, and closing without a Write leaves it
    // at zero length.
    TRawDataFile out(f, TRawDataFile::Mode::Create);
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(Text(f), "");
}

TEST_F(RawDataFileTest, UnwritableFolderAndBadLines) {
  TRawDataFile out(dir_ / "missing" / "a.DAD", TRawDataFile::Mode::Rewrite);
  EXPECT_FALSE(out.ok());
  EXPECT_FALSE(out.Close());

  // The good line in front shows that one bad line rejects the whole file: a value over 255, a
  // letter, an empty line and four digits each throw.
  for (const char* bad : {"256\r\n", "1a\r\n", "\r\n", "1000\r\n"}) {
    std::ofstream(dir_ / "bad.DAD", std::ios::binary) << "1\r\n" << bad;
    EXPECT_THROW(ReadRawDataFile(dir_ / "bad.DAD"), std::runtime_error) << bad;
  }
}

// The lines are written on the file's own thread a batch at a time: bytes given in pieces of
// every size, over many batches, come out whole and in order, on Close or when the file goes.
TEST_F(RawDataFileTest, ManyWritesReachTheFileInOrder) {
  std::vector<uint8_t> bytes(200000);
  // The i / 256 term shifts each block of 256 by one: byte 0 is 0 and byte 256 is 1, so swapped or
  // repeated blocks are noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 256);
  std::string expected;
  for (uint8_t b : bytes) expected += std::to_string(b) + "\r\n";
  const std::size_t pieces[] = {1, 256, 257, 16384, 70000};
  for (const bool close : {true, false}) {
    const fs::path f = dir_ / (close ? "closed.DAD" : "dropped.DAD");
    {
      TRawDataFile out(f, TRawDataFile::Mode::Rewrite);
      std::size_t at = 0;
      // The sizes repeat in turn: two full rounds give 173796 bytes, four more pieces reach
      // 190694, and the last piece is cut to the remaining 9306.
      for (std::size_t k = 0; at < bytes.size(); ++k) {
        const std::size_t n = std::min(pieces[k % std::size(pieces)], bytes.size() - at);
        out.Write(std::span(bytes).subspan(at, n));
        at += n;
      }
      if (close) {
        EXPECT_TRUE(out.Close());
      }
    }
    // Read only after the block has ended, so that in the second round the destructor has run.
    EXPECT_EQ(Text(f), expected) << (close ? "closed" : "not closed");
  }
}

// A write that fails on the file's thread is the caller's failure at Close.
TEST_F(RawDataFileTest, AFailedWriteFailsTheClose) {
  // /dev/full opens normally but refuses written data for lack of space, so ok() is true and only
  // Close can tell.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TRawDataFile out("/dev/full", TRawDataFile::Mode::Rewrite);
  ASSERT_TRUE(out.ok());
  const std::vector<uint8_t> bytes(300000, 200);
  out.Write(bytes);
  EXPECT_FALSE(out.Close());
}
