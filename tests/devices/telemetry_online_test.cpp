// The telemetry units' live measurements: the temperature and pressure steps, the MES packet
// fields, the packet log, and the five frames against the simulated transmitter and receiver
// on their pseudo-terminal. The timer never runs: each test drives the ticks itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <chrono>
#include <fstream>
#include <thread>

#include "sim/wait_until.h"
#include "conversion/units.h"
#include "core/date_time_text.h"
#include "core/mes_packet.h"
#include "core/startup.h"
#include "data/setup_recorder_data.h"
#include "devices/online_files.h"
#include "devices/telemetry_online_readings.h"
#include "devices/telemetry_online_values.h"
#include "devices/telemetry_packet_log.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_telemetry_frame.h"
#include "devices/ui/online_telemetry_stream_frame.h"
#include "devices/online_frame_fixture.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "shell/qt_app.h"
#include "shell/temp_dir.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "sim/sim_telemetry.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::DataLines;

// T = 20 + 0.01 count; the reference count 500 gives TRef = 25 °C; the pressure count moves by
// 2 counts per °C below TRef; p = -1 + 0.001 count bar.
LegacyOnlineCalibration TestCalibration() {
  LegacyOnlineCalibration cal;
  cal.gCalTemp = {20, 0.01L};
  cal.gCalTempRef = {500, 2};
  cal.gCalPres = {-1, 0.001L};
  cal.gUnitsT = {eCelsius, 3};
  cal.gUnitsP = {eBar, 2};
  return cal;
}

// T count 1000 is 30 °C; the corrected pressure count is 3000 + 2 (25 - 30) = 2990: 1.99 bar.
TEST(TelemetryValues, PressureFollowsTheUsersUnitAndDepthSwitches) {
  struct Case {
    TPressure unit;
    bool seaWater;
    long double expected;
  };
  const long double bar = 1.99L;
  const Case cases[] = {
      {eBar, false, bar},
      {eBar, true, bar},  // no depth factor on bar
      {eMeter, false, bar * 10.197162129779283L},
      {eMeter, true, bar * 10.197162129779283L * 1.026L},
      {eFthm, true, bar * 10.197162129779283L * 1.026L / 1.8288L},
      {eFthm, false, bar * 10.197162129779283L / 1.8288L},
      {ePSI, true, bar * 14.5037744L},
  };
  for (const Case& c : cases) {
    LegacyOnlineCalibration cal = TestCalibration();
    cal.gUnitsP.FType = c.unit;
    cal.gUseSWD = c.seaWater;
    const TelemetryValues v = TelemetryTemperaturePressure(cal, 1000, 3000);
    EXPECT_NEAR(double(v.temperature), 30.0, 1e-12);
    EXPECT_NEAR(double(v.pressure), double(c.expected), 1e-6 * double(c.expected)) << int(c.unit) << c.seaWater;
  }
}

TEST(TelemetryValues, NegativePressureIsKeptUnlessTheUserZeroesIt) {
  LegacyOnlineCalibration cal = TestCalibration();
  // Count 500 at 30 °C: 490 corrected, -0.51 bar.
  EXPECT_NEAR(double(TelemetryTemperaturePressure(cal, 1000, 500).pressure), -0.51, 1e-12);
  // A negative corrected count counts as 0: count 5 at 40 °C gives 5 + 2 (25 - 40) < 0, -1 bar.
  EXPECT_NEAR(double(TelemetryTemperaturePressure(cal, 2000, 5).pressure), -1.0, 1e-12);
  cal.gZeroNegativePressure = true;
  EXPECT_EQ(TelemetryTemperaturePressure(cal, 1000, 500).pressure, 0.0L);
  // Fahrenheit shows the temperature converted; the pressure is corrected with the Celsius value.
  cal.gUnitsT.FType = eFahrenheit;
  const TelemetryValues f = TelemetryTemperaturePressure(cal, 1000, 3000);
  EXPECT_NEAR(double(f.temperature), 86.0, 1e-12);
  EXPECT_NEAR(double(f.pressure), 1.99, 1e-12);
}

// Packets worked out bit by bit: recorder ID in byte 0 bits 0-3; measurement ID from byte 0
// bits 4-6, byte 1 bits 0-6 and byte 2 bits 0-3; temperature from byte 2 bits 4-6, byte 3 and
// byte 4 bit 0, doubled; pressure from byte 4 bits 1-6 and byte 5 bits 0-4, doubled.
TEST(TelemetryPackets, FieldsComeFromTheirBits) {
  struct Case {
    std::array<uint8_t, 6> bytes;
    int recId, measId, temp, press;
    std::array<bool, 6> marks;
  };
  const Case cases[] = {
      // Recorder 5, measurement 300 (4 + 37 << 3), temperature 291 << 1, pressure 1383 << 1.
      {{0x45, 0x25, 0x30, 0x24, 0x4E, 0x15}, 5, 300, 582, 2766, {}},
      // Every field at its largest and every marker set.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 15, 16383, 4094, 4094, {true, true, true, true, true, true}},
      // Only the markers: bit 7 of bytes 0-4 and bit 5 of byte 5 belong to no field.
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x20}, 0, 0, 0, 0, {true, true, true, true, true, true}},
      // The top bit of each field alone: measurement bit 13, temperature bit 10, pressure bit 10.
      {{0x00, 0x00, 0x08, 0x00, 0x01, 0x10}, 0, 8192, 2048, 2048, {}},
  };
  for (const Case& c : cases) {
    const TMesPacket p = DecodeMesPacket(c.bytes);
    EXPECT_EQ(p.RecId, c.recId);
    EXPECT_EQ(p.MeasId, c.measId);
    EXPECT_EQ(p.Temp, c.temp);
    EXPECT_EQ(p.Press, c.press);
    EXPECT_EQ(p.Mark, c.marks);
  }
}

TEST(TelemetryPacketLog, EachLineIsTheTimeAndTheBytesInHexAppendedBesideTheDataFile) {
  test::TempDir dir;
  const std::string dataFile = (dir.path() / "5Tx1234.MID").string();
  const std::string log = PacketLogPath(dataFile, ".TXD");
  EXPECT_EQ(log, (dir.path() / "5Tx1234.TXD").string());
  const FormatSettings fs = FormatSettings::Invariant();
  const TDateTime t = EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0});
  const std::array<uint8_t, 6> packet{0x45, 0x25, 0x30, 0x24, 0x4E, 0x0A};
  const std::string line = PacketLogLine(t, packet, fs);
  EXPECT_EQ(line, DateTimeToStr(t, fs) + "\t452530244E0A\r\n");
  // Created when missing, then grown line by line.
  AppendPacketLog(log, line);
  AppendPacketLog(log, PacketLogLine(t + 1, packet, fs));
  const std::vector<std::string> lines = test::FileLines(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], DateTimeToStr(t + 1, fs) + "\t452530244E0A");
  // A log that cannot be opened is named in the error.
  fs::create_directory(dir.path() / "5Tx1234.RXD");
  try {
    AppendPacketLog(PacketLogPath(dataFile, ".RXD"), line);
    ADD_FAILURE() << "no error";
  } catch (const OnlineError& e) {
    EXPECT_NE(std::string(e.what()).find("5Tx1234.RXD"), std::string::npos) << e.what();
  }
}

// The telemetry transmitter (or receiver) on the link, its register image with the constants
// of TestCalibration at the model's calibration registers, and frames in a folder of their own.
class TelemetryFrameTest : public test::OnlineFrameFixture {
 protected:
  static void SetUpTestSuite() { StartOnlineProgram({KrestTxNr, KrestRxNr}); }

  void Connect(TLoggerType type) {
    ConnectSim(type, [type](RegisterImage& rid) {
      const TRec& row = gTypeTable[type];
      test::PutConstants(rid, row.TCA, {20, 0.01L});
      test::PutConstants(rid, row.PTCA, {500, 2});
      test::PutConstants(rid, row.PCA, {-1, 0.001L});
    });
  }

  OnlineFrameContext Context() {
    OnlineFrameContext c = BaseContext(false, 1 / 86400.0);
    c.settings.gUnitsT = {eCelsius, 3};
    c.settings.gUnitsP = {eBar, 2};
    return c;
  }

  template <class Frame>
  Frame* Keep(QWidget* opened) {
    auto* f = qobject_cast<Frame*>(opened);
    if (f) frames_.push_back(f->Chart());
    return f;
  }

  // The receiver passes on `bytes`; waits until the port holds them.
  void Streamed(std::vector<uint8_t> bytes) {
    const std::size_t wanted = link.Form2.ComPort.inputCount() + bytes.size();
    recorder->Stream(std::move(bytes));
    ASSERT_TRUE(sim::WaitUntil([&] { return link.Form2.ComPort.inputCount() >= wanted; }))
        << "the port holds " << link.Form2.ComPort.inputCount() << " bytes of " << wanted;
  }

  std::string DataFile() const { return (dir.path() / "5T1234.MID").string(); }
  fs::path Log(const char* extension) const { return dir.path() / (std::string("5T1234") + extension); }
};

// T = 0x0123 (291) is 22.91 °C; P = 0x0456 (1110) corrected by 2 (25 - 22.91) is 1114.18,
// 0.11418 bar. The three raw bytes pack the two 12-bit counts: 0x23, 0x56, 0x01 | 0x40.
TEST_F(TelemetryFrameTest, TheSampleFrameConvertsAndPacksEachReading) {
  Connect(KrestTxNr);
  // Both telemetry units measure their sample from "&Online Measurements".
  for (int type : {KrestTxNr, KrestRxNr}) {
    const OnlineRow* unitRow = FindOnlineRow({type, false, false, false});
    ASSERT_NE(unitRow, nullptr) << type;
    EXPECT_EQ(unitRow->open, &OpenTelemetrySample) << type;
  }
  const OnlineRow* row = FindOnlineRow({KrestTxNr, false, false, false});
  auto* f = Keep<TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc>(row->open(Context(), true));
  ASSERT_NE(f, nullptr);
  recorder->ClearLog();
  f->Execute();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{1, 'U'}));
  ASSERT_EQ(f->Bin().DataCount(), 1);
  EXPECT_EQ(f->Bin().ReadMeas(0, 0), 0x0123);
  EXPECT_EQ(f->Bin().ReadMeas(1, 0), 0x0456);
  EXPECT_NEAR(f->Unit().ReadMeas(0, 0), 22.91, 1e-9);
  EXPECT_NEAR(f->Unit().ReadMeas(1, 0), 0.11418, 1e-9);
  EXPECT_EQ(test::FileLines(File(".DAD")), (std::vector<std::string>{"35", "86", "65"}));
  // Not a streaming model: the data sets are written when the measurement ends.
  EXPECT_FALSE(fs::exists(File(".ONL")));
  f->ClbutClick();
  EXPECT_EQ(DataLines(File(".ONB")).size(), 1u);
  EXPECT_EQ(DataLines(File(".ONL")).size(), 1u);
}

TEST_F(TelemetryFrameTest, AMissingAnswerSkipsTheTickSilently) {
  Connect(KrestTxNr);
  auto* f = Keep<TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc>(OpenTelemetrySample(Context(), false));
  ASSERT_NE(f, nullptr);
  const auto timeout = link.settings.gCommandTimeout;
  link.settings.gCommandTimeout = 300;  // the silent unit's attempts end sooner
  recorder->faults.silent = true;
  f->Execute();
  EXPECT_EQ(f->Unit().DataCount(), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(f->Running());
  EXPECT_TRUE(f->TimerActive());
  EXPECT_TRUE(test::FileLines(File(".DAD")).empty());
  link.settings.gCommandTimeout = timeout;  // the answering unit: a loaded machine may be slow
  recorder->faults.silent = false;
  f->Execute();
  EXPECT_EQ(f->Unit().DataCount(), 1);
  EXPECT_EQ(test::FileLines(File(".DAD")).size(), 3u);
  EXPECT_EQ(ended, 0);
  f->ClbutClick();
}

// The transmitter's echo: the sample words come first, the packet it would send after them;
// each packet is appended to the log beside the data file, after the lines already there.
TEST_F(TelemetryFrameTest, TheTransmitterEchoLogsEachPacketBesideTheDataFile) {
  Connect(KrestTxNr);
  { std::ofstream(Log(".TXD"), std::ios::binary) << "earlier\r\n"; }
  const std::array<uint8_t, 6> first{0x45, 0x25, 0x30, 0x24, 0x4E, 0x15}, second{0x8A, 0x01, 0x02, 0x03, 0x04, 0x05};
  recorder->QueueAnswer(40, sim::PollAnswer(0x0123, 0x0456, first));
  recorder->QueueAnswer(40, sim::PollAnswer(0x0FFF, 0x0000, second));
  auto* f = Keep<TOnlineKrest_MeasurementTransmitEcho2Pc>(OpenTelemetryEcho(Context(), false, DataFile()));
  ASSERT_NE(f, nullptr);
  recorder->ClearLog();
  f->Execute();
  f->Execute();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{40, 'U', 40, 'U'}));
  ASSERT_EQ(f->Bin().DataCount(), 2);
  EXPECT_EQ(f->Bin().ReadMeas(0, 1), 0x0FFF);
  EXPECT_EQ(test::FileLines(File(".DAD")), (std::vector<std::string>{"35", "86", "65", "255", "0", "15"}));
  const std::vector<std::string> log = test::FileLines(Log(".TXD"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "earlier");
  EXPECT_EQ(log[1], DateTimeToStr(EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}) + 2 / 86400.0,
                                  FormatSettings::FromUserLocale()) +
                        "\t452530244E15");
  EXPECT_EQ(log[2].substr(log[2].find('\t')), "\t8A0102030405");
  // A tick without an answer adds no line.
  link.settings.gCommandTimeout = 300;
  f->Execute();
  EXPECT_EQ(test::FileLines(Log(".TXD")).size(), 3u);
  f->ClbutClick();
}

// The receiver's echo: each row is numbered by the recorder that sent the packet and timed by
// its measurement ID, so the numbers are not consecutive.
TEST_F(TelemetryFrameTest, TheReceiverEchoNumbersItsRowsByRecorderId) {
  Connect(KrestRxNr);
  // Recorder 9, measurement 1 (bit 4 of byte 0), temperature 2 (bit 4 of byte 2 doubled),
  // pressure 4 (bit 2 of byte 4 doubled).
  recorder->QueueAnswer(40, {0x19, 0x00, 0x10, 0x00, 0x04, 0x00});
  auto* f = Keep<TOnlineKrest_RxMeasurementTransmitEcho2Pc>(OpenTelemetryEcho(Context(), false, DataFile()));
  ASSERT_NE(f, nullptr);
  f->Execute();
  f->Execute();  // then the unit's last packet: recorder 5, measurement 300
  ASSERT_EQ(f->Unit().DataCount(), 2);
  EXPECT_EQ(f->Unit().MeasurementNumber(0), 9u);
  EXPECT_EQ(f->Unit().MeasurementNumber(1), 5u);
  EXPECT_EQ(f->Unit().XValue()[0], 1.0);
  EXPECT_EQ(f->Unit().XValue()[1], 300.0);
  EXPECT_EQ(f->Unit().ReadMeas(2, 0), 2);
  EXPECT_EQ(f->Unit().ReadMeas(3, 0), 4);
  EXPECT_EQ(f->Unit().ReadMeas(2, 1), 582);
  EXPECT_EQ(f->Unit().ReadMeas(3, 1), 2766);
  EXPECT_EQ(f->Bin().DataCount(), 0);
  EXPECT_TRUE(test::FileLines(File(".DAD")).empty());
  const std::vector<std::string> log = test::FileLines(Log(".RXD"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].substr(log[0].find('\t')), "\t190010000400");
  EXPECT_EQ(log[1].substr(log[1].find('\t')), "\t452530244E15");
  f->ClbutClick();
}

// Command 1: the receiver's packets are collected one a tick from what has arrived; a packet
// that arrives in two parts is completed by a later tick; the end stops the stream with a 0.
TEST_F(TelemetryFrameTest, CommandOneCollectsThePacketStream) {
  Connect(KrestRxNr);
  recorder->ClearLog();
  auto* f = Keep<TOnlineKrest_Command1>(OpenReceiverStream(ReceiverStream::Packets, Context(), false));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Received(), (std::vector<uint8_t>{1, 'U'}));
  f->Execute();  // nothing has arrived yet
  EXPECT_EQ(f->Unit().DataCount(), 0);
  Streamed({0x45, 0x25, 0x30, 0x24, 0x4E, 0x15});
  f->Execute();
  Streamed({0x19, 0x00, 0x10});
  f->Execute();
  EXPECT_EQ(f->Unit().DataCount(), 1);
  Streamed({0x00, 0x04, 0x00});
  f->Execute();
  ASSERT_EQ(f->Unit().DataCount(), 2);
  const double want[2][4] = {{5, 300, 582, 2766}, {9, 1, 2, 4}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(f->Unit().MeasurementNumber(row), uint32_t(row + 1));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f->Unit().ReadMeas(s, row), want[row][s]) << row << " " << s;
  }
  EXPECT_TRUE(test::FileLines(File(".DAD")).empty());
  recorder->ClearLog();
  f->ClbutClick();
  // The recorder hears the end after the program's last byte.
  ASSERT_TRUE(sim::WaitUntil([&] { return !recorder->ReceivedBytes().empty(); }));
  const std::vector<uint8_t> wire = recorder->ReceivedBytes();
  ASSERT_FALSE(wire.empty());
  EXPECT_EQ(wire.front(), 0);
  EXPECT_EQ(DataLines(File(".ONL")).size(), 2u);
  EXPECT_TRUE(errors.empty());
}

// Command 2: byte pairs, stored as the unsigned bytes they are.
TEST_F(TelemetryFrameTest, CommandTwoStoresEachBytePair) {
  Connect(KrestRxNr);
  recorder->ClearLog();
  auto* f = Keep<TOnlineKrest_Command2>(OpenReceiverStream(ReceiverStream::BytePairs, Context(), false));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Received(), (std::vector<uint8_t>{2, 'U'}));
  Streamed({200, 7});
  f->Execute();
  ASSERT_EQ(f->Unit().DataCount(), 1);
  const double want[] = {200, 7, 0, 0};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(f->Unit().ReadMeas(s, 0), want[s]) << s;
  f->ClbutClick();
}

// A receiver that does not answer the start command three times: no measurement starts, the
// earlier measurement's files stay as they were, the window that started it is told.
TEST_F(TelemetryFrameTest, AReceiverThatDoesNotStartLeavesTheEarlierFiles) {
  Connect(KrestRxNr);
  { std::ofstream(File(".ONL"), std::ios::binary) << "earlier\r\n"; }
  link.settings.gCommandTimeout = 300;
  recorder->faults.silent = true;
  recorder->ClearLog();
  try {
    OpenReceiverStream(ReceiverStream::Packets, Context(), false);
    ADD_FAILURE() << "the measurement started";
  } catch (const OnlineError& e) {
    EXPECT_EQ(std::string(e.what()), "Could not activate recorder");
  }
  DeleteLater();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(test::FileLines(File(".ONL")), std::vector<std::string>{"earlier"});
  EXPECT_FALSE(fs::exists(File(".DAD")));
  EXPECT_FALSE(fs::exists(dir.path() / ("1-0" + base_ + ".ONL")));
}

}  // namespace
}  // namespace velmora
