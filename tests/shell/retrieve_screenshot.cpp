// Pictures of a retrieval made from the main window against the simulated
// recorder, drawn offscreen for a person to look at: the connect window, the
// retrieval window with its lines and statistics, and the main window with the
// reports and the chart of the data that was read.
//   retrieve_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/message_box.h"
#include "core/startup.h"
#include "data/ui/tabular_forms.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "link/packet_layout.h"
#include "link/retrieval_inputs.h"
#include "link/ui/connect_progress_form.h"
#include "link/ui/retrieval_form.h"
#include "main_window_fixture.h"
#include "platform/settings_store.h"
#include "shell/link_port.h"
#include "shell/ui/main_window.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace {

using namespace velmora;

// A dive: the 3-byte records of the model, two 12-bit counts (pressure
// in the high nibble, temperature in the low one) under the calibration of the test recorders,
// T = 40 - 0.01 count and P = -1 + 0.005 count.
std::vector<uint8_t> Memory(int measurements) {
  std::vector<uint8_t> m;
  for (int i = 0; i < measurements; ++i) {
    const double dive = std::sin(3.14159265 * i / (measurements - 1));
    const double celsius = 16.0 - 9.0 * dive + 0.3 * std::sin(i / 3.0);
    const double bar = 0.2 + 14.0 * dive * dive;
    const int t = int((40.0 - celsius) / 0.01), p = int((bar + 1.0) / 0.005);
    m.push_back(uint8_t(t & 0xFF));
    m.push_back(uint8_t(p & 0xFF));
    m.push_back(uint8_t(((p >> 8) << 4) | (t >> 8)));
  }
  return m;
}

// The test recorder measuring every 30 seconds in interval 1.
RegisterImage RidWithInterval(const test::RecorderSetup& setup, int measurements) {
  RegisterImage rid = test::RidFor(setup);
  rid[70] = 30;                               // seconds of interval 1
  rid.setWordAt(71, uint16_t(measurements));  // its count
  rid[115] = 1;                               // step 1 runs interval 1
  test::SealSettings(rid, setup);
  return rid;
}

bool Save(QWidget& widget, const std::filesystem::path& file) {
  return widget.grab().save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: retrieve_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[1];
  test::StartScreenshots(out);

  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  constexpr int kMeasurements = 120;
  std::vector<uint8_t> memory = Memory(kMeasurements);
  std::vector<uint8_t> ram(gTypeTable[setup.type].MaxRam, 0);
  const int64_t address = int64_t(memory.size()) + 1 + gTypeTable[setup.type].MaxInd;
  ram[48] = uint8_t(address >> 8), ram[49] = uint8_t(address & 0xFF);  // registers 49 and 50
  test::LinkedMainWindow rig;
  rig.CreateLinkedWindow(test::MainWindowHome::Asked::Text);
  rig.StartSimRecorder(setup.type, test::SimModelOf(setup, RidWithInterval(setup, kMeasurements), ram));
  rig.FillRecorderMemory(setup, memory);
  rig.window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // the retrieval comes from the menu
  rig.PlugRecorder();
  MainWindow& window = *rig.window;
  LinkSession& link = rig.link;
  window.resize(1280, 800);
  window.showNormal();
  bool saved = true;
  if (!window.DoConnectAndGetId(false)) {
    std::fprintf(stderr, "The connection failed.\n");
    return 1;
  }
  QApplication::processEvents();
  TF10Form progress(link.gDelay);
  for (const QString& line : window.connectLines()) progress.addLine(line.toStdString());
  progress.enableCancel(false);
  progress.show();
  QApplication::processEvents();
  saved &= Save(progress, out / "1-connect-window.png");
  progress.hide();

  // The retrieval window as the worker's result closes it.
  QTimer watch;
  bool hooked = false;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TRDform*>(w); form && form->isVisible() && !hooked) {
        hooked = true;
        QObject::connect(form, &QDialog::finished, [&, form] { saved &= Save(*form, out / "2-retrieval-window.png"); });
      }
  });
  watch.start(1);
  window.action(MenuId::RecorderRetrieve)->trigger();
  watch.stop();
  if (!hooked) std::fprintf(stderr, "The retrieval window did not show.\n");

  QApplication::processEvents();
  if (QMdiSubWindow* chart = window.mdiArea()->activeSubWindow()) {
    chart->showMaximized();
    QApplication::processEvents();
  }
  saved &= Save(window, out / "3-chart.png");
  link.CloseComPort();
  return saved && hooked ? 0 : 1;
}
