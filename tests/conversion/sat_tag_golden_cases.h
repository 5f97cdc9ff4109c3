#pragma once
// The golden cases of the satellite tag, set up as tests/data/conversion/sat_tag_golden.py
// worked their files out.
#include <cstring>

#include "conversion/tilt_golden_cases.h"

namespace velmora::test {

// Writes `values` as 4-byte singles, the first at `firstRegister`.
inline void PutSingle(std::vector<uint8_t>& image, int firstRegister, std::initializer_list<float> values) {
  int r = firstRegister;
  for (float v : values) {
    std::memcpy(&image[static_cast<size_t>(r - 1)], &v, sizeof v);
    r += 4;
  }
}

// Model 28 in its normal run mode: T = -5 + count/128 °C, Ti = -10 + count/64 °C,
// P = count/1024 bar corrected by half a count per °C from 15 °C, light 10 to the power
// x/16384 + x²/2³⁰ lux with x corrected by a quarter count per °C from 20 °C.
inline ConversionJob Model28(ConversionJob job) {
  std::vector<uint8_t>& mid = job.recorder.mid;
  PutSingle(mid, 401, {-5.0f, 1.0f / 128, 0, 0, 0, 0});
  PutSingle(mid, 329, {-10.0f, 1.0f / 64, 0, 0, 0, 0});
  PutSingle(mid, 501, {0, 1.0f / 1024, 0, 0, 0, 0});
  PutSingle(mid, 469, {2560.0f, 0.5f, 0, 0, 0, 0});
  PutSingle(mid, 601, {0, 1.0f / 16384, 1.0f / 1073741824, 0, 0, 0});
  PutSingle(mid, 569, {20.0f, 0.25f, 0, 0, 0, 0});
  job.settings.gUnitsTi = {eCelsius, 2};
  job.settings.gUnitsL = {eLux, 1};
  job.intervals.gIntervalCounts[0] = 100;
  return job;
}

// The same tag in its calibration run mode, with the tilt calibration of the tilt recorders.
inline ConversionJob Model28Calibration(ConversionJob job) {
  job.recorder.satTagRunMode = 1;
  return TiltCalibration(Model28(std::move(job)));
}

}  // namespace velmora::test
