#pragma once
// What OK of the logic recorders' dialogs stores besides the base part, the
// sequence and the start/stop frame: the interval or the interval types in
// every layer of the definition. These dialogs offer no burst, blink or
// buffer option, so they leave the stored options alone: the burst chosen
// for another model's single interval stays, and the calculator records keep
// the options they hold.
#include "setup/single_interval_rules.h"

namespace velmora {

struct TMeasurementDefinition;

// The single interval: the live interval, the template copy, seven equal
// calculator records and the all-ones sequences.
void StoreLogicSingleInterval(TMeasurementDefinition& def, SingleInterval interval);

// The interval types, already checked into def.NmsMeasITs, and the sequence
// in def.NmsIntSeq: the template copy (without primaries or options) and the
// calculator records.
void StoreLogicIntervalTypes(TMeasurementDefinition& def);

}  // namespace velmora
