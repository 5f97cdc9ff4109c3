// The yardstick of the conversion benchmarks: cat copying the same input and output bytes as a
// conversion reads and writes, each cat started directly (no shell in between), and the pieces
// both benchmarks share around it (the synthetic raw data file, the process's peak memory).
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace velmora::bench {

namespace fs = std::filesystem;

// A raw data file of `bytes` random byte values, one a line, written a piece at a time so
// that the file's text adds nothing to the peak memory measured.
inline void WriteRandomRawFile(const fs::path& dad, int bytes) {
  std::ofstream out(dad, std::ios::binary);
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < bytes; ++i) {
    text += std::to_string(random() % 256) + "\r\n";
    if (text.size() >= (1u << 16)) out << text, text.clear();
  }
  out << text;
}

// The process's peak memory so far, in bytes.
inline double PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

inline double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// cat IN > OUT, the program started directly.
inline bool Cat(const fs::path& in, const fs::path& out) {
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

// The files a conversion of `stem` read and wrote in `dir`: the raw data file and its outputs.
inline std::vector<fs::path> ConversionFiles(const fs::path& dir, const std::string& stem) {
  std::vector<fs::path> files;
  for (const char* ext : {".DAD", ".DAT", ".DAB", ".BPD", ".DAC", ".OOR"}) {
    const fs::path f = dir / (stem + ext);
    if (fs::exists(f)) files.push_back(f);
  }
  return files;
}

// Removes what a conversion of `stem` wrote in `dir`, and cat's copies; the raw data file stays.
inline void RemoveOutputs(const fs::path& dir, const std::string& stem) {
  for (const fs::path& f : ConversionFiles(dir, stem)) {
    fs::remove(f.string() + ".copy");
    if (f.extension() != ".DAD") fs::remove(f);
  }
}

// Copies `files` with cat once an iteration; reports how many times the yardstick one
// conversion of `convertSeconds` takes (0: the conversion did not run first, no ratio).
inline void RunCatYardstick(benchmark::State& state, const std::vector<fs::path>& files, double convertSeconds) {
  double seconds = 0;
  for (auto _ : state) {
    // Each copy goes to a new file, as the conversion's outputs do: truncating the copy of the
    // iteration before would add the freeing of its pages to cat's time.
    state.PauseTiming();
    for (const fs::path& f : files) fs::remove(f.string() + ".copy");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& f : files)
      if (!Cat(f, f.string() + ".copy")) state.SkipWithError("cat failed");
    seconds += Since(start);
  }
  if (convertSeconds > 0 && seconds > 0)
    state.counters["conversion/cat"] = convertSeconds * static_cast<double>(state.iterations()) / seconds;
}

}  // namespace velmora::bench
