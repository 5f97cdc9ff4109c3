// One simulated measurement of the .NMS report: the rule of the model's
// family, shared with the estimate, and the GPS step that follows a position.
#include "setup/family_steps.h"
#include "setup/nms_simulator.h"

namespace velmora {

int NmsSimulator::burst() const {
  const uint8_t index = interval().Settings.BurstIndex;
  if (!r_.supportsBurst() || index == 0) return 0;
  return r_.burstMeasurements(index);
}

void NmsSimulator::measure() { FamilySteps::run(*this, r_.type); }

void NmsSimulator::gpsStep() {
  save_ = 0;
  const TCD_SET& s = in_.setup;
  if (s.NGPS == 0 || gpsCounter_ >= s.NGPS) return;
  ++gpsCounter_;
  memory_ += M(2);
  taken_ += 19;
  energy_ += C(2) + C(5) + C(6);
  if (s.NSI != 0 && siCounter_ < s.NSI) {
    ++siCounter_;
    clock_ += s.SITTS;
    taken_ += s.SINTDM;
    store(1, s.SINTDM, M(0));
    energy_ += (C(0) + C(6)) * s.SINTDM;
  }
}

}  // namespace velmora
