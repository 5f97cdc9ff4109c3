// Converts a synthetic raw data file of a 64 MiB Tarvik Zell USB memory (about 300 MB of raw
// data file: one byte value a line) and, for comparison, copies the same input and output bytes
// with cat (started directly, no shell in between); the target is a conversion in at most twice
// cat's time. VELMORA_BENCH_MEMORY_BYTES sets another memory size. The data sets of the
// USB line go to their files whenever they hold the row limit, so the peak memory stays flat.
//
// Figures on a shared 8-core machine under load (taskset -c 6-7, load average 12 to 17),
// whole runs in turn with the one before, after the rows and statistics moved to the storing
// thread, the values' digits went straight into the lines and each second's time text was made
// once:
//   4,000,000 bytes: conversion 1.33-1.89 s before, 0.86-1.14 s after; conversion/cat 3.1-4.1
//                    before, 1.8-2.3 after; the decoding thread's CPU 723-857 ms before,
//                    555-779 ms after
//   64 MiB:          conversion 29.6 s before, 25.8 s after; cat 11.7-13.2 s; conversion/cat
//                    2.5 before, 1.95 after
//   process peak:    10 MiB before; 14-20 MiB after at 4,000,000, 16,000,000 and 64 MiB alike
//                    (the storing stage's blocks and the time-text tables), flat with the memory
//
// Then, given four processors or more, the temperature formula, the out-of-range lines and the
// .DAC echo went to threads of their own behind the decoding thread, and the text files to the
// disk on threads of their own. Whole runs in turn with the one before, idle 8-core machine:
//   4,000,000 bytes, four pairs: conversion 506-589 ms before, 351-499 ms after; cat 151-165 ms;
//                    conversion/cat 3.1-3.8 before, 2.3-3.2 after
//   64 MiB, two pairs: conversion 7.7 and 9.8 s before, 8.3 and 7.2 s after; cat 4.6-5.7 s
//                    (the disk flushes): conversion/cat 1.7 and 1.9 before, 1.6 and 1.5 after
//   process peak:    23 MiB before, 37-51 MiB after at 4,000,000 bytes and 64 MiB alike
//
// Then the threads stopped waiting for each other's cache lines (see the model-2 benchmark),
// echoes of records one after another went to the layout thread in one entry, and the staged
// out-of-range lines to the .OOR a batch at a time. Whole runs in turn with the one before:
//   4,000,000 bytes, four pairs: conversion 329-484 ms before, 251-313 ms after; cat 140-169 ms;
//                    conversion/cat 2.2-3.0 before, 1.78-2.11 after; the decoding thread, which
//                    bounds this line, 319-472 ms before, 233-295 ms after
//   64 MiB, two pairs: conversion 6.8 and 8.3 s before, 7.8 and 7.6 s after; cat 3.8-5.7 s
//                    (the disk): conversion/cat 1.8 and 1.4 before, 1.51 and 1.64 after
//   process peak:    48-55 MiB before, 44-50 MiB after at 4,000,000 bytes and 25 MiB at 64 MiB
// Then the read-ahead's lines went over in eight bytes and a staged measurement in 32, which
// pairs of the builds before and after put at 7 % and 2 % of the conversion. Three pairs with
// the same first build, the machine in a slower hour (its cat 156-163 ms): conversion 465-573 ms
// before, 314-329 ms after; conversion/cat 3.2-3.7 before, 1.97-2.09 after.
// Then each iteration's conversion and copy went into new files, the earlier ones removed
// untimed (see the model-2 benchmark): cat into new files takes about half its time over its
// old copies, and the ratios above leaned on that. Like with like, idle machine, three runs:
//   4,000,000 bytes: conversion 244-281 ms, cat 78-83 ms, conversion/cat 3.0-3.6
//   64 MiB:          conversion 4.1 s, cat 4.3 s (the disk): conversion/cat 0.97
//
// Then the blocks of measurements went to two formula threads in turn (see the model-2
// benchmark), and the temperature memo kept 12-bit counts only: on this memory of random
// 16-bit counts a table of every count missed the cache on nearly every look-up, and with two
// threads each had its own (process CPU 946 ms with the table, 810 ms without, medians of five
// pairs). Whole runs in turn with the one before, five pairs on six cores, medians: conversion
// 240 ms before, 219 ms after (pair by pair 0.92). Idle 8-core machine, single runs:
// 4,000,000 bytes conversion 172-204 ms, cat 62-66 ms, conversion/cat 2.8-3.1; 64 MiB
// conversion 4.3-5.1 s, cat 2.4-3.0 s, conversion/cat 1.70-1.76. While other work kept the disk
// writing back, cat took 4.5-4.8 s at 64 MiB and conversion/cat read 1.10-1.32. Process peak
// 40 MiB at 4,000,000 bytes and 25 MiB at 64 MiB. The decoding thread (about 165-185 ms of
// processor time) bounds this line.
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
