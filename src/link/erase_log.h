#pragma once
// What the erase routines tell the window that shows their progress, and what
// they need of the sequence that runs them. The start sequence and the total
// flash erase window implement it; calls come on the worker's thread.
#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

// Results of the erase routines. A data-echo error is a fault that has already been
// shown to the user; it is kept apart from a cancel so that no caller reports it as
// "cancelled by user".
inline constexpr std::uint8_t kEraseCancelled = 0;
inline constexpr std::uint8_t kEraseFailed = 1;
inline constexpr std::uint8_t kEraseDone = 2;
inline constexpr std::uint8_t kEraseDataEchoError = 3;

// Failure codes of the start failure report that the erase routines write themselves.
inline constexpr int kStartErrorPageErase = 19;
inline constexpr int kStartErrorSectorErase = 20;
inline constexpr int kStartErrorTotalEraseChip1 = 22;
inline constexpr int kStartErrorTotalEraseChip2 = 24;

class EraseLog {
 public:
  virtual ~EraseLog() = default;
  virtual void addLine(std::string text) = 0;
  // Replaces the last line; appends when there is none yet.
  virtual void replaceLastLine(std::string text) = 0;
  // The user pressed the window's cancel button.
  virtual bool UserCancelled() { return false; }
  // Records a failure code in the start failure report.
  virtual void WriteStartErrorReport(int code) { (void)code; }
};

// An erase log made of the caller's own operations; an empty one does nothing
// (cancel: never).
class CallbackEraseLog : public EraseLog {
 public:
  std::function<void(std::string)> onAddLine;
  std::function<void(std::string)> onLastLine;
  std::function<bool()> onUserCancelled;
  std::function<void(int code)> onStartError;

  void addLine(std::string text) override {
    if (onAddLine) onAddLine(std::move(text));
  }
  void replaceLastLine(std::string text) override {
    if (onLastLine) onLastLine(std::move(text));
  }
  bool UserCancelled() override { return onUserCancelled && onUserCancelled(); }
  void WriteStartErrorReport(int code) override {
    if (onStartError) onStartError(code);
  }
};

}  // namespace velmora
