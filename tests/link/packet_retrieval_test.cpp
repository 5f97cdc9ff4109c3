/*
 * Runs whole memory transfers against a simulated recorder and compares the file they write with
 * the memory served. A test installs memory and a packet format with Serve, may plan faults on the
 * server it returns, and then runs a packet transfer through Retrieve or a raw dump directly.
 * Afterwards it checks the file, the statistics, the error code and the bytes the recorder
 * received. The progress object records the reported counts and can cancel through the same delay
 * object the transfer uses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "link/com_error.h"
#include "link/packet_retrieval.h"
#include "link/raw_data_file.h"
#include "link_fixture.h"
#include "sim/wait_until.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using sim::SimFault;
using sim::SimPacketFormat;
using Bytes = std::vector<uint8_t>;

// A fixed seed gives the same bytes on every run, so a failing offset can be found again.
Bytes Memory(std::size_t n, uint32_t seed = 1) {
  std::mt19937 rng(seed);
  Bytes m(n);
  for (auto& b : m) b = uint8_t(rng());
  return m;
}

// The data format decides the trailer length, so it has to agree with the last argument of the
// SimPacketFormat given to Serve, 2 for the chain check or 3 for the CRC.
TLayoutRecorder Rec(int type, int version, uint8_t capacity, uint8_t mso, uint8_t dataFormat) {
  TLayoutRecorder r;
  r.type = type;
  r.version = version;
  r.capacityMinVersion = capacity;
  r.msoMinVersion = mso;
  r.typeDataFormat = dataFormat;
  return r;
}

// Records what the transfer reports and can stop it at a chosen packet or byte count.
class Progress final : public IDataStatus {
 public:
  explicit Progress(TDelay& delay) : delay_(delay) {}
  void SetTByte(const std::string&) override {}
  void SetRByte(const std::string& t) override {
    // The byte count moves in steps and could jump over the chosen value, hence >= here, whereas
    // packets are matched exactly. Zero turns either trigger off.
    if (cancelAtByte && std::stoll(t) >= cancelAtByte) delay_.Cancel();
  }
  void SetTPacks(const std::string& t) override { totalPackets = t; }
  void SetErrors(const std::string& t) override { errors.push_back(t); }
  void SetResent(const std::string& t) override { resent.push_back(t); }
  void SetRPacks(const std::string& t) override {
    if (cancelAtPacket && std::stoll(t) == cancelAtPacket) delay_.Cancel();
  }
  void SetRTime(const std::string&) override {}
  void SetTTime(const std::string&) override {}
  int GetMaxValue() override { return 0; }
  void SetMaxValue(int) override {}
  void SetProgress(int value) override { bytesShown = value; }
  int GetProgress() override { return bytesShown; }

  int64_t cancelAtPacket = 0;
  int64_t cancelAtByte = 0;
  // Atomic because the cancelling thread of the raw dump test reads it while the transfer writes
  // it.
  std::atomic<int> bytesShown{0};
  std::string totalPackets;
  // Every reported text is kept in order, so a test can check the steps as well as the final
  // count.
  std::vector<std::string> errors, resent;

 private:
  TDelay& delay_;
};

class RetrieveTest : public test::LinkTest {
 protected:
  RetrieveTest() {
    // The process id and the test name keep the directories apart when several tests run at once.
    dir_ = fs::temp_directory_path() / ("velmora_retrieve_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    file_ = dir_ / "7M0042.DAD";
    // The port keeps the program's time-outs: short and missing answers end once the recorder
    // is known to send nothing more (the link fixture's read-wait hook).
  }
  ~RetrieveTest() override { fs::remove_all(dir_); }

  // The type, the firmware version and the memory are set before the port opens. The returned
  // server is where a test plans faults, which has to happen before Retrieve starts the transfer.
  sim::SimMemoryServer& Serve(const TLayoutRecorder& rec, Bytes memory, SimPacketFormat format) {
    UseType(rec.type);
    link.recorder.RecVersion = rec.version;
    auto& server = recorder.SetMemory(std::move(memory), format);
    Open();
    return server;
  }

  bool Retrieve(const TLayoutRecorder& rec, int64_t bytes, uint8_t command = kCmdRetrieve, int64_t start = 1) {
    // A new object for each transfer starts the statistics afresh. It is kept in the fixture so
    // that Stats() can be read afterwards; before the first Retrieve there is nothing for it to
    // refer to.
    retrieval_ = std::make_unique<TPacketRetrieval>(link, rec);
    return retrieval_->RetrievePacketsToFile(bytes, file_, progress, command, start);
  }

  const TRetrievalStats& Stats() const { return retrieval_->stats; }
  Bytes FileBytes() const { return ReadRawDataFile(file_); }

  fs::path dir_, file_;
  Progress progress{link.gDelay};
  std::unique_ptr<TPacketRetrieval> retrieval_;
};

struct LayoutCase {
  const char* name;
  TLayoutRecorder rec;
  SimPacketFormat format;
  int64_t bytes;
  std::vector<int64_t> markers;  // memory positions that are not data
};

TEST_F(RetrieveTest, EveryLayoutWritesExactlyTheMemory) {
  // The bank rows end a little past a boundary, such as 99 bytes into bank 3 or three bytes into
  // bank 2, so the short opening packet of a bank is covered. The heart rows are long enough to
  // reach the second marker.
  const LayoutCase cases[] = {
      {"32 KiB, chain",
       Rec(24, 3, 255, 255, 255),
       SimPacketFormat::Banks(46, 1, 32558, 32767, 1, 2),
       32558 + 32767 + 99,
       {}},
      {"32 KiB, newer start layout",
       Rec(3, 11, 255, 11, 11),
       SimPacketFormat::Banks(192, 1, 32448, 32767, 0, 3),
       32448 + 3,
       {}},
      {"64 KiB across two banks",
       Rec(9, 4, 4, 255, 4),
       SimPacketFormat::Banks(192, 2, 64960, 65535, 0, 3),
       64960 + 2 * 65535 + 300,
       {}},
      {"type 12", Rec(12, 7, 14, 255, 8), SimPacketFormat::Type12(2), 70000, {}},
      {"flat", Rec(21, 1, 255, 1, 1), SimPacketFormat::Flat(3), 100000, {}},
      {"heart, long first bank", Rec(25, 5, 6, 1, 1), SimPacketFormat::Heart(257, 3), 70000, {0, 65536}},
      {"heart, short first bank", Rec(19, 3, 11, 1, 1), SimPacketFormat::Heart(129, 3), 40000, {0, 32768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes memory = Memory(std::size_t(c.bytes), uint32_t(c.bytes));
    auto& server = Serve(c.rec, memory, c.format);
    ASSERT_TRUE(Retrieve(c.rec, c.bytes)) << ComErrorName(link.gComError);
    // The file should hold the memory without its marker bytes, so the 70000-byte heart row leaves
    // 69998 bytes in the file.
    Bytes expected;
    for (int64_t i = 0; i < c.bytes; ++i)
      if (std::find(c.markers.begin(), c.markers.end(), i) == c.markers.end()) expected.push_back(memory[i]);
    EXPECT_EQ(FileBytes(), expected);
    const auto layout = ComputeLayout(c.rec, c.bytes);
    EXPECT_EQ(Stats().gLastGoodPacket, layout.packetCount);
    // The received count includes the marker bytes, unlike the size of the file.
    EXPECT_EQ(Stats().gBytesReceived, c.bytes);
    EXPECT_EQ(progress.totalPackets, std::to_string(layout.packetCount));
    EXPECT_EQ(server.resendRequests(), 0);
    EXPECT_FALSE(link.gComBusy);
    // The port is closed because Serve opens it again for the next row.
    link.CloseComPort();
  }
}

TEST_F(RetrieveTest, ResumeSendsTheStartAddressAndAppends) {
  const TLayoutRecorder rec = Rec(21, 1, 255, 1, 1);
  const Bytes memory = Memory(5000);
  Serve(rec, memory, SimPacketFormat::Flat(3));
  {
    // The first four packets, 1024 bytes, are already in the file, so the transfer resumes at
    // packet 5. The file is closed before the transfer opens it to append.
    TRawDataFile head(file_, TRawDataFile::Mode::Rewrite);
    head.Write(std::span(memory).first(4 * 256));
    ASSERT_TRUE(head.Close());
  }
  ASSERT_TRUE(Retrieve(rec, 5000, kCmdRetrieveFrom, 5)) << ComErrorName(link.gComError);
  EXPECT_EQ(FileBytes(), memory);
  const Bytes received = recorder.ReceivedBytes();
  ASSERT_GE(received.size(), 6u);
  // Packet 5 has index 4, sent as an address with the low word first.
  EXPECT_EQ(Bytes(received.begin(), received.begin() + 6), (Bytes{'1', 'U', 0x00, 0x04, 0x00, 0x00}));
}

TEST_F(RetrieveTest, ResendsRecoverFromCorruptShortAndEmptyAnswers) {
  const TLayoutRecorder rec = Rec(24, 3, 255, 255, 255);  // 32 KiB banks, chain check
  const int64_t bytes = 32558 + 32767 + 5000;
  const Bytes memory = Memory(std::size_t(bytes));
  auto& server = Serve(rec, memory, SimPacketFormat::Banks(46, 1, 32558, 32767, 1, 2));
  // The 15 short and 2 empty answers stay below the limits of 21 and 3 at which the limits test
  // sees a transfer fail. Packets 127 to 130 lie on both sides of the start of bank 2 at packet
  // 129.
  const std::set<int64_t> shortAt = {3, 20, 40, 60, 80, 100, 127, 128, 129, 130, 150, 170, 190, 210, 230};
  const std::set<int64_t> emptyAt = {50, 200};
  // The plan is copied into the server, and the shared pointer makes every copy draw from one
  // generator. It also lets the const call operator of the lambda advance it.
  auto rng = std::make_shared<std::mt19937>(7);
  server.SetFaults([=](int64_t p, int attempt) {
    if (attempt == 0 && shortAt.count(p)) return SimFault::ShortPacket;
    if (attempt == 0 && emptyAt.count(p)) return SimFault::Empty;
    // Three answers in ten get a corrupt byte and one in ten a wrong number, repeats included. The
    // listed packets return earlier on their first attempt, so their planned fault is certain.
    const auto roll = (*rng)() % 10;
    return roll < 3 ? SimFault::CorruptByte : roll == 3 ? SimFault::WrongNumber : SimFault::None;
  });
  ASSERT_TRUE(Retrieve(rec, bytes)) << ComErrorName(link.gComError);
  EXPECT_EQ(FileBytes(), memory);
  // Short and empty answers count as packet errors, 15 + 2 = 17. Corrupt bytes and wrong numbers
  // add to the resends but not to this count.
  EXPECT_EQ(Stats().gPacketErrors, 17);
  EXPECT_EQ(Stats().gEmptyPackets, 2);
  EXPECT_EQ(Stats().gResendTotal, server.resendRequests());
  EXPECT_GT(server.resendRequests(), 17);
  // The error and resend counts go to the window when they change, and only then.
  std::vector<std::string> errorSteps;
  // The first report is the zero at the start, so 17 errors make 18 entries.
  for (int e = 0; e <= 17; ++e) errorSteps.push_back(std::to_string(e));
  EXPECT_EQ(progress.errors, errorSteps);
  ASSERT_FALSE(progress.resent.empty());
  EXPECT_EQ(progress.resent.back(), std::to_string(server.resendRequests()));
  for (std::size_t i = 1; i < progress.resent.size(); ++i)
    EXPECT_GT(std::stoll(progress.resent[i]), std::stoll(progress.resent[i - 1]));
}

TEST_F(RetrieveTest, CrcPacketsRecoverFromRandomCorruption) {
  const TLayoutRecorder rec = Rec(9, 4, 4, 255, 4);  // 64 KiB banks, CRC-16
  const int64_t bytes = 64960 + 65535 + 1000;
  const Bytes memory = Memory(std::size_t(bytes));
  auto& server = Serve(rec, memory, SimPacketFormat::Banks(192, 2, 64960, 65535, 0, 3));
  auto rng = std::make_shared<std::mt19937>(11);
  // Half the answers are corrupt, repeats too, so the 514 packets need about as many resends. The
  // bound of 100 below leaves a wide margin.
  server.SetFaults([=](int64_t, int) { return (*rng)() % 2 ? SimFault::CorruptByte : SimFault::None; });
  ASSERT_TRUE(Retrieve(rec, bytes)) << ComErrorName(link.gComError);
  EXPECT_EQ(FileBytes(), memory);
  EXPECT_GT(Stats().gResendTotal, 100);
}

TEST_F(RetrieveTest, LimitsEndTheTransferWithTheirCodes) {
  const TLayoutRecorder rec = Rec(21, 1, 255, 1, 1);
  struct Case {
    const char* name;
    sim::SimFaultPlan plan;
    uint8_t code;
    const char* text;
  };
  // Faults tied to attempt 0 are cured by the resend, yet the transfer still fails: empty and
  // short answers add up over the transfer, and a good packet in between does not clear the count.
  // The corrupt byte and the stall come back on every attempt.
  const Case cases[] = {
      {"a packet that never checks", [](int64_t p, int) { return p == 3 ? SimFault::CorruptByte : SimFault::None; },
       ceReceiveCrcErrors, "Receive CRC-errors > 30"},
      {"three empty answers",
       [](int64_t p, int a) { return a == 0 && p >= 2 && p <= 4 ? SimFault::Empty : SimFault::None; }, ceReceiveError,
       "Receive error"},
      {"21 short answers", [](int64_t p, int a) { return a == 0 && p <= 21 ? SimFault::ShortPacket : SimFault::None; },
       ceReceiveError, "Receive error"},
      {"a stall in mid-transfer", [](int64_t p, int) { return p == 5 ? SimFault::Stall : SimFault::None; },
       ceReceiveError, "Receive error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 10000 bytes make 40 flat packets, enough for the row with 21 short answers to reach its
    // limit before the memory ends.
    const Bytes memory = Memory(10000);
    auto& server = Serve(rec, memory, SimPacketFormat::Flat(3));
    server.SetFaults(c.plan);
    EXPECT_FALSE(Retrieve(rec, 10000));
    EXPECT_EQ(link.gComError, c.code);
    EXPECT_EQ(ComErrorName(link.gComError), c.text);
    // The busy flag has to be cleared on failure as well.
    EXPECT_FALSE(link.gComBusy);
    // The lines before the failure stay in the file.
    const Bytes kept = FileBytes();
    // Packets here are full ones of 256 bytes, so the last good packet gives the exact file
    // length.
    EXPECT_EQ(kept, Bytes(memory.begin(), memory.begin() + std::ptrdiff_t(Stats().gLastGoodPacket * 256)));
    link.CloseComPort();
  }
}

TEST_F(RetrieveTest, CancelEndsWithEscActivation) {
  const TLayoutRecorder rec = Rec(21, 1, 255, 1, 1);
  const Bytes memory = Memory(10000);
  auto& server = Serve(rec, memory, SimPacketFormat::Flat(3));
  // The request comes from the packet count display, which runs inside the transfer itself.
  progress.cancelAtPacket = 3;
  EXPECT_FALSE(Retrieve(rec, 10000));
  EXPECT_EQ(link.gComError, ceEscActivation);
  // Noticed after the next packet's answer at the latest.
  EXPECT_GE(Stats().gLastGoodPacket, 3);
  EXPECT_LE(Stats().gLastGoodPacket, 4);
  EXPECT_EQ(FileBytes(), Bytes(memory.begin(), memory.begin() + std::ptrdiff_t(Stats().gLastGoodPacket * 256)));
  // The recorder sees the end byte after the program's last write.
  EXPECT_TRUE(sim::WaitUntil([&] { return server.endByteSeen(); }));
}

TEST_F(RetrieveTest, Model23TakesPacket128AsItComesAndCountsIt) {
  // 192 data bytes first, bank 2 opens at packet 128 with the newer start layout.
  const TLayoutRecorder rec = Rec(23, 1, 2, 1, 1);
  const int64_t bytes = 32448 + 1000;
  Bytes memory = Memory(std::size_t(bytes));
  auto& server = Serve(rec, memory, SimPacketFormat::Banks(192, 1, 32448, 32767, 0, 3));
  // Packet 128 is corrupt on every attempt, so resending could never get it through; the transfer
  // succeeds because this packet is taken unchecked.
  server.SetFaults([](int64_t p, int) { return p == 128 ? SimFault::CorruptByte : SimFault::None; });
  ASSERT_TRUE(Retrieve(rec, bytes)) << ComErrorName(link.gComError);
  EXPECT_EQ(Stats().gUncheckedPackets, 1);
  const Bytes file = FileBytes();
  // The sizes have to match first, since std::mismatch below reads the memory for as long as the
  // file lasts.
  ASSERT_EQ(file.size(), memory.size());
  EXPECT_EQ(std::mismatch(file.begin(), file.end(), memory.begin()).first - file.begin(),
            32448 + (128 % 255));  // the one corrupted byte, inside packet 128
}

TEST_F(RetrieveTest, UnwritableFileSendsNothing) {
  const TLayoutRecorder rec = Rec(21, 1, 255, 1, 1);
  Serve(rec, Memory(1000), SimPacketFormat::Flat(3));
  // The directory does not exist, so the file cannot be created. That has to be noticed before the
  // first command byte, so the recorder is not left sending.
  file_ = dir_ / "missing" / "x.DAD";
  EXPECT_FALSE(Retrieve(rec, 1000));
  EXPECT_EQ(link.gComError, ceFileCreation);
  EXPECT_TRUE(recorder.ReceivedBytes().empty());
}

TEST_F(RetrieveTest, RawDumpOfTheOldestRecorders) {
  const TLayoutRecorder rec = Rec(0, 5, 255, 255, 255);
  const Bytes memory = Memory(3000);
  Serve(rec, memory, SimPacketFormat::Dump());
  TPacketRetrieval r(link, rec);
  ASSERT_TRUE(r.DumpMemoryToFile(3000, file_, progress)) << ComErrorName(link.gComError);
  EXPECT_EQ(FileBytes(), memory);
  EXPECT_EQ(r.stats.gBytesReceived, 3000);
  // The dump is one command byte followed by a plain stream, with no answer per packet and no end
  // byte.
  EXPECT_EQ(recorder.ReceivedBytes(), Bytes{7});
}

// The stream cannot be resumed: a dump the user stops keeps the chunks read so far.
TEST_F(RetrieveTest, CancelledRawDumpKeepsTheBytesReadSoFar) {
  const TLayoutRecorder rec = Rec(0, 5, 255, 255, 255);
  const Bytes memory = Memory(3000);
  Serve(rec, memory, SimPacketFormat::Dump());
  // 514 is two chunks of 257 bytes, so the stop falls on a chunk boundary.
  progress.cancelAtByte = 514;
  TPacketRetrieval r(link, rec);
  // A cancelled dump returns true with ceOk, unlike a cancelled packet transfer, which fails with
  // ceEscActivation.
  EXPECT_TRUE(r.DumpMemoryToFile(3000, file_, progress));
  EXPECT_EQ(link.gComError, ceOk);
  EXPECT_EQ(r.stats.gBytesReceived, 514);
  EXPECT_EQ(FileBytes(), Bytes(memory.begin(), memory.begin() + 514));
}

// The Cancel button also stops the read that is waiting: the bytes it took are kept, in the
// first read as in a later one.
TEST_F(RetrieveTest, RawDumpCancelledInsideAReadKeepsTheBytesItTook) {
  struct Case {
    int beforeHold;    // data bytes the recorder sends before it stops
    int fullChunks;    // whole chunks read before the read that waits
  };
  // 100 bytes end inside the first chunk; 600 are two chunks of 257 and 86 bytes of the third.
  for (const Case c : {Case{100, 0}, Case{600, 2}}) {
    SCOPED_TRACE(c.beforeHold);
    const TLayoutRecorder rec = Rec(0, 5, 255, 255, 255);
    const Bytes memory = Memory(3000);
    Serve(rec, memory, SimPacketFormat::Dump());
    link.gDelay.ClearCanceled();  // as each retrieval starts
    // The cancelling thread waits on this value, so a count left by the previous case must not
    // satisfy it early.
    progress.bytesShown = 0;
    recorder.hold.AfterBytes(1 + c.beforeHold);  // the command's echo, then the data
    std::thread cancel([&] {
      ASSERT_TRUE(recorder.hold.WaitHolding());
      // Whole chunks shown, a read pending and an empty input queue together mean that the waiting
      // read has taken what was sent. Cancelling sooner could stop the dump between reads instead
      // of inside one.
      ASSERT_TRUE(sim::WaitUntil([&] {
        return progress.bytesShown >= c.fullChunks * 257 && link.Form2.ComPort.readPending() &&
               link.Form2.ComPort.inputCount() == 0;
      }));
      // The cancel comes before the hold is released, so the read is still waiting when it
      // arrives.
      link.gDelay.Cancel();
      recorder.hold.Release(false);
    });
    TPacketRetrieval r(link, rec);
    // EXPECT rather than ASSERT, because returning here would destroy a thread that has not been
    // joined and end the program.
    EXPECT_TRUE(r.DumpMemoryToFile(3000, file_, progress)) << ComErrorName(link.gComError);
    cancel.join();
    EXPECT_EQ(link.gComError, ceOk);
    EXPECT_EQ(r.stats.gBytesReceived, c.beforeHold);
    EXPECT_EQ(FileBytes(), Bytes(memory.begin(), memory.begin() + c.beforeHold));
  }
}

TEST_F(RetrieveTest, ShortRawDumpIsTimeoutOnData) {
  const TLayoutRecorder rec = Rec(0, 5, 255, 255, 255);
  const Bytes memory = Memory(3000);
  auto& server = Serve(rec, memory, SimPacketFormat::Dump());
  server.SetFaults([](int64_t, int) { return SimFault::ShortPacket; });  // half the memory comes
  TPacketRetrieval r(link, rec);
  // Running out of data is a failure, unlike a cancel, but the bytes that did arrive are kept in
  // the file, including the part of the unfinished chunk.
  EXPECT_FALSE(r.DumpMemoryToFile(3000, file_, progress));
  EXPECT_EQ(link.gComError, ceTimeoutOnData);
  EXPECT_EQ(r.stats.gBytesReceived, 1500) << "five chunks of 257 and 215 bytes of the sixth";
  EXPECT_EQ(FileBytes(), Bytes(memory.begin(), memory.begin() + 1500));
}

}  // namespace
}  // namespace velmora
