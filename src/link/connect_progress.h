#pragma once
#include <string>

namespace velmora {

// What the connect worker tells its progress window. The window queues every
// call onto the GUI thread; the worker never touches a widget.
class ConnectProgress {
 public:
  virtual ~ConnectProgress() = default;
  virtual void addLine(std::string text) = 0;
  // Replaces the last line; appends when the window holds no line yet.
  virtual void replaceLastLine(std::string text) = 0;
  virtual void enableCancel(bool on) = 0;
  // Ends the window's modal loop: 1 after success, 3 after failure.
  virtual void finished(int modalResult) = 0;
};

inline constexpr int kConnectResultOk = 1;
inline constexpr int kConnectResultAbort = 3;

}  // namespace velmora
