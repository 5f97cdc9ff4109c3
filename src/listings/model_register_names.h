#pragma once
// The register names of particular models, run by BuildRegisterNames: three
// stages inside the common layout, then the stages after the pressure block.
#include "listings/name_table.h"
#include "listings/register_names.h"

namespace velmora {

void GpsStage(NameTable& n);        // model 6
void TelemetryStage(NameTable& n);  // models 29 and 30
void Type37Stage(NameTable& n);     // model 37
void ModelSpecificStages(NameTable& n, const NameContext& c);

}  // namespace velmora
