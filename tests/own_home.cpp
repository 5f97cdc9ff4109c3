// Linked into every test program: the program gets a home of its own, a fresh folder that
// holds its data root, its configuration, its runtime folder and its temporary files, so that
// programs run side by side (ctest -j, several build folders) never share a file, a settings
// store or a socket name. The folder goes when the program ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

class OwnHome {
 public:
  OwnHome() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create the test's home folder");
    root_ = pattern;
    use("VELMORA_HOME", "data");
    use("XDG_DATA_HOME", "share");
    use("XDG_CONFIG_HOME", "config");
    use("XDG_CACHE_HOME", "cache");
    use("XDG_RUNTIME_DIR", "run");
    use("TMPDIR", "tmp");
  }
  ~OwnHome() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

 private:
  void use(const char* variable, const char* folder) {
    const fs::path path = root_ / folder;
    // Private, as a runtime folder must be.
    if (::mkdir(path.c_str(), 0700) != 0) throw std::runtime_error("Cannot create " + path.string());
    ::setenv(variable, path.c_str(), 1);
  }

  fs::path root_;
};

const OwnHome gOwnHome;

}  // namespace
