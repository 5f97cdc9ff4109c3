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

std::vector<uint8_t> RandomMemory() {
  std::vector<uint8_t> memory(kBytes);
  std::mt19937 rng(1);
  for (auto& b : memory) b = uint8_t(rng());
  return memory;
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

void MakeRaw(int fd) {
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
}

// The plain program side: the command and its echo, the acknowledge, then a
// packet read whole per acknowledge and the end byte.
bool PlainProgramSide(int fd) {
  std::vector<uint8_t> rx(kPacketWire);
  uint8_t b = kCmdRetrieve;
  bool ok = WriteAll(fd, &b, 1) && ReadAll(fd, &b, 1);
  b = 0x55;
  ok = ok && WriteAll(fd, &b, 1);
  for (int64_t p = 0; ok && p < kPackets; ++p) {
    ok = ReadAll(fd, rx.data(), rx.size());
    b = p + 1 == kPackets ? 0xCC : 0x55;
    ok = ok && WriteAll(fd, &b, 1);
  }
  return ok;
}

// The pseudo-terminal alone: blocking reads and writes of the retrieval's
// bytes, no protocol code on either side.
class PingPong {
 public:
  PingPong() {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    master_ = UniqueFd(master);
    slave_ = UniqueFd(slave);
    MakeRaw(master);
    MakeRaw(slave);
  }
  bool ok() const { return slave_.valid(); }

  bool Run(SideTimes& times) {
    const SideClock clock;
    // The recorder's side: echo the command, then a packet per acknowledge.
    std::thread recorder([this] {
      uint8_t b = 0;
      if (!ReadAll(master_.get(), &b, 1) || !WriteAll(master_.get(), &b, 1)) return;
      std::vector<uint8_t> packet(kPacketWire);
      for (int64_t p = 0;; ++p) {
        if (!ReadAll(master_.get(), &b, 1) || b != 0x55) return;
        std::copy_n(memory_.begin() + p * int64_t(kPacketData), kPacketData, packet.begin());
        if (!WriteAll(master_.get(), packet.data(), packet.size())) return;
      }
    });
    const bool ok = PlainProgramSide(slave_.get());
    recorder.join();
    clock.AddTo(times);
    return ok;
  }

 private:
  UniqueFd master_, slave_;
  const std::vector<uint8_t> memory_ = RandomMemory();
};

// The plain program side against the simulated recorder: what the simulated
// recorder costs beyond the ping-pong's, measured apart from the program.
class PlainAgainstSim {
 public:
  PlainAgainstSim() {
    recorder_.SetMemory(RandomMemory(), sim::SimPacketFormat::Flat(3));
    port_ = UniqueFd(::open(recorder_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (port_) MakeRaw(port_.get());
  }
  bool ok() const { return port_.valid(); }

  bool Run(SideTimes& times) {
    const SideClock clock;
    const bool ok = PlainProgramSide(port_.get());
    clock.AddTo(times);
    recorder_.ClearLog();
    return ok;
  }

 private:
  sim::SimRecorder recorder_;
  UniqueFd port_;
};

// The program's retrieval from the simulated recorder into a raw data file.
class Retrieval {
 public:
  Retrieval() {
    recorder_.SetMemory(RandomMemory(), sim::SimPacketFormat::Flat(3));
    link_.settings.gComPort = recorder_.DevicePath();
    link_.settings.gCommandTimeout = 300;
    link_.gDelay.SetWaitScale(0);
    link_.recorder.TypeNr = 21;
    open_ = link_.OpenComPort(21);
    rec_.type = 21;
    rec_.version = 1;
    rec_.typeDataFormat = 1;
  }
  ~Retrieval() { std::filesystem::remove(file_); }
  bool ok() const { return open_; }

  bool Run(SideTimes& times) {
    const SideClock clock;
    TIgnoreDataStats ignore;
    TPacketRetrieval retrieval(link_, rec_);
    const bool ok = retrieval.RetrievePacketsToFile(kBytes, file_, ignore, kCmdRetrieve, 1);
    clock.AddTo(times);
    recorder_.ClearLog();
    return ok;
  }

 private:
  sim::SimRecorder recorder_;
  LinkSession link_;
  TLayoutRecorder rec_;
  bool open_ = false;
  const std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".DAD");
};

template <class Run>
void RunAlone(benchmark::State& state) {
  Run run;
  if (!run.ok()) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  SideTimes times;
  for (auto _ : state) {
    if (!run.Run(times)) {
      state.SkipWithError("transfer failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  Report(state, times);
}

void BM_PtyPingPong32MiB(benchmark::State& state) { RunAlone<PingPong>(state); }
void BM_PlainAgainstSimRecorder32MiB(benchmark::State& state) { RunAlone<PlainAgainstSim>(state); }
void BM_RetrieveFlat32MiB(benchmark::State& state) { RunAlone<Retrieval>(state); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratios, each round running the three one after the other, so that a
// machine whose speed drifts weighs on all three alike; medians over the rounds.
void BM_RetrievalAgainstPingPongRounds(benchmark::State& state) {
  PingPong pingPong;
  PlainAgainstSim plain;
  Retrieval retrieval;
  if (!pingPong.ok() || !plain.ok() || !retrieval.ok()) {
    state.SkipWithError("cannot open the pseudo-terminals");
    return;
  }
  std::vector<double> speed, speedWithoutRecorder, recorderShare;
  for (auto _ : state) {
    SideTimes pp, pl, re;
    if (!pingPong.Run(pp) || !plain.Run(pl) || !retrieval.Run(re)) {
      state.SkipWithError("transfer failed");
      return;
    }
    // The simulated recorder's time beyond the ping-pong's own recorder, taken
    // out of the retrieval's time: the two sides take turns.
    const double recorderExtra = std::max(0.0, pl.wall - pp.wall);
    speed.push_back(pp.wall / re.wall);
    speedWithoutRecorder.push_back(pp.wall / std::max(1e-9, re.wall - recorderExtra));
    recorderShare.push_back(pp.wall / pl.wall);
  }
  state.counters["speed/pingpong"] = Median(speed);
  state.counters["speed/pingpong_without_recorder"] = Median(speedWithoutRecorder);
  state.counters["sim_recorder_speed/pingpong"] = Median(recorderShare);
}

BENCHMARK(BM_PtyPingPong32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainAgainstSimRecorder32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RetrieveFlat32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RetrievalAgainstPingPongRounds)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();

}  // namespace
