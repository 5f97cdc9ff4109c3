// The final step of a conversion: the new outputs replace the earlier ones all together or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "conversion/conversion_fixture.h"
#include "conversion/output_file_set.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class OutputCommitTest : public test::ConversionFolderTest {
 protected:
  OutputCommitTest() : ConversionFolderTest("velmora_commit_") {}

  // Earlier outputs "old" and the staged ones "new" of .DAT, .DAB and .OOR.
  void StageOverEarlierOutputs(OutputFileSet& files) {
    for (const char* ext : {".DAT", ".DAB", ".OOR"}) {
      WriteText(files.FinalPath(ext), std::string("old") + ext);
      files.Create(ext).Write(std::string("new") + ext);
    }
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(OutputCommitTest, AllNewWhenEveryMoveSucceeds) {
  OutputFileSet files(dir / "M1.DAT");
  StageOverEarlierOutputs(files);
  files.Commit();
  for (const char* ext : {".DAT", ".DAB", ".OOR"})
    EXPECT_EQ(test::ReadFile(dir / (std::string("M1") + ext)), std::string("new") + ext);
  EXPECT_EQ(Names(), (std::set<std::string>{"M1.DAT", "M1.DAB", "M1.OOR"}));
}

TEST_F(OutputCommitTest, AFailedMoveOfTheLastOutputLeavesAllTheEarlierOnes) {
  OutputFileSet files(dir / "M1.DAT");
  StageOverEarlierOutputs(files);
  // The third output cannot take its final name; the first two had already moved.
  files.SetRename([](const fs::path& from, const fs::path& to, std::error_code& ec) {
    if (from.extension() == ".part" && to.extension() == ".OOR") {
      ec = std::make_error_code(std::errc::device_or_resource_busy);
      return;
    }
    fs::rename(from, to, ec);
  });
  EXPECT_THROW(files.Commit(), std::runtime_error);
  for (const char* ext : {".DAT", ".DAB", ".OOR"})
    EXPECT_EQ(test::ReadFile(dir / (std::string("M1") + ext)), std::string("old") + ext);
  for (const std::string& name : Names()) EXPECT_FALSE(name.ends_with(".old")) << name;
}

TEST_F(OutputCommitTest, AnEarlierFileThatCannotBeSetAsideStopsBeforeAnyIsReplaced) {
  OutputFileSet files(dir / "M1.DAT");
  StageOverEarlierOutputs(files);
  files.SetRename([](const fs::path& from, const fs::path& to, std::error_code& ec) {
    if (from.extension() == ".DAB" && to.extension() == ".old") {
      ec = std::make_error_code(std::errc::permission_denied);
      return;
    }
    fs::rename(from, to, ec);
  });
  EXPECT_THROW(files.Commit(), std::runtime_error);
  for (const char* ext : {".DAT", ".DAB", ".OOR"})
    EXPECT_EQ(test::ReadFile(dir / (std::string("M1") + ext)), std::string("old") + ext);
}

}  // namespace

// A full disk: the text is written on a thread of its own, and its write error reaches the
// conversion at the latest when the file closes, named and in the same words.
TEST(OutputTextTest, AWriteErrorIsToldWhenTheFileCloses) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  OutputText text("M1.DAC", "/dev/full");
  std::string message;
  try {
    for (int i = 0; i < 8; ++i) text.Write(std::string(100000, 'x'));
    text.Close();
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Write error on M1.DAC: No space left on device");
}
