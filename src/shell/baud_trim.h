#pragma once
// The baud trim: seven steps of 100 baud around a model's nominal rate, for
// recorders whose clock runs off its nominal rate.
#include <cstdint>

#include "core/baud_trim_settings.h"

namespace velmora {

inline constexpr uint16_t kBaudTrimSteps = 7;

struct BaudTrim {
  bool on = false;
  uint16_t choice = kBaudTrimNominal;
  uint32_t preferredBaud = 0;  // the rate tried first when connecting
  uint32_t baudRate = 0;       // the rate in use
};

// The trim of a step: nominal + (step - 3) x 100; the nominal step switches it off.
// A step outside 0..6 counts as the nominal one.
BaudTrim BaudTrimOf(uint16_t choice, uint32_t nominalBaud);

}  // namespace velmora
