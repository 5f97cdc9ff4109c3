// The screen-fit tests' platform: offscreen with one screen of 1366x768, the smallest a
// user of the program is expected to have. Set before the tests' application starts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::test {

namespace {

// The screen description lives in a folder of its own, removed when the program ends.
class SmallScreen {
 public:
  SmallScreen() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-screen-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::filesystem::path file = folder_ / "screen.json";
    std::ofstream(file) << R"({"screens": [{"name": "Small", "x": 0, "y": 0, "width": 1366,)"
                        << R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
  }
  ~SmallScreen() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

const SmallScreen kScreen;

}  // namespace

}  // namespace velmora::test
