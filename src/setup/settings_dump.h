#pragma once
// Settings-image dumps (.RDD, .MDD, .RBN): registers 1..n of an image, one
// byte each, in register order, without header or checksum of their own.
#include <cstddef>
#include <filesystem>

#include "core/register_image.h"

namespace velmora {

// The largest register count a dump holds.
inline constexpr std::size_t kMaxDumpRegisters = 1200;

// Writes registers 1..registerCount of `image`, replacing the file. False
// when fewer bytes were written. A register count above kMaxDumpRegisters or
// beyond the image raises std::range_error and leaves the new file empty; a
// file that cannot be created or written raises std::ios_base::failure.
bool WriteSettingsDump(const std::filesystem::path& fileName, const RegisterImage& image, std::size_t registerCount);

}  // namespace velmora
