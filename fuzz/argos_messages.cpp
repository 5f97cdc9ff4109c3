// Argos message files as downloaded from the Argos service, imported into a tag's folder.
#include <array>
#include <exception>
#include <string>

#include "devices/argos_import.h"
#include "devices/split_string.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteFile("ArgosData_T7.csv", fuzz::AsText(data, size));
  static const std::array<std::string, 2> kSatellites{"MA", "SR"};
  const TSplitString splitter;
  TParseArgosData importer(splitter);
  try {
    importer.ProcessArgosFile(file, "123456", "01234567", "T7", kSatellites, fuzz::Scratch());
  } catch (const std::exception&) {
    // A file the import refuses is told to the user; only memory errors and hangs count.
  }
  return 0;
}
