// One replayed round of the estimate: the rule of the recorder's family,
// shared with the .NMS simulation.
#include "setup/estimate_replay.h"
#include "setup/family_steps.h"

namespace velmora {

void EstimateReplay::stepRule() { FamilySteps::run(*this, r_.type); }

}  // namespace velmora
