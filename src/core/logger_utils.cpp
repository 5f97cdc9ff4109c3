#include "core/logger_utils.h"

#include "core/global_variables.h"

namespace velmora {

void TLogger::Disconnect() {
  gConnected = false;
  if (OnDisconnect) OnDisconnect();
}

}  // namespace velmora
