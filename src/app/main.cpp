#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "core/startup.h"
#include "shell/ui/main_window.h"

namespace {

// With VELMORA_SCREENSHOT=path the program saves a picture of its main window
// once it is shown and ends, so the window can be looked at without a display.
void ScreenshotAndQuitWhenAsked(QWidget& window) {
  const char* path = std::getenv("VELMORA_SCREENSHOT");
  if (!path || !*path) return;
  const QString file = QString::fromLocal8Bit(path);
  QTimer::singleShot(1000, &window, [&window, file] {
    const bool saved = window.grab().save(file, "PNG");
    if (!saved) std::fprintf(stderr, "Cannot write the screenshot %s\n", file.toLocal8Bit().constData());
    QApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmora");
  velmora::StartApplication(velmora::VelmoraValidLoggerTypes(), velmora::kBuildApplicationType);
  velmora::MainWindow window;
  window.show();
  ScreenshotAndQuitWhenAsked(window);
  return QApplication::exec();
}
