#pragma once
// The window's busy mark for the length of one recorder step: when the step ends, also by an
// error, the mark is as before it (clear, unless the step ran inside another one), so the live
// Recorder items come back whatever happened.
#include <atomic>

namespace velmora {

class BusyScope {
 public:
  // `markNow` false: the step marks the window itself (its serial-error hook) and only the
  // end is left to the scope.
  explicit BusyScope(bool& busy, bool markNow = true) : busy_(busy), before_(busy) {
    if (markNow) busy_ = true;
  }
  ~BusyScope() { busy_ = before_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  bool before_;
};

// A step that talks to the recorder also has the link report serial errors (overrun, input
// overflow) while it runs; both marks end with it, also by an error.
class ReportingBusyScope {
 public:
  // `markNow` false: the step switches both on itself where its conversation begins.
  ReportingBusyScope(bool& busy, std::atomic<bool>& serialErrorsReported, bool markNow = true)
      : busy_(busy, markNow), reported_(serialErrorsReported), before_(serialErrorsReported.load()) {
    if (markNow) reported_ = true;
  }
  ~ReportingBusyScope() { reported_ = before_; }
  ReportingBusyScope(const ReportingBusyScope&) = delete;
  ReportingBusyScope& operator=(const ReportingBusyScope&) = delete;

 private:
  BusyScope busy_;
  std::atomic<bool>& reported_;
  bool before_;
};

}  // namespace velmora
