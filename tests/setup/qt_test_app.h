#pragma once
// The one QApplication of the start tests' program.
#include <QApplication>

namespace velmora::test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "start_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace velmora::test
