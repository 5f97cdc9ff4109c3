// File > Reconvert Data: the current measurement's raw data (or an earlier raw
// file) converted again with today's settings behind the conversion window, a
// numbered copy of the results in the sequence folder, then the report and the data.
#include <QAction>
#include <QMenu>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "calibration/single_spike_correction.h"
#include "conversion/compass_sectors.h"
#include "conversion/conversion_entry.h"
#include "conversion/conversion_job.h"
#include "calibration/ui/select_previous_dat_form.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "core/register_operations.h"
#include "core/utc.h"
#include "data/data_set.h"
#include "data/measurement_count.h"
#include "data/ui/data_views.h"
#include "data/ui/wait_window.h"
#include "core/dialog_model_rows.h"
#include "setup/battery_estimate.h"
#include "platform/ini_file.h"
#include "shell/conversion_folder.h"
#include "shell/conversion_job_builders.h"
#include "shell/group_steps.h"
#include "shell/reconversion_copy.h"
#include "shell/reconversion_statistics.h"
#include "shell/retrieval_conversion_job.h"
#include "shell/ui/convert_working_form.h"
#include "shell/ui/creating_files_window.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// The single-spike correction of the data file, when the user switched it on for any channel;
// a corrected heading takes its compass point along. The user is told of lines whose date and
// time could not be read: the rewrite keeps them at the current time.
void CorrectSpikesAndCompassPoints(const std::string& dat, const DatFileFormat& settings) {
  const TSingleSpikeCorrection& spikes = SingleSpikeSettings();
  if (!spikes.DoCorrection()) return;
  const std::unique_ptr<TData> data = TData::CreateFromFile(dat);
  spikes.Execute(*data);
  RecomputeCompassSectors(*data);
  data->SetFilePath(dat);
  data->WriteToFile(std::string(1, settings.gDatFieldSeparator), settings.gDatFormatSettings);
  TellReadProblems(ReadProblemsMessage(*data, dat));
}

}  // namespace

// The calibration of the backup file, when the reconversion definition asks for it; without
// one the measurement's own calibration is used and the user told so.
void MainWindow::LoadBackupCalibration() {
  if (session_.gReconState != 2) return;
  const fs::path rbd = form_->RBDPath / (CurrentLogger().RecorderName + ".RBD");
  if (form_->ReadRBDFile(rbd) || form_->ReadRBDFile(FileWithExtension(form_->RecorderFileName, ".RBD"))) return;
  session_.gUseRbd = false;
  session_.gReconState = 0;
  ask_("RBD-file", "The RBD-file was not found in datapath. MID-file used instead!",
       kMbOk | kMbIconInformation | kMbSetForeground);
}

void MainWindow::KeepAngleStatistics(const ConversionResult& result) {
  RecorderIniSettings& ini = form_->recorderIni;
  if (!TakeAngleStatistics(CurrentLogger().TypeNr(), result.statistics, ini.gStat)) return;
  platform::UpdateIniFile(CurrentLogger().RecIniFileName(),
                          [&](platform::IniFile& file) { WriteStatistics(file, ini); });
}

// The results as a numbered set in the sequence folder; the copy's number is returned.
int MainWindow::KeepReconversionCopy(const ConversionJob& job, const ConversionResult& result) {
  TMainForm& form = *form_;
  const int sequenceNr = CurrentLogger().SequenceNumber();
  form.ConvDataPath = MakeSequenceFolder(form.GetDataPath(), sequenceNr);
  const std::string iniFile = CurrentLogger().RecIniFileName();
  auto tell = [this](const std::string& text) { ask_("", text, kMbOk); };
  const int last = ReadSeqRecIniFile(iniFile, sequenceNr, form.gConversionChoices.gSeqReconNr, tell);
  const ReconversionCopyName copy = NextReconversionCopy(form.ConvDataPath, last, form.DataFileName);
  const fs::path dat = fs::path(form.DataFileName).replace_extension(".DAT");
  WriteConversionReport(job, result, dat, Now(), copy.number);
  CopyMeasurementFiles(
      form.DataFileName, copy.datFilePath,
      ReconversionCopyExtensions(CurrentConversionFolderModel(), form.typeIni.gTsdMake, form.typeIni.gRocMake));
  WriteSeqRecIniFile(iniFile, sequenceNr, copy.number, tell);
  form.datFilePath = copy.datFilePath.string();
  return copy.number;
}

bool MainWindow::ReconvertData(const std::string& testFile, bool suppressMessages) {
  TMainForm& form = *form_;
  if (form.DataFileName.empty()) return false;
  const fs::path dat = fs::path(form.DataFileName).replace_extension(".DAT");
  LoadBackupCalibration();
  // Every measurement reconverted, the report tells the measurement's own count: the estimate of
  // its image, not the one that ran last (an opened recorder's, another sequence's).
  if (form.reconDefinition.gReconAllMeas && HasBatteryEstimate(CurrentLogger().TypeNr()))
    EstimateBatteryAndMemory(2, false, Now(), ProgramSession());
  ConversionJob job = BuildReconversionJob(form, testFile, settings_);
  if (prepareReconversion) prepareReconversion(job);

  // The progress runs to the end of the user's range, or over the measurements of the data file.
  const int toConvert = job.range.gReconAllMeas ? GetNumberOfMeasurements(dat.string()) : job.range.gConvertToNr;
  ConvertWindowHooks hooks;
  hooks.beforeShow = beforeConversionWindow;
  hooks.shown = conversionWindowShown;
  const ConversionResult result = [&] {
    const BusyScope busy(busy_);
    return RunConversionWithWindow(job, toConvert, this, hooks);
  }();
  if (!result.ok) {
    MF().ExecuteClose();
    RefreshMenus();
    return false;
  }

  std::optional<TFormCreatingFilesInformation> wait(std::in_place, this);
  if (creatingFilesShown) creatingFilesShown(*wait);
  KeepAngleStatistics(result);
  KeepConversionTotals(result, session_);
  session_.gOorShow = form.recorderIni.gOorShow;
  ShowOorWarning(session_);
  ConvertCotSection();

  const TypeIniSettings& typeIni = form.typeIni;
  // Spikes go before anything is made from the data file.
  try {
    CorrectSpikesAndCompassPoints(dat.string(), settings_.datFormat);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // The time-synchronous and rate-of-change files come before the copy, which takes them along.
  MakeDerivedDataFiles(form.DataFileName);
  GroupAfterDerivedFiles(job.recorder.sequenceNr, job.recorder.serialNumber, job.recorder.typeNr, form.DataFileName,
                         typeIni.gTsdMake, typeIni.gRocMake);
  form.reconvCopy = typeIni.gReconvCopy;
  if (typeIni.gReconvCopy)
    form.gConversionChoices.gSeqReconNr = KeepReconversionCopy(job, result);
  else
    WriteConversionReport(job, result, dat, Now(), form.gConversionChoices.gSeqReconNr);
  form.reconvFlag = true;
  form.reconDefinition.gReconComment.clear();  // a comment belongs to the report it was printed in
  wait.reset();

  const std::string report = typeIni.gReconvCopy ? form.datFilePath : form.DataFileName;
  LoadTableText(FileWithExtension(report, ".CIT"), suppressMessages);
  if (IsGpsModel(CurrentLogger().TypeNr()))
    for (const char* extension : {".GPS", ".POS"})
      LoadTableText(FileWithExtension(form.DataFileName, extension), suppressMessages);
  if (typeIni.gAfterReconViewDAT) ViewDataTrendCurrent(1);
  if (typeIni.gAfterReconViewTSD && typeIni.gTsdMake) ViewDataTrendCurrent(2);
  if (typeIni.gAfterReconViewROC && typeIni.gRocMake) ViewDataTrendCurrent(3);
  RefreshMenus();
  return true;
}

// File > Reconvert Data > Previous: an earlier raw file of the measurement ("<n>#<file>.DAD")
// converted in place of the current one, with its own information file.
bool MainWindow::ReconvertPrevious() {
  TMainForm& form = *form_;
  if (form.DataFileName.empty()) return false;
  const std::string raw = fs::path(form.DataFileName).replace_extension(".DAD").filename().string();
  const std::string chosen = ChoosePreviousFile(form.GetDataPath(), "*#" + raw);
  if (chosen.empty()) return false;
  const std::string mit = FileWithExtension(form.DataFileName, ".MIT");
  const std::string chosenMit = FileWithExtension(chosen, ".MIT");
  if (fs::is_regular_file(chosenMit)) fs::copy_file(chosenMit, mit, fs::copy_options::overwrite_existing);
  LoadTableText(mit, false);
  return ReconvertData(chosen, false);
}

std::string MainWindow::ChoosePreviousFile(const std::string& folder, const std::string& mask) {
  if (choosePrevious) return choosePrevious(folder, mask);
  TSelectPreviousDatForm dialog(this);
  if (dialog.Execute(folder, mask) != 1) return {};
  return (fs::path(folder) / dialog.DatFiles()->currentText().toStdString()).string();
}

void MainWindow::BuildReconvertMenu() {
  QAction* previous = menu(MenuId::FileReconvertData)->addAction(QStringLiteral("Previous"));
  previous->setObjectName(QStringLiteral("Previous16"));
  reconvertPrevious_ = previous;
  connect(previous, &QAction::triggered, this, [this] {
    try {
      ReconvertPrevious();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
}

}  // namespace velmora
