// Pictures of the connection wizard and the script window, drawn offscreen against the
// simulated recorder for a person to look at: the "Connect" page with the recorder's
// port tile turned green beside a USB recorder's tile, the "Recorder" page after Next,
// and the script window after a run.
//   wizard_screenshot OUTPUT_FOLDER
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/global_variables.h"
#include "link/ui/connection_wizard_form.h"
#include "link/ui/recorder_command_form.h"
#include "main_window_fixture.h"
#include "sim/fake_usb_backend.h"

namespace {

bool Save(QWidget& w, const std::filesystem::path& file) {
  return w.grab().save(QString::fromStdString(file.string()), "PNG");
}

// The wizard's two pages; false when the recorder's tile never turned green.
bool SaveWizardPictures(velmora::MainWindow& window, const std::filesystem::path& out) {
  using namespace velmora;
  bool connectSaved = false, recorderSaved = false;
  TForm1::shown = [&](TForm1& wizard) {
    auto* timer = new QTimer(&wizard);
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::destroyed, [tries] { delete tries; });
    QObject::connect(timer, &QTimer::timeout, &wizard, [&, timer, tries] {
      timer->stop();  // Next runs nested event loops
      TWizSimpleDeviceCOM* tile = wizard.ComTiles().empty() ? nullptr : wizard.ComTiles().front();
      if (tile && tile->Ready()) {
        tile->SetSelected(true);
        QApplication::processEvents();
        connectSaved = Save(wizard, out / "connection-wizard-connect.png");
        wizard.NextBtn->click();
        wizard.resize(wizard.size().expandedTo(wizard.minimumSizeHint()).expandedTo(QSize(860, 460)));
        QApplication::processEvents();  // the page's layout follows its new texts
        if (wizard.OnRecorderPage()) recorderSaved = Save(wizard, out / "connection-wizard-recorder.png");
        wizard.CloseBtn->click();
        return;
      }
      if (++*tries > 1500) {  // a broken build must not hang the script
        std::fprintf(stderr, "The recorder's tile never turned green.\n");
        Save(wizard, out / "connection-wizard-connect.png");
        wizard.reject();
        return;
      }
      timer->start(20);
    });
    timer->start(20);
  };
  window.action(MenuId::WizardConnection)->trigger();
  TForm1::shown = nullptr;
  return connectSaved && recorderSaved;
}

// Script > Script in production mode, after a short run on the recorder.
bool SaveScriptPicture(velmora::MainWindow& window, const std::filesystem::path& out) {
  using namespace velmora;
  ProgramSession().gProductionMode = true;
  window.RefreshMenus();
  window.action(MenuId::ScriptWindow)->trigger();
  auto* form = window.findChild<TRecorderCommandForm*>();
  if (!form) return false;
  form->InputMemo->setPlainText(QStringLiteral("Clear\nWrite 0\nRead 2\nVerify 0, 85"));
  form->RunBtn->click();
  form->resize(640, 420);
  QApplication::processEvents();
  return Save(*form, out / "script-window.png");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  if (argc < 2) {
    std::fprintf(stderr, "usage: wizard_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[1];
  test::StartScreenshots(out);

  test::RecorderSetup setup;
  test::LinkedMainWindow rig;
  rig.CreateLinkedWindow(test::MainWindowHome::Asked::Nothing);
  sim::SimModel model = test::SimModelOf(setup, test::RidFor(setup), test::RamFor(setup));
  model.commands[4] = {sim::SimForm::Ack};  // the scanner's version read and power check
  model.commands[11] = {sim::SimForm::Ack};
  rig.StartSimRecorder(setup.type, std::move(model));
  rig.recorder->SetAnswer(4, {rig.recorder->Model().typeCode, rig.recorder->Model().firmware});
  rig.recorder->SetAnswer(11, {1});
  const std::string path = rig.recorder->DevicePath();
  MainWindow& window = *rig.window;
  window.listSerialPorts = [path] { return std::vector<platform::SerialPortEntry>{{"pts", path, ""}}; };
  window.askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  sim::FakeUsbBackend bus;  // a second recorder on USB beside the one on the port
  auto usb = std::make_shared<sim::FakeUsbDevice>();
  usb->product = "Tarvik CTD USB";
  usb->desc.bcdDevice = 321;
  bus.all = {usb};
  window.setUsbBackend(&bus);
  window.resize(1280, 800);
  window.showNormal();

  const bool wizard = SaveWizardPictures(window, out);
  window.setUsbBackend(nullptr);
  window.DoDisconnectRecorder();
  rig.PlugRecorder();
  const bool script = SaveScriptPicture(window, out);
  rig.link.CloseComPort();
  if (!wizard) std::fprintf(stderr, "The wizard pictures are missing or incomplete.\n");
  if (!script) std::fprintf(stderr, "The script window picture is missing.\n");
  return wizard && script ? 0 : 1;
}
