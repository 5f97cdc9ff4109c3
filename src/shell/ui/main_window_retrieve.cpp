// The Recorder menu's retrieval: its questions, the retrieval worker behind its
// window, and what follows a retrieval.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/recorder_rules.h"
#include "core/message_box.h"
#include "core/sequence_timing.h"
#include "data/ui/wait_window.h"
#include "link/recorder_files.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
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
#include "shell/put_to_sleep.h"
#include "shell/recent_list.h"
#include "shell/program_retrieval_shell.h"
#include "shell/retrieve_action.h"
#include "shell/ui/com_form.h"
#include "shell/retrieve_question.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/remember_setting_question.h"
#include "shell/view_menu_items.h"

namespace velmora {

// Offers a retrieval once a connection is made. A declined question ends it here. A result above
// zero leads to the reports and data, while an empty result redraws the menus only if the
// connection was lost meanwhile.
void MainWindow::RetrieveAfterConnect() {
  auto ask = askRetrieveQuestion ? askRetrieveQuestion : [this] {
    TAskUserRememberSetting question(this, QString::fromUtf8(ApplicationName(gApplicationType).data()),
                                     QString::fromUtf8(kRetrieveQuestion));
    return question.Execute();
  };
  TMainForm& form = *form_;
  // The last argument saves the type INI, so the question can store a changed gAutoDataRetrieve
  // without knowing the form.
  if (!AskRetrieveRecorderData(form.typeIni.gAutoDataRetrieve, ask, [&form] { form.WriteTypeIniFile(); })) return;
  // A set hook takes over the whole retrieval, and it is called before the window is marked busy.
  if (onRetrieveAfterConnect) {
    onRetrieveAfterConnect();
    return;
  }
  // Lives to the end of the method, so showing the retrieved data also runs under the busy mark.
  const ReportingBusyScope busy(busy_, linkSession_->Form2.gShowComErrors);
  if (RunRetrieval() > 0)
    ShowRetrievedData(true);
  else if (!session_.gConnected)
    RefreshMenus();
}

// Both callers count only a result above zero as retrieved data. A set runRetrieval hook stands in
// for the link worker.
int64_t MainWindow::RunRetrieval() {
  if (runRetrieval) return runRetrieval();
  return RetrieveFromRecorder();
}

// The retrieval worker behind its window, with the program's conversion of what was read.
int64_t MainWindow::RetrieveFromRecorder() {
  // Without a link or a form the result is 0, which the callers take as nothing retrieved.
  if (!linkSession_ || !form_) return 0;
  RecorderSession& session = session_;
  ProgramRetrievalShell shell(*form_, session);
  shell.now = retrievalOptions.now;
  shell.SetWaitWindow(&MF());
  // Runs after the clock and the wait window are set, so the hook can still replace either of
  // them.
  if (prepareRetrieval) prepareRetrieval(shell);
  // The transfer starts at the page the retrieve options chose (1 unless the production
  // line chose another).
  return RetrieveWithWindow(
      *linkSession_, session, shell, true, false, this, &MF(),
      [this](const std::string& text, int index) { WMStatusBar(index, QString::fromStdString(text)); },
      RetrievalOptionsOfSettings());
}

// Works on a copy: the formats, decimal point and transmission time are taken afresh at each call,
// whatever retrievalOptions holds for them, and its other fields pass through. The production
// line's test retrieval uses the same options.
RetrievalOptions MainWindow::RetrievalOptionsOfSettings() const {
  RetrievalOptions options = retrievalOptions;
  options.formats = FormatSettings::FromUserLocale();
  options.datDecimalPoint = settings_.datFormat.gDatDecimalPoint;
  options.transmissionTime = gMeasurementDefinition.gTransmissionDateTime;
  return options;
}

// After a retrieval: the recent list, the recorder INI, the sequence's conversion copy,
// then the reports and the data when asked for.
void MainWindow::ShowRetrievedData(bool showResults) {
  TMainForm& form = *form_;
  // Entered ahead of the INI write below, so that the write finds the new entry in the list.
  AddRecentEntry(form.recorderIni.RecentMeasurements, form.DataFileName);
  form.WriteRecIniFile();
  // A failed copy is shown to the user but does not stop the menus, reports and data that follow.
  try {
    form.CopyToConversionFolder();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // Comes before the early return, so the menus are up to date even when no results are wanted.
  RefreshMenus();
  if (!showResults) return;
  for (const char* extension : {".MIT", ".CIT"}) LoadTableText(FileWithExtension(form.DataFileName, extension), false);
  if (IsGpsModel(CurrentLogger().TypeNr()))
    for (const char* extension : {".GPS", ".POS"})
      LoadTableText(FileWithExtension(form.DataFileName, extension), false);
  if (form.typeIni.gAfterDRView && std::filesystem::exists(FileWithExtension(form.DataFileName, ".DAT")))
    ViewDataTrendCurrent(1);
}

// Returns true when data was retrieved, and also when the user answers No to the no-measurements
// question. Being off line, a cancel or an empty retrieval gives false. An unset showResults
// counts as true.
bool MainWindow::DoRetrieveAndConvert(std::optional<bool> showResults) {
  if (!form_->TestPath(gTypeDir)) return false;
  if (!session_.gConnected) {
    ask_("Retrieve Data", "The recorder is not on-line!\rStart by connecting to the recorder",
         kMbOk | kMbIconInformation | kMbSetForeground);
    return false;
  }
  RegisterEvent("Retrieving data from recorder (" + CurrentLogger().RecorderName + ")");
  RetrieveState state;
  // The question is chosen from this snapshot of the session, not from the session itself.
  state.byUserDefinition = session_.gRetrieveByUserDefinition;
  state.userNrData = session_.gUserNrData;
  state.lastUplNrData = session_.gLastUplNrData;
  state.lastUplNrByte = session_.gLastUplNrByte;
  state.dataRetrieved = session_.gDataRetrieved;
  state.noDataPending = session_.gNoDataPending;
  state.estimatedCount = session_.MBCalcResult.get().MF10St;
  state.previousDataFileExists = std::filesystem::exists(FileWithExtension(form_->DataFileName, ".DAT"));
  const RetrieveQuestion question = RetrieveQuestionFor(state);
  // Written back before anything is asked, so the count stays in the session even if the user then
  // cancels.
  session_.gUserNrData = state.userNrData;  // the count the retrieval reads
  if (question.kind == RetrieveQuestionKind::NoMeasurements) {
    const int answer = ask_(question.caption, question.text, question.flags | kMbSetForeground);
    // The options are offered only after Yes. Accepting them goes straight on to the retrieval
    // without the confirm question; Yes with the options declined returns false.
    if (answer != IDYES || !(askRetrieveOptions ? askRetrieveOptions() : ExecuteUplDef())) {
      RegisterEvent("No measurements to retrieve");
      return answer == IDNO;
    }
  } else if (question.kind == RetrieveQuestionKind::Confirm) {
    if (ask_(question.caption, question.text, question.flags | kMbSetForeground) != kIdOk) {
      RegisterEvent("Data retrieval canceled by user");
      return false;
    }
    // Reached only after OK, so a cancel leaves the sequence files as they were. The memory count
    // is set after the RID copy, which could otherwise replace it, and the file is saved last.
    if (!session_.gConnFlag36) {  // no new data: the sequence files are refreshed from the RID
      CopyRidToMid();
      KeepMemoryCountInMid(session_.gLastUplNrByte);
      DecodeMidTiming(false);
      Mid2ReConTime();
      SaveMidFile(session_.gSequenceFileBase,
                  session_.gMidImage.registers().first(CurrentLogger().GetMaxIndSize(session_)));
      session_.gConvNewData = true;
    }
  }
  const ReportingBusyScope busy(busy_, linkSession_->Form2.gShowComErrors);
  const bool retrieved = RunRetrieval() > 0;
  if (retrieved)
    ShowRetrievedData(showResults.value_or(true));
  else if (!session_.gConnected)
    RefreshMenus();
  return retrieved;
}

}  // namespace velmora
