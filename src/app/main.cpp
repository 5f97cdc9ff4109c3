#include <QApplication>

#include <clocale>

#include "core/startup.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt adopts the user's locale; numbers in files are written by our own writers with explicit
  // format settings, so the C library must keep the point as its decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Velmora");
  velmora::StartApplication(velmora::VelmoraValidLoggerTypes(), velmora::kBuildApplicationType);
  velmora::MainWindow window;
  window.show();
  return QApplication::exec();
}
