#pragma once
// The rules of the two-interval dialog of the recorders without seven
// interval types: two alternating intervals, each with its own count.
#include <optional>

#include "setup/multiple_interval_rules.h"

namespace velmora {

class TCurrentLogger;
struct TMeasurementDefinition;

// The two rows (burst and options unused).
struct TwoIntervals {
  IntervalTypeRow first, second;
};

TwoIntervals TwoIntervalsOf(const TMeasurementDefinition& def);          // the live definition
TwoIntervals TwoIntervalsOfTemplate(const TMeasurementDefinition& def);  // the template copy

// Whether a row breaks the rules: seconds with hours or minutes, all zero,
// or seconds whose measurements do not end on a whole minute.
bool IntervalRowBreaksRules(const IntervalTypeRow& row);

// The message when either row breaks the rules (the dialog stays open).
std::optional<IntervalMessage> CheckTwoIntervals(const TwoIntervals& rows);

// OK's part after the base part: the live intervals, the template copy, the
// seven calculator records and the alternating sequences.
void StoreTwoIntervalSettings(TMeasurementDefinition& def, const TwoIntervals& rows);

}  // namespace velmora
