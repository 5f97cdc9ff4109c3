#pragma once
#include <filesystem>
#include <string>

namespace velmora::platform {

// The SHA-256 of a file's bytes as 64 lower-case hex digits; throws std::runtime_error when
// the file cannot be read.
std::string Sha256OfFile(const std::filesystem::path& file);

}  // namespace velmora::platform
