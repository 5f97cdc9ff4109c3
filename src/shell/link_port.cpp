/*
 * Carries out the main window's requests on the link session. Most of them only store values in
 * the session's settings, while closing the port, waiting and selecting a model call the session
 * or its delay directly.
 */
#include "shell/link_port.h"

#include "core/global_variables.h"
#include "link/link_session.h"
#include "shell/port_device.h"

#include <stdexcept>

namespace velmora {

bool LinkSessionPort::PortPowered() const { return session_.gPortPowered; }

void LinkSessionPort::CloseComPort() {
  session_.CloseComPort();
  recorderSession_.gConnected = false;
}

void LinkSessionPort::Wait(uint16_t milliseconds) { session_.gDelay.Delay(milliseconds); }

void LinkSessionPort::ApplyCommunication(const CommunicationSettings& k) {
  LinkSettings& s = session_.settings;
  try {
    // PortDevicePath throws before the assignment happens, which is what leaves the earlier port
    // in place.
    s.gComPort = PortDevicePath(k.gComPortNr);
  } catch (const std::invalid_argument&) {
    // the dialogs refuse such a setting before it is stored; keep the port in use
  }
  // These lie outside the try block, so changed retries and delays are stored even when the port
  // number is refused.
  s.gConnectRetries = k.gConnectRetries;
  s.gConnectRetryDelay = k.gConnectRetryDelay;
  s.gCommandTimeout = k.gCommandTimeout;
  s.gPowerOnDelay = k.gPowerOnDelay;
  s.gMclrTime = k.gMclrTime;
  s.gAfterMclrDelay = k.gAfterMclrDelay;
  s.gCommandDelay = k.gCommandDelay;
}

void LinkSessionPort::SelectModel(TLoggerType type) { session_.SelectModel(int(type)); }

void LinkSessionPort::SetBaudRate(uint32_t rate) { session_.settings.gBaudRate = rate; }

void LinkSessionPort::SetDataEchoChecks(bool snms, bool update) {
  session_.settings.gCheckDataEchoSnms = snms;
  session_.settings.gCheckDataEchoUpdate = update;
}

}  // namespace velmora
