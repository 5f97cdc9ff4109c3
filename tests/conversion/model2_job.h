#pragma once
// The model-2 recorder (temperature and depth) of the golden conversion: T = -5 + 0.01·count
// °C, P = 0.001·count bar, a measurement a minute from 2024-01-02 12:00:00.
#include <filesystem>

#include "conversion/conversion_job.h"
#include "conversion/golden_job.h"
#include "core/model_table.h"

namespace velmora::test {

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
  SetGoldenSettings(job, env, 2);
  return job;
}

}  // namespace velmora::test
