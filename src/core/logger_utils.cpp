/*
 * Clears the session's connected flag first, then runs the main window's hook if set.
 */
#include "core/logger_utils.h"

#include "core/global_variables.h"

namespace velmora {

void TLogger::Disconnect(RecorderSession& session) {
  session.gConnected = false;
  if (OnDisconnect) OnDisconnect();
}

}  // namespace velmora
