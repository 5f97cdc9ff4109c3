#pragma once
#include <QApplication>

namespace velmora::test {

// The application object of the window tests, created before the first test
// and destroyed after the last one.
QApplication& App();

}  // namespace velmora::test
