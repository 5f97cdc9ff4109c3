#pragma once
// Whole-file copies of the group utilities and the bootloader wizard.
#include <filesystem>

namespace velmora {

// Copies `source` over `destination`, creating the destination's folders; nothing when the
// source does not exist. Errors of the file system propagate.
void CopyFileStream(const std::filesystem::path& source, const std::filesystem::path& destination);

// CopyFileStream; false when the source cannot be read or the destination not written, and
// with `showErrors` the reason in an "IO Error" box.
bool TryCopyFile(const std::filesystem::path& source, const std::filesystem::path& destination, bool showErrors);

}  // namespace velmora
