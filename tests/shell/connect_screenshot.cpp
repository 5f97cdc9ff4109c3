// Pictures of a connection made from the main window against the simulated
// recorder, drawn offscreen for a person to look at: the progress window with the
// worker's lines, and the main window afterwards with the recorder's reports; then
// a start from the Recorder menu: its window, the remove-recorder prompt and the
// main window with the setup summary.
//   connect_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/ui/window_picture.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "link/ui/connect_progress_form.h"
#include "main_window_fixture.h"
#include "core/measurement_definition.h"
#include "core/utc.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"
#include "platform/settings_store.h"
#include "shell/link_port.h"
#include "shell/ui/main_window.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace {

// Starts the connected recorder from the Recorder menu: the start window and the
// remove-recorder prompt as the prompt appears, then the main window with the summary.
bool SaveStartPictures(velmora::MainWindow& window, const std::filesystem::path& out) {
  using namespace velmora;
  window.startOptions.now = window.connectOptions.now;
  window.startOptions.clockCommandDelay = 0;
  gMeasurementDefinition.SetStartDateTime((window.startOptions.now ? window.startOptions.now() : Now()) + 10.0 / 1440);
  bool saved = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    TRemoveLogger* prompt = nullptr;
    TNMSForm* log = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* p = qobject_cast<TRemoveLogger*>(w)) prompt = p;
      if (auto* l = qobject_cast<TNMSForm*>(w)) log = l;
    }
    if (log && log->StopBtn()->isEnabled() && log->LogText().contains("\tFault")) log->StopBtn()->click();
    if (!prompt) return;
    if (!saved && log) {
      saved = log->grab().save(QString::fromStdString((out / "start-progress.png").string()), "PNG") &&
              prompt->grab().save(QString::fromStdString((out / "start-remove-recorder.png").string()), "PNG");
      prompt->Timer()->setInterval(5);
    }
    if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
  });
  user.start(20);
  const bool started = window.DoStartNewSequence(true);
  user.stop();
  QApplication::processEvents();
  if (!started) std::fprintf(stderr, "The start failed; the pictures show how.\n");
  return velmora::PictureWithCaption(window).save(QString::fromStdString((out / "start-main-window.png").string()),
                                                  "PNG") &&
         (saved || !started);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  if (argc < 2) {
    std::fprintf(stderr, "usage: connect_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[1];
  test::StartScreenshots(out);

  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true};
  test::LinkedMainWindow rig;
  rig.CreateLinkedWindow(test::MainWindowHome::Asked::Nothing);
  rig.StartSimRecorder(setup.type, test::SimModelOf(setup, test::RidFor(setup), test::RamFor(setup)));
  rig.PlugRecorder();
  MainWindow& window = *rig.window;
  LinkSession& link = rig.link;
  window.resize(1280, 800);
  window.showNormal();
  const bool connected = window.DoConnectAndGetId(false);
  QApplication::processEvents();

  TF10Form progress(link.gDelay);
  for (const QString& line : window.connectLines()) progress.addLine(line.toStdString());
  progress.enableCancel(false);
  progress.show();
  QApplication::processEvents();
  const bool saved = progress.grab().save(QString::fromStdString((out / "connect-progress.png").string()), "PNG") &&
                     velmora::PictureWithCaption(window).save(
                         QString::fromStdString((out / "connect-main-window.png").string()), "PNG");
  const bool savedStart = connected && SaveStartPictures(window, out);
  link.CloseComPort();
  if (!connected) std::fprintf(stderr, "The connection failed; the pictures show how.\n");
  return saved && (!connected || savedStart) ? 0 : 1;
}
