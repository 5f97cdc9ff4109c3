#pragma once
// What the retrieval worker tells its modal window, and the window's answers.
// The window queues every call onto the GUI thread in the order it was made,
// so a line and its completion always meet; the two read-backs wait for the
// GUI thread. The worker never touches a widget.
#include <string>

namespace velmora {

class RetrievalProgress {
 public:
  // The value texts of the window's transfer statistics.
  enum class Field { TByte, TPacks, Errors, TTime, RByte, Resent, RPacks, RTime };

  virtual ~RetrievalProgress() = default;
  // Before each retrieval: progress position 0, log cleared (GUI thread).
  virtual void Reset() = 0;
  // Shows the window modally until Finished closes it (GUI thread).
  virtual void ShowModal() = 0;
  virtual void AddLine(std::string text) = 0;
  // Replaces the last line; appends when the log is empty.
  virtual void LastLine(std::string text) = 0;
  // Enables or greys the packet, resend, time and error captions.
  virtual void ShowPacketStatistics(bool on) = 0;
  virtual void SetField(Field field, std::string text) = 0;
  virtual void SetProgress(int value) = 0;
  virtual void SetMaxValue(int value) = 0;
  virtual int GetProgress() = 0;
  virtual int GetMaxValue() = 0;
  // A status-bar panel of the main window.
  virtual void SetStatusBar(std::string text, int index) = 0;
  // The wait window shown while the retrieved data converts, its bar up to the measurements
  // retrieved, and its end.
  virtual void ShowConversionMessage(std::string text, int measurements) = 0;
  virtual void CloseConversionMessage() = 0;
  // Ends the window's modal loop: 1 after a retrieval with bytes, 3 otherwise.
  virtual void Finished(int modalResult) = 0;
};

inline constexpr int kRetrievalResultOk = 1;
inline constexpr int kRetrievalResultAbort = 3;

}  // namespace velmora
