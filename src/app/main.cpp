#include <QApplication>

#include "core/startup.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmora");
  velmora::StartApplication(velmora::VelmoraValidLoggerTypes(), velmora::kBuildApplicationType);
  velmora::MainWindow window;
  window.show();
  return QApplication::exec();
}
