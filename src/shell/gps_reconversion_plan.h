#pragma once
// The GPS recorder's plan as the user's new measurement-sequence definition holds it, for a
// reconversion that does not take the measurement image's.
#include "conversion/gps/gps_plan.h"
#include "core/measurement_definition.h"

namespace velmora {

GpsPlanDefinition GpsPlanDefinitionOf(const TMeasurementDefinition& def);

}  // namespace velmora
