#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kEarlyRidImageSize = 360;

// The stored register image of one early recorder, found by its recorder
// name (for example "CAL0004"): byte i is register i + 1. No value when the
// program holds no image of that name, or one of another size.
std::optional<std::span<const uint8_t, kEarlyRidImageSize>> FindEarlyRidImage(std::string_view recorderName);

}  // namespace velmora
