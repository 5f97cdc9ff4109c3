// INI files in every encoding the program meets: a file written back without a change reads
// as it read before.
#include "fuzz_input.h"
#include "platform/ini_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteFile("Fuzz.INI", fuzz::AsText(data, size));
  const platform::IniFile ini(file);
  const std::string text = ini.GetText();
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section)) {
      (void)ini.ReadInteger(section, key, 0);
      try {
        (void)ini.ReadByte(section, key, 0);
      } catch (const platform::IniRangeError&) {
      }
    }
  ini.UpdateFile();
  fuzz::Require(platform::IniFile(file).GetText() == text);
  return 0;
}
