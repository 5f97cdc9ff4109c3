#pragma once
// One application object for every offscreen window test of this program.
#include <QApplication>

namespace velmora::test {

// Never destroyed: tearing Qt down from the exit handlers crashes in its input devices.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "velmora_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace velmora::test

#include <QString>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
