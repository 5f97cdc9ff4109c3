#pragma once
#include <functional>

namespace velmora {

struct RecorderSession;

struct TLogger {
  // Marks the recorder of `session` as off line and lets the main window enable
  // its Connect, New type and Open items again.
  static void Disconnect(RecorderSession& session);

  // Set by the main window; called by Disconnect.
  static inline std::function<void()> OnDisconnect;
};

}  // namespace velmora
