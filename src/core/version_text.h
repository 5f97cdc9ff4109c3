#pragma once
#include <cstdint>
#include <string>

namespace velmora {

// Version text of a program version: major, a point and the minor version,
// the minor part with two digits when below 10 (9.5 gives "9.05").
std::string GetVersionText(uint16_t major, uint16_t minor);

}  // namespace velmora
