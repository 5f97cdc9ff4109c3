#include "shell/restart_action.h"

#include "core/utc.h"
#include "shell/start_actions.h"

namespace velmora {

namespace {
constexpr TDateTime kRestartDelay = 6.0 / 1440;
}  // namespace

TDateTime ProposedRestartTime(TDateTime localNow, const TCurrentLogger& logger) {
  const TDateTime local = localNow + kRestartDelay;
  // The start dialog shows a recorder that keeps UTC its start in local time: the
  // proposal must be six minutes ahead there too.
  return TUtc::Supported(logger.TypeNr()) ? TUtc::LocalTimeToUtcTime(local) : local;
}

bool RestartWithSameDefinition(RestartActionHost& host, const TMeasurementDefinition& def) {
  const TCurrentLogger& logger = CurrentLogger();
  const auto dialog =
      NmsDialogClass(NmsDialogKind(logger, def.NmsMultiInterval, host.RecorderNotSelected()), def.NmsMultiInterval);
  if (!dialog) return false;
  TDateTime start = ProposedRestartTime(host.Now(), logger);
  if (!host.AskStartTime(start)) return false;
  // The chooser answers in the recorder's time base, while the setup dialog's start frame
  // holds local time and turns it into UTC itself when it stores the definition.
  const TDateTime frameStart = TUtc::Supported(logger.TypeNr()) ? TUtc::UtcTimeToLocalTime(start) : start;
  if (!host.RunNmsDialogUnseen(*dialog, frameStart)) return false;
  return host.StartNewSequence();
}

}  // namespace velmora
