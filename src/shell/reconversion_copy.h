#pragma once
// Each reconversion can keep its results as a numbered set in the sequence's
// conversion folder: "<number>-<data file>.DAT" and its companions. The number
// only grows; one already taken by a file in the folder is skipped.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/conversion_folder.h"

namespace velmora {

struct ReconversionCopyName {
  int number = 0;                     // the new gSeqReconNr
  std::filesystem::path datFilePath;  // the copy's .DAT; the others differ in extension
};

// The next free number after `lastNumber` for the measurement `dataFileName` in `folder`.
ReconversionCopyName NextReconversionCopy(const std::filesystem::path& folder, int lastNumber,
                                          const std::string& dataFileName);

// The extensions a reconversion copies, with the time-synchronous and rate-of-change files when made.
std::vector<std::string> ReconversionCopyExtensions(const ConversionFolderModel& model, bool tsd, bool roc);

}  // namespace velmora
