#pragma once
// The main window's side of programming a recorder: which setup dialog a
// model gets, the confirmation of a start, the start run with its results on
// the status bar, and the stored setup read back from a MID image.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/register_image.h"
#include "setup/measurement_definition.h"

namespace velmora {

// The setup dialog's kind (0..6) for the model and the interval choice.
int NmsDialogKind(const TCurrentLogger& logger, bool multiInterval, bool recorderNotSelected);
// The dialog class of a kind; none for kind 4 with a single interval and kind 5 with several.
std::optional<std::string_view> NmsDialogClass(int kind, bool multiInterval);

// The text of "Start New Measurement Sequence Activation" for the definition.
std::string StartConfirmationText(const TMeasurementDefinition& def, int type, const std::string& startText);

// What the define action needs of the main window.
class DefineActionHost {
 public:
  virtual ~DefineActionHost() = default;
  // "Single or multiple intervals?": 0 none, 1 single, 2 multiple.
  virtual int AskSingleOrMultiple() = 0;
  // The setup dialog of `dialogClass`; true on OK. For a dialog class the program does not
  // have yet, the definition read from the type INI stands and the host answers true.
  virtual bool RunNmsDialog(std::string_view dialogClass, bool show) = 0;
  virtual void WriteTypeIniFile() = 0;
  // The battery and memory report of the definition; its file name.
  virtual std::string WriteNmsCalcReport() = 0;
  virtual void ShowTextFile(const std::string& fileName) = 0;
  virtual bool RecorderNotSelected() { return false; }
};

// Defines a sequence: with `multiple` (1 multiple intervals, else single) from a menu or
// wizard, without it from the battery dialog (a multi-mode definition then stands as it is).
bool DoDefineSequence(DefineActionHost& host, TMeasurementDefinition& def, std::optional<int> multiple);

// What the start action needs of the main window.
class StartActionHost {
 public:
  virtual ~StartActionHost() = default;
  virtual bool TestDataPath() = 0;
  virtual bool Online() = 0;
  virtual bool NoDataPending() = 0;
  virtual bool DataRetrieved() = 0;
  // The retrieval offered before a start; true when it succeeded.
  virtual bool RetrieveAndConvert(std::optional<bool> flag) = 0;
  // The recharge question of the rechargeable recorders, its box first as the definition's
  // "Fully Charged" says; false stops the start.
  virtual bool RechargeQuestion(bool fullyCharged) {
    (void)fullyCharged;
    return true;
  }
  virtual std::string StartTimeText(TDateTime start) = 0;
  // The group step: false with the text when the recorder must be started in a group
  // and is not a member of the open one.
  virtual bool GroupStep(std::string& refusal) {
    (void)refusal;
    return true;
  }
  // Runs the start worker behind its window; its result.
  virtual bool RunStartWorker() = 0;
  // Line errors of the port are reported only while the start worker runs.
  virtual void SetShowComErrors(bool on) { (void)on; }
  virtual bool UserCancelled() = 0;
  virtual bool StartFailedQuietly() = 0;  // data-echo error, recorder operation failed, aborted or cancelled wait
  virtual void SetStatusBar(std::string_view text, int index) = 0;
  virtual void MarkDisconnected() = 0;
  virtual void ShowTextFile(const std::string& fileName) = 0;
  virtual void AfterSuccessfulStart() {}  // type INI, CRC test on RID, group member
  virtual std::string RecorderFileBase() = 0;
  virtual std::string SequenceFileBase() = 0;
  virtual bool ProductionEditionPellam() { return false; }
};

// The start action: confirm (only with a flag) and start. Nothing goes to the
// recorder when any question is declined.
bool DoStartNewSequence(StartActionHost& host, const TMeasurementDefinition& def, std::optional<bool> flag);
// The start run and what the status bar shows afterwards.
bool StartRecorder(StartActionHost& host);

}  // namespace velmora
