#include "shell/ui/main_window_connect_shell.h"


#include <filesystem>
#include <stdexcept>

#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "core/calculator_inputs.h"
#include "shell/angle_choices.h"
#include "shell/connect_estimate.h"
#include "shell/model_constants_check.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "shell/program_retrieval_shell.h"
#include "shell/recorder_ini.h"
#include "shell/raw_count_limits.h"
#include "link/ui/gui_thread_call.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// A connection to a known recorder starts the adjustments of its data afresh: the time,
// pressure and conductivity drifts of an earlier recorder end, and the linear estimates chosen
// for the next retrieval become the ones reconversions use, as do the angle choices.
void StartAdjustmentsAfresh(RecorderIniSettings& ini, int type, RecorderSession& session, ConversionChoices& choices) {
  TakeAngleChoicesForRetrieval(ini);
  SensorDefinitions& sensors = SensorDefinitionSettings();
  sensors.light.ocrLinCalc = ini.gLightOcrLinCalcAtRetrieve;
  if (gPressureTypes[type]) {
    PressureSettings& pressure = PressureDefinitionSettings();
    ResetPressureDrift(pressure);
    pressure.ocrLinCalc = ini.gOcrLinCalcAtRetrieve;
  }
  if (IsQbxConductivityModel(type)) {
    sensors.condDrift = ConductivityDrift{};
    choices.gCondCorrFlag = false;
  }
  ResetTimeCorrection(session);
  SetDurationsToOneDay(session);
}

// A recorder met for the first time: its depth follows the standard gravity, the angle offsets
// and ranges chosen for another recorder do not apply to its data, and a conductivity drift
// counts from its first measurement.
void StartWithoutRecorderSettings(RecorderIniSettings& ini, ConversionChoices& choices) {
  ForgetAngleChoices(ini);
  UseStandardGravity(PressureDefinitionSettings());
  SensorDefinitionSettings().condDrift.start = 1;
  choices.gCondCorrFlag = false;
}

}  // namespace

// An error of the window's step reaches the worker, which ends its run with it; thrown into
// the window's event loop it would leave the worker waiting for a window that waits for it.
void MainWindowConnectShell::OnGuiThread(const std::function<void()>& work) { CallOnGuiThread(&window_, work); }

void MainWindowConnectShell::SwitchRecorderModel(TLoggerType type) { window_.SendRecorderTypeFound(int(type)); }

void MainWindowConnectShell::SetStatusBar(std::string_view text, int index) {
  window_.PostStatusBar({std::string(text), index});
}

// The recorder's files live in a folder named after it, in the user's data
// folder when one is defined (or in that folder itself when the user wants no
// recorder folders), else in the model's folder.
std::filesystem::path MainWindowConnectShell::RecorderDataFolder(const std::string& recorderName) {
  std::filesystem::path base = gTypeDir;
  bool perRecorder = true;
  OnGuiThread([&] {
    TMainForm& form = *window_.mainForm();
    if (CurrentLogger(session_).UserDefOn() && !form.UserDataPath.empty()) {
      base = form.UserDataPath;
      perRecorder = form.typeIni.gUserSubDir;  // "Create recorder directories"
    }
  });
  return perRecorder ? base / recorderName : base;
}

void MainWindowConnectShell::SetRecorderFiles(const std::filesystem::path& dataFolder, const std::string& recorderName,
                                              unsigned sequenceNr) {
  OnGuiThread([&] {
    TMainForm& form = *window_.mainForm();
    form.SetDataPath(dataFolder.string());
    form.RecorderFileName = (dataFolder / (recorderName + ".RID")).string();
    form.DataFileName = (dataFolder / (std::to_string(sequenceNr) + recorderName + ".MID")).string();
    // An earlier recorder's reconverted copy is not this recorder's data.
    form.reconvFlag = false;
    form.datFilePath = form.DataFileName;
    form.LastUplMeasNr = sequenceNr;  // the next start counts on from the recorder's sequence
  });
}

bool MainWindowConnectShell::ReadRbdFile(const std::string& recorderName) {
  bool loaded = false;
  OnGuiThread([&] {
    TMainForm& form = *window_.mainForm();
    loaded = form.ReadRBDFile(form.RBDPath / (recorderName + ".RBD"), session_);
  });
  return loaded;
}

TDateTime MainWindowConnectShell::ReadRecorderIni(const std::string&) {
  TDateTime transmissionTime = 0;
  OnGuiThread([&] {
    TMainForm& form = *window_.mainForm();
    std::error_code ec;
    const TCurrentLogger& logger = CurrentLogger(session_);
    const std::string iniFile = logger.RecIniFileName();
    const bool kept = std::filesystem::exists(iniFile, ec);
    form.ReadRecIniFile(session_);
    int32_t& reconNr = form.gConversionChoices.gSeqReconNr;
    if (kept) {
      StartAdjustmentsAfresh(form.recorderIni, int(logger.TypeNr()), session_, form.gConversionChoices);
      // The number of the sequence's last reconversion, which the report of its next conversion tells.
      reconNr = ReadSeqRecIniFile(iniFile, logger.SequenceNumber(), reconNr,
                                  [](const std::string& text) { ShowMessageBox("", text, MB_OK); });
    } else {
      StartWithoutRecorderSettings(form.recorderIni, form.gConversionChoices);
      reconNr = 0;
    }
    transmissionTime = gMeasurementDefinition.gTransmissionDateTime;
  });
  return transmissionTime;
}

// The battery and memory estimate of the connected recorder from its RID and the bytes the
// connection found; the result is also published for the battery panel.
TMBC_RES MainWindowConnectShell::EstimateBatteryAndMemory(TDateTime now) {
  return EstimateAtConnection(session_, now);
}

void MainWindowConnectShell::TakeMidTiming() {
  Mid2ReConTime(session_);
  session_.gConvNewData = true;
  // The definition the recorder measures with, for the on-line recorder's definition file.
  OnGuiThread([&] { window_.mainForm()->Mid2NtNms(nmsOnline, false, session_); });
}

// The sequence's settings image: its listing once, and the comparison with the
// parameter memory just read.
void MainWindowConnectShell::ListMddFile(const std::filesystem::path& mddFile) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(mddFile).replace_extension(".MDR"), ec))
    listings_.writer().WriteMddListing(mddFile);
  listings_.writer().WriteMedMddComparison(mddFile, session_);
}

void MainWindowConnectShell::ConnectionSucceeded() {
  OnGuiThread([&] { window_.UpdateStatusBarConnectionInfo(true); });
}

// The limits the conversions and live windows start from take the connected recorder's widths,
// as its firmware (read by the worker) says, not those of the firmware its model was assumed at.
void MainWindowConnectShell::SetRawCountLimits() {
  OnGuiThread([&] {
    velmora::SetRawCountLimits(window_.mainForm()->oorSettings, CurrentLogger(session_).TypeNr(),
                               {session_.gType0Fw22, session_.gType3Fw30Mode1});
  });
}

// The conversion engine's check runs on the worker: its boxes reach the user through
// the program's message box, which waits for the answer.
void MainWindowConnectShell::CheckModelConstants(const RegisterImage& image, const std::string& fileWord) {
  velmora::CheckModelConstants(image, fileWord, session_);
}

void MainWindowConnectShell::ClearPressureCorrections() {
  OnGuiThread([&] { velmora::ClearPressureCorrections(*window_.mainForm()); });
}

}  // namespace velmora
