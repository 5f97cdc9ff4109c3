#pragma once
// The model-2 recorder (temperature and depth) of the golden conversion: T = -5 + 0.01·count
// °C, P = 0.001·count bar, a measurement a minute from 2024-01-02 12:00:00.
#include <algorithm>
#include <filesystem>

#include "conversion/conversion_job.h"
#include "core/extended_float.h"
#include "core/model_table.h"

namespace velmora::test {

inline void PutExtended(std::vector<uint8_t>& image, int firstRegister, std::initializer_list<long double> values) {
  int r = firstRegister;
  for (long double v : values) {
    const ExtendedBytes b = EncodeExtended(v);
    std::copy(b.begin(), b.end(), image.begin() + r - 1);
    r += 10;
  }
}

// Outputs go to `dir`/M123.*; the data sets use `env`.
inline ConversionJob Model2Job(const std::filesystem::path& dir, DataEnvironment& env) {
  ConversionJob job;
  job.path = (dir / "M123.DAT").string();
  job.recorder.typeNr = 2;
  job.recorder.recVersion = 10;
  job.recorder.serialNumber = 123;
  job.recorder.sequenceNr = 5;
  job.recorder.recorderName = "M123";
  job.recorder.sequenceNrText = "5-";
  job.recorder.mid.assign(gTypeTable[2].MaxInd, 0);
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  job.recorder.rid = job.recorder.mid;
  job.settings.gUnitsT = {eCelsius, 3};
  job.settings.gUnitsP = {eBar, 2};
  job.clock.start = {24, 1, 2, 12, 0, 0};
  job.clock.text = ClockTextFormat::FromChoices(0, 0, 0, 0, 0);
  job.intervals.gIntervalSeconds[0] = 60;
  job.intervals.gIntervalSequence[0] = 1;
  job.systemFormat = env.datFormatSettings;
  job.now = env.now;
  job.dataEnvironment = &env;
  return job;
}

}  // namespace velmora::test
