#pragma once
// The group step of a radio recorder's start: the first start of a group sets the
// group's start, radio interval and time shift; every later start must match them.
// The member of the new sequence gets its radio slot, and its start registers are
// shifted when the group spreads its members over the interval.
#include <array>
#include <cstdint>
#include <string>

#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;
class TLoggerGroup;
struct TMeasurementDefinition;

// The second of the minute at which a member transmits, by its slot.
inline constexpr std::array<uint8_t, 30> kRfShiftTable = {0,  30, 10, 40, 20, 50, 6,  36, 16, 46,
                                                          26, 56, 2,  32, 12, 42, 22, 52, 8,  38,
                                                          18, 48, 28, 58, 4,  34, 14, 44, 24, 54};

// False with the box's caption and text when the definition does not match `group`;
// `image` then stays as it was. `newSequence` is the sequence number the start writes.
bool ApplyRadioGroup(TLoggerGroup& group, RegisterImage& image, const TCurrentLogger& recorder,
                     const TMeasurementDefinition& def, uint32_t newSequence, std::string& caption,
                     std::string& text);

}  // namespace velmora
