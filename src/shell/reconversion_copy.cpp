/*
 * Finds a free numbered name by probing the folder, and derives a reconversion's extensions from
 * the ordinary conversion copy's list.
 */
#include "shell/reconversion_copy.h"

#include <algorithm>

namespace velmora {

namespace fs = std::filesystem;

ReconversionCopyName NextReconversionCopy(const fs::path& folder, int lastNumber, const std::string& dataFileName) {
  const std::string name = fs::path(dataFileName).replace_extension(".DAT").filename().string();
  ReconversionCopyName copy;
  copy.number = lastNumber;
  // With lastNumber 4 and a 5- file present for this name, 5 is tried and 6 returned. Nothing is
  // created here, so the number is not reserved.
  do {
    ++copy.number;
    copy.datFilePath = folder / (std::to_string(copy.number) + "-" + name);
  } while (fs::exists(copy.datFilePath));
  return copy;
}

std::vector<std::string> ReconversionCopyExtensions(const ConversionFolderModel& model, bool tsd, bool roc) {
  std::vector<std::string> list = ConversionCopyExtensions(model);
  // The raw data and its register file stay with the sequence's first copy.
  std::erase_if(list, [](const std::string& e) { return e == ".DAD" || e == ".MID"; });
  if (tsd) list.emplace_back(".TSD");
  if (roc) list.emplace_back(".ROC");
  return list;
}

}  // namespace velmora
