/*
 * Copies the choices kept for the next retrieval over the active ones, or clears both sets.
 */
#include "shell/angle_choices.h"

namespace velmora {

void TakeAngleChoicesForRetrieval(RecorderIniSettings& s) {
  s.g2DAdjust = s.g2DAdjusAtRetrieve;
  s.gTiltAdjust = s.gTiltAdjusAtRetrieve;
  s.gMagneticAdjust = s.gMagneticAdjusAtRetrieve;
  s.gTiltNewOrigo = s.gTiltNewOrigoRetrieve;
  s.gMagneticNOrigo = s.gMagneticNOrigoAtRetrieve;
}

void ForgetAngleChoices(RecorderIniSettings& s) {
  s.gTiltAdjusAtRetrieve = s.gTiltAdjust = false;
  s.g2DAdjusAtRetrieve = s.g2DAdjust = false;
  s.gMagneticAdjusAtRetrieve = s.gMagneticAdjust = false;
  s.gTiltNewOrigoRetrieve = false;
  s.gMagneticNOrigoAtRetrieve = s.gMagneticNOrigo = false;
  s.gXAdjust = s.gYAdjust = s.gZAdjust = 0;
  s.gMagneticAdjustValue = 0;
  // This call is what clears gTiltNewOrigo: above, only its retrieval counterpart was reset, and
  // the copy carries that false across.
  TakeAngleChoicesForRetrieval(s);
}

}  // namespace velmora
