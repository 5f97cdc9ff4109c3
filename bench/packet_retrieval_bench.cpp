// Retrieval speed of a 32 MiB memory from the simulated recorder over a
// pseudo-terminal, with the protocol's pauses scaled to nothing, next to a
// plain ping-pong of the same bytes over a pseudo-terminal: the command, its
// echo and acknowledge, then one 259-byte packet per acknowledge byte and the
// end byte. A third run puts the ping-pong's plain program side against the
// simulated recorder, so that what the simulated recorder costs beyond the
// ping-pong's own recorder is measured apart from the program. Each run
// reports the processor time of the program's side and of the recorder's side.
// The rounds benchmark adds the ping-pong whose program side also keeps the
// raw data file, each packet's data after its acknowledge as the retrieval
// does, so that what the file costs on the machine shows apart from the
// protocol's code. It runs the four one after the other in each round and
// reports the medians of the rounds' ratios: on a machine whose speed drifts
// (the ping-pong alone took 3.6 to 6.1 s within ten minutes here) ratios of
// runs made minutes apart say little. Its rounds move 4 MiB each, 45 of them,
// in an order that turns round by round; five rounds of 32 MiB gave medians
// from 0.86 to 0.97 for one binary, 45 short rounds give 0.89 to 0.93.
//
// Figures (Release, idle 8-core virtual machine, load about 1.5):
// - earlier: the program's side made three calls a packet (a wait, a read, the acknowledge); now
//   reads block in the driver while the recorder answers, so it makes the ping-pong's two.
// - the raw data file's lines are made and written on a thread of their own, a batch of 64
//   packets at a time, and the status texts other than the packet and byte counts go out only
//   when they change. Rounds benchmark, old and new binaries alternated, four runs each:
//   speed/pingpong 0.80, 0.76, 0.76, 0.73 before, 0.74, 0.73, 0.76, 0.82 after;
//   speed/pingpong_without_recorder 0.84, 0.79, 0.83, 0.83 before, 0.79, 0.87, 0.86, 0.86 after;
//   the simulated recorder alone 0.86 to 0.96 of the ping-pong.
// - the packet check works out its CRC eight bytes a step (it took about 1 us of the program's
//   time between a packet's arrival and its acknowledge, the largest share of the program's own
//   work there). Rounds benchmark, old and new binaries alternated, eight runs each:
//   speed/pingpong median 0.75 before (0.70 to 0.80), 0.80 after (0.76 to 0.97);
//   speed/pingpong_without_recorder median 0.85 before (0.81 to 0.87), 0.90 after (0.86 to 0.97).
// - the program's turnaround as the simulated recorder sees it (from its packet written to the
//   next acknowledge read) was 3 to 4 us longer a packet than the plain loop's before that change;
//   reads that wait with a tenth-second limit or with the line also in an epoll set measured the
//   same as plain blocking reads, and dropping the raw data file's work did not shorten it.
// - where the rest goes: per packet the program spends about 1 us between the packet's arrival
//   and its acknowledge (the check) and well under 1 us after it; the acknowledge's write takes
//   about 7 us in both the ping-pong and the retrieval. Both sides' answers pass through the
//   pseudo-terminal's deferred buffer work, and in every kind of run between 25 and 170 packets
//   of 131,072 wait about 2 ms for their answer, which alone moves a run by up to 0.3 s.
// - what the program's own work costs, each piece taken out in turn (45 short rounds, Release,
//   runs pinned to four cores): speed/pingpong_without_recorder 0.90 to 0.93 as it is; 0.97 to
//   0.98 with the check, the status texts, the raw data file and the port's locks and clock
//   readings all taken out; 0.94 to 0.95 with only the raw data file's work taken out, and no
//   change with any one of the others taken out. Of the file's work, neither its formatting
//   alone nor its writing alone, a batch of 1,024 packets instead of 64, nor a writer thread of
//   the lowest priority made a difference that the runs could show; nor did reads that block
//   without the tenth-second limit, or the file on a memory file system.
// - the same, paired: the pieces switched off one at a time inside each round (experiment builds,
//   each variant a run of its own in the round, so the machine's drift weighs on all alike). The
//   retrieval took 3.3 to 4.8% less time without the raw data file's work, 0.5 to 1.5% less
//   without the packet check and the status texts, 4.3 to 5.9% less without all three. The
//   file's lines made on the transfer's own thread, between the acknowledge and the next packet,
//   took as long as on the file's own thread (0.99 to 1.01), and writing them from the buffer
//   they are made in rather than through stdio made no difference the runs could show: what the
//   file costs is its bytes (about 4.6 written per byte retrieved), not where they are made.
// - the file's work costs any program on this machine, not only the retrieval: a thread that
//   makes and writes a batch's lines every 2.3 ms next to the plain ping-pong made the ping-pong
//   7 to 9% slower (paired, three runs), and the ping-pong keeping the raw data file as the
//   retrieval does ran 0.87 to 0.96 of its plain speed (four runs). Against that ping-pong the
//   retrieval ran 0.95 to 1.04: beyond the file, the protocol's code costs about nothing.
// - the lines made and written on the transfer's own thread, a write call per packet or per
//   16 KiB of lines, took 9 to 14% longer than on the file's own thread (paired, three runs); a
//   writer that wakes by itself every 5 ms instead of being woken, and batches of 1,024
//   packets, were no faster (0.96 to 1.01). None of these was kept.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "link/link_session.h"
#include "link/packet_retrieval.h"
#include "link/raw_data_file.h"
#include "platform/unique_fd.h"
#include "sim/sim_recorder.h"

namespace {

using namespace velmora;

constexpr int64_t kBytes = 32 << 20;
// A round of the rounds benchmark moves less, so that its three runs lie seconds apart.
constexpr int64_t kRoundBytes = 4 << 20;
constexpr std::size_t kPacketData = 256;
constexpr std::size_t kPacketWire = kPacketData + 3;  // number byte and CRC-16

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

std::vector<uint8_t> RandomMemory(int64_t bytes) {
  std::vector<uint8_t> memory(std::size_t(bytes), 0);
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
// packet read whole per acknowledge and the end byte. Given a file, it keeps
// each packet's data there after the acknowledge, as the retrieval does.
bool PlainProgramSide(int fd, int64_t bytes, TRawDataFile* file = nullptr) {
  const int64_t packets = bytes / int64_t(kPacketData);
  std::vector<uint8_t> rx(kPacketWire);
  uint8_t b = kCmdRetrieve;
  bool ok = WriteAll(fd, &b, 1) && ReadAll(fd, &b, 1);
  b = 0x55;
  ok = ok && WriteAll(fd, &b, 1);
  for (int64_t p = 0; ok && p < packets; ++p) {
    ok = ReadAll(fd, rx.data(), rx.size());
    b = p + 1 == packets ? 0xCC : 0x55;
    ok = ok && WriteAll(fd, &b, 1);
    if (file) file->Write(std::span<const uint8_t>(rx).subspan(1, kPacketData));
  }
  return ok;
}

std::filesystem::path BenchFile(const char* name) {
  return std::filesystem::temp_directory_path() /
         ("velmora_bench_" + std::string(name) + "_" + std::to_string(::getpid()) + ".DAD");
}

// The pseudo-terminal alone: blocking reads and writes of the retrieval's
// bytes, no protocol code on either side.
class PingPong {
 public:
  explicit PingPong(int64_t bytes = kBytes) : bytes_(bytes), memory_(RandomMemory(bytes)) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    master_ = UniqueFd(master);
    slave_ = UniqueFd(slave);
    MakeRaw(master);
    MakeRaw(slave);
  }
  bool ok() const { return slave_.valid(); }

  // Each run keeping the file writes a new one, as a retrieval does.
  bool Run(SideTimes& times, bool keepFile = false) {
    const SideClock clock;
    std::optional<TRawDataFile> file;
    if (keepFile) file.emplace(file_, TRawDataFile::Mode::Rewrite);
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
    bool ok = PlainProgramSide(slave_.get(), bytes_, file ? &*file : nullptr);
    if (file) ok = file->Close() && ok;
    recorder.join();
    clock.AddTo(times);
    std::filesystem::remove(file_);
    return ok;
  }

 private:
  UniqueFd master_, slave_;
  const int64_t bytes_;
  const std::vector<uint8_t> memory_;
  const std::filesystem::path file_ = BenchFile("pingpong");
};

// The plain program side against the simulated recorder: what the simulated
// recorder costs beyond the ping-pong's, measured apart from the program.
class PlainAgainstSim {
 public:
  explicit PlainAgainstSim(int64_t bytes = kBytes) : bytes_(bytes) {
    recorder_.SetMemory(RandomMemory(bytes), sim::SimPacketFormat::Flat(3));
    port_ = UniqueFd(::open(recorder_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (port_) MakeRaw(port_.get());
  }
  bool ok() const { return port_.valid(); }

  bool Run(SideTimes& times) {
    const SideClock clock;
    const bool ok = PlainProgramSide(port_.get(), bytes_);
    clock.AddTo(times);
    recorder_.ClearLog();
    return ok;
  }

 private:
  const int64_t bytes_;
  sim::SimRecorder recorder_;
  UniqueFd port_;
};

// The program's retrieval from the simulated recorder into a raw data file.
class Retrieval {
 public:
  explicit Retrieval(int64_t bytes = kBytes) : bytes_(bytes) {
    recorder_.SetMemory(RandomMemory(bytes), sim::SimPacketFormat::Flat(3));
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
    const bool ok = retrieval.RetrievePacketsToFile(bytes_, file_, ignore, kCmdRetrieve, 1);
    clock.AddTo(times);
    recorder_.ClearLog();
    // Each run writes a new file, as a retrieval does, not over the last run's.
    std::filesystem::remove(file_);
    return ok;
  }

 private:
  const int64_t bytes_;
  sim::SimRecorder recorder_;
  LinkSession link_;
  TLayoutRecorder rec_;
  bool open_ = false;
  const std::filesystem::path file_ = BenchFile("retrieval");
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
// The order turns round by round, so that none of the three always runs first
// or always follows the same one.
void BM_RetrievalAgainstPingPongRounds(benchmark::State& state) {
  PingPong pingPong(kRoundBytes);
  PlainAgainstSim plain(kRoundBytes);
  Retrieval retrieval(kRoundBytes);
  if (!pingPong.ok() || !plain.ok() || !retrieval.ok()) {
    state.SkipWithError("cannot open the pseudo-terminals");
    return;
  }
  std::vector<double> speed, speedWithoutRecorder, recorderShare, fileShare, speedAgainstFile;
  int round = 0;
  for (auto _ : state) {
    SideTimes pp, pf, pl, re;
    const std::function<bool()> runs[] = {[&] { return pingPong.Run(pp); }, [&] { return pingPong.Run(pf, true); },
                                          [&] { return plain.Run(pl); }, [&] { return retrieval.Run(re); }};
    for (int i = 0; i < 4; ++i) {
      if (!runs[(round + i) % 4]()) {
        state.SkipWithError("transfer failed");
        return;
      }
    }
    ++round;
    // The simulated recorder's time beyond the ping-pong's own recorder, taken
    // out of the retrieval's time: the two sides take turns.
    const double recorderExtra = std::max(0.0, pl.wall - pp.wall);
    const double programWall = std::max(1e-9, re.wall - recorderExtra);
    speed.push_back(pp.wall / re.wall);
    speedWithoutRecorder.push_back(pp.wall / programWall);
    recorderShare.push_back(pp.wall / pl.wall);
    fileShare.push_back(pp.wall / pf.wall);
    speedAgainstFile.push_back(pf.wall / programWall);
  }
  state.counters["speed/pingpong"] = Median(speed);
  state.counters["speed/pingpong_without_recorder"] = Median(speedWithoutRecorder);
  state.counters["sim_recorder_speed/pingpong"] = Median(recorderShare);
  // What keeping the raw data file costs on this machine, apart from the protocol's code.
  state.counters["pingpong_with_file/pingpong"] = Median(fileShare);
  state.counters["speed/pingpong_with_file_without_recorder"] = Median(speedAgainstFile);
}

BENCHMARK(BM_PtyPingPong32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainAgainstSimRecorder32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RetrieveFlat32MiB)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RetrievalAgainstPingPongRounds)->Unit(benchmark::kSecond)->Iterations(45)->UseRealTime();

}  // namespace
