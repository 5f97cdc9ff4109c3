// The application of the screen-fit tests: the offscreen platform with one screen of
// 1366x768, the smallest a user of the program is expected to have.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "shell/qt_app.h"

namespace velmora::test {

namespace {
std::unique_ptr<QApplication> gApp;
std::filesystem::path gScreenFile;

void UseSmallScreen() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-screen-XXXXXX").string();
  gScreenFile = std::filesystem::path(mkdtemp(pattern.data())) / "screen.json";
  std::ofstream(gScreenFile) << R"({"screens": [{"name": "Small", "x": 0, "y": 0, "width": 1366,)"
                             << R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const std::string platform = "offscreen:configfile=" + gScreenFile.string();
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { App(); }
  void TearDown() override {
    gApp.reset();
    std::error_code ignored;
    std::filesystem::remove_all(gScreenFile.parent_path(), ignored);
  }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

QApplication& App() {
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  if (!gApp) {
    UseSmallScreen();
    gApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Velmora");
  }
  return *gApp;
}

}  // namespace velmora::test
