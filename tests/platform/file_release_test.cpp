// The earlier outputs' removal: the name goes at once, the contents are freed later.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_release.h"
#include "temp_folder.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

TEST(FileReleaseTest, TheNameGoesAtOnceWhileAReaderStillHasTheContents) {
  const testkit::TempFolder dir;
  const fs::path file = dir / "M1.DAT.old";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream(file, std::ios::binary) << "earlier rows";
  // Opened before the removal: on Linux an open descriptor keeps the contents after the name is
  // gone.
  std::ifstream reader(file, std::ios::binary);

  std::error_code ec;
  platform::RemoveReleasingLater(file, ec);

  EXPECT_FALSE(ec) << ec.message();
  EXPECT_FALSE(fs::exists(file));
  // Rules out a file merely renamed within the folder.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "earlier rows");
}

TEST(FileReleaseTest, ReportsLikeAPlainRemoval) {
  const testkit::TempFolder dir;
  fs::create_directory(dir / "full");
  std::ofstream(dir / "full" / "inside") << "x";
  struct Case {
    const char* name;
    bool error;
  };
  // A missing name counts as no error, while a folder with contents must fail and keep them.
  for (const Case c : {Case{"missing", false}, Case{"full", true}}) {
    std::error_code ec;
    platform::RemoveReleasingLater(dir / c.name, ec);
    EXPECT_EQ(static_cast<bool>(ec), c.error) << c.name << ": " << ec.message();
  }
  EXPECT_TRUE(fs::exists(dir / "full" / "inside"));
}

}  // namespace
