/*
 * Checks how BackupDataFile moves a finished .DAD file and the .MIT report of the same name aside
 * under a numbered prefix such as 1#. The two files share one number, the first that is free for
 * both. Each test fills a temporary folder, makes the call once per set-up and reads the contents
 * back, because a name that merely exists would not show which file ended up there.
 */
#include "link/data_file_backup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/temp_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends and the text can
// be read at once.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BackupDataFileTest : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return folder.path() / name; }
  velmora::testkit::TempFolder folder;
};

// The .DAD file decides whether anything moves: a report on its own keeps its name.
TEST_F(BackupDataFileTest, NothingToKeepWithoutAnEarlierFile) {
  Write(File("5D0321.MIT"), "report alone");
  BackupDataFile(File("5D0321.DAD"));
  EXPECT_EQ(Read(File("5D0321.MIT")), "report alone");
  EXPECT_FALSE(fs::exists(File("1#5D0321.MIT")));
}

// Numbers go on past 99 and a taken name is never overwritten, for either file.
TEST_F(BackupDataFileTest, TakesTheFirstNumberFreeForBothFiles) {
  struct Case {
    std::vector<std::string> taken;
    std::string dad, mit;
  };
  // In the second case 1# is free for the report but not for the .DAD, so both go to 3#. In the
  // third only the report's 1# is taken, and that alone pushes both to 2#.
  const Case cases[] = {
      {{}, "1#5D0321.DAD", "1#5D0321.MIT"},
      {{"1#5D0321.DAD", "2#5D0321.DAD"}, "3#5D0321.DAD", "3#5D0321.MIT"},
      {{"1#5D0321.MIT"}, "2#5D0321.DAD", "2#5D0321.MIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dad);
    // The cases share one folder, and files left from the case before would occupy numbers.
    for (const auto& e : fs::directory_iterator(folder.path())) fs::remove(e.path());
    for (const auto& name : c.taken) Write(File(name), "kept " + name);
    Write(File("5D0321.DAD"), "raw");
    Write(File("5D0321.MIT"), "report");
    BackupDataFile(File("5D0321.DAD"));
    EXPECT_EQ(Read(File(c.dad)), "raw");
    EXPECT_EQ(Read(File(c.mit)), "report");
    EXPECT_FALSE(fs::exists(File("5D0321.DAD")));
    EXPECT_FALSE(fs::exists(File("5D0321.MIT")));
    for (const auto& name : c.taken) EXPECT_EQ(Read(File(name)), "kept " + name);
  }
}

TEST_F(BackupDataFileTest, PastTheHundredthTheNextFreeNumber) {
  // Each file holds its own number as text, so had 100# been overwritten it would read "raw".
  for (int n = 1; n <= 100; ++n) Write(File(std::to_string(n) + "#5D0321.DAD"), std::to_string(n));
  Write(File("5D0321.DAD"), "raw");
  BackupDataFile(File("5D0321.DAD"));
  EXPECT_EQ(Read(File("100#5D0321.DAD")), "100");
  EXPECT_EQ(Read(File("101#5D0321.DAD")), "raw");
}

}  // namespace
}  // namespace velmora
