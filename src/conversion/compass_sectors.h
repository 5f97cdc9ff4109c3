#pragma once
// The compass points of a converted data set worked out again from its headings, after a
// correction changed the headings.
namespace velmora {

class TData;

// Sets the compass-point series from the heading series ("Comp.Head") for every row with a
// heading; the points' series name gives the rule (4, 8 or 16 points). False when the data set
// lacks either series.
bool RecomputeCompassSectors(TData& data);

}  // namespace velmora
