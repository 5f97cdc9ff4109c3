/*
 * Joins two numbers, padding a one-digit minor: 9 and 12 give 9.12.
 */
#include "core/version_text.h"

namespace velmora {

std::string GetVersionText(uint16_t major, uint16_t minor) {
  return std::to_string(major) + (minor > 9 ? "." : ".0") + std::to_string(minor);
}

}  // namespace velmora
