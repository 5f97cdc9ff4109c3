/*
 * Keeps one QApplication for the window tests, created on the first App() call, which a GoogleTest
 * environment makes before the tests, and destroyed in its TearDown.
 */
#include "qt_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

namespace {
std::unique_ptr<QApplication> gApp;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { App(); }
  void TearDown() override { gApp.reset(); }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

QApplication& App() {
  // Static because QApplication refers to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  if (!gApp) {
    gApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Velmora");
  }
  return *gApp;
}

}  // namespace velmora::test
