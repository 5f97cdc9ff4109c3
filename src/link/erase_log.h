#pragma once
// What the erase routines tell the window that shows their progress, and what
// they need of the sequence that runs them. The start sequence and the total
// flash erase window implement it; calls come on the worker's thread.
#include <cstdint>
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

}  // namespace velmora
