/*
 * Decodes the register image into a plan of seven interval types, a 14-step sequence and the
 * special interval. The definition variant first decodes the image in full, then lays the user's
 * types and sequence over it.
 */
#include "conversion/gps/gps_plan.h"

namespace velmora {

GpsPlan GpsPlanFromImage(std::span<const uint8_t> mid) {
  const auto reg = [mid](int r) -> int {
    // Registers count from 1, so register r is byte r - 1; one beyond a short image reads as 0.
    return r >= 1 && static_cast<size_t>(r) <= mid.size() ? mid[static_cast<size_t>(r - 1)] : 0;
  };
  GpsPlan plan;
  for (int i = 0; i < 7; ++i) {
    GpsIntervalType& t = plan.types[static_cast<size_t>(i)];
    const int flags = reg(66 + 7 * i);
    t.seconds = reg(67 + 7 * i) * 3600LL + reg(69 + 7 * i) * 60LL + reg(70 + 7 * i);
    t.count = reg(72 + 7 * i) * 256 + reg(71 + 7 * i);
    t.gpsEvery = reg(68 + 7 * i);
    t.primary = (flags & 0x08) != 0;
    t.special = (flags & 0x10) != 0;
    t.specialOnce = (flags & 0x80) != 0;
    // Bit 0x20 wins when both after-good bits are set.
    t.afterGood = (flags & 0x20) ? 2 : (flags & 0x40) ? 1 : 0;
    t.correctionSeconds = reg(133 + 4 * i) * 3600LL + reg(134 + 4 * i) * 60LL;
    t.correctionCount = reg(136 + 4 * i) * 256 + reg(135 + 4 * i);
  }
  for (int step = 1; step <= 14; ++step)
    plan.sequence[static_cast<size_t>(step - 1)] = static_cast<uint8_t>(reg(114 + step));
  // The higher register holds the high byte: 1 in 171 and 44 in 170 give 300.
  plan.specialCount = reg(171) * 256 + reg(170);
  plan.specialSeconds = reg(166) * 3600LL + reg(168) * 60LL + reg(169);
  return plan;
}

GpsPlan GpsPlanFromDefinition(std::span<const uint8_t> mid, const GpsPlanDefinition& definition) {
  GpsPlan plan = GpsPlanFromImage(mid);
  for (size_t i = 0; i < plan.types.size(); ++i) {
    GpsIntervalType& t = plan.types[i];
    const GpsIntervalType& d = definition.types[i];
    // Saved first because the whole-struct assignment below overwrites them.
    const long long correctionSeconds = t.correctionSeconds;
    const int correctionCount = t.correctionCount;
    t = d;
    t.correctionSeconds = correctionSeconds;
    t.correctionCount = correctionCount;
  }
  plan.sequence = definition.sequence;
  return plan;
}

}  // namespace velmora
