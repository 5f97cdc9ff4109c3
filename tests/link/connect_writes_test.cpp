// The connect worker checks every file it writes and says which one failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "link/connect_fixture.h"
#include "link/recorder_files.h"

namespace velmora::test {
namespace {

using ::testing::Contains;

TEST_F(ConnectTest, AFailedWriteOfARegisterOrClockFileIsReportedAndTheEarlierFileKept) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2}, QBXVessaNr);
  // The first connection writes the .RID and .CLK files that the second one, further down, must
  // leave alone.
  ASSERT_TRUE(Connect());
  link.Disconnect();
  link.CloseComPort();

  // A folder where the new files would be written first: neither write can succeed.
  std::filesystem::create_directory(RecorderFile(".RID.new"));
  // A folder holding the temporary name blocks the write before the real file is touched.
  std::filesystem::create_directory(RecorderFile(".CLK.new"));
  // Five bytes is a size the test sets itself, so a file that was replaced after all would show at
  // the size check.
  std::filesystem::resize_file(RecorderFile(".RID"), 5);  // marks the earlier file
  // The progress list keeps growing over both connections, so the count taken here separates the
  // second one's lines from the first one's.
  const std::size_t before = progress.lines().size();
  // The connection itself still succeeds; a file that cannot be written shows only as a Fault
  // line.
  ASSERT_TRUE(Connect());
  const std::vector<std::string> all = progress.lines();
  const std::vector<std::string> lines(all.begin() + std::ptrdiff_t(before), all.end());
  EXPECT_THAT(lines, Contains("Making the RID file..\tFault"));
  EXPECT_THAT(lines, Contains("Making the CLK file..\tFault"));
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".RID")), 5u) << "the earlier file stays whole";
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".CLK")), 24u);
}

TEST(RegisterFiles, AWriteGoesToATemporaryNameAndReplacesTheFileAtOnce) {
  velmora::testkit::TempFolder dir;
  const auto file = dir / "X.MID";
  const std::vector<uint8_t> first{1, 2, 3}, second{4, 5};
  ASSERT_TRUE(WriteRegisterFile(file, first));
  std::filesystem::create_directory(dir / "X.MID.new");
  EXPECT_FALSE(WriteRegisterFile(file, second));
  EXPECT_EQ(ReadRegisterFile(file), first);
  // The folder is empty, so remove can delete it, and the same write then goes through.
  std::filesystem::remove(dir / "X.MID.new");
  EXPECT_TRUE(WriteRegisterFile(file, second));
  EXPECT_EQ(ReadRegisterFile(file), second);
  EXPECT_FALSE(std::filesystem::exists(dir / "X.MID.new"));
}

}  // namespace
}  // namespace velmora::test
