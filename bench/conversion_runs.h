// The two runs both conversion benchmarks make: the conversion timed once an iteration, and the
// cat yardstick over the files one conversion read and wrote.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "cat_yardstick.h"
#include "conversion/conversion_entry.h"

namespace velmora::bench {

// Seconds of one conversion, for the ratio the cat yardstick reports.
inline double& ConvertSeconds() {
  static double seconds = 0;
  return seconds;
}

// Converts `job` once an iteration and reports the measurements, the memory size and the peak
// memory beside the time.
inline void RunConversions(benchmark::State& state, const ConversionJob& job, int memoryBytes) {
  int measurements = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const ConversionResult r = ConvertDad(job);
    seconds += Since(start);
    if (!r.ok) state.SkipWithError(r.failureText.c_str());
    measurements = r.gMeasNr;
  }
  ConvertSeconds() = seconds / static_cast<double>(state.iterations());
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
