#pragma once
// What the status register (register 47) of a recorder's register image says.
#include <string>

namespace velmora {

// The status in words; empty for 7 (measuring normally).
std::string RidStatusText(int status);
// Whether the status is a sound one (1, 2 and 7).
bool RidStatusOk(int status);

}  // namespace velmora
