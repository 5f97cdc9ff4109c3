// Converts a synthetic raw data file of a whole QBX Vessa memory and, for comparison, copies
// the same input and output bytes with cat (started directly, no shell in between).
// VELMORA_BENCH_MEMORY_BYTES sets a larger memory, to see how the conversion's peak memory
// grows with it: the counter peak_memory_bytes is the process's peak after the conversions; the
// difference between two memory sizes over the difference of their measurements is the growth
// per measurement (run the conversion benchmark alone, --benchmark_filter=Convert).
//
// Figures on a shared 8-core machine under load, medians of several whole runs of this
// benchmark, before and after the data sets were written a block at a time:
//   process peak, 4,000,000-byte memory (1.33 M measurements):   139 MiB before, 21 MiB after
//   process peak, 16,000,000-byte memory (5.33 M measurements):  489 MiB before, 20 MiB after
//   growth of the peak per measurement:                          about 92 bytes before, none after
//   one conversion of the 4,000,000-byte memory, after / before: 0.65 (wall), 0.60 (its thread's CPU)
//   conversion/cat, 4,000,000-byte memory:                       5.4 before, 2.9 after
// At the model's own memory size (65,214 bytes) the cat yardstick is mostly the start of six
// processes, and conversion/cat stays below 1 either way.
//
// Then the record loop was split in two: the decoding thread hands its rows and statistics in
// blocks to a storing thread. Same memory, 4,000,000 bytes; fourteen whole runs of this
// benchmark in turn with the one before, on the same machine under heavy load from other
// builds (load average 11.6 to 12.2 on 8 cores), medians:
//   one conversion, wall:              1.44 s before, 1.20 s after; after/before pair by pair 0.90
//   the decoding thread's CPU:         716 ms before, 637 ms after (0.89)
//   process peak:                      20.8 MiB before, 23.7 MiB after (the queue's blocks; it
//                                      does not grow with the memory)
//   conversion/cat:                    3.3 before, 3.2 after; under such a load a single run's
//                                      ratio swings between 2 and 9
// The storing thread takes about a seventh of the old loop's work; the rest (reading the raw
// lines, the formulas, the clock) stays on the decoding thread, which bounds the conversion.
//
// Then the values' digits went straight into the data lines, the time text of each second of
// the day was made once, and the clock stopped working out the date within a day. Whole runs
// of this benchmark in turn with the one before (taskset -c 6-7, load average 12 to 17 on 8
// cores; process_cpu_ms is the processor time of all the conversion's threads):
//   4,000,000 bytes, process CPU:   1148-1381 ms before, 987-1232 ms after (about 0.9)
//   4,000,000 bytes, conversion/cat: 3.1-8.7 before, 2.3-4.9 after; wall 1.0-4.5 s before,
//                                    1.0-2.0 s after: the load moves single runs more than this
//   64 MiB (22.4 M measurements):   conversion 30.0 s before, 26.1 s after; process CPU 27.4 s
//                                    before, 24.5 s after; cat 10 to 20 s (the disk flushes), so
//                                    conversion/cat 1.5 before and 2.6 after say little
//   process peak:                    24 MiB before; 30 MiB after at 4,000,000, 16,000,000 and
//                                    64 MiB alike (the time-text tables of the data sets, 2 MiB
//                                    each), flat with the memory
// Two cores cannot take the conversion below half its processor time: about 0.5 s at
// 4,000,000 bytes against cat's 0.2-0.5 s here, so conversion/cat 2.0 needs less work, not only
// more threads.
//
// Then the clock made each second's texts once and the whole measurement time only at the end,
// and the data files' values went two digits at a time with less copying. On one core of a
// machine whose cores' speed swung by up to two times from minute to minute (the same binary
// 0.8-1.4 s a conversion), wall and processor times could not show a few per cent, so the work
// was counted in instructions (valgrind --tool=callgrind, one conversion, the synthetic file's
// writing taken off), 4,000,000 bytes:
//   model 2:  7.164 G before, 7.154 G after the clock, 6.866 G after the data files (-4.2 %):
//             decoding thread -1.3 %, data-file text -7.6 %, storing thread -9.6 %
//   model 42: 7.313 G before, 7.028 G after (-3.9 %)
//   process peak flat: 31.5 MiB before and 31.3 MiB after at 16,000,000 bytes
// One core cannot show the gain of threads: conversion/cat there stays near the sum of all
// threads' work over cat's, about 4 to 6.
//
// Then the record loop chose the packing of a record's counts once, in-range measurements left
// the out-of-range log without a call, the .DAC prefixes and the data files' whole values went
// straight into their text, and a date's milliseconds were rounded without the library call.
// Instructions (valgrind --tool=callgrind --separate-threads=yes, one conversion of a
// 1,000,000-byte memory, the whole process; the synthetic file's writing, about 0.17 G, in both):
//   model 2:   2.009 G before, 1.821 G after (-9.4 %): the decoding thread's conversion part
//              0.91 G to 0.78 G (-14 %), the data-file text threads 0.57 G to 0.53 G, the
//              storing thread unchanged (0.19 G)
//   model 42:  2.068 G before, 1.892 G after (-8.5 %)
// Whole runs in turn with the one before, 4,000,000 bytes, taskset -c 6-7 with core 7 busy with
// another build the whole time (so about one core: the wall time near the process CPU), six
// pairs, medians: process CPU 855 ms before, 756 ms after (pair by pair 0.87); conversion 815 ms
// before, 726 ms after; conversion/cat 4.5 before, 3.9 after. Process peak 41 MiB at 4,000,000
// and 36 MiB at 16,000,000 bytes, before and after alike. The outputs are byte for byte the same.
// What is left for 2.0: the decoding thread still does about 2,400 instructions a record (the
// formulas in extended precision, the reading of the raw lines, the clock, the .DAC echo) and
// the text threads about 530 a row of each data file.
//
// Then, given four processors or more, the record loop went to three threads in a row: the
// decoding thread reads the records, moves the clock and hands each measurement's counts on; a
// thread of formulas converts them and writes the out-of-range lines; the storing thread stores
// the rows and statistics. The .DAC echo is laid out on a thread of its own, and the text files
// go to the disk on threads of their own. Instructions of one conversion of a 1,000,000-byte
// memory (valgrind --tool=callgrind --separate-threads=yes): the decoding thread's loop 0.76 G
// before; after, the decoding thread 0.32 G, the formulas 0.32 G, the storing thread 0.18 G, the
// echo 0.08 G, besides the read-ahead (0.16 G) and the three text threads (0.15-0.17 G).
// Whole runs in turn with the one before on an idle 8-core machine, four pairs:
//   4,000,000 bytes: conversion 533-634 ms before, 336-480 ms after; cat 136-167 ms;
//                    conversion/cat 3.8-4.3 before, 2.1-3.0 after; the decoding thread's CPU
//                    479-588 ms before, 273-402 ms after; process CPU 0.98-1.06 s before,
//                    1.07-1.36 s after (the blocks handed between cores)
//   64 MiB, two pairs: conversion 9.3 and 12.4 s before, 7.9 and 8.3 s after; cat 3.8-4.8 s
//                    (the disk); conversion/cat 2.4 and 3.1 before, 1.7 and 2.0 after
//   process peak:    38-44 MiB before; 67-70 MiB at 4,000,000 bytes and 51 MiB at 64 MiB after
//                    (the blocks of the three queues), flat with the memory
// On four processors (taskset -c 0-3): 608-620 ms before, 477-493 ms after. On two, where the
// formulas stay on the decoding thread: 681-712 ms before, 663-678 ms after.
// Still above 2.0 at 4,000,000 bytes: the decoding thread and the formulas each do about 960
// instructions a record, and the machine's speed moves single runs by a third.
//
// Then the threads stopped waiting for each other's cache lines: what each writes for every
// record (the clock, the formulas' state and counters, the out-of-range state of each channel,
// the statistics, the data sets) sits on lines of its own; a finished measurement crosses to the
// storing thread in one line, and measurements and echoes one after another share a block
// entry. Besides, the clock makes no texts while the formula thread makes those of the lines it
// logs, a release build inlines across files, and rounding goes without a library call. Whole
// runs in turn with the one before (Release, as built by cmake -DCMAKE_BUILD_TYPE=Release), idle
// 8-core machine:
//   4,000,000 bytes, four pairs: conversion 322-473 ms before, 256-296 ms after; cat 134-157 ms;
//                    conversion/cat 2.1-3.4 before, 1.76-1.98 after; the decoding thread's CPU
//                    242-399 ms before, 196-205 ms after; process CPU 1.03-1.35 s before,
//                    0.87-0.95 s after
//   64 MiB, two pairs: conversion 8.7 and 9.6 s before, 6.6 and 6.9 s after; cat 2.8-4.9 s
//                    (the disk); conversion/cat 3.2 and 2.0 before, 1.67 and 1.50 after
//   process peak:    65-73 MiB before, 53-54 MiB after at 4,000,000 bytes and 40 MiB at 64 MiB:
//                    flat with the memory
//
// Then each iteration's conversion and copy went into new files, the earlier ones removed
// untimed. cat had been truncating its copy of the iteration before, and freeing those pages
// was about half its time (cat 73-82 ms into new files against 140-290 ms over its old copies),
// while the conversion's own removal of its earlier files cost it a few milliseconds: the ratios
// above leaned on that. Like with like, idle 8-core machine, three runs:
//   4,000,000 bytes: conversion 222-249 ms, cat 73-82 ms, conversion/cat 3.0-3.2 (the same build
//                    read 1.6-2.0 against the truncating cat)
//   64 MiB:          conversion 4.7 s, cat 2.0 s (the disk): conversion/cat 2.3
// Besides, a conversion that replaces a long memory's files no longer waits for the kernel to
// free the earlier ones: at 64 MiB with the earlier outputs in place, 6.4 and 6.9 s before,
// 4.3 and 4.2 s after.
//
// Then, given six processors or more and formulas that stand alone (no replacement by the last
// good value, no dive shift, no frozen reference), the blocks of measurements went to two
// formula threads in turn and on to the storing thread in their order. Whole runs in turn with
// the one before, five pairs on six cores (taskset -c 0-4,6; other work on the other two),
// medians: conversion 239 ms before, 207 ms after (pair by pair 0.87); the decoding thread 165
// to 142 ms. Idle 8-core machine, single runs: 4,000,000 bytes conversion 161-179 ms, cat
// 61-63 ms, conversion/cat 2.6-2.9; 64 MiB conversion 3.0-3.2 s, cat 0.7-1.1 s (all in the page
// cache), conversion/cat 2.9-4.3. While other work kept the disk writing back, cat took 4.0-4.9 s
// at 64 MiB and conversion/cat read 0.86-0.95: the 64 MiB ratio hangs on the disk. Process peak
// 57 MiB at 4,000,000 bytes and 39 MiB at 64 MiB. The decoding thread (about 120-130 ms of
// processor time) and its waits for the read-ahead and the formula threads now bound the
// conversion.
//
// Tried and taken out: the records read and echoed on a thread of their own ahead of the
// decoding. The decoding thread fell from 136 to 80 ms of processor time at 4,000,000 bytes,
// yet the conversion stayed where it was (171-179 ms before, 179-183 ms after, three pairs in
// turn on an idle 8-core machine) and 64 MiB got slower (2.5-2.7 s before, 2.9-3.9 s after).
// Six other threads each take 100-135 ms of processor time a conversion (perf sched): only
// less work on all of them, not one more thread, brings conversion/cat down.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "conversion_runs.h"

namespace {
namespace fs = std::filesystem;
namespace bench = velmora::bench;

constexpr int kModel = 2;  // QBX Vessa, a temperature-depth recorder

// A memory large enough that the cat yardstick measures copying, not the start of its processes.
int MemoryBytes() {
  if (const char* env = std::getenv("VELMORA_BENCH_MEMORY_BYTES")) return std::atoi(env);
  return 4'000'000;
}

fs::path Folder() {
  const fs::path dir = fs::temp_directory_path() / "velmora_conversion_bench";
  fs::create_directories(dir);
  const fs::path dad = dir / "M1.DAD";
  const int bytes = MemoryBytes() / 3 * 3;
  bench::WriteRandomRawFile(dad, bytes);
  return dir;
}

velmora::ConversionJob Job(const fs::path& dir, velmora::DataEnvironment& env) {
  velmora::ConversionJob job = bench::BenchJob(dir, env, kModel);
  velmora::test::PutExtended(job.recorder.mid, 140, {-5, 0.01L});
  velmora::test::PutExtended(job.recorder.mid, 200, {0, 0.001L});
  job.settings.gUnitsP = {velmora::eMeter, 2};
  return job;
}

void BM_ConvertWholeMemory(benchmark::State& state) {
  const fs::path dir = Folder();
  velmora::DataEnvironment env;
  bench::RunConversions(state, Job(dir, env), MemoryBytes());
}
BENCHMARK(BM_ConvertWholeMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same bytes in and out, copied by cat.
void BM_CatSameBytes(benchmark::State& state) { bench::RunCatAfterConversion(state, Folder(), Job); }
BENCHMARK(BM_CatSameBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
