#pragma once
// The recorder port setting. Type INI files store a COM port number; on this
// system the setting may also hold a device path (a USB serial adapter, or a
// pseudo-terminal in tests). A number N names the N-th built-in serial port.
#include <string>
#include <string_view>

namespace velmora {

// True when the setting is a port number (1 or more).
bool IsPortNumber(std::string_view setting);
// The device a setting names: "1" gives "/dev/ttyS0", a path is kept. Throws
// std::invalid_argument with the program's text for anything else.
std::string PortDevicePath(std::string_view setting);
// The setting as read from a file: a number or an absolute path; anything else is "1".
std::string NormalizePortSetting(std::string_view stored);

}  // namespace velmora
