#include "shell/conversion_choices.h"

#include "conversion/conversion_job.h"

namespace velmora {

ConversionChoices gConversionChoices;

void ResetConversionChoices(int32_t maxMeasurements) {
  gConversionChoices = ConversionChoices{};
  gConversionChoices.gConvertToNr = maxMeasurements;
}

void ApplyConversionChoices(const ConversionChoices& c, ConversionJob& job) {
  job.range.gReconAllMeas = c.gReconAllMeas;
  job.range.gConvertFromNr = c.gConvertFromNr;
  job.range.gConvertToNr = c.gConvertToNr;
  ConversionSettings& s = job.settings;
  s.gPressTcorOn = c.gPressTcorOn;
  s.gPressCurChk = c.gPressCurChk;
  s.gSalNoTempCorr = c.gSalNoTempCorr;
  s.gCondDriftStart = c.gCondDriftStart;
  job.headerCorrections.condCorrFlag = c.gCondCorrFlag;
}

}  // namespace velmora
