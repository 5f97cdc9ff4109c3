#pragma once
#include <functional>

namespace velmora {

struct TLogger {
  // Marks the recorder as off line and lets the main window enable its
  // Connect, New type and Open items again.
  static void Disconnect();

  // Set by the main window; called by Disconnect.
  static inline std::function<void()> OnDisconnect;
};

}  // namespace velmora
