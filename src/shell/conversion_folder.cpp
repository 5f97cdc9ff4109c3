/*
 * Copies a measurement's files into a folder named after its sequence number and points the main
 * form at the copy. The model's properties are gathered first and decide the list of extensions.
 * The folder is then made, and each listed file that exists is copied under one common base name.
 * Errors leave as exceptions, before the form's members change.
 */
#include "shell/conversion_folder.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

#include "core/conversion_model_rows.h"
#include "core/model_set.h"
#include "core/current_logger.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "data/recorder_files_ini.h"
#include "shell/main_form.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

void Add(std::vector<std::string>& list, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) list.emplace_back(e);
}

}  // namespace

std::vector<std::string> ConversionCopyExtensions(const ConversionFolderModel& m) {
  std::vector<std::string> list;
  Add(list, {".DAT", ".CIT", ".DAB", ".OOR", ".DAD", ".MID"});
  // The setup keys carry no dot, so a key "XYZ" becomes ".XYZ".
  for (const std::string& key : m.setupExtensions) list.push_back("." + key);
  // An active sub-type drops this file even for a pressure model.
  if (m.pressureModel && !m.subTypeActive) Add(list, {".BPD"});
  if (IsConductivityModel(m.model)) Add(list, {".BCD"});
  Add(list, {".A90"});
  if (m.tiltCompType || IsActivityModel(m.model)) {
    Add(list, {".TNR", ".ACC"});
    if (IsMagnetometerModel(m.model)) Add(list, {".MNR", ".MHN", ".MAG"});
  }
  Add(list, {".TNR", ".ACC", ".HAT"});  // copied whenever they exist
  if (IsTiCompensated(m.model, m.firmware)) Add(list, {".BTD"});
  return list;
}

std::filesystem::path MakeSequenceFolder(const std::string& dataPath, int sequenceNr) {
  // The number is joined as text, so the data path must end with its separator: "data/" and 12
  // give "data/12", but "data" gives "data12".
  const fs::path folder(dataPath + std::to_string(sequenceNr));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The error code is not consulted; what counts is that a directory exists afterwards, whether
  // new or already there.
  if (!fs::is_directory(folder)) throw std::runtime_error("Cannot create " + folder.string());
  return folder;
}

void CopyMeasurementFiles(const fs::path& source, const fs::path& targetDat, std::span<const std::string> extensions) {
  for (const std::string& extension : extensions) {
    fs::path from = source;
    from.replace_extension(extension);
    if (!fs::is_regular_file(from)) continue;
    fs::path to = targetDat;
    to.replace_extension(extension);
    // Overwriting lets a repeated extension or a second copy of the same sequence succeed. Files
    // copied before a failure stay in place.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);  // a failure raises the file error
  }
}

ConversionCopy CopyToConversionFolder(const std::string& dataPath, int sequenceNr, const std::string& dataFileName,
                                      const ConversionFolderModel& model) {
  ConversionCopy copy;
  copy.folder = MakeSequenceFolder(dataPath, sequenceNr);
  const fs::path source(dataFileName);
  // Only the stem of the source is used, so "S12.MID" also gives "0-S12.DAT".
  copy.datFilePath = copy.folder / ("0-" + source.stem().string() + ".DAT");
  CopyMeasurementFiles(source, copy.datFilePath, ConversionCopyExtensions(model));
  return copy;
}

std::vector<std::string> SetupExtensionsOf(const std::string& modelName) {
  return gRecorderFilesSetup().ReadSection(modelName);
}

ConversionFolderModel CurrentConversionFolderModel() {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  ConversionFolderModel model;
  model.model = type;
  model.firmware = logger.RecVersion();
  model.pressureModel = gPressureTypes[type];
  model.subTypeActive = logger.SubTypeActive();
  model.tiltCompType = logger.IsTiltCompType();
  // The type table's name for the model is the section name in the recorder-files setup.
  model.setupExtensions = SetupExtensionsOf(std::string(gTypeTable[type].Name));
  return model;
}

void TMainForm::CopyToConversionFolder() {
  // The qualifier is needed because this member's own name hides the free function. An exception
  // here leaves the form's paths and flag as they were.
  const ConversionCopy copy = velmora::CopyToConversionFolder(GetDataPath(), CurrentLogger().SequenceNumber(),
                                                              DataFileName, CurrentConversionFolderModel());
  ConvDataPath = copy.folder;
  datFilePath = copy.datFilePath.string();
  reconvFlag = false;
}

}  // namespace velmora
