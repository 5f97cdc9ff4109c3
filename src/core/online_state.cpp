#include "core/online_state.h"

namespace velmora {

bool gOnlineMeasuring = false;

}  // namespace velmora
