// The two telemetry controllers against a simulated transmitter and receiver on
// a pseudo-terminal: the bytes on the wire, the logs and the test files.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/date_time.h"
#include "core/logger_type.h"
#include "link/link_session.h"
#include "shell/temp_dir.h"
#include "sim/sim_models.h"
#include "sim/sim_telemetry.h"
#include "telemetry/mes_test_packets.h"
#include "telemetry/packet_timing.h"
#include "telemetry/rx_controller.h"
#include "telemetry/tx_controller.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;
using Packet = std::array<uint8_t, 6>;
using test::FileLines;
using test::MatPacket;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
  return fields;
}

struct RecordingView : TelemetryView {
  void AddLine(const std::string& line) override { log.push_back(line); }
  void ClearLog() override { log.clear(); }
  void ShowCommand(const std::string& c, bool stop) override { caption = c, stopEnabled = stop; }
  std::vector<std::string> log;
  std::string caption;
  bool stopEnabled = false;
};

// What the workers report, kept under a lock; tests wait for a count to be reached.
struct RecordingSink : TelemetrySink, PacketForwarder {
  void WorkerLine(std::string line) override {
    Push([&] { workerLines.push_back(line); });
  }
  void PacketShown(std::string line, std::string statistics) override {
    Push([&] { shown.push_back(line), lastStatistics = statistics; });
  }
  void LiveRowAdded(LiveRow row, bool refresh) override {
    Push([&] { rows.push_back(row), refreshes += refresh; });
  }
  void Forward(uint32_t tag, std::span<const uint8_t, 6> packet) override {
    Push([&] { forwarded.push_back({tag, Packet{packet[0], packet[1], packet[2], packet[3], packet[4], packet[5]}}); });
  }
  template <typename F>
  void Push(F f) {
    {
      std::lock_guard lock(mutex);
      f();
    }
    changed.notify_all();
  }
  // Waits (with a generous bound for a loaded machine) until `n` rows have arrived.
  bool WaitRows(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return rows.size() >= n; });
  }
  // The same for forwarded packets: the receiver forwards a packet last, after its row, and
  // its Stop does not wait for the packet in hand.
  bool WaitForwarded(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return forwarded.size() >= n; });
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> workerLines, shown;
  std::string lastStatistics;
  std::vector<LiveRow> rows;
  int refreshes = 0;
  std::vector<std::pair<uint32_t, Packet>> forwarded;
};

// A telemetry unit of `type` on the simulated link, its port opened as the program opens it.
struct Unit {
  explicit Unit(TLoggerType type) : recorder(Model(type)) {
    link.settings.gComPort = recorder.DevicePath();
    link.settings.gBaudRate = recorder.Model().baud;
    // Long enough that a loaded machine never splits a packet between two reads.
    link.settings.gCommandTimeout = 3000;
    link.gDelay.SetWaitScale(0);
    link.recorder.TypeNr = type;
    link.recorder.RecVersion = recorder.Model().firmware;
    sim::AnswerModeCommands(recorder, type == KrestTxNr);
    context.link = &link;
    context.folder = dir.path();
    context.forwarder = &sink;
    context.now = [this] { return Clock(); };
  }
  static sim::SimModel Model(TLoggerType type) {
    sim::SimModel model = sim::SimModelFor(type);
    if (type == KrestTxNr)
      sim::AddTransmitterCommands(model);
    else
      sim::AddReceiverCommands(model);
    return model;
  }
  // The arrival times the test gives, in order; after them the last one stays.
  TDateTime Clock() {
    std::lock_guard lock(clockMutex);
    if (next < times.size()) return times[next++];
    return times.empty() ? 46000.0 : times.back();
  }
  void SetTimes(std::vector<TDateTime> t) {
    std::lock_guard lock(clockMutex);
    times = std::move(t), next = 0;
  }
  Bytes ReceivedSinceClear() const { return recorder.ReceivedBytes(); }

  sim::SimRecorder recorder;
  LinkSession link;
  test::TempDir dir;
  RecordingView view;
  RecordingSink sink;
  TelemetryContext context;
  std::mutex clockMutex;
  std::vector<TDateTime> times;
  std::size_t next = 0;
};

class TransmitterController : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(unit.link.OpenComPort(KrestTxNr)); }
  Unit unit{KrestTxNr};
};

TEST_F(TransmitterController, ModesSendTheirCommandAndATrainIsStoppedFirst) {
  TTxController tx(unit.context, unit.view, unit.sink);
  bool running = false;
  for (const TTxMode& mode : kTxModes) {
    unit.recorder.ClearLog();
    tx.RunMode(mode);
    const Bytes sent = unit.recorder.ReceivedBytes();
    // A train still running gets the two stop bytes before the new command.
    const Bytes expected = running ? Bytes{0, 0, mode.recorderCommand, 0x55} : Bytes{mode.recorderCommand, 0x55};
    running = TxCommandKeepsRunning(mode.command);
    EXPECT_EQ(sent, expected) << mode.caption;
    EXPECT_EQ(unit.view.log, std::vector<std::string>{"OK"}) << mode.caption;
    EXPECT_EQ(unit.view.caption, mode.caption);
    EXPECT_EQ(tx.StopEnabled(), TxCommandKeepsRunning(mode.command)) << mode.caption;
  }
  // A repeated single-shot command keeps the log; a refused one says so.
  tx.Stop();
  tx.RunMode(kTxModes[2]);
  unit.recorder.SetAnswer(31, {0x33});
  tx.RunMode(kTxModes[2]);
  EXPECT_EQ(unit.view.log, (std::vector<std::string>{"OK", "Error"}));
}

TEST_F(TransmitterController, ConfigAndTransmitMesSendTheirBytes) {
  TTxController tx(unit.context, unit.view, unit.sink);
  tx.Config({700, 1700, 50});
  tx.TransmitMes(300);
  tx.TransmitMes(0);
  const auto writes = unit.recorder.DataWrites(3);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].command, 20);
  EXPECT_EQ(writes[0].data, (Bytes{0xBC, 0x02, 0xA4, 0x06, 50}));
  EXPECT_EQ(writes[1].command, 41);
  EXPECT_EQ(writes[1].data, (Bytes{0x2C, 0x01}));
  EXPECT_EQ(writes[2].data, (Bytes{0, 0}));
  EXPECT_EQ(unit.view.log, (std::vector<std::string>{"41 OK", "41 OK"}));
  EXPECT_FALSE(tx.StopEnabled());
}

TEST_F(TransmitterController, MeasureAndTransmitLogsEveryAnsweredPollAndSkipsADroppedOne) {
  unit.recorder.QueueAnswer(40, sim::PollAnswer(1000, 2000, MatPacket(2, 7, 100, 200)));
  unit.recorder.QueueAnswer(40, sim::PollAnswer(1001, 2001, MatPacket(2, 8, 101, 201)));
  unit.recorder.QueueAnswer(40, sim::PollAnswer(1002, 2002, MatPacket(2, 9, 102, 202)));
  unit.recorder.hold.BeforeAnswerTo(40);
  {
    TTxController tx(unit.context, unit.view, unit.sink);
    tx.MeasureAndTransmit(0);
    EXPECT_TRUE(tx.StopEnabled());
    ASSERT_TRUE(unit.recorder.hold.WaitHolding());
    unit.recorder.hold.Release(false);  // the first poll goes unanswered
    ASSERT_TRUE(unit.sink.WaitRows(3));
    tx.Stop();
    EXPECT_EQ(tx.Worker().PullCount(), 3u);
    EXPECT_FALSE(tx.StopEnabled());
  }
  const auto lines = FileLines(unit.dir / "test.TXD");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "#\tDate Time\tData\tRec ID\tMeas ID\tTemp\tPress");
  for (int i = 1; i <= 3; ++i) {
    const auto f = Fields(lines[std::size_t(i)]);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[0], std::to_string(i));
    EXPECT_EQ(f[3], "2");
    EXPECT_EQ(f[4], std::to_string(6 + i));
    EXPECT_EQ(f[5], std::to_string((99 + i) * 2));
    EXPECT_EQ(f[6], std::to_string((199 + i) * 2));
  }
  std::lock_guard lock(unit.sink.mutex);
  ASSERT_EQ(unit.sink.rows.size(), 3u);
  EXPECT_EQ(unit.sink.rows[2].number, 3u);
  EXPECT_EQ(unit.sink.rows[2].values, (std::array<double, 3>{9, 1002, 2002}));
  EXPECT_EQ(unit.sink.refreshes, 1);  // the chart reloads at most every five seconds
  ASSERT_EQ(unit.sink.forwarded.size(), 3u);
  EXPECT_EQ(unit.sink.forwarded[0].first, 85u);
  EXPECT_EQ(unit.sink.forwarded[0].second, MatPacket(2, 7, 100, 200));
}

// "Measure and Transmit" given again while a poll's line is being written starts the new run's
// count at 1; the poll in hand still counts for the run before.
TEST_F(TransmitterController, MeasureAndTransmitGivenAgainCountsFromOne) {
  unit.recorder.QueueAnswer(40, sim::PollAnswer(1000, 2000, MatPacket(2, 7, 100, 200)));
  unit.recorder.QueueAnswer(40, sim::PollAnswer(1001, 2001, MatPacket(2, 8, 101, 201)));
  // A poll reads the clock when it starts and when its line is written: the first poll's second
  // reading waits until the test lets it go.
  std::mutex mutex;
  std::condition_variable changed;
  int readings = 0;
  bool holding = false, released = false;
  unit.context.now = [&] {
    std::unique_lock lock(mutex);
    if (++readings == 2) {
      holding = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    }
    return 46000.0;
  };
  {
    TTxController tx(unit.context, unit.view, unit.sink);
    tx.MeasureAndTransmit(0);
    bool held = false;
    {
      std::unique_lock lock(mutex);
      held = changed.wait_for(lock, std::chrono::seconds(30), [&] { return holding; });
    }
    EXPECT_TRUE(held);
    tx.MeasureAndTransmit(0);
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
    EXPECT_TRUE(unit.sink.WaitRows(2));
    tx.Stop();
  }
  const auto lines = FileLines(unit.dir / "test.TXD");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Fields(lines[1])[0], "1");
  EXPECT_EQ(Fields(lines[1])[4], "7");
  EXPECT_EQ(Fields(lines[2])[0], "1") << "the new run counts from one";
  EXPECT_EQ(Fields(lines[2])[4], "8");
}

class ReceiverController : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(unit.link.OpenComPort(KrestRxNr)); }
  Unit unit{KrestRxNr};
};

TEST_F(ReceiverController, ConfigSendsSevenBytesAndSetsTheExpectedInterval) {
  TRxController rx(unit.context, unit.view, unit.sink);
  rx.Config(TConfigRx{}, 100, 3);
  const auto writes = unit.recorder.DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, 20);
  EXPECT_EQ(writes[0].data, (Bytes{0xC6, 0x02, 0xA4, 0x06, 40, 1, 50}));
  EXPECT_EQ(unit.view.log, std::vector<std::string>{"Config OK"});
  EXPECT_DOUBLE_EQ(rx.Statistics().MeasurementInterval(), ExpectedPacketIntervalDays(100, 710, 1700));
}

TEST_F(ReceiverController, MesStreamWithADropAndABitErrorIsCountedLoggedAndForwarded) {
  TRxController rx(unit.context, unit.view, unit.sink);
  rx.ChooseMethod(kMethodMat);
  rx.ChooseRecorderId(1);
  rx.ChooseInterval(100);
  const double i = rx.Statistics().MeasurementInterval();
  // Packet 3 is lost on the air; packet 5 arrives with the marker bit of byte 2 flipped.
  Packet flipped = MatPacket(1, 5);
  flipped[1] ^= 0x80;
  const std::vector<Packet> packets{MatPacket(1, 1), MatPacket(1, 2), MatPacket(1, 4), flipped, MatPacket(1, 6)};
  unit.SetTimes({46000.0, 46000.0 + i, 46000.0 + 3 * i, 46000.0 + 4 * i, 46000.0 + 5 * i});
  rx.RetrieveMes();
  EXPECT_EQ(unit.view.log, std::vector<std::string>{"OK"});
  EXPECT_TRUE(rx.StopEnabled());
  for (const Packet& p : packets) unit.recorder.Stream(Bytes(p.begin(), p.end()));
  ASSERT_TRUE(unit.sink.WaitRows(packets.size()));
  ASSERT_TRUE(unit.sink.WaitForwarded(packets.size()));
  rx.Stop();

  const TStatisticsCounters c = rx.Statistics().Counters();
  EXPECT_EQ(c.FOK, 3u);
  EXPECT_EQ(c.FErrors, 2u);  // ID 4 after 2, and the flipped bit
  EXPECT_EQ(c.FError, (std::array<uint32_t, 6>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(c.FPackLostError, 1u);
  EXPECT_EQ(c.FPackLostCountError, 1u);
  EXPECT_EQ(rx.Statistics().Total(), 6u);

  const auto rxd = FileLines(unit.dir / "test.RXD");
  ASSERT_EQ(rxd.size(), 6u);
  EXPECT_EQ(Fields(rxd[3])[0], "4");  // Total counts the lost packet
  EXPECT_EQ(Fields(rxd[3])[4], "4");
  const auto log = FileLines(unit.dir / "test.log");
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(Fields(log[5]).size(), 10u);
  EXPECT_EQ(Fields(log[5])[7], "2");  // errors so far
  std::lock_guard lock(unit.sink.mutex);
  ASSERT_EQ(unit.sink.forwarded.size(), 5u);
  EXPECT_EQ(unit.sink.forwarded[3].first, 25u);
  EXPECT_EQ(unit.sink.forwarded[3].second, flipped);
  EXPECT_NE(unit.sink.lastStatistics.find("Lost packs: 1\r\n"), std::string::npos);
  ASSERT_EQ(unit.sink.shown.size(), 5u);
  EXPECT_TRUE(unit.sink.shown[3].ends_with(" 20 80 80 80 00 D1 2")) << unit.sink.shown[3];
}

TEST_F(ReceiverController, SingleByteStreamCarriesNoBytesOfTheEarlierPacket) {
  TRxController rx(unit.context, unit.view, unit.sink);
  rx.ChooseMethod(4);
  rx.RetrieveMes();
  const Packet p = MatPacket(3, 77, 12, 34);
  unit.recorder.Stream(Bytes(p.begin(), p.end()));
  ASSERT_TRUE(unit.sink.WaitRows(1));
  unit.recorder.ClearLog();
  rx.RetrieveSingleByte();  // stops the packet stream first
  const Bytes sent = unit.recorder.ReceivedBytes();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(Bytes(sent.end() - 4, sent.end()), (Bytes{0, 0, 2, 0x55}));
  unit.recorder.Stream({0xE2, 0x01});
  ASSERT_TRUE(unit.sink.WaitRows(2)) << ::testing::PrintToString(unit.sink.workerLines)
                                     << ::testing::PrintToString(unit.view.log);
  ASSERT_TRUE(unit.sink.WaitForwarded(2));
  rx.Stop();
  const auto rxd = FileLines(unit.dir / "test.RXD");
  ASSERT_EQ(rxd.size(), 3u);
  EXPECT_EQ(Fields(rxd[2])[2], "E20100000000");
  EXPECT_EQ(rx.Statistics().Counters().FOK, 1u);
  std::lock_guard lock(unit.sink.mutex);
  EXPECT_EQ(unit.sink.forwarded.back().second, (Packet{0xE2, 0x01, 0, 0, 0, 0}));
  EXPECT_NE(unit.sink.shown.back().find(" 01 E2 "), std::string::npos) << unit.sink.shown.back();
}

}  // namespace
}  // namespace velmora
