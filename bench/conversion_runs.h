// The two runs both conversion benchmarks make: the conversion timed once an iteration, and the
// cat yardstick over the files one conversion read and wrote.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "cat_yardstick.h"
#include "conversion/conversion_entry.h"
#include "conversion/golden_job.h"
#include "core/model_table.h"

namespace velmora::bench {

// The job of a benchmark: the synthetic memory M1.DAD of `model` in `dir`, one-second
// intervals from a fixed start, temperature in degrees Celsius; the benchmark adds its
// calibration and any further units.
inline ConversionJob BenchJob(const std::filesystem::path& dir, DataEnvironment& env, int model) {
  ConversionJob job;
  job.path = (dir / "M1.DAT").string();
  job.recorder.typeNr = model;
  job.recorder.recVersion = 10;
  job.recorder.serialNumber = 1;
  job.recorder.recorderName = "M1";
  job.recorder.mid.assign(gTypeTable[model].MaxInd, 0);
  job.settings.gUnitsT = {eCelsius, 3};
  job.clock.start = {24, 1, 2, 12, 0, 0};
  job.clock.text = ClockTextFormat::FromChoices(0, 0, 0, 0, 0);
  job.intervals.gIntervalSeconds[0] = 1;
  job.intervals.gIntervalSequence[0] = 1;
  env.models = ModelsFromTypeTable();
  job.dataEnvironment = &env;
  return job;
}

// Seconds of one conversion, for the ratio the cat yardstick reports.
inline double& ConvertSeconds() {
  static double seconds = 0;
  return seconds;
}

// Processor seconds so far of the calling thread, or of the whole process.
inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Converts `job` once an iteration and reports the measurements, the memory size and the peak
// memory beside the time, and the processor time of the converting thread itself (the record
// loop; the data files' text is made on threads of their own) and of all its threads together:
// figures a loaded machine moves less than the wall time. The processor time of the whole
// process is the work a conversion is; on two cores the wall time cannot fall below half of it.
inline void RunConversions(benchmark::State& state, const ConversionJob& job, int memoryBytes) {
  int measurements = 0;
  double seconds = 0, threadSeconds = 0, processSeconds = 0;
  const std::filesystem::path path(job.path);
  for (auto _ : state) {
    // Into new files, untimed, as cat copies: replacing the outputs of the iteration before
    // would add the freeing of their pages, which is no work of the conversion's own.
    state.PauseTiming();
    RemoveOutputs(path.parent_path(), path.stem().string());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double threadStart = ThreadCpuSeconds();
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const ConversionResult r = ConvertDad(job);
    threadSeconds += ThreadCpuSeconds() - threadStart;
    processSeconds += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    seconds += Since(start);
    if (!r.ok) state.SkipWithError(r.failureText.c_str());
    measurements = r.gMeasNr;
  }
  ConvertSeconds() = seconds / static_cast<double>(state.iterations());
  state.counters["thread_cpu_ms"] = 1000.0 * threadSeconds / static_cast<double>(state.iterations());
  state.counters["process_cpu_ms"] = 1000.0 * processSeconds / static_cast<double>(state.iterations());
  state.counters["measurements"] = measurements;
  state.counters["memory_bytes"] = memoryBytes;
  state.counters["peak_memory_bytes"] = PeakBytes();
}

// Converts once so that the outputs exist, then copies the same bytes with cat.
template <class MakeJob>
void RunCatAfterConversion(benchmark::State& state, const std::filesystem::path& dir, MakeJob makeJob) {
  {
    DataEnvironment env;
    ConvertDad(makeJob(dir, env));
  }
  RunCatYardstick(state, ConversionFiles(dir, "M1"), ConvertSeconds());
}

}  // namespace velmora::bench
