/*
 * Sorts a port setting into number, device path or neither, trying the number first; for text that
 * is neither, one conversion throws and the other falls back to port 1.
 */
#include "shell/port_device.h"

#include <stdexcept>

#include "platform/ini_file.h"

namespace velmora {

namespace {

bool IsDevicePath(std::string_view setting) { return setting.size() > 1 && setting.front() == '/'; }

}  // namespace

bool IsPortNumber(std::string_view setting) {
  const auto value = platform::ParseIniInteger(setting);
  return value && *value >= 1;
}

std::string PortDevicePath(std::string_view setting) {
  // Settings count ports from 1 and the ttyS devices from 0, so "3" gives "/dev/ttyS2".
  if (IsPortNumber(setting)) return "/dev/ttyS" + std::to_string(*platform::ParseIniInteger(setting) - 1);
  if (IsDevicePath(setting)) return std::string(setting);
  throw std::invalid_argument("'" + std::string(setting) + "' is neither a port number nor a device path");
}

std::string NormalizePortSetting(std::string_view stored) {
  if (IsPortNumber(stored)) return std::to_string(*platform::ParseIniInteger(stored));
  if (IsDevicePath(stored)) return std::string(stored);
  return "1";
}

}  // namespace velmora
