/*
 * Checks ports by really opening them, and thins out a port list with that test.
 */
#include "link/port_probe.h"

#include <algorithm>

#include "platform/serial_port.h"

namespace velmora {

bool ComPortAvailable(const std::string& device, std::uint32_t baud) {
  try {
    SerialPort probe;
    probe.open(device, baud);
    probe.close();
    return true;
  } catch (const SerialPortError&) {
    return false;
  }
}

std::vector<platform::SerialPortEntry> AvailablePortsOf(std::vector<platform::SerialPortEntry> ports,
                                                        std::uint32_t baud, const std::string& keep) {
  std::erase_if(ports, [&](const platform::SerialPortEntry& p) {
    // The name is compared first, so the kept port is never opened here: a second open could fail
    // and drop it.
    return p.devicePath != keep && !ComPortAvailable(p.devicePath, baud);
  });
  return ports;
}

}  // namespace velmora
