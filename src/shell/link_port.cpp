#include "shell/link_port.h"

#include "core/global_variables.h"
#include "link/link_session.h"

namespace velmora {

bool LinkSessionPort::PortPowered() const { return session_.gPortPowered; }

void LinkSessionPort::CloseComPort() {
  session_.CloseComPort();
  gConnected = false;
}

void LinkSessionPort::Wait(uint16_t milliseconds) { session_.gDelay.Delay(milliseconds); }

}  // namespace velmora
