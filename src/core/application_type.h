#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

// The editions of the program; one executable runs as exactly one of them.
enum TApplicationType : uint8_t {
  atInvalid = 0,
  atVelmora = 1,
  atFennick = 2,
  atQuorra = 3,
  atDulse = 4,
  atTessaro = 5,
  atHarrowin = 6,
  atKrestel = 7,
  atSolvane = 8,
  atVelmoraCP = 9,
  atPellam = 10,
};

inline constexpr std::size_t kApplicationTypeCount = 11;

// The application name of each edition: window title, about box, registry
// paths and file names are built from it.
inline constexpr std::array<std::string_view, kApplicationTypeCount> gApplicationNames = {
    "", "Velmora", "Fennick", "Quorra", "Dulse", "Tessaro", "Harrowin", "Krestel", "Solvane", "Velmora-CP", "Pellam",
};

constexpr std::string_view ApplicationName(TApplicationType type) {
  return type < kApplicationTypeCount ? gApplicationNames[type] : std::string_view();
}

}  // namespace velmora
