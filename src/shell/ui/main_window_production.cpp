// The production line's test run (F9, F8) from the main window: the connect,
// retrieval, total erase and sleep windows of the recorder link in turn.
#include <QApplication>

#include "core/recorder_session.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/utc.h"
#include "data/ui/data_views.h"
#include "link/link_session.h"
#include "link/recorder_files.h"
#include "link/sleep_mode.h"
#include "link/ui/connect_progress_form.h"
#include "link/ui/retrieval_form.h"
#include "link/ui/sleep_mode_form.h"
#include "link/ui/total_flash_erase_form.h"
#include "setup/start_log.h"
#include "setup/start_sequence.h"
#include "shell/group_steps.h"
#include "shell/production_log.h"
#include "shell/production_test_run.h"
#include "shell/program_sleep_shell.h"
#include "shell/program_retrieval_shell.h"
#include "shell/put_to_sleep.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_connect_shell.h"

namespace velmora {

// Test > Test Run (F9), Test Run, Keep Sequence Number (F8) and Production > Log Files.
void MainWindow::RegisterProductionItems(MenuCommands& commands) {
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::TestRun, created, [this] { RecorderF12Test(false); });
  commands.BindWhen(MenuId::TestRunKeepSequence, created, [this] { RecorderF12Test(true); });
  // The log of the model current at the click; the viewer tells a missing file.
  commands.BindWhen(MenuId::ProductionF9Log, created, [this] {
    LoadTableText(ProductionLogPath(form_->Dir, int(CurrentLogger().TypeNr())).string(), false);
  });
}

namespace {

class WindowProductionActions : public ProductionTestActions {
 public:
  WindowProductionActions(MainWindow& window, LinkSession& link, bool& busy, TMainForm& form)
      : window_(window), session_(window.session()), link_(link), busy_(busy), form_(form) {}

  bool ProductionMode() const override { return session_.gProductionMode; }
  bool Busy() const override { return busy_; }
  // The run reports serial errors while it marks the window busy.
  void SetBusy(bool on) override {
    busy_ = on;
    link_.Form2.gShowComErrors = on;
  }
  void GetEchoChecks(bool& snms, bool& update) const override {
    snms = link_.settings.gCheckDataEchoSnms;
    update = link_.settings.gCheckDataEchoUpdate;
  }
  void SetEchoChecks(bool snms, bool update) override {
    link_.settings.gCheckDataEchoSnms = snms;
    link_.settings.gCheckDataEchoUpdate = update;
  }
  bool Connected() const override { return session_.gConnected; }
  int RecorderType() const override { return int(CurrentLogger().TypeNr()); }

  bool ConnectForProduction() override {
    link_.recorder.TypeNr = int(CurrentLogger().TypeNr());
    link_.recorder.RecVersion = CurrentLogger().RecVersion();
    ConnectOptions options = window_.ConnectOptionsOfSettings();
    options.productionTest = true;
    MainWindowConnectShell shell(window_);
    const bool ok = RunConnectAndRetrieveId(link_, session_, shell, options, &window_);
    session_.gConnected = link_.gConnected;
    if (!ok || !session_.gConnected) return false;
    const uint8_t mode = session_.gRidImage.contains(45) ? session_.gRidImage[45] : 0;
    RegisterEvent("Connected to recorder (" + CurrentLogger().RecorderName + ") Mode: " + RecorderStateText(mode) +
                  (session_.gCrcTestOnRid ? "" : " CRC was disabled"));
    return true;
  }

  int TestRetrieval() override {
    ProgramRetrievalShell shell(form_, session_);
    return RetrieveWithWindow(
        link_, session_, shell, false, true, &window_, nullptr,
        [this](const std::string& text, int index) { window_.WMStatusBar(index, QString::fromStdString(text)); },
        window_.RetrievalOptionsOfSettings());
  }

  // A page or sector that will not erase is reported as a start failure would be.
  bool EraseTotalFlash() override {
    StartLogContext context;
    context.programDir = form_.Dir;
    context.typeFileName = std::string(gTypeFileNames[CurrentLogger().TypeNr()]);
    context.recorderName = CurrentLogger().RecorderName;
    // The report is the one a start of this recorder would leave, under its next sequence: the
    // base of a start made earlier in the run names another recorder's (or a running) sequence.
    context.sequenceNumber = uint16_t(NextSequenceNumber(form_.LastUplMeasNr));
    context.now = window_.connectOptions.now ? window_.connectOptions.now() : Now();
    context.formats = FormatSettings::FromUserLocale();
    const std::string& data = form_.GetDataPath();
    context.mddFileBase =
        SequenceFileBase(data.empty() ? gTypeDir : data, context.sequenceNumber, context.recorderName).string();
    context.recorderFileBase = session_.gRecorderFileBase;
    return EraseTotalVessaF(link_, &window_, [this, context](int code) mutable {
      context.erase.page = session_.gErasePage, context.erase.pageCount = session_.gErasePageCount;
      context.erase.sector = session_.gEraseSector, context.erase.sectorCount = session_.gEraseSectorCount;
      const StartReportResult result = WriteStartErrorReport(context, code);
      if (!result.error.empty()) RegisterEvent(result.error);
    });
  }

  bool SleepWithClockTest(bool keepSequenceNumber) override {
    ProgramSleepShell shell([this](std::string_view text, int index) {
      window_.WMStatusBar(index, QString::fromUtf8(text.data(), qsizetype(text.size())));
    });
    SleepRequest request;
    request.clockTest = true;
    request.clearSequence = !keepSequenceNumber;
    request.pssm = 1;
    return RunSleepSequence(link_, session_, shell, request, &window_, window_.connectOptions.now);
  }

  void WriteLog(bool success, int fault) override {
    const int type = int(CurrentLogger().TypeNr());
    ProductionLogEntry entry;
    entry.recorderName = CurrentLogger().RecorderName;
    entry.time = window_.connectOptions.now ? window_.connectOptions.now() : Now();
    entry.success = success;
    entry.fault = fault;
    entry.withEraseCounters = TestRunErasesFlash(type);
    entry.erasePage = session_.gErasePage;
    entry.eraseSector = session_.gEraseSector;
    const FormatSettings formats = FormatSettings::FromUserLocale();
    const std::filesystem::path log = ProductionLogPath(form_.Dir, type);
    // The log is the line's record of the recorder: an entry that cannot be kept is said.
    if (!WriteProductionLog(log, entry, formats))
      window_.ShowError("The production log " + log.string() + " cannot be written.\rLost entry:\r" +
                        ProductionLogLine(entry, formats).substr(1));
  }

  void EndRun() override {
    session_.gCompareRidInSnms = true;
    session_.gCrcTestOnRid = true;
    window_.SetPanelText(kPanelPort, QStringLiteral("PowOn"));
    link_.Disconnect();
    session_.gConnected = link_.gConnected;
    window_.RefreshMenus();
    window_.repaint();
  }

 private:
  MainWindow& window_;
  RecorderSession& session_;
  LinkSession& link_;
  bool& busy_;
  TMainForm& form_;
};

}  // namespace

void MainWindow::RecorderF12Test(bool keepSequenceNumber) {
  if (!linkSession_ || !form_) return;
  WindowProductionActions actions(*this, *linkSession_, busy_, *form_);
  RunProductionTest(actions, keepSequenceNumber, session_);
}

}  // namespace velmora
