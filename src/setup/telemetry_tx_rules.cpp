/*
 * Chooses the time to show from a stored time and a start.
 */
#include "setup/telemetry_tx_rules.h"

namespace velmora {

// A stored time equal to the start also gives the default.
TDateTime TransmissionTimeToShow(TDateTime stored, TDateTime start) { return stored > start ? stored : start + 10.0; }

}  // namespace velmora
