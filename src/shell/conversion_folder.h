#pragma once
// After a connection or a retrieval the current sequence's files are copied into
// a folder of their own ("<data path><sequence number>/0-<file>"); reconversions
// work on that copy while the recorder's own files stay as retrieved.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmora {

struct ConversionFolderModel {
  int model = 0;
  int firmware = 0;
  bool pressureModel = false;
  bool subTypeActive = false;
  bool tiltCompType = false;
  std::vector<std::string> setupExtensions;  // keys of the model's recorder-files setup section
};

struct ConversionCopy {
  std::filesystem::path folder;       // ConvDataPath
  std::filesystem::path datFilePath;  // the copy of the .DAT; the others differ in extension
};

// The extensions copied for the model, in copying order (repeats are harmless).
std::vector<std::string> ConversionCopyExtensions(const ConversionFolderModel& model);

// Copies the existing files of the measurement `dataFileName` (any extension) into
// the sequence's conversion folder under `dataPath`; a missing source is skipped.
// Throws std::runtime_error "Cannot create <folder>" when the folder cannot be made.
ConversionCopy CopyToConversionFolder(const std::string& dataPath, int sequenceNr, const std::string& dataFileName,
                                      const ConversionFolderModel& model);

// The current recorder's model as the copies need it.
ConversionFolderModel CurrentConversionFolderModel();

// The sequence's folder "<dataPath><sequenceNr>", made when missing.
// Throws std::runtime_error "Cannot create <folder>" when it cannot be made.
std::filesystem::path MakeSequenceFolder(const std::string& dataPath, int sequenceNr);

// Copies the existing files of the measurement `source` (any extension) with each of
// `extensions` to `targetDat` with that extension; a missing source is skipped, a
// failed copy raises the file error.
void CopyMeasurementFiles(const std::filesystem::path& source, const std::filesystem::path& targetDat,
                          std::span<const std::string> extensions);

// The model's part of the recorder-files setup, as extensions.
std::vector<std::string> SetupExtensionsOf(const std::string& modelName);

}  // namespace velmora
