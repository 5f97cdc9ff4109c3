// The Recorder menu's disconnect: how the recorder is left, by the sleep decision.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/recorder_rules.h"
#include "core/message_box.h"
#include "core/sequence_timing.h"
#include "link/recorder_files.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/retrieval_model_rows.h"
#include "core/startup.h"
#include "data/ui/data_views.h"
#include "link/apply_image.h"
#include "link/com_host.h"
#include "link/image_routines.h"
#include "link/info_report.h"
#include "link/link_session.h"
#include "link/ui/connect_progress_form.h"
#include "link/ui/retrieval_form.h"
#include "link/ui/sleep_mode_form.h"
#include "link/sleep_mode.h"
#include "link/ui/usb_device_dialog.h"
#include "link/usb_link_choice.h"
#include "shell/burst_repair.h"
#include "shell/port_device.h"
#include "shell/program_sleep_shell.h"
#include "shell/put_to_sleep.h"
#include "shell/recent_list.h"
#include "shell/retrieve_action.h"
#include "shell/ui/com_form.h"
#include "shell/retrieve_question.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_connect_shell.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace {

// Disconnects the recorder and leaves it in the state the sleep decision calls for.
// DoDisconnectRecorder copies the session's flags into a SleepState and calls PutRecorderToSleep,
// which acts on the window, the link and the port through WindowSleepActions. Afterwards the
// session takes its connection state from the link, and the menus and status bar follow. The sleep
// register read here is byte 45 of the RID image, or 0 if the image does not hold that byte.
uint8_t SleepRegister(const RecorderSession& session) {
  return session.gRidImage.contains(45) ? session.gRidImage[45] : 0;
}

// The sleep decision's link and window.
class WindowSleepActions : public SleepActions {
 public:
  // The link, session, ask function, sequence and busy flag are kept as references, so they must
  // outlive this object. The panel function and the clock are its own copies.
  WindowSleepActions(LinkSession& link, RecorderSession& session, const AskFunction& ask,
                     const std::function<bool(std::optional<uint8_t>)>& sequence,
                     std::function<void(std::string_view)> panel, bool& busy, std::function<TDateTime()> now)
      : link_(link),
        session_(session),
        ask_(ask),
        sequence_(sequence),
        panel_(std::move(panel)),
        busy_(busy),
        now_(std::move(now)) {}

  int Ask(std::string_view caption, std::string_view text, unsigned flags) override {
    return ask_(caption, text, flags);
  }
  // Both sequences go through Run; a missing status byte marks the plain sleep mode sequence.
  bool RunSleepModeSequence() override { return Run(std::nullopt); }
  bool UpdateSettingsAndSleep(uint8_t statusByte) override { return Run(statusByte); }
  // Either sign is enough: wrong data as the link's last error, or a failed recorder operation in
  // the session.
  bool RecorderStillOnLine() const override { return link_.gComError == ceWrongData || session_.gRecorderOpFailed; }
  // The window is busy while serial errors are reported.
  void SetSerialErrorsShown(bool on) override {
    busy_ = on;
    link_.Form2.gShowComErrors = on;
  }
  void Disconnect() override {
    // The session has its own connected flag, which must be cleared along with the link.
    link_.Disconnect();
    session_.gConnected = false;
  }
  void PowerOffPort() override { link_.PowerOffComPort(); }
  void PowerOnPort() override { link_.PowerOnComPort(int(CurrentLogger().TypeNr())); }
  void Wait(uint16_t milliseconds) override { link_.gDelay.Delay(milliseconds); }
  void SetPortPanel(std::string_view text) override { panel_(text); }

 private:
  // A sequence supplied by the window replaces the link's own; an empty function tests false and
  // leads to the link's sequences.
  bool Run(std::optional<uint8_t> statusByte) {
    if (sequence_) return sequence_(statusByte);
    return RunRecorderSequence(statusByte);
  }

  // The link's sleep sequences behind the "Sleep Mode" window.
  bool RunRecorderSequence(std::optional<uint8_t> statusByte) {
    // The shell reports texts for several panels, but only the port panel's are passed on.
    ProgramSleepShell shell([this](std::string_view text, int index) {
      if (index == kPanelPort) panel_(text);
    });
    std::optional<SleepRequest> request;
    // Tests whether a byte was given, not its value: a status byte of 0 still makes a request,
    // with pssm 0. Without a byte the request stays empty.
    if (statusByte) {
      request.emplace();
      request->pssm = *statusByte;
    }
    return RunSleepSequence(link_, session_, shell, request, QApplication::activeWindow(), now_);
  }

  LinkSession& link_;
  RecorderSession& session_;
  const AskFunction& ask_;
  const std::function<bool(std::optional<uint8_t>)>& sequence_;
  std::function<void(std::string_view)> panel_;
  bool& busy_;
  std::function<TDateTime()> now_;  // the window's clock; the PC clock when empty
};

}  // namespace

// Needs an existing link, which is used unchecked. The result is true however the sleep decision
// went; the connected flags tell whether the recorder was left.
bool MainWindow::DoDisconnectRecorder() {
  LinkSession& link = *linkSession_;
  // A snapshot taken before any step runs, so later changes to the session's flags do not alter
  // these values.
  SleepState state;
  const TLoggerType type = CurrentLogger().TypeNr();
  state.connected = session_.gConnected;
  state.holdsData = session_.gConnFlag36;
  state.measuring = session_.gConnFlag37;
  state.noDataPending = session_.gNoDataPending;
  state.dataRetrieved = session_.gDataRetrieved;
  // The session's flag counts only for types that have the old serial firmware, so a value left
  // from another type has no effect.
  state.type0OldSerial = HasOldSerialFirmware(type) && session_.gType0OldSerial;
  state.cableReset = gCableResetTypes[type];
  state.sleepModeRegister = SleepRegister(session_);
  WindowSleepActions actions(
      link, session_, ask_, sleepSequence,
      [this](std::string_view text) {
        // The text's length is passed along because a string view need not end in a null
        // character.
        SetPanelText(kPanelPort, QString::fromUtf8(text.data(), qsizetype(text.size())));
      },
      busy_, connectOptions.now);
  {
    // The block limits this scope to the sleep steps, so it has ended before the menus and the
    // status bar are refreshed.
    const ReportingBusyScope run(busy_, link.Form2.gShowComErrors, false);  // the sleep steps switch both on
    // Only a disconnect that PutRecorderToSleep reports as done enters the event log.
    if (PutRecorderToSleep(state, actions))
      RegisterEvent("Disconnected recorder (" + CurrentLogger().RecorderName + ")");
  }
  // The CRC test is switched on again after each disconnect, even if the connection options had
  // turned it off.
  session_.gCrcTestOnRid = true;
  // A recorder the decision left on line (the user kept its data, or it answered wrongly)
  // keeps its USB link, so that it can still be retrieved and put to sleep.
  if (!link.gConnected) link.Form2.USB_DisconnectTarvik();
  // The link has the last word, because the decision may have kept the recorder on line. This must
  // come before RefreshMenus, so that the menus are refreshed with the final state.
  session_.gConnected = link.gConnected;
  RefreshMenus();
  UpdateStatusBarConnectionInfo(false);
  return true;
}

}  // namespace velmora
