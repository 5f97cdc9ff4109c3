// File > Reconvert Data: the current measurement's raw data converted again with
// today's settings behind the conversion window, a numbered copy of the results
// in the sequence folder, then the report and the data.
#include <QAction>

#include <filesystem>
#include <stdexcept>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_job.h"
#include "core/current_logger.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/utc.h"
#include "data/ui/data_views.h"
#include "data/ui/wait_window.h"
#include "platform/ini_file.h"
#include "shell/conversion_folder.h"
#include "shell/reconversion_copy.h"
#include "shell/reconversion_settings.h"
#include "shell/retrieval_conversion_job.h"
#include "shell/ui/convert_working_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

RetrievalOffset OffsetOf(const RecorderIniOffset& o) { return {o.value, o.on, o.onAtRetrieve, o.startPoint}; }

// A reconversion applies the corrections the user switched on, not those chosen for retrieval.
ConversionJob ReconversionJob(const TMainForm& form, const std::string& testFile) {
  const RecorderIniSettings& ini = form.recorderIni;
  RetrievalCorrections c;
  c.temperature = OffsetOf(ini.gOffsetT);
  c.pressure = OffsetOf(ini.gOffsetP);
  c.salinity = OffsetOf(ini.gOffsetSal);
  c.light = OffsetOf(ini.gOffsetL);
  c.loadCell = OffsetOf(ini.gOffsetLC);
  c.disableInnerTempCorrection = ini.gDisableInnerTempCorrection;
  c.disablePreTempCorrection = ini.gDisablePreTempCorrection;
  c.unitBarCorrection = ini.gUnitBarCorrection;
  c.atmCorrection = ini.gAtmCorrection;
  c.useSWD = ini.gUseSWD;
  c.tempCorPonly = ini.gTempCorPonly;
  c.justPTref = ini.gJustPTref;
  c.ctpRef = ini.gCTPref;
  ConversionJob job = RetrievalConversionJob(fs::path(form.DataFileName).replace_extension(".DAT"), c);
  job.isReconvert = true;
  job.testFile = testFile;
  job.range.isReconversion = true;
  job.offsetAdjustTemp = ini.gOffsetT.on;
  job.offsetAdjustPress = ini.gOffsetP.on;
  job.offsetAdjustLight = ini.gOffsetL.on;
  job.offsetAdjustLoadCell = ini.gOffsetLC.on;
  job.offsetAdjustCond = ini.gOffsetSal.on;
  job.linearCorrectionT = ini.gLinEstT.on;
  job.oor = form.oorSettings;
  ApplyReconversionDefinition(job, CurrentReconversionDefinition(form));
  return job;
}

ConversionFolderModel FolderModelOfCurrent() {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  ConversionFolderModel model;
  model.model = type;
  model.firmware = logger.RecVersion();
  model.pressureModel = gPressureTypes[type];
  model.subTypeActive = logger.SubTypeActive();
  model.tiltCompType = logger.IsTiltCompType();
  model.setupExtensions = SetupExtensionsOf(std::string(gTypeTable[type].Name));
  return model;
}

}  // namespace

bool MainWindow::ReconvertData(const std::string& testFile, bool suppressMessages) {
  TMainForm& form = *form_;
  if (form.DataFileName.empty()) return false;
  const fs::path dat = fs::path(form.DataFileName).replace_extension(".DAT");
  ConversionJob job = ReconversionJob(form, testFile);
  if (prepareReconversion) prepareReconversion(job);

  busy_ = true;
  ConvertWindowHooks hooks;
  hooks.beforeShow = beforeConversionWindow;
  hooks.shown = conversionWindowShown;
  const ConversionResult result =
      RunConversionWithWindow(job, GetNumberOfMeasurements(dat.string()), this, hooks);
  busy_ = false;
  if (!result.ok) {
    MF().ExecuteClose();
    RefreshMenus();
    return false;
  }

  const TypeIniSettings& typeIni = form.typeIni;
  const int sequenceNr = CurrentLogger().SequenceNumber();
  // The time-synchronous and rate-of-change files come before the copy, which takes them along.
  MakeDerivedDataFiles(form.DataFileName);
  form.reconvCopy = typeIni.gReconvCopy;
  if (typeIni.gReconvCopy) {
    form.ConvDataPath = fs::path(form.GetDataPath() + std::to_string(sequenceNr));
    std::error_code ec;
    fs::create_directories(form.ConvDataPath, ec);
    if (!fs::is_directory(form.ConvDataPath)) throw std::runtime_error("Cannot create " + form.ConvDataPath.string());
    const std::string iniFile = CurrentLogger().RecIniFileName();
    const int last = ReadSequenceReconNr(platform::IniFile(iniFile), sequenceNr);
    const ReconversionCopyName copy = NextReconversionCopy(form.ConvDataPath, last, form.DataFileName);
    WriteConversionReport(job, result, dat, Now(), copy.number);
    CopyReconversionResults(form.DataFileName, copy,
                            ReconversionCopyExtensions(FolderModelOfCurrent(), typeIni.gTsdMake, typeIni.gRocMake));
    platform::UpdateIniFile(iniFile,
                            [&](platform::IniFile& ini) { WriteSequenceReconNr(ini, sequenceNr, copy.number); });
    form.datFilePath = copy.datFilePath.string();
  } else {
    WriteConversionReport(job, result, dat, Now(), 0);
  }
  form.reconvFlag = true;
  form.reconDefinition.gReconComment.clear();  // a comment belongs to the report it was printed in

  const std::string report = typeIni.gReconvCopy ? form.datFilePath : form.DataFileName;
  LoadTableText(fs::path(report).replace_extension(".CIT").string(), suppressMessages);
  if (CurrentLogger().TypeNr() == 6)
    for (const char* extension : {".GPS", ".POS"})
      LoadTableText(fs::path(form.DataFileName).replace_extension(extension).string(), suppressMessages);
  if (typeIni.gAfterReconViewDAT) ViewDataTrendCurrent(1);
  RefreshMenus();
  return true;
}

}  // namespace velmora
