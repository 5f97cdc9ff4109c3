// Converts a synthetic raw data file of a 64 MiB Tarvik Zell USB memory (about 300 MB of raw
// data file: one byte value a line) and, for comparison, copies the same input and output bytes
// with cat (started directly, no shell in between); the target is a conversion in at most three
// times cat's time. VELMORA_BENCH_MEMORY_BYTES sets another memory size. The data sets of the
// USB line go to their files whenever they hold the row limit, so the peak memory stays flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "conversion_runs.h"

namespace {
namespace fs = std::filesystem;
namespace bench = velmora::bench;

constexpr int kModel = 42;  // Tarvik Zell USB: one 16-bit temperature a record

int MemoryBytes() {
  if (const char* env = std::getenv("VELMORA_BENCH_MEMORY_BYTES")) return std::atoi(env);
  return 64 << 20;
}

fs::path Folder() {
  const fs::path dir = fs::temp_directory_path() / "velmora_usb_conversion_bench";
  fs::create_directories(dir);
  const fs::path dad = dir / "M1.DAD";
  const int bytes = MemoryBytes() / 2 * 2;
  bench::WriteRandomRawFile(dad, bytes);
  return dir;
}

velmora::ConversionJob Job(const fs::path& dir, velmora::DataEnvironment& env) {
  velmora::ConversionJob job = bench::BenchJob(dir, env, kModel);
  velmora::test::PutExtended(job.recorder.mid, 140, {-5, 0.001L});
  return job;
}

void BM_ConvertUsbMemory(benchmark::State& state) {
  const fs::path dir = Folder();
  velmora::DataEnvironment env;
  bench::RunConversions(state, Job(dir, env), MemoryBytes());
}
BENCHMARK(BM_ConvertUsbMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same bytes in and out, copied by cat.
void BM_CatSameUsbBytes(benchmark::State& state) { bench::RunCatAfterConversion(state, Folder(), Job); }
BENCHMARK(BM_CatSameUsbBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
