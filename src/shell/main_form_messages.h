#pragma once
// What worker threads tell the main window. The window queues each call onto
// the GUI thread; a type switch blocks the calling worker until it is done, so
// the worker reads the recorder's registers with buffers sized for the model.
#include <string>

namespace velmora {

struct RMainForm_StatusBar {
  std::string FText;
  int FIndex = 0;  // status panel; 3 refreshes the connection panels instead
};

class MainFormMessages {
 public:
  virtual ~MainFormMessages() = default;
  // Posted: returns at once.
  virtual void PostStatusBar(RMainForm_StatusBar record) = 0;
  // Sent: returns when the model found on the port is current.
  virtual void SendRecorderTypeFound(int model) = 0;
};

}  // namespace velmora
