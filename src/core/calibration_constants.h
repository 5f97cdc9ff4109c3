#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/register_image.h"

namespace velmora {

using ExtendedConstants = std::array<long double, 12>;
using DoubleConstants = std::array<double, 6>;

// Reads `count` (at most 12) consecutive 10-byte extended values from register `reg` on.
// A value outside 1e-50..1e50 in magnitude reads as 0; a NaN, an infinity or an invalid operand
// reads as 0 and makes the result false. Entries from `count` on are 0. Throws std::out_of_range,
// leaving `dest` untouched, when the values do not lie wholly inside the image.
bool ReadExtendedConstants(const RegisterImage& image, int reg, int count, ExtendedConstants& dest);
// The same with 8-byte doubles, at most 6.
bool ReadDoubleConstants(const RegisterImage& image, int reg, int count, DoubleConstants& dest);
// The same on bare register bytes: `registers`[0] holds register 1.
bool ReadExtendedConstants(std::span<const uint8_t> registers, int reg, int count, ExtendedConstants& dest);
bool ReadDoubleConstants(std::span<const uint8_t> registers, int reg, int count, DoubleConstants& dest);

// The conductivity constants: 12 extended values from register 530.
constexpr int kCondConstantsRegister = 530;
bool ReadCalibrationConstants12(const RegisterImage& image, ExtendedConstants& gCalCond);

// The two calibration count ranges of a recorder's sensors.
struct BinRanges {
  uint16_t gBinRange1Max = 0, gBinRange1Min = 0, gBinRange2Max = 0, gBinRange2Min = 0;
};

// One calibration count range: the lower and the upper bin.
struct CountPair {
  uint16_t Bin1 = 0;  // lower
  uint16_t Bin2 = 0;  // upper
};
// Two 12-bit counts packed into three registers: low byte of the upper count, the two high
// nibbles (upper count in the low nibble), low byte of the lower count.
CountPair UnpackCountPair(uint8_t b0, uint8_t b1, uint8_t b2);

// Decodes both ranges of a register image of model `loggerType` into `out`; returns
// `selector` when the image held plausible ranges, 3 when the defaults were taken.
uint8_t DecodeCalibrationCountRanges(const RegisterImage& image, int loggerType, uint8_t selector, BinRanges& out);

struct WordRange {
  uint16_t Lo = 0, Hi = 0;
};
uint16_t RangeMidpoint(WordRange range);

}  // namespace velmora
