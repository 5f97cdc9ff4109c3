#pragma once
// Coefficient files (.<L>CK, .<L>CC, .S11): the twelve coefficients of a calibration polynomial,
// each a 10-byte little-endian extended value, 120 bytes in all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "conversion/calibration_polynomial.h"

namespace velmora {

inline constexpr std::size_t kCoefficientBlockSize = 120;
using CoefficientBlock = std::array<uint8_t, kCoefficientBlockSize>;

CoefficientBlock EncodeCoefficients(const THC& coefficients);
THC DecodeCoefficients(const CoefficientBlock& block);

// Reads the whole block. A missing file raises std::runtime_error; a file shorter than the block
// raises std::runtime_error too, since zeros in place of coefficients would be taken as a
// calibration.
CoefficientBlock ReadCoefficientFile(const std::filesystem::path& file);
// Creates or overwrites the file with the block.
void WriteCoefficientFile(const std::filesystem::path& file, const THC& coefficients);

}  // namespace velmora
