#include "shell/conversion_choices.h"

#include "conversion/conversion_job.h"

namespace velmora {

ConversionChoices gConversionChoices;

void ResetConversionChoices() { gConversionChoices = ConversionChoices{}; }

void ApplyConversionChoices(const ConversionChoices& c, ConversionJob& job) {
  ConversionSettings& s = job.settings;
  s.gPressTcorOn = c.gPressTcorOn;
  s.gPressCurChk = c.gPressCurChk;
  s.gSalNoTempCorr = c.gSalNoTempCorr;
  job.headerCorrections.condCorrFlag = c.gCondCorrFlag;
}

}  // namespace velmora
