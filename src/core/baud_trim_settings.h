#pragma once
// The user's baud trim: the step chosen in the baud-trim dialog, kept until another model
// is chosen.
#include <cstdint>

namespace velmora {

inline constexpr uint16_t kBaudTrimNominal = 3;  // the step without trim

struct BaudTrimSettings {
  // The last step chosen in the baud-trim dialog; the nominal step at start-up.
  uint16_t gBaudTrimChoice = kBaudTrimNominal;
};

}  // namespace velmora
