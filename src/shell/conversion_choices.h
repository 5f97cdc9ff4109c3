#pragma once
// The user's conversion choices that belong to the current recorder model and have no other
// home: a reconversion takes them over, and choosing another model puts them back to their
// defaults (they mean nothing for the next model).
#include <cstdint>

namespace velmora {

struct ConversionJob;

struct ConversionChoices {
  int32_t gSeqReconNr = 0;  // number of the last numbered reconversion copy
  // The convert range: every measurement, or gConvertFromNr .. gConvertToNr.
  bool gReconAllMeas = true;
  int32_t gConvertFromNr = 1, gConvertToNr = 0;
  bool gCondCorrFlag = false;  // conductivity corrected with the linear correction
  bool gPressTcorOn = false;   // pressure corrected with the fixed reference temperature
  // The temperature that corrects pressure: clamped to the calibration range, left out for an
  // out-of-range temperature, or no correction at all.
  bool gTocrClamp = false;
  long double gTocrLastValue = 20.0L;
  bool gTocrOption2 = false;
  bool gPressCurChk = false;
  bool gSalNoTempCorr = false;  // the salinity circuit without its temperature correction
  bool gMagCorr2On = true;
  bool gEnabledTSD = false;  // the dive shift of temperature
  bool gHRQIon = false;      // the heart-rate quality filter
  int32_t gCondDriftStart = 1;
  int32_t gReconChBox = 0;
  bool gTimeCorrectOn = false;  // the linear time correction
  uint16_t gActivityThreshold = 20;
};

extern ConversionChoices gConversionChoices;

// The defaults of a newly chosen model whose memory holds up to `maxMeasurements`.
void ResetConversionChoices(int32_t maxMeasurements);

// A reconversion converts with the user's choices.
void ApplyConversionChoices(const ConversionChoices& choices, ConversionJob& job);

}  // namespace velmora
