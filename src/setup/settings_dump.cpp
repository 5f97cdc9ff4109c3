#include "setup/settings_dump.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora {

bool WriteSettingsDump(const std::filesystem::path& fileName, const RegisterImage& image, std::size_t registerCount) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw std::ios_base::failure("Cannot create file " + fileName.string());
  if (registerCount > kMaxDumpRegisters || registerCount > image.registerCount())
    throw std::range_error("A settings dump holds at most " + std::to_string(kMaxDumpRegisters) +
                           " registers of the image, not " + std::to_string(registerCount));
  const auto registers = image.registers().first(registerCount);
  out.write(reinterpret_cast<const char*>(registers.data()), std::streamsize(registers.size()));
  out.flush();
  if (!out) throw std::ios_base::failure("Cannot write file " + fileName.string());
  return out.tellp() == std::streamoff(registerCount);
}

}  // namespace velmora
