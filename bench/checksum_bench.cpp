#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

// Placeholder until the checksum routines land: measures a byte sum over a 1 MiB buffer.
static void BM_ByteSum(benchmark::State& state) {
  std::vector<unsigned char> buf(1 << 20, 0xA5);
  for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(buf.begin(), buf.end(), 0u));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_ByteSum);
