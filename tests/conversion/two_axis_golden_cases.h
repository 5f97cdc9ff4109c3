#pragma once
// The golden cases of the two-axis recorders, set up as
// tests/data/conversion/two_axis_golden.py worked their files out.
#include "conversion/golden_cases.h"
#include "core/model_table.h"

namespace velmora::test {

// Three registers of a count range: the maximum's low byte, both high nibbles, the minimum's
// low byte.
inline void PutCountRange(std::vector<uint8_t>& image, int reg, int low, int high) {
  image[size_t(reg - 1)] = uint8_t(high & 255);
  image[size_t(reg)] = uint8_t(((low >> 8) << 4) | (high >> 8));
  image[size_t(reg + 1)] = uint8_t(low & 255);
}

// T = -5 + 0.01·count °C, P = 0.001·count bar; both angle axes calibrated over 1048..3048.
inline ConversionJob TwoAxis(ConversionJob job) {
  job = TemperatureDepth(std::move(job));
  job.recorder.rid.assign(gTypeTable[size_t(job.recorder.typeNr)].MaxInd, 0);
  PutCountRange(job.recorder.rid, 324, 1048, 3048);
  PutCountRange(job.recorder.rid, 327, 1048, 3048);
  return job;
}

}  // namespace velmora::test
