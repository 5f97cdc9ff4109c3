#pragma once
// Checked writes into a register image: a register outside the image and a
// value that does not fit the register raise an error instead of a silent
// wrap or write.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/register_image.h"

namespace velmora {

inline void PutByte(RegisterImage& image, std::size_t reg, int64_t value) {
  if (value < 0 || value > 255)
    throw std::range_error("Value " + std::to_string(value) + " does not fit register " + std::to_string(reg));
  image.at(reg) = uint8_t(value);
}

// Low byte at `reg`, high byte at `reg` + 1.
inline void PutWord(RegisterImage& image, std::size_t reg, int64_t value) {
  if (value < 0 || value > 65535)
    throw std::range_error("Value " + std::to_string(value) + " does not fit registers " + std::to_string(reg) + ".." +
                           std::to_string(reg + 1));
  image.setWordAt(reg, uint16_t(value));
}

inline void ZeroRegisters(RegisterImage& image, std::size_t first, std::size_t last) {
  for (std::size_t reg = first; reg <= last; ++reg) image.at(reg) = 0;
}

}  // namespace velmora
