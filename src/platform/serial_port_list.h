#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::platform {

// One serial port the system knows.
struct SerialPortEntry {
  std::string name;        // the kernel's name, such as ttyUSB0
  std::string devicePath;  // /dev/ttyUSB0: what the port setting stores
  std::string byIdPath;    // the stable /dev/serial/by-id link to it, or empty
};

// The serial ports of the machine: /sys/class/tty entries named ttyS (only those backed by a real
// device with a driver), ttyUSB and ttyACM, plus the ports reached by /dev/serial/by-id links,
// sorted by name with numbers in numeric order. `root` stands in for "/" so tests can use a
// fake tree; the paths returned are those of the real system.
std::vector<SerialPortEntry> ListSerialPorts(const std::filesystem::path& root = "/");

}  // namespace velmora::platform
