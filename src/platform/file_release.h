#pragma once
#include <filesystem>
#include <system_error>

namespace velmora::platform {

// Removes the file's name at once and leaves the freeing of its contents to a thread of its
// own: for a file of hundreds of megabytes still in the page cache, the kernel takes seconds to
// free it, and the caller need not wait for that. The contents are freed by the time the
// process ends, whatever happens to that thread. `ec` as std::filesystem::remove sets it.
void RemoveReleasingLater(const std::filesystem::path& path, std::error_code& ec);

}  // namespace velmora::platform
