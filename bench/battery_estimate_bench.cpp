// Replay of a full 64 MiB memory by the battery and memory estimate.
#include <benchmark/benchmark.h>

#include "setup/battery_estimate.h"
#include "setup/calc_recorder.h"

namespace velmora {
namespace {

constexpr int64_t kFullMemory = 64LL * 1024 * 1024;

// Each step's fields sit in a 7-byte block, the first from byte 66 and the last from 108 to 114,
// so the fourteen bytes set afterwards, 115 to 128, overwrite none of the step counts.
RegisterImage TwoMinuteImage() {
  RegisterImage image(400);
  for (int i = 0; i < 7; ++i) {
    const std::size_t b = 66 + 7 * std::size_t(i);
    image[b] = 2;
    image[b + 1] = 2;
    image[b + 5] = 0xF0;  // 65520 measurements a step
    image[b + 6] = 0xFF;
  }
  for (int j = 1; j <= 14; ++j) image[114 + j] = 1;
  image[16] = image[17] = 0xFF;
  return image;
}

void ReplayFullMemory(benchmark::State& state) {
  const int type = int(state.range(0));
  const TCalcRecorder recorder = CalcRecorderFor(type, 30);
  const RegisterImage image = TwoMinuteImage();
  TEstimateSource source;
  // The source holds only a pointer, so the image must outlive every estimate in the loop.
  source.image = &image;
  source.memoryUsed = kFullMemory;
  source.initTime = source.startTime = 45000.0;
  source.now = 46000.0;
  source.calcSar = 100;
  int32_t measurements = 0;
  // Declared outside the loop, so each iteration is handed the same session and not a fresh one.
  RecorderSession session;
  for (auto _ : state) {
    const TBatteryEstimate est = EstimateBattery(recorder, source, session);
    measurements = est.result.Total_Meas;
    // Forces BEUsed to be computed, since the counter below needs only Total_Meas.
    benchmark::DoNotOptimize(est.result.BEUsed);
  }
  state.counters["measurements"] = measurements;
}

BENCHMARK(ReplayFullMemory)->Arg(42)->Arg(35)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
