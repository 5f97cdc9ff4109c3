// Converts a synthetic raw data file of a 64 MiB Tarvik Zell USB memory (about 300 MB of raw
// data file: one byte value a line) and, for comparison, copies the same input and output bytes
// with cat (started directly, no shell in between); the target is a conversion in at most three
// times cat's time. VELMORA_BENCH_MEMORY_BYTES sets another memory size. The data sets of the
// USB line go to their files whenever they hold the row limit, so the peak memory stays flat.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "conversion/conversion_entry.h"
#include "conversion/golden_job.h"
#include "core/model_table.h"

namespace {
namespace fs = std::filesystem;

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
  std::ofstream out(dad, std::ios::binary);
  std::mt19937 random(7);
  // Written a piece at a time, so that the raw file's text adds nothing to the peak measured.
  std::string text;
  for (int i = 0; i < bytes; ++i) {
    text += std::to_string(random() % 256) + "\r\n";
    if (text.size() >= (1u << 16)) out << text, text.clear();
  }
  out << text;
  return dir;
}

velmora::ConversionJob Job(const fs::path& dir, velmora::DataEnvironment& env) {
  using namespace velmora;
  ConversionJob job;
  job.path = (dir / "M1.DAT").string();
  job.recorder.typeNr = kModel;
  job.recorder.recVersion = 10;
  job.recorder.serialNumber = 1;
  job.recorder.recorderName = "M1";
  job.recorder.mid.assign(gTypeTable[kModel].MaxInd, 0);
  test::PutExtended(job.recorder.mid, 140, {-5, 0.001L});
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
double& ConvertSeconds() {
  static double seconds = 0;
  return seconds;
}

// The process's peak memory so far, in bytes.
double PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConvertUsbMemory(benchmark::State& state) {
  const fs::path dir = Folder();
  velmora::DataEnvironment env;
  const velmora::ConversionJob job = Job(dir, env);
  int measurements = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const velmora::ConversionResult r = velmora::ConvertDad(job);
    seconds += Since(start);
    if (!r.ok) state.SkipWithError(r.failureText.c_str());
    measurements = r.gMeasNr;
  }
  ConvertSeconds() = seconds / static_cast<double>(state.iterations());
  state.counters["measurements"] = measurements;
  state.counters["memory_bytes"] = MemoryBytes();
  state.counters["peak_memory_bytes"] = PeakBytes();
}
BENCHMARK(BM_ConvertUsbMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// cat IN > OUT, the program started directly.
bool Cat(const fs::path& in, const fs::path& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string name = "cat", from = in.string();
  char* argv[] = {name.data(), from.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same bytes in and out, copied by cat.
void BM_CatSameUsbBytes(benchmark::State& state) {
  const fs::path dir = Folder();
  {
    velmora::DataEnvironment env;
    velmora::ConvertDad(Job(dir, env));
  }
  std::vector<fs::path> files;
  for (const char* ext : {".DAD", ".DAT", ".DAB", ".BPD", ".DAC", ".OOR"}) {
    const fs::path f = dir / (std::string("M1") + ext);
    if (fs::exists(f)) files.push_back(f);
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& f : files)
      if (!Cat(f, f.string() + ".copy")) state.SkipWithError("cat failed");
    seconds += Since(start);
  }
  // How many times the cat yardstick one conversion takes (the conversion runs first).
  if (ConvertSeconds() > 0)
    state.counters["conversion/cat"] = ConvertSeconds() * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_CatSameUsbBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
