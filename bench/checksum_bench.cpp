#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/checksum.h"

// The packet check of a retrieval runs Crc16Augmented over the whole memory.
static void BM_Crc16Augmented(benchmark::State& state) {
  std::vector<uint8_t> buf(1 << 20);
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 131 + 7);
  for (auto _ : state) benchmark::DoNotOptimize(velmora::Crc16Augmented(buf));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_Crc16Augmented);
