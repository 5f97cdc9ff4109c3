#pragma once

namespace velmora::platform {

// The processors this process may run on (its affinity, as taskset or a container sets it),
// at least 1.
unsigned UsableProcessors();

}  // namespace velmora::platform
