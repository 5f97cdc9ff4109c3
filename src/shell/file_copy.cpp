/*
 * Copies a whole file by way of a temporary neighbour, so that the destination is replaced only
 * when the new content is complete. CopyFileStream reports failures by exception; TryCopyFile
 * turns those of the file system into false.
 */
#include "shell/file_copy.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "core/message_box.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kCopyBuffer = 1 << 20;
}

void CopyFileStream(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  // A missing source is no error here, so TryCopyFile returns true for it.
  if (!fs::exists(source, ec)) return;
  std::ifstream in(source, std::ios::binary);
  if (!in)
    throw fs::filesystem_error("Cannot open the file", source, std::make_error_code(std::errc::permission_denied));
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path());
  // Written beside the destination and renamed over it: a failed copy keeps the old file.
  fs::path temporary = destination;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      throw fs::filesystem_error("Cannot create the file", destination,
                                 std::make_error_code(std::errc::permission_denied));
    std::vector<char> buffer(kCopyBuffer);
    while (in) {
      in.read(buffer.data(), std::streamsize(buffer.size()));
      // The last read usually comes up short, and gcount() tells what arrived: 1.5 MiB is written
      // as 1 MiB, then 0.5 MiB.
      out.write(buffer.data(), in.gcount());
    }
    // Closing flushes the rest, so a full disk shows in `out` before the rename.
    out.close();
    if (in.bad() || !out) {
      fs::remove(temporary, ec);
      throw fs::filesystem_error("Cannot write the file", destination, std::make_error_code(std::errc::io_error));
    }
  }
  fs::rename(temporary, destination);
}

bool TryCopyFile(const fs::path& source, const fs::path& destination, bool showErrors) {
  try {
    CopyFileStream(source, destination);
    return true;
  } catch (const fs::filesystem_error& e) {
    if (showErrors) ShowMessageBox("IO Error", e.what(), MB_OK | MB_ICONERROR);
    return false;
  }
}

}  // namespace velmora
