// Retrieval speed of a 32 MiB memory from the simulated recorder over a
// pseudo-terminal, with the protocol's pauses scaled to nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "link/link_session.h"
#include "link/packet_retrieval.h"
#include "sim/sim_recorder.h"

namespace {

using namespace velmora;

void BM_RetrieveFlat32MiB(benchmark::State& state) {
  constexpr int64_t kBytes = 32 << 20;
  std::vector<uint8_t> memory(kBytes);
  std::mt19937 rng(1);
  for (auto& b : memory) b = uint8_t(rng());

  sim::SimRecorder recorder;
  recorder.SetMemory(memory, sim::SimPacketFormat::Flat(3));
  LinkSession link;
  link.settings.gComPort = recorder.DevicePath();
  link.settings.gCommandTimeout = 300;
  link.gDelay.SetWaitScale(0);
  link.recorder.TypeNr = 21;
  if (!link.OpenComPort(21)) {
    state.SkipWithError("cannot open the simulated recorder's port");
    return;
  }
  TLayoutRecorder rec;
  rec.type = 21;
  rec.version = 1;
  rec.typeDataFormat = 1;
  const auto file = std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".DAD");
  TIgnoreDataStats ignore;
  for (auto _ : state) {
    TPacketRetrieval retrieval(link, rec);
    if (!retrieval.RetrievePacketsToFile(kBytes, file, ignore, kCmdRetrieve, 1)) {
      state.SkipWithError("retrieval failed");
      break;
    }
    state.PauseTiming();
    recorder.ClearLog();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  std::filesystem::remove(file);
}

BENCHMARK(BM_RetrieveFlat32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
