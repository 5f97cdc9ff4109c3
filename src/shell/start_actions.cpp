/*
 * Leads the user through defining a measurement sequence and starting it. DoDefineSequence settles
 * single or multiple intervals, finds the dialog through NmsDialogKind and NmsDialogClass, and has
 * the settings written once the dialog is accepted. DoStartNewSequence puts its checks and
 * questions first, each able to end the action with false, and then calls StartRecorder, which
 * runs the worker and shows the outcome. Dialogs, files and recorder work go through the host.
 */
#include "shell/start_actions.h"

#include <array>

#include "core/model_set.h"
#include "core/application_type.h"
#include "core/global_variables.h"
#include "core/interval_slots.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"
#include "core/recorder_rules.h"
#include "core/setup_model_rows.h"

namespace velmora {
namespace {

constexpr const char* kActivation = "Start New Measurement Sequence Activation";
const std::string kHead = "The recorder\xC2\xB4s new measurement sequence settings are:   \r\rStart time: ";

// Dialog classes by kind: single interval, multiple intervals ("" none).
constexpr std::array<std::array<std::string_view, 2>, 7> kDialogClasses = {{
    {"TDefGPSForm", "TDefMGPSForm"},
    {"TDefNMSTDPSForm", "TDefDNMSTdPsForm"},
    {"TDefNMSLForm", "TDefDNMSLForm"},
    {"TDefNMSForm", "TDefDMNForm"},
    {"", "TDefNMS2Form"},
    {"TDefNMSHessalForm", ""},
    {"TDefNMSKrestForm", "TDefNMSKrestForm"},
}};

// Serial errors are reported while the start worker runs and no longer once it ended,
// also by an error.
class SerialErrorsReported {
 public:
  explicit SerialErrorsReported(StartActionHost& host) : host_(host) { host_.SetShowComErrors(true); }
  ~SerialErrorsReported() { host_.SetShowComErrors(false); }
  // A copy's destructor would switch the reporting off while the worker still runs.
  SerialErrorsReported(const SerialErrorsReported&) = delete;
  SerialErrorsReported& operator=(const SerialErrorsReported&) = delete;

 private:
  StartActionHost& host_;
};

}  // namespace

// Gives the row of kDialogClasses, so the numbers and the table must change together. The first
// match wins, and the order matters where a model fits several tests. A multiple-interval request
// for a type without that ability ends in row 4 before the model is looked at.
int NmsDialogKind(const TCurrentLogger& logger, bool multiInterval, bool recorderNotSelected) {
  const TLoggerType t = logger.TypeNr();
  if (multiInterval && !gMultiIntervalTypes[t]) return 4;
  if (IsGpsModel(t)) return 0;
  // Bird and heart-rate-only models need no more than the setup-kind flag. Other flagged types
  // also need primary/secondary support or no selected recorder, and must not have an active
  // subtype.
  if (gSetupKindTypes[t] &&
      (IsBirdModel(t) || IsHeartRateOnlyModel(t) ||
       ((SupportsPrimarySecondary() || recorderNotSelected) && !(gHasSubType[t] && logger.SubTypeActive()))))
    return 1;
  if (IsRadioTagModel(t)) return 1;
  if (IsLogicModel(t)) return 2;
  if (IsSatelliteTagModel(t)) return 5;
  if (IsTelemetryTransmitterModel(t)) return 6;
  return 3;
}

std::optional<std::string_view> NmsDialogClass(int kind, bool multiInterval) {
  // A kind outside the table and an empty entry give the same answer, no dialog: kind 5 has a
  // class for a single interval but none for multiple ones.
  if (kind < 0 || kind >= int(kDialogClasses.size())) return std::nullopt;
  const std::string_view name = kDialogClasses[kind][multiInterval ? 1 : 0];
  if (name.empty()) return std::nullopt;
  return name;
}

std::string StartConfirmationText(const TMeasurementDefinition& def, int type, const std::string& startText) {
  const bool gps = IsGpsModel(type);
  std::string s = kHead + startText + "\r";
  // Tested before the general multiple-interval text, because these types have two alternating
  // lines and no interval sequence to show.
  if (def.NmsMultiInterval && gAltEncoderTypes[TLoggerType(type)]) {
    s += " Recorder settings           : [hh:mm:ss] x  number\r";
    s += "------------------------------------------------------------------\r";
    s += FormatAlternatingIntervalLine(1) + FormatAlternatingIntervalLine(2);
    return s;
  }
  if (def.NmsMultiInterval) {
    s += std::string("  Recorder settings     :[hh:mm:ss] x  number") + (gps ? " x  Secondary" : "") + "\r";
    s += std::string("---------------------------------------------") + (gps ? "-------" : "") + "\r";
    for (uint8_t n = 1; n <= 7; ++n) s += FormatIntervalTypeLine(n);
    s += "\r\r  Measurement interval sequence: " + SequenceText() + "\r";
    if (gps) s += "  Digital filter: " + std::to_string(def.NmsMiSetting10);
    return s;
  }
  s += "Measurement interval [hms]: " + def.gIntervalText;
  if (gps) s += "\rGPS def: " + std::to_string(def.NmsSiG) + "  Filter: " + std::to_string(def.NmsMiSetting10);
  return s;
}

bool DoDefineSequence(DefineActionHost& host, TMeasurementDefinition& def, std::optional<int> multiple) {
  // The new mode goes into the definition before the dialog runs, so the old one is kept to be put
  // back when there is no dialog or it is not accepted.
  const bool remembered = def.NmsMultiInterval;
  if (!multiple) {
    // In this mode, with no choice passed in, the definition counts as done: no dialog opens and
    // nothing is written.
    if (def.NmsMultiMode) return true;
    const int choice = host.AskSingleOrMultiple();
    // Nothing has been changed yet, so there is nothing to put back.
    if (choice == 0) return false;
    def.NmsMultiInterval = choice == 2;
  } else {
    // Here 1 means multiple intervals, whereas the answer to the question above uses 2 for it.
    def.NmsMultiInterval = *multiple == 1;
  }
  const auto dialog = NmsDialogClass(NmsDialogKind(CurrentLogger(), def.NmsMultiInterval, host.RecorderNotSelected()),
                                     def.NmsMultiInterval);
  // The empty result is tested first, because dereferencing it for RunNmsDialog would be
  // undefined.
  if (!dialog || !host.RunNmsDialog(*dialog, multiple.has_value())) {
    def.NmsMultiInterval = remembered;
    return false;
  }
  host.WriteTypeIniFile();
  host.ShowTextFile(host.WriteNmsCalcReport());
  return true;
}

bool DoStartNewSequence(StartActionHost& host, const TMeasurementDefinition& def, std::optional<bool> flag) {
  if (!host.TestDataPath()) return false;
  if (!host.Online()) {
    ShowMessageBox(kActivation, "The recorder is not on-line!\rStart by connecting to the recorder",
                   MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // In multi mode a warning is enough, and OK goes on without retrieving. Otherwise data still
  // pending has to be retrieved first, and any answer but Yes ends the start.
  if (!host.ProductionEditionPellam() && !host.NoDataPending()) {
    if (def.NmsMultiMode) {
      if (!host.DataRetrieved() && ShowMessageBox("Data is Not Retrieved", "Start a new measurement sequence anyway?",
                                                  MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    } else {
      if (ShowMessageBox("Data in logger",
                         "The data in the recorder has not been retrieved\rDo you wish to retrieve it now?",
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
      // The pending state is read again, so a retrieval that reports success but leaves data
      // pending still stops the start.
      if (!host.RetrieveAndConvert(flag) || !host.NoDataPending()) return false;
    }
  }
  if (CurrentLogger().IsReChargeableType() && !host.RechargeQuestion(def.gRechargeChk)) return false;
  // Whether a flag was passed decides on the confirmation, not its value; the value matters only
  // to RetrieveAndConvert above.
  if (flag.has_value()) {
    const std::string text =
        StartConfirmationText(def, CurrentLogger().TypeNr(), host.StartTimeText(def.StartDateTime()));
    if (ShowMessageBox(kActivation, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
  }
  return StartRecorder(host);
}

bool StartRecorder(StartActionHost& host) {
  std::string refusal;
  if (!host.GroupStep(refusal)) {
    ShowMessageBox("", refusal, MB_ICONERROR);
    return false;
  }
  // The lambda bounds the guard's life: reporting of serial errors is off again before the status
  // bar and files below are handled, also when the worker throws.
  const bool ok = [&host] {
    const SerialErrorsReported reported(host);
    return host.RunStartWorker();
  }();
  const std::string powOn = gPowOnTypes[CurrentLogger().TypeNr()] ? "PowOn" : "";
  // The order decides between four outcomes. Success and the last branch mark the recorder
  // disconnected, while a cancel on line and a quiet failure leave it connected. Success shows the
  // recorder's .RDT file, both failures show the sequence's .MDT file, and a cancel shows none.
  if (ok) {
    host.SetStatusBar(powOn, 2);
    host.MarkDisconnected();
    host.ShowTextFile(host.RecorderFileBase() + ".RDT");
    host.AfterSuccessfulStart();
  } else if (host.UserCancelled() && host.Online()) {
    // Cancelled where the recorder stays on line (the wait before the settings); a cancelled
    // erase has ended the exchange and is told as any other failure.
    host.SetStatusBar("On-line", 2);
  } else if (host.StartFailedQuietly()) {
    host.SetStatusBar("On-line", 2);
    host.ShowTextFile(host.SequenceFileBase() + ".MDT");
  } else {
    host.SetStatusBar(powOn, 2);
    host.MarkDisconnected();
    host.ShowTextFile(host.SequenceFileBase() + ".MDT");
  }
  return ok;
}

}  // namespace velmora
