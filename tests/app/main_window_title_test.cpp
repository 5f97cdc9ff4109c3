/*
 * Starts the main window with a fresh session and checks the full title text, version number
 * included.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/ui/main_window.h"

TEST(MainWindowStart, TitleIsApplicationNameAndVersion) {
  int argc = 1;
  char name[] = "velmora";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  velmora::MainWindow window(velmora::ProgramSession());
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Velmora 9.32"));
}
