#pragma once
// The "ArgosOrbital" resource: two 38-byte orbit bulletins of the Argos
// satellites followed by the 6-byte renewal stamp, as the satellite tag
// takes them into its settings.
#include <cstdint>
#include <span>

namespace velmora {

inline constexpr std::size_t kArgosOrbitRecordSize = 38;
inline constexpr std::size_t kArgosRenewSize = 6;
inline constexpr std::size_t kArgosOrbitalSize = 2 * kArgosOrbitRecordSize + kArgosRenewSize;  // 82

std::span<const uint8_t> ArgosOrbitalResource();

}  // namespace velmora
