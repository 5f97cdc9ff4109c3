#pragma once
// The user's conversion choices that belong to the current recorder model: the main form holds
// them, a conversion's job takes them over (conversion_job_builders.h), and choosing another
// model puts them back to their defaults (they mean nothing for the next model).
#include <cstdint>

namespace velmora {

struct ConversionChoices {
  int32_t gSeqReconNr = 0;  // number of the last numbered reconversion copy
  bool gCondCorrFlag = false;  // conductivity corrected with the linear correction
  bool gPressTcorOn = false;   // pressure corrected with the fixed reference temperature
  bool gPressCurChk = false;
  bool gSalNoTempCorr = false;  // the salinity circuit without its temperature correction
  bool gMagCorr2On = true;
  bool gHRQIon = false;  // the heart-rate quality filter
  uint16_t gActivityThreshold = 20;
  // The convert range, the temperature-correction choice, the dive shift, the binary-zero and
  // the time-shift corrections live in the reconversion definition, which the reconversion
  // applies last; the conductivity drift, its start included, in the sensor definitions.
};

}  // namespace velmora
