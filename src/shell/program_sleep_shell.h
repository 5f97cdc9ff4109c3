#pragma once
// The sleep sequences' view of the program: the battery estimate runs afresh on the recorder's
// image at the time the sequence stamps into the settings, so the battery word written back is
// the level the recorder has now, not the one of an earlier estimate; the status texts go to
// whoever shows them.
#include <functional>
#include <string_view>

#include "core/recorder_session.h"
#include "link/sleep_mode.h"

namespace velmora {

class ProgramSleepShell : public SleepShell {
 public:
  using StatusBar = std::function<void(std::string_view text, int index)>;
  explicit ProgramSleepShell(StatusBar statusBar, RecorderSession& session = ProgramSession());

  void SetStatusBar(std::string_view text, int index) override;
  TMBC_RES EstimateBatteryAndMemory(TDateTime now) override;

 private:
  StatusBar statusBar_;
  RecorderSession& session_;
};

}  // namespace velmora
