#include "resources/argos_orbital.h"

#include <array>
#include <bit>
#include <string_view>

namespace velmora {

namespace {

// One bulletin: satellite code, date and time of the bulletin as six words,
// then six single-precision orbit parameters (dga, inc, lon_asc, d_noeud,
// ts, dgap), all little-endian.
struct OrbitBulletin {
  std::string_view satellite;
  std::array<uint16_t, 6> stamp;  // year, month, day, hour, minute, second
  std::array<float, 6> parameters;
};

constexpr OrbitBulletin kBulletins[] = {
    {"SR", {2019, 6, 30, 22, 54, 39}, {7160.3208f, 98.538498f, 105.571f, -25.154f, 100.6164f, 0.0f}},
    {"MA", {2019, 6, 30, 22, 3, 26}, {7195.6162f, 98.5736f, 345.22f, -25.341f, 101.36f, 0.0f}},
};

constexpr std::array<uint8_t, kArgosRenewSize> kRenew = {0x19, 0x12, 0x30, 0x22, 0x03, 0x26};

constexpr std::array<uint8_t, kArgosOrbitalSize> Build() {
  std::array<uint8_t, kArgosOrbitalSize> bytes{};
  std::size_t at = 0;
  for (const OrbitBulletin& b : kBulletins) {
    bytes[at++] = uint8_t(b.satellite[0]);
    bytes[at++] = uint8_t(b.satellite[1]);
    for (uint16_t w : b.stamp) {
      bytes[at++] = uint8_t(w & 0xFF);
      bytes[at++] = uint8_t(w >> 8);
    }
    for (float f : b.parameters) {
      const uint32_t u = std::bit_cast<uint32_t>(f);
      for (int i = 0; i < 4; ++i) bytes[at++] = uint8_t(u >> (8 * i));
    }
  }
  for (uint8_t r : kRenew) bytes[at++] = r;
  return bytes;
}

constexpr auto kArgosOrbital = Build();

}  // namespace

std::span<const uint8_t> ArgosOrbitalResource() { return kArgosOrbital; }

}  // namespace velmora
