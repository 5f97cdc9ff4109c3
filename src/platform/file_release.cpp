#include "platform/file_release.h"

#include <fcntl.h>

#include <thread>
#include <utility>

#include "platform/unique_fd.h"

namespace velmora::platform {

void RemoveReleasingLater(const std::filesystem::path& path, std::error_code& ec) {
  // While a descriptor holds the file, removing it only takes its name; the last close frees
  // the contents.
  UniqueFd held(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::filesystem::remove(path, ec);
  if (ec || !held) return;
  try {
    std::thread([fd = std::move(held)]() mutable { fd.reset(); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the contents are freed here, as a plain removal would.
  }
}

}  // namespace velmora::platform
