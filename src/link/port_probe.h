#pragma once
// Whether a serial port can be used: opened at a rate and closed again, on a port object of
// its own so that the recorder's port is not disturbed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial_port_list.h"

namespace velmora {

// True when the device opens at `baud` and closes again without an error.
bool ComPortAvailable(const std::string& device, std::uint32_t baud);

// The ports of `ports` that are available at `baud`, in their order; `keep` (the port in use,
// which may be open already) is always kept.
std::vector<platform::SerialPortEntry> AvailablePortsOf(std::vector<platform::SerialPortEntry> ports,
                                                        std::uint32_t baud, const std::string& keep = {});

}  // namespace velmora
