#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include <clocale>

#include "core/ui/window_picture.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/startup.h"
#include "core/ui/about_form.h"
#include "core/ui/qt_message_box.h"
#include "link/link_session.h"
#include "platform/usb_backend.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "shell/link_port.h"
#include "shell/menu_model.h"
#include "shell/ui/group_viewer_form.h"
#include "shell/ui/main_window.h"

namespace {

// With VELMORA_SCREENSHOT=path the program saves a picture of its main window
// once it is shown and ends, so the window can be looked at without a display.
// The picture shows the caption above the window (there may be no window manager
// to draw one) and the top-level boxes open at that moment over its middle.
QImage WindowPicture(QWidget& window) {
  QImage picture = velmora::PictureWithCaption(window);
  QPainter painter(&picture);
  // Questions first, the about box (which stays on top) over them.
  QList<QWidget*> boxes;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &window && top->isVisible() && qobject_cast<QDialog*>(top)) boxes.append(top);
  std::stable_sort(boxes.begin(), boxes.end(), [](QWidget* a, QWidget* b) {
    return (a->windowFlags() & Qt::WindowStaysOnTopHint) < (b->windowFlags() & Qt::WindowStaysOnTopHint);
  });
  int offset = 0;
  for (QWidget* top : boxes) {
    const QPixmap box = top->grab();
    painter.drawPixmap((picture.width() - box.width()) / 2 + offset, (picture.height() - box.height()) / 2 + offset,
                       box);
    offset += 40;
  }
  return picture;
}

void ScreenshotAndQuitWhenAsked(QWidget& window) {
  const char* path = std::getenv("VELMORA_SCREENSHOT");
  if (!path || !*path) return;
  const QString file = QString::fromLocal8Bit(path);
  QTimer::singleShot(1000, &window, [&window, file] {
    const bool saved = WindowPicture(window).save(file, "PNG");
    if (!saved) std::fprintf(stderr, "Cannot write the screenshot %s\n", file.toLocal8Bit().constData());
    QApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt adopts the user's locale; numbers in files are written by our own writers with explicit
  // format settings, so the C library must keep the point as its decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Velmora");
  using namespace velmora;
  StartApplication(VelmoraValidLoggerTypes(), kBuildApplicationType, ProgramSession(), ProgramSettings());
  const std::string name(ApplicationName(gApplicationType));
  SetProgramEventLog(std::make_unique<EventLog>(EventLog::ProgramSetup(name, FormatSettings::FromUserLocale())));
  platform::SettingsStore registry(name);
  platform::AddApplicationPathToRegistry(registry);

  // The link outlives the window, which may release its port to the very end.
  LinkSession link;
  LinkSessionPort port(link, ProgramSession());            // the session the window below works on
  MainWindow window(ProgramSession(), ProgramSettings());  // the program's recorder session and settings
  SetMessageBoxService(std::make_shared<QtMessageBox>(&window));
  window.FormCreate(registry, platform::DataRoot(), std::vector<std::string>(argv, argv + argc));
  window.mainForm()->SetLink(&port);
  window.setLinkSession(&link);
  std::unique_ptr<UsbBackend> usb;
  try {
    usb = makeLibusbBackend();
    window.setUsbBackend(usb.get());
  } catch (const std::exception& e) {
    RegisterEvent(std::string("USB not available: ") + e.what());  // the USB recorders connect by serial port
  }
  window.show();
  // The about box shows itself for a few seconds and stays in the Help menu.
  TAboutForm about(QString::fromStdString(name), QString::fromStdString(AboutTitle()),
                   gApplicationType == atPellam ? nullptr : window.menu(MenuId::Help), &window);
  // The docked group viewer and its Group menu; the editions without groups have none.
  const std::unique_ptr<TGroupViewerForm> groupViewer =
      CreateGroupViewer(window, window.mainForm()->Dir, gApplicationType, window.session());
  if (groupViewer) window.createNewGroup = [viewer = groupViewer.get()] { return viewer->CreateNewGroup(); };
  window.ListenForApplicationMessages(name);
  ScreenshotAndQuitWhenAsked(window);
  const int result = QApplication::exec();
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>());  // no Qt box after the window
  return result;
}
