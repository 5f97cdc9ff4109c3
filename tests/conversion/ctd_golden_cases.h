#pragma once
// The golden cases of the CTD recorders and the USB line, set up as
// tests/data/conversion/ctd_golden.py worked their files out.
#include "conversion/golden_cases.h"

namespace velmora::test {

// Salinity and conductivity with three decimals.
inline ConversionJob CtdUnits(ConversionJob job) {
  job.settings.gUnitsS = {3, 3};
  return job;
}

// The QBX CTD recorders: T = -5 + 0.01·count °C, P = 0.001·count bar, conductivity 0.02·count
// mS/cm; `correction` counts per °C in both correction sets (the second set and the twelve
// constants are read from firmware 9 on, and always for model 8).
inline ConversionJob QbxCtd(ConversionJob job, long double correction) {
  std::vector<uint8_t>& mid = job.recorder.mid;
  PutExtended(mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(mid, 200, {0, 0.001L, 0, 0, 0, 0});
  PutExtended(mid, 320, {0, 0.02L, 0, 0, 0, 0});
  PutExtended(mid, 380, {0, correction, 0, 0, 0, 0});
  PutExtended(mid, 460, {0, correction, 0, 0, 0, 0});
  PutExtended(mid, 530, {0, 0.02L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return CtdUnits(std::move(job));
}

// Model 5 in CTD form; its identity reply closes an incomplete frame with conductivity 2100.
inline ConversionJob Model5Ctd(ConversionJob job) {
  job = QbxCtd(std::move(job), 0);
  job.recorder.extraCondValid = true;
  job.recorder.extraCondRaw = 2100;
  return job;
}

// Model 5 with its conductivity-temperature sub-type active.
inline ConversionJob Model5Ct(ConversionJob job) {
  job = QbxCtd(std::move(job), 0);
  job.recorder.subTypeActive = true;
  return job;
}

// Model 8: two counts per °C in both correction sets.
inline ConversionJob Model8(ConversionJob job) { return QbxCtd(std::move(job), 2); }

// Model 21: T and Ti = -5 + 0.001·count °C, P = 0.001·count bar, conductivity 0.002·count mS/cm.
inline ConversionJob Model21(ConversionJob job) {
  std::vector<uint8_t>& mid = job.recorder.mid;
  PutExtended(mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(mid, 200, {0, 0.001L, 0, 0, 0, 0});
  PutExtended(mid, 700, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(mid, 530, {0, 0.002L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return CtdUnits(std::move(job));
}

// The erased record of the USB goldens would read 60.5 °C: the limit lies above it, so that
// only the skipped rows show.
inline ConversionJob UsbLine(ConversionJob job) {
  job.oor.gOorUvTemp = {-5, 65};
  job.gConvOption = true;
  return job;
}

// Model 27: T = -5 + 0.001·count °C, P = 0.001·count bar; bursts of 5 in slot 1, the binary
// zero correction on.
inline ConversionJob Model27Bursts(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  job.intervals.gIntervalSlots[0][6] = 1;
  job.intervals.gIntervalSlots[0][7] = 1;
  job.recorder.burstCounts = {0, 5};
  job.settings.gBinaryZeroCorrection = true;
  return UsbLine(std::move(job));
}

// Model 42: T = -5 + 0.001·count °C.
inline ConversionJob Model42(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  return UsbLine(std::move(job));
}

}  // namespace velmora::test
