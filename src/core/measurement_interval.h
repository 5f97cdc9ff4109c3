#pragma once
#include <array>
#include <cstdint>

namespace velmora {

// Per-interval options of a measurement interval (8 bytes in this order).
struct TCustomSettings {
  bool SaveBuff = false;
  bool RF = false;
  bool Blink = false;
  bool AccON = false;
  uint8_t BurstIndex = 0;
  bool ContinuousMeasurement = false;
  bool BigHrBufferOn = false;
  bool SaveActBuffer = false;

  void Clear() { *this = TCustomSettings{}; }
  // The new activity-area byte: bit 7 saves the activity buffer, bits 0..6
  // are the burst index; the other options stay as they are.
  void ApplyFromNewActArea(uint8_t value);

  friend bool operator==(const TCustomSettings&, const TCustomSettings&) = default;
};

// One interval type: hours, minutes, seconds, count, GPS count and options.
struct TMeasIT {
  uint16_t H = 0;
  uint16_t M = 0;
  uint16_t S = 0;
  uint16_t N = 0;
  uint16_t G = 0;
  TCustomSettings Settings;
};

// The seven interval types, numbered 1..7 by the interval sequence.
using TMeasITs = std::array<TMeasIT, 7>;

// The 14-step interval sequence (interval type numbers 1..7), steps 1..14.
struct TIntSeq {
  std::array<uint8_t, 14> steps{};
  uint8_t& operator[](std::size_t step) { return steps.at(step - 1); }
  uint8_t operator[](std::size_t step) const { return steps.at(step - 1); }
};

}  // namespace velmora
