#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace velmora {

// Raised when a routine would read or write a register beyond the end of an image, for
// example of a short or damaged register file.
class RegisterRangeError : public std::out_of_range {
public:
  explicit RegisterRangeError(int reg)
      : std::out_of_range("Register " + std::to_string(reg) +
                          " is beyond the end of the register image"),
        reg_(reg) {}
  int reg() const { return reg_; }

private:
  int reg_;
};

// Checked access to a register image whose element r holds register r.
inline void CheckRegisters(std::span<const uint8_t> image, int first, int count = 1) {
  if (first < 0) throw RegisterRangeError(first);
  const int64_t last = static_cast<int64_t>(first) + count - 1;
  if (last >= static_cast<int64_t>(image.size())) throw RegisterRangeError(static_cast<int>(last));
}
inline uint8_t Reg(std::span<const uint8_t> image, int r) {
  CheckRegisters(image, r);
  return image[static_cast<size_t>(r)];
}
inline uint8_t& Reg(std::span<uint8_t> image, int r) {
  CheckRegisters(image, r);
  return image[static_cast<size_t>(r)];
}
// 16-bit value with its low byte at register r.
inline uint16_t RegWord(std::span<const uint8_t> image, int r) {
  CheckRegisters(image, r, 2);
  return static_cast<uint16_t>(image[static_cast<size_t>(r)] | (image[static_cast<size_t>(r) + 1] << 8));
}
// 16-bit value with its high byte at register r.
inline uint16_t RegWordHighFirst(std::span<const uint8_t> image, int r) {
  CheckRegisters(image, r, 2);
  return static_cast<uint16_t>((image[static_cast<size_t>(r)] << 8) | image[static_cast<size_t>(r) + 1]);
}

}  // namespace velmora
