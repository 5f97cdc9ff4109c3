#pragma once
// The transmission time the telemetry transmitter's dialog offers.
#include "core/date_time.h"

namespace velmora {

// The stored transmission time when it is after the start; else the start
// plus 10 days. Opening the dialog again does not move a stored time.
TDateTime TransmissionTimeToShow(TDateTime stored, TDateTime start);

}  // namespace velmora
