/*
 * Resets by assigning a newly constructed object, so defaults live in the type.
 */
#include "shell/measurement_definition.h"

namespace velmora {

void ResetMeasurementDefinition(MeasurementDefinition& definition) { definition = MeasurementDefinition{}; }

}  // namespace velmora
