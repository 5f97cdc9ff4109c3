/*
 * Puts program-wide state back to its start values through one fixed sequence of resets.
 */
#include "core/program_reset.h"

#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/subsystem_services.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/recorder_session.h"
#include "core/startup.h"
#include "core/user_settings.h"

namespace velmora {

// Tables are restored before the session is reset, because recorder sessions start from the
// start-up table values.
void ResetProgramSession() {
  RestoreModelTableDefaults();
  InitGlobalDefaults();
  ProgramSession().Reset();
  ProgramSettings() = UserSettings{};
  gApplicationTitle.clear();
  gContinuousPeriod = 5;
  gMeasurementDefinition = TMeasurementDefinition{};
}

}  // namespace velmora
