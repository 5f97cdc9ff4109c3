/*
 * Turns the coefficients of a calibration polynomial into a fixed byte block and back, and reads
 * or writes that block as a whole file. Reading hands back the raw bytes, so a caller can copy
 * them into a register image without decoding them; DecodeCoefficients is the separate step that
 * yields numbers.
 */
#include "calibration/coefficient_file.h"

#include <algorithm>
#include <stdexcept>

#include "core/byte_files.h"
#include "core/extended_float.h"

namespace velmora {

CoefficientBlock EncodeCoefficients(const THC& coefficients) {
  CoefficientBlock block{};
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    const ExtendedBytes bytes = EncodeExtended(coefficients[i]);
    // Coefficient i fills bytes 10·i to 10·i + 9, so coefficient 3 starts at byte 30.
    std::copy(bytes.begin(), bytes.end(), block.begin() + std::ptrdiff_t(10 * i));
  }
  return block;
}

THC DecodeCoefficients(const CoefficientBlock& block) {
  THC coefficients{};
  for (std::size_t i = 0; i < coefficients.size(); ++i)
    coefficients[i] = DecodeExtended(std::span<const uint8_t, 10>(block.data() + 10 * i, 10));
  return coefficients;
}

CoefficientBlock ReadCoefficientFile(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw std::runtime_error("Cannot open file " + file.string());
  CoefficientBlock block{};
  const std::size_t count = ReadFileToBuffer(file, block);
  if (count < block.size())
    throw std::runtime_error("The coefficient file " + file.string() + " holds " + std::to_string(count) +
                             " bytes instead of " + std::to_string(block.size()));
  return block;
}

void WriteCoefficientFile(const std::filesystem::path& file, const THC& coefficients) {
  WriteBufferToFile(file, EncodeCoefficients(coefficients));
}

}  // namespace velmora
