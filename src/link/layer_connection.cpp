/*
 * Passes buffers to the serial port and treats a short read or write as failure.
 */
#include "link/layer_connection.h"

#include "platform/serial_port.h"

namespace velmora {

bool TCom::Read(std::span<std::uint8_t> ABuffer) { return FComPort.read(ABuffer) == ABuffer.size(); }

bool TCom::Write(std::span<const std::uint8_t> ABuffer) { return FComPort.write(ABuffer) == ABuffer.size(); }

}  // namespace velmora
