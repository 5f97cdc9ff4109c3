#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// A recorder register image: registers are numbered from 1, as the recorder
// and every register table number them. Element 0 of the storage carries
// nothing, so an image of n registers keeps n + 1 bytes.
class RegisterImage {
 public:
  RegisterImage() = default;
  explicit RegisterImage(std::size_t registerCount) { allocate(registerCount); }

  // Makes room for `registerCount` registers, all zero.
  void allocate(std::size_t registerCount) { bytes_.assign(registerCount + 1, 0); }
  void release() {
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

  // Number of the last register (0 when nothing is allocated).
  std::size_t highest() const { return bytes_.empty() ? 0 : bytes_.size() - 1; }
  std::size_t registerCount() const { return highest(); }
  bool empty() const { return highest() == 0; }
  bool contains(std::size_t reg) const { return reg >= 1 && reg <= highest(); }

  // Unchecked access by register number.
  uint8_t& operator[](std::size_t reg) { return bytes_[reg]; }
  uint8_t operator[](std::size_t reg) const { return bytes_[reg]; }

  // Checked access: a register outside 1..highest() throws std::out_of_range.
  uint8_t& at(std::size_t reg) {
    check(reg);
    return bytes_[reg];
  }
  uint8_t at(std::size_t reg) const {
    check(reg);
    return bytes_[reg];
  }

  // 16-bit value stored low byte first at `reg`, high byte at `reg` + 1.
  uint16_t wordAt(std::size_t reg) const { return uint16_t(at(reg) | (at(reg + 1) << 8)); }
  void setWordAt(std::size_t reg, uint16_t value) {
    check(reg + 1);  // both bytes fit before either is written
    at(reg) = uint8_t(value & 0xFF);
    at(reg + 1) = uint8_t(value >> 8);
  }

  // Registers 1..highest() in order, as stored in register files.
  std::span<uint8_t> registers() { return empty() ? std::span<uint8_t>() : std::span(bytes_).subspan(1); }
  std::span<const uint8_t> registers() const {
    return empty() ? std::span<const uint8_t>() : std::span(bytes_).subspan(1);
  }

  void fill(uint8_t value) {
    for (auto& b : registers()) b = value;
  }

  friend bool operator==(const RegisterImage&, const RegisterImage&) = default;

 private:
  void check(std::size_t reg) const {
    if (!contains(reg))
      throw std::out_of_range("Register " + std::to_string(reg) + " outside the register image (1.." +
                              std::to_string(highest()) + ")");
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace velmora
