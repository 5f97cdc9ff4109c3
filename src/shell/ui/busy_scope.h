#pragma once
// The window's busy mark for the length of one recorder step: it goes when the step ends,
// also by an error, so the live Recorder items come back whatever happened.

namespace velmora {

class BusyScope {
 public:
  // `markNow` false: the step marks the window itself (its serial-error hook) and only the
  // clearing is left to the scope.
  explicit BusyScope(bool& busy, bool markNow = true) : busy_(busy) {
    if (markNow) busy_ = true;
  }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace velmora
