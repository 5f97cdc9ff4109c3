// The radio program of the satellite tag: the three memory files and the release notes,
// cut from one input in that order. A program accepted for the flash fits the tag.
#include <exception>

#include "devices/sat_tag_firmware.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 4);
  const std::filesystem::path& dir = fuzz::Scratch();
  fuzz::WriteFile(ArticFiles::Pmem("."), parts[0]);
  fuzz::WriteFile(ArticFiles::Xmem("."), parts[1]);
  fuzz::WriteFile(ArticFiles::Ymem("."), parts[2]);
  fuzz::WriteFile(ArticFiles::Notes("."), parts[3]);
  try {
    (void)LoadArticProgramImage(dir);
  } catch (const std::exception&) {
    // The lenient reading still refuses release notes whose values are not numbers.
  }
  try {
    const ArticProgramImage image = LoadValidatedArticProgramImage(dir);
    fuzz::Require(image.header.size() == 6 && image.crc.size() == kArticCrcBytes);
    fuzz::Require(image.program.size() % kArticBlockBytes == 0);
  } catch (const std::exception&) {
  }
  return 0;
}
