// Group files (.GRP): a file that opens is saved and reopened to the same bytes; a file that
// does not open is left exactly as it was.
#include <memory>

#include "fuzz_input.h"
#include "shell/recorder_group.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::filesystem::path file = fuzz::WriteFile("Groups/Fuzz.GRP", input);
  std::unique_ptr<TLoggerGroup> group;
  try {
    group = TLoggerGroup::LoadFromFile(file, {});
  } catch (const GroupFileError&) {
    fuzz::Require(fuzz::ReadFile(file) == input);
    return 0;
  }
  const std::vector<uint8_t> saved = group->Encode();
  group->Save();
  const std::unique_ptr<TLoggerGroup> again = TLoggerGroup::LoadFromFile(file, {});
  fuzz::Require(again->Encode() == saved);
  for (int i = 0; i < again->LoggerCount(); ++i) (void)again->GetLogger(i).RecorderString();
  return 0;
}
