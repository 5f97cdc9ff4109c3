// Linked into every test program: each test gets a home of its own, a fresh folder that holds
// its data root, its configuration, its runtime folder and its temporary files, so that tests run
// one after another in one program, or side by side (ctest -j, several build folders), never
// share a file, a settings store or a socket name. Before the first test and between tests (a
// test suite's own set-up) the program's home serves. Every folder goes when its test or the
// program ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The folders a program finds through its environment, each below `base`.
void UseHome(const fs::path& base) {
  static constexpr std::pair<const char*, const char*> kFolders[] = {
      {"VELMORA_HOME", "data"}, {"XDG_DATA_HOME", "share"}, {"XDG_CONFIG_HOME", "config"},
      {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"}};
  for (const auto& [variable, folder] : kFolders) {
    const fs::path path = base / folder;
    // Private, as a runtime folder must be.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) throw std::runtime_error("Cannot create " + path.string());
    ::setenv(variable, path.c_str(), 1);
  }
}

class OwnHome {
 public:
  OwnHome() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create the test's home folder");
    root_ = pattern;
    UseHome(root_);
  }
  ~OwnHome() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const OwnHome gOwnHome;

// Gives each test a fresh home below the program's and takes it away after the test.
class TestHome : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    current_ = gOwnHome.root() / ("test-" + std::to_string(++count_));
    if (::mkdir(current_.c_str(), 0700) != 0) throw std::runtime_error("Cannot create " + current_.string());
    UseHome(current_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    UseHome(gOwnHome.root());
    std::error_code ignored;
    fs::remove_all(current_, ignored);
  }

 private:
  fs::path current_;
  int count_ = 0;
};

[[maybe_unused]] const bool kTestHomes = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestHome);
  return true;
}();

}  // namespace
