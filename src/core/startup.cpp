#include "core/startup.h"

namespace velmora {

std::string applicationTitle() {
  return std::string("Velmora ") + std::to_string(VELMORA_VERSION_MAJOR) + "." +
         std::to_string(VELMORA_VERSION_MINOR);
}

}  // namespace velmora
