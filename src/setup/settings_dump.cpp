/*
 * Writes the leading registers of an image to a file as raw bytes and turns stream failures into
 * exceptions that carry the system's reason. The file is opened and truncated before the register
 * count is checked, so a refused count still replaces an existing file with an empty one.
 */
#include "setup/settings_dump.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// A stream can fail without setting errno. EIO stands in then, because an error code of 0 would
// read as success.
std::error_code SystemError() { return {errno ? errno : EIO, std::generic_category()}; }

}  // namespace

bool WriteSettingsDump(const std::filesystem::path& fileName, const RegisterImage& image, std::size_t registerCount) {
  // Cleared so that a value left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  // The system's reason, so the user reads why ("Permission denied", "Is a directory").
  if (!out) throw std::ios_base::failure("Cannot create file " + fileName.string(), SystemError());
  if (registerCount > kMaxDumpRegisters || registerCount > image.registerCount())
    throw std::range_error("A settings dump holds at most " + std::to_string(kMaxDumpRegisters) +
                           " registers of the image, not " + std::to_string(registerCount));
  const auto registers = image.registers().first(registerCount);
  errno = 0;
  out.write(reinterpret_cast<const char*>(registers.data()), std::streamsize(registers.size()));
  // Forces buffered bytes out before the state is tested; otherwise a full disk might show only
  // when the destructor closes the file, where the error would be lost.
  out.flush();
  if (!out) throw std::ios_base::failure("Cannot write file " + fileName.string(), SystemError());
  return out.tellp() == std::streamoff(registerCount);
}

}  // namespace velmora
