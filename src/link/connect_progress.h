#pragma once
#include <string>

#include "core/recorder_session.h"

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
  // The session as the worker has filled it so far, after each of its main steps. Called
  // on the worker's thread: copy what is needed before returning, since the worker goes on
  // writing the session; the session itself is read only after the worker has ended.
  virtual void sessionChanged(const RecorderSession& session) { (void)session; }
};

inline constexpr int kConnectResultOk = 1;
inline constexpr int kConnectResultAbort = 3;

}  // namespace velmora
