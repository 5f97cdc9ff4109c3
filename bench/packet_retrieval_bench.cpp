// Retrieval speed of a 32 MiB memory from the simulated recorder over a
// pseudo-terminal, with the protocol's pauses scaled to nothing, next to a
// plain ping-pong of the same bytes over a pseudo-terminal: the command, its
// echo and acknowledge, then one 259-byte packet per acknowledge byte and the
// end byte. The difference is what the program and the simulator add; each
// run reports the processor time of the program's side and of the recorder's
// side apart, and the retrieval its speed against the ping-pong with and
// without the simulated recorder's extra cost.
//
// Figures (Release, 2 iterations each; speed/pingpong, then without the recorder's extra cost):
// - before, idle machine: ping-pong 5.06 s (program CPU 1.51 s, recorder 1.46 s), retrieval
//   7.24 s (program 2.36 s, recorder 2.22 s): 0.70 and 0.78. The program's side made three calls
//   a packet (a wait, a read, the acknowledge), the ping-pong's two.
// - after: reads block in the driver while the recorder answers, so the program's side makes the
//   ping-pong's two calls a packet (strace -c over both iterations: 262,146 waits before, none
//   after; reads and writes unchanged). Measured old and new runs alternated, on a machine shared
//   with other builds at load 11.4 to 18.3 on 8 cores: new medians 0.86 and 0.90 (5 runs), old
//   0.87 and 0.94 (4 runs); a later set new 0.61 and 0.67 (4 runs), old 0.88 and 0.91 (3 runs).
//   The ping-pong alone took 11.8 to 52.6 s there, so these runs cannot tell the two apart; to be
//   measured again on an idle machine.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "link/link_session.h"
#include "link/packet_retrieval.h"
#include "platform/unique_fd.h"
#include "sim/sim_recorder.h"

namespace {

using namespace velmora;

constexpr int64_t kBytes = 32 << 20;
constexpr std::size_t kPacketData = 256;
constexpr std::size_t kPacketWire = kPacketData + 3;  // number byte and CRC-16
constexpr int64_t kPackets = kBytes / int64_t(kPacketData);

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and processor seconds of a run: the calling thread is the program's side, every
// other thread of the process the recorder's.
struct SideTimes {
  double wall = 0, program = 0, recorder = 0;
};

class SideClock {
 public:
  SideClock()
      : wall_(CpuSeconds(CLOCK_MONOTONIC)),
        thread_(CpuSeconds(CLOCK_THREAD_CPUTIME_ID)),
        process_(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}
  void AddTo(SideTimes& t) const {
    const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread_;
    t.wall += CpuSeconds(CLOCK_MONOTONIC) - wall_;
    t.program += thread;
    t.recorder += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_ - thread;
  }

 private:
  double wall_, thread_, process_;
};

void Report(benchmark::State& state, const SideTimes& t) {
  const double n = double(state.iterations());
  state.counters["program_cpu_s"] = t.program / n;
  state.counters["recorder_cpu_s"] = t.recorder / n;
}

// One ping-pong run, for the retrieval's ratios (the ping-pong runs first).
SideTimes& PingPong() {
  static SideTimes times;
  return times;
}

std::vector<uint8_t> RandomMemory() {
  std::vector<uint8_t> memory(kBytes);
  std::mt19937 rng(1);
  for (auto& b : memory) b = uint8_t(rng());
  return memory;
}

void BM_RetrieveFlat32MiB(benchmark::State& state) {
  sim::SimRecorder recorder;
  recorder.SetMemory(RandomMemory(), sim::SimPacketFormat::Flat(3));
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
  SideTimes times;
  for (auto _ : state) {
    const SideClock clock;
    TPacketRetrieval retrieval(link, rec);
    if (!retrieval.RetrievePacketsToFile(kBytes, file, ignore, kCmdRetrieve, 1)) {
      state.SkipWithError("retrieval failed");
      break;
    }
    clock.AddTo(times);
    state.PauseTiming();
    recorder.ClearLog();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  Report(state, times);
  const double n = double(state.iterations());
  const SideTimes& pp = PingPong();
  if (pp.wall > 0 && times.wall > 0) {
    // Speed against the ping-pong; then with the time the simulated recorder spends beyond the
    // ping-pong's plain recorder taken out, since the two sides take turns.
    state.counters["speed/pingpong"] = pp.wall / (times.wall / n);
    const double recorderExtra = std::max(0.0, times.recorder / n - pp.recorder);
    state.counters["speed/pingpong_without_recorder"] = pp.wall / std::max(1e-9, times.wall / n - recorderExtra);
  }
  std::filesystem::remove(file);
}

bool ReadAll(int fd, uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::read(fd, data, n);
    if (r <= 0) return false;
    data += r;
    n -= std::size_t(r);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::write(fd, data, n);
    if (r <= 0) return false;
    data += r;
    n -= std::size_t(r);
  }
  return true;
}

// The pseudo-terminal alone: blocking reads and writes of the retrieval's
// bytes, no protocol code on either side.
void BM_PtyPingPong32MiB(benchmark::State& state) {
  int master = -1, slave = -1;
  char name[128] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    state.SkipWithError("openpty failed");
    return;
  }
  UniqueFd masterFd(master), slaveFd(slave);
  for (int fd : {master, slave}) {
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
  }
  const std::vector<uint8_t> memory = RandomMemory();
  SideTimes times;
  for (auto _ : state) {
    const SideClock clock;
    // The recorder's side: echo the command, then a packet per acknowledge.
    std::thread recorder([&] {
      uint8_t b = 0;
      if (!ReadAll(master, &b, 1) || !WriteAll(master, &b, 1)) return;
      std::vector<uint8_t> packet(kPacketWire);
      for (int64_t p = 0;; ++p) {
        if (!ReadAll(master, &b, 1) || b != 0x55) return;
        std::copy_n(memory.begin() + p * int64_t(kPacketData), kPacketData, packet.begin());
        if (!WriteAll(master, packet.data(), packet.size())) return;
      }
    });
    std::vector<uint8_t> rx(kPacketWire);
    uint8_t b = 7;
    bool ok = WriteAll(slave, &b, 1) && ReadAll(slave, &b, 1);
    b = 0x55;
    ok = ok && WriteAll(slave, &b, 1);
    for (int64_t p = 0; ok && p < kPackets; ++p) {
      ok = ReadAll(slave, rx.data(), rx.size());
      b = p + 1 == kPackets ? 0xCC : 0x55;
      ok = ok && WriteAll(slave, &b, 1);
    }
    recorder.join();
    clock.AddTo(times);
    if (!ok) {
      state.SkipWithError("ping-pong failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  Report(state, times);
  const double n = double(state.iterations());
  PingPong() = {times.wall / n, times.program / n, times.recorder / n};
}

BENCHMARK(BM_PtyPingPong32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RetrieveFlat32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
