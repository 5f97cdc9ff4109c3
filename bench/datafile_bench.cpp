// Writes a data file of 1,000,000 rows with 4 channels and reads it back; reports rows per
// second. The yardstick is bench/datafile_pandas.py reading the same file with pandas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/data_set.h"

using namespace velmora;

namespace {

constexpr int kRows = 1000000;
constexpr int kChannels = 4;

std::string BenchPath() {
  // The variable replaces the whole path, file name included; both benchmarks write to the result.
  const char* env = std::getenv("VELMORA_BENCH_FILE");
  return env ? env : (std::filesystem::temp_directory_path() / "velmora_datafile_bench.dat").string();
}

DataEnvironment& Environment() {
  // Built on the first call and kept until the program exits, so it outlives the sets the
  // benchmarks create with it.
  static DataEnvironment env = [] {
    DataEnvironment e;
    e.models = {{"Bench", "B", kChannels}};
    e.applicationName = "Velmora";
    e.versionText = "bench";
    return e;
  }();
  return env;
}

std::unique_ptr<TData> BuildSet() {
  auto d = std::make_unique<TData>(Environment());
  const int axis = d->AddAxis("Values", clRed, false);
  for (int j = 0; j < kChannels; ++j) d->AddSeries(axis, "C" + std::to_string(j), "C" + std::to_string(j), clRed, 3);
  d->SetArrays(kRows);
  std::vector<Cell> row(kChannels);
  const TDateTime start = EncodeDate(2024, 1, 1);
  for (int i = 0; i < kRows; ++i) {
    // The values repeat every 1000 rows: row index 1234 of channel 2 gets 20 + 0.234 + 0.0004 =
    // 20.2344.
    for (int j = 0; j < kChannels; ++j) row[static_cast<size_t>(j)] = 10.0 * j + (i % 1000) * 0.001 + 0.0004;
    // Row numbers start at 1, and dividing by 86400 turns the index into days, so rows lie one
    // second apart.
    d->Add2Graph(i + 1, start + i / 86400.0, row);
  }
  d->SetFilePath(BenchPath());
  return d;
}

void BM_WriteDataFile(benchmark::State& state) {
  // Built before the loop, so the time covers only the writing.
  auto d = BuildSet();
  for (auto _ : state) d->WriteToFile("\t", FormatSettings::Invariant());
  // kIsRate divides the rows of all iterations together by the measured time.
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadDataFile(benchmark::State& state) {
  // Writes its own input first, untimed, so this benchmark can run without the writing one.
  BuildSet()->WriteToFile("\t", FormatSettings::Invariant());
  for (auto _ : state) {
    // The set is destroyed at the end of each iteration, so freeing it counts in the reading time.
    auto d = TData::CreateFromFile(BenchPath(), Environment());
    if (d->DataCount() != kRows) state.SkipWithError("row count differs");
    benchmark::DoNotOptimize(d);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
