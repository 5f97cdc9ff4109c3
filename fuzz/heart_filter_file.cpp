// Heart-rate filter files (.FLT) through Import Filter: a file refused leaves the filters as
// they were.
#include <exception>

#include "core/heart_filters.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteFile("Fuzz.FLT", fuzz::AsText(data, size));
  HeartFilters filters;
  const HrFilterTables before = filters.gHrFilterTables;
  bool imported = false;
  try {
    imported = filters.ImportHeartFilterFile(file);
  } catch (const std::exception&) {
    // The user is told which line is wrong.
  }
  if (!imported) fuzz::Require(filters.gHrFilterTables == before);
  TImportHeartFilter correction;
  try {
    (void)LoadHeartFilterFile(file, correction);
  } catch (const std::exception&) {
  }
  return 0;
}
