#pragma once
// The golden case of the temperature-and-light recorder, set up as
// tests/data/conversion/bird_golden.py worked its files out.
#include "conversion/golden_cases.h"

namespace velmora::test {

// Model 18: T = -5 + 0.01·count °C, light = 0.5·count lux without temperature correction, lux
// with one decimal; many measurements in its one interval.
inline ConversionJob Model18(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.5L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 260, {0, 0, 0, 0, 0, 0});
  job.settings.gUnitsL = {eLux, 1};
  job.intervals.gIntervalCounts[0] = 100;
  return job;
}

}  // namespace velmora::test
