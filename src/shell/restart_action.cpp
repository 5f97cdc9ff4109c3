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
  if (!host.RunNmsDialogUnseen(*dialog, start)) return false;
  return host.StartNewSequence();
}

}  // namespace velmora
