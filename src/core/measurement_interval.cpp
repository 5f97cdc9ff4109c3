/*
 * Splits one byte into two options: 0x85 sets SaveActBuffer and BurstIndex 5.
 */
#include "core/measurement_interval.h"

namespace velmora {

void TCustomSettings::ApplyFromNewActArea(uint8_t value) {
  SaveActBuffer = (value & 0x80) != 0;
  BurstIndex = value & 0x7F;
}

}  // namespace velmora
