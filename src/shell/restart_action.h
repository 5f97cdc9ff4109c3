#pragma once
// Restarting the connected recorder with the definition it was last set up
// with: only the start is asked, the setup dialog of the model runs unseen
// with the default definition, then the start action follows.
#include <string_view>

#include "core/current_logger.h"
#include "core/date_time.h"
#include "setup/measurement_definition.h"

namespace velmora {

// What the restart needs of the main window.
class RestartActionHost {
 public:
  virtual ~RestartActionHost() = default;
  // The program's local clock.
  virtual TDateTime Now() = 0;
  // "Recorder Start Date & Time" with `start` (in the recorder's time base) proposed;
  // true on OK with the chosen start in `start`.
  virtual bool AskStartTime(TDateTime& start) = 0;
  // The setup dialog of `dialogClass` run without being shown, as for the
  // connection wizard, with `start` in local time as its start frame shows it;
  // true when the definition was taken.
  virtual bool RunNmsDialogUnseen(std::string_view dialogClass, TDateTime start) = 0;
  // The start action; true when the recorder was started.
  virtual bool StartNewSequence() = 0;
  virtual bool RecorderNotSelected() { return false; }
};

// The proposed start: six minutes from now, in the recorder's time base.
TDateTime ProposedRestartTime(TDateTime localNow, const TCurrentLogger& logger);

// True when the recorder was started; false when the model has no setup dialog for its
// interval choice, the start time was not confirmed or the start did not happen.
bool RestartWithSameDefinition(RestartActionHost& host, const TMeasurementDefinition& def);

}  // namespace velmora
