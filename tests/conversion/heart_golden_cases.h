#pragma once
// The golden cases of the heart-rate recorders, set up as tests/data/conversion/heart_golden.py
// worked their files out.
#include "conversion/golden_cases.h"

namespace velmora::test {

// T = -5 + 0.01·count °C, the ECG sampled at `hz`.
inline ConversionJob HeartRecorder(ConversionJob job, int hz) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  job.gHrSetting = hz;
  return job;
}

// Model 19 with firmware 4: slot 1 stores short ECG bursts at 200 Hz.
inline ConversionJob Model19Bursts(ConversionJob job) {
  job = HeartRecorder(std::move(job), 200);
  job.intervals.gIntervalSlots[0][5] = 1;
  return job;
}

// Model 22 reconverted with the quality filter removing QI 3: slot 1 with primary/secondary
// on (every second measurement primary) and long bursts at 500 Hz before its primary records.
inline ConversionJob Model22Reconversion(ConversionJob job) {
  job = HeartRecorder(std::move(job), 500);
  job.isReconvert = true;
  job.range.isReconversion = true;
  job.recorder.supportsPrimarySecondary = true;
  TIntervalSlotSettings& slot = job.intervals.gIntervalSlots[0];
  slot[0] = 1;   // primary/secondary on
  slot[4] = 3;   // every second measurement primary
  slot[5] = 1;   // ECG bursts stored
  slot[12] = 1;  // the long burst
  job.heartRateFilter = {true, 0, 1, 0, 0, 1000};
  return job;
}

}  // namespace velmora::test
