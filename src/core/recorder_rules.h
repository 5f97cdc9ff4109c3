#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/calibration_ranges.h"

namespace velmora {

// The largest measurement count a definition can hold.
constexpr uint16_t gDefaultN = 65520;

// Calculator header per model (ordinal 0..44).
extern const std::array<const char*, 45> gCalcHeaderTexts;

// The nearest count, upward first (up to gDefaultN), whose measurements end on a whole minute.
int RoundCountToWholeMinute(uint16_t intervalSeconds, int count);

// Memory use of heart-rate data relative to 800 Hz.
long double HrFrequencyFactor(uint16_t frequency);

// Deletes the first occurrence of ".", ":", "/", "_" and "-", twice each, in that order.
void StripSeparators(std::string& s);

bool AllRangeStatusEqual(uint8_t status, std::span<const TRangeBins> records);

// Clamping of temperatures to the calibration range during a conversion.
struct TemperatureClamp {
  bool gTocrClamp = false;
  std::array<int64_t, 2> gTempRange{};  // lower and upper limit
  long double gTocrLastValue = 0;
  int gTocrClampCount = 0;

  // True when `value` was replaced by a limit (kept in gTocrLastValue); a limit itself counts.
  bool ClampToLimits(long double value);
};

}  // namespace velmora
