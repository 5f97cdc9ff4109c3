// Reads a raw data file as large as a 64 MiB recorder memory (one decimal byte per CR LF line,
// about 300 MB), generated once into /tmp, and reports the throughput.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "conversion/raw_data_reader.h"

namespace {

// The raw file is made or found before the timed loop, and each iteration then reads it to the end
// through a new line source and reader, so their construction is timed but the file's generation
// is not.
constexpr int64_t kMemoryBytes = 64LL * 1024 * 1024;

std::filesystem::path RawFile() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "velmora_bench_64MiB.DAD";
  // A file already there is used as it stands: a changed size or seed takes effect only once the
  // old file is deleted.
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(20260314);
  std::string chunk;
  chunk.reserve(1 << 20);
  for (int64_t i = 0; i < kMemoryBytes; ++i) {
    chunk += std::to_string(random() % 256);
    chunk += "\r\n";
    // A line adds at most 5 bytes, so a chunk of up to 1,048,560 grows to 1,048,565 at most,
    // within the 1,048,576 reserved.
    if (chunk.size() > (1 << 20) - 16) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  return path;
}

void BM_ReadRawFile(benchmark::State& state) {
  const std::filesystem::path path = RawFile();
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  int64_t records = 0;
  for (auto _ : state) {
    velmora::RawLineSource source(path);
    velmora::TDadReader reader(source);
    // Restarted each pass, so the counter shows one pass's records, not the sum.
    records = 0;
    while (reader.ReadRecord3(false)) {
      benchmark::DoNotOptimize(reader.gRecordWords);
      ++records;
    }
    reader.gRecordEcho.clear();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["records"] = static_cast<double>(records);
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}

BENCHMARK(BM_ReadRawFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
