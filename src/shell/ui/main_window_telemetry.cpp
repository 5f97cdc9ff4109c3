// The telemetry line from the main window: the transmitter's and receiver's
// bench-test frames (Recorder > Test Controller) and the production after-tests.
#include <QDockWidget>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/shell_model_rows.h"
#include "core/utc.h"
#include "core/setup_model_rows.h"
#include "data/data_set.h"
#include "data/setup_recorder_data.h"
#include "data/ui/data_views.h"
#include "link/link_session.h"
#include "shell/current_recorder_data.h"
#include "shell/recorder_group.h"
#include "shell/ui/main_window.h"
#include "telemetry/after_test.h"
#include "telemetry/compare_forwarder.h"
#include "telemetry/ui/after_test_dialog.h"
#include "telemetry/ui/rx_controller_frame.h"
#include "telemetry/ui/tx_controller_frame.h"

namespace velmora {

namespace {

// The function-local static is built on the first call and lives until the program ends, so the
// pointer handed to a frame outlives that frame, and later frames get the same object.
CompareProgramForwarder& Forwarder() {
  static CompareProgramForwarder forwarder;
  return forwarder;
}

// Registers 108 and 109 of the transmitter hold the number of its stored MES packets.
int StoredMesCount(const RecorderSession& session) {
  const RegisterImage& rid = session.gRidImage;
  // A register absent from the RID image counts as 0. Register 108 is the low byte and 109 the
  // high one: 44 and 1 give 1 * 256 + 44 = 300.
  const int low = rid.contains(108) ? rid[108] : 0;
  const int high = rid.contains(109) ? rid[109] : 0;
  return high * 256 + low;
}

}  // namespace

bool MainWindow::TelemetryFrameOpen() const {
  return TTxControlerFrame::Instance() != nullptr || TRxControlerFrame::Instance() != nullptr;
}

void MainWindow::KillTelemetryFrames() {
  TTxControlerFrame::Kill();
  TRxControlerFrame::Kill();
}

// Fills one host with the link, formats and callbacks, then moves it into the frame that fits the
// current model. The callbacks capture this window, so it must outlive the frame; form_ must exist
// before the call.
void MainWindow::OpenTestController() {
  const TLoggerType type = CurrentLogger().TypeNr();
  TelemetryFrameHost host;
  host.owner = this;
  TelemetryContext& c = host.context;
  c.link = linkSession_;
  c.folder = TestFilesFolder();
  c.formats = FormatSettings::FromUserLocale();
  c.fieldSeparator = std::string(1, settings_.datFormat.gDatFieldSeparator);
  c.dataFormats = settings_.datFormat.gDatFormatSettings;
  c.forwarder = &Forwarder();
  c.now = [] { return Now(); };
  const std::string kind = IsTelemetryTransmitterModel(type) ? "Tx" : "Rx";
  // Without a current measurement the live data lands beside the test files.
  std::filesystem::path file =
      form_->DataFileName.empty() ? form_->Dir / "test" : std::filesystem::path(form_->DataFileName);
  // Only the last extension is replaced: "run.dat" becomes "run.Tx" for a transmitter, and the
  // fallback "test" becomes "test.Tx".
  file.replace_extension("." + kind);
  // The recorder as it is when the window opens: its data set does not follow a later type change.
  c.makeData = [recorder = CurrentRecorderForData(session_), kind, file] {
    // Every call builds a fresh data set from the captured values, with default units rather than
    // the window's settings.
    auto data = std::make_unique<TData>();
    SetupRecorderData(*data, recorder, kind, file.string(), UnitSettings{});
    return data;
  };
  host.showWindow = [this](QWidget* chart) {
    QMdiSubWindow* sub = mdiArea()->addSubWindow(chart);
    // Without this attribute, closing would merely hide the subwindow and leave it, with its
    // chart, in the MDI area.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    chart->show();
  };
  host.closed = [this] { RefreshMenus(); };
  host.failed = [this](const std::string& error) { ShowError(error); };
  try {
    // The move empties host, and c refers into it, so neither may be read from here on. The
    // transmitter frame gets its packet count once, as the RID image stands now; the receiver
    // frame gets a callback that looks up the open group at each call.
    if (IsTelemetryTransmitterModel(type))
      TTxControlerFrame::Execute(std::move(host))->SetStoredMesCount(StoredMesCount(session_));
    else
      TRxControlerFrame::Execute(std::move(host))->groupOpen = [] { return ActiveGroup() != nullptr; };
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // Also reached after a caught error, so the menus are refreshed whether or not a frame opened.
  RefreshMenus();
}

void MainWindow::RunAfterTest(std::optional<AfterTestKind> kind) {
  bool ok = false;
  QInputDialog input(this);
  input.setObjectName(QStringLiteral("ArcIdInput"));
  input.setWindowTitle(QStringLiteral("After test"));
  input.setLabelText(QStringLiteral("Please type in the Arc ID"));
  ok = input.exec() == QDialog::Accepted;
  if (!ok) return;
  const std::string arcId = input.textValue().toStdString();
  // The report takes the Arc ID as its name and must stay in the data folder.
  if (const std::optional<std::string> fault = ArcIdFault(arcId)) {
    ask_("After test", *fault, MB_OK | MB_ICONERROR);
    return;
  }
  // A kind passed by the caller wins over the current model; only without one does the model
  // decide.
  if (!kind) kind = AfterTestKindOf(CurrentLogger().TypeNr());
  if (!kind) {
    ask_("After test", "This logger does not have a after test feature", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::filesystem::path folder =
      form_->UserDataPath.empty() ? form_->Dir : std::filesystem::path(form_->UserDataPath);
  {
    // The braces end the dialog's life before the report is looked up. Only the value 1 joins date
    // and time.
    const DatFileFormat& dat = settings_.datFormat;
    AfterTestDialog dialog(*kind, folder, arcId, FormatSettings::FromUserLocale(),
                           {dat.gDatFormatSettings, dat.gDatDateTimeTogether == 1, dat.gDatFieldSeparator}, this);
    dialog.exec();
    // The test files follow the run only into a folder that is there.
    std::error_code ec;
    // With the error code, a failed folder query yields false instead of throwing, and the earlier
    // folder stays.
    if (dialog.RunStarted() && std::filesystem::is_directory(folder, ec)) afterTestFolder_ = folder;
  }
  const std::filesystem::path report = AfterTestReportPath(folder, arcId);
  std::error_code ec;
  // The file's existence decides, not the dialog's result.
  if (std::filesystem::exists(report, ec)) LoadTableText(report.string(), false);
}

std::filesystem::path MainWindow::TestFilesFolder() const {
  return afterTestFolder_.empty() ? form_->Dir : afterTestFolder_;
}

void MainWindow::RegisterTelemetryItems(MenuCommands& commands) {
  // RunAfterTest dereferences form_, so both items depend on it; the test reads form_ when called,
  // not at registration.
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::ProductionAfterTest, created, [this] { RunAfterTest(std::nullopt); });
  commands.BindWhen(MenuId::ProductionKrestTxAfterTest, created, [this] { RunAfterTest(AfterTestKind::Transmitter); });
}

}  // namespace velmora
