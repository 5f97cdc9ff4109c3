// Every exchange routine against simulated recorders built from the model table,
// on a pseudo-terminal through the real serial layer.
#include "core/checksum.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/register_image.h"
#include "core/register_operations.h"
#include "core/current_logger.h"
#include "link_fixture.h"
#include "sim/sim_models.h"

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The first n answer bytes of the last exchange. Data in gIoBuffer starts at index 1, so index 0
// is skipped.
Bytes Answer(const LinkSession& link, int n) {
  return Bytes(link.gIoBuffer.begin() + 1, link.gIoBuffer.begin() + 1 + n);
}

// Places the data where the sending routines pick it up, from index 1 on. It has to be called
// before the exchange, and the data must fit behind index 0.
void Put(LinkSession& link, const Bytes& data) { std::copy(data.begin(), data.end(), link.gIoBuffer.begin() + 1); }

// A link session at the model's baud rate talking to a recorder of that model.
class ModelLink {
 public:
  // Points the link at the recorder's device but does not open the port, so each test has to
  // connect or open it first.
  explicit ModelLink(TLoggerType type, sim::SimModelOptions options = {}) : recorder(sim::SimModelFor(type, options)) {
    link.SelectModel(type);  // as the type choice does
    link.settings.gComPort = recorder.DevicePath();
    // Scales the program's waits to nothing so that the tests run fast. The test that measures the
    // reset pulse sets the scale back to 1.
    link.gDelay.SetWaitScale(0);
    recorder.EndReadsItLeavesWaiting(link.Form2.ComPort);
    // Gives the link the simulated firmware, so that choices made by version fit the recorder at
    // the other end.
    link.recorder.RecVersion = recorder.Model().firmware;
  }
  // Declared before link, so it is built first and destroyed last, and the device exists for as
  // long as the link does.
  sim::SimRecorder recorder;
  LinkSession link;
};

// The connect worker's road on each family of models: connect, identity, version,
// register image with a valid settings checksum, RAM and clock.
TEST(RecorderModels, IdentifyAndReadEveryFamily) {
  for (TLoggerType type : {TarvikZellNr, QBXVessaNr, QBXCTDNr, QBXVessaFNr, QbxWiskHRTNr, TarvikCTDnr, PTHessalNr,
                           QbxUlvoHrtNr, QbxUlvoAtHrtNr}) {
    SCOPED_TRACE(static_cast<int>(type));
    ModelLink m(type);
    LinkSession& link = m.link;
    const TRec& row = gTypeTable[type];
    ASSERT_TRUE(link.ConnectRecorder(type)) << int(link.gComError);

    // The models of this table acknowledge the identity command and the others do not. The routine
    // has to match, or an acknowledge would be taken for the first data byte.
    const bool ackedIdentity = gMultiIntervalTypes[type];
    ASSERT_TRUE(ackedIdentity ? link.SendCommand(10, 4) : link.SendCommandNoAck(10, 4)) << int(link.gComError);
    EXPECT_EQ(TypeFromTypeCode(link.gIoBuffer[1]), type);
    // The serial number comes low byte first: 1234 is 4 * 256 + 210, so byte 4 holds 4 and byte 3
    // holds 210.
    EXPECT_EQ(link.gIoBuffer[4] * 256 + link.gIoBuffer[3], 1234);

    ASSERT_TRUE(link.SendCommand(row.CmVNr, 2)) << int(link.gComError);
    EXPECT_EQ(TypeFromTypeCode(link.gIoBuffer[1]), type);
    EXPECT_EQ(link.gIoBuffer[2], gLatestFwVersion[type]);

    ASSERT_TRUE(link.SendCommand(6, row.MaxInd)) << int(link.gComError);
    RegisterImage rid(row.MaxInd);
    std::copy_n(link.gIoBuffer.begin() + 1, row.MaxInd, rid.registers().begin());
    // The checksum is worked out for a given firmware and image size, so both are set to the
    // recorder's own before it is compared with the stored one.
    SettingsCrcVariant variant;
    variant.recVersion = gLatestFwVersion[type];
    variant.maxIndSize = row.MaxInd;
    EXPECT_EQ(StoredImageCrc(rid, row.CRCA), SettingsImageCrc(rid, type, variant));

    ASSERT_TRUE(link.SendCommand(5, row.MaxRam)) << int(link.gComError);
    EXPECT_EQ(Answer(link, row.MaxRam), m.recorder.Ram());
    ASSERT_TRUE(link.SendCommand(23, 6)) << int(link.gComError);
    EXPECT_EQ(Answer(link, 6), m.recorder.Clock());
    ASSERT_TRUE(link.SendCommand(25, 2));
    ASSERT_TRUE(link.SendCommand(27, 1));
    EXPECT_EQ(link.gIoBuffer[1], gClockTrimValues[type]);
  }
}

TEST(RecorderModels, EveryEditionModelHasATypeCodeThatLeadsBackToIt) {
  // Runs over the type numbers and not over a list, so a model added without a type code, or with
  // one that leads to another model, fails here.
  for (int t = 0; t < int(kLoggerTypeCount); ++t) {
    if (t == ltRimel) continue;  // no register image, no edition
    const auto type = static_cast<TLoggerType>(t);
    EXPECT_EQ(TypeFromTypeCode(sim::SimTypeCode(type)), type) << t;
  }
  // A model that cannot be simulated is refused with an exception, so a test never runs on an
  // empty recorder.
  EXPECT_THROW(sim::SimModelFor(ltRimel), std::invalid_argument);
}

TEST(RecorderModels, OldProtocolRecorderAnswersWithoutAcknowledge) {
  ModelLink m(TarvikZellNr, {.serial = 500});
  LinkSession& link = m.link;
  link.settings.gBaudRate = 9600;  // where the connection's retry finds the oldest recorders
  const TRec& row = gTypeTable[TarvikZellNr];
  ASSERT_TRUE(link.ConnectRecorder(TarvikZellNr)) << int(link.gComError);
  // The data follows the echo directly on this protocol, so the routines without acknowledge are
  // used for both reads.
  ASSERT_TRUE(link.SendCommandNoAck(10, 4));
  EXPECT_EQ(link.gIoBuffer[4] * 256 + link.gIoBuffer[3], 500);
  ASSERT_TRUE(link.SendCommandNoAck(6, row.MaxInd)) << int(link.gComError);
  EXPECT_EQ(Answer(link, row.MaxInd), m.recorder.Registers());
  // Command 13 clears the RAM. Here its status is read without an acknowledge, while the newer
  // model in the next test uses SendCommandAckStatus.
  EXPECT_TRUE(link.SendCommandGetStatus(13));

  // The settings write of the old protocol: every register with 2-byte echoes.
  Bytes settings(row.MaxInd);
  // Counts down from 255 and wraps, so a register stored one place off would be noticed.
  for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = std::uint8_t(255 - i);
  Put(link, settings);
  ASSERT_TRUE(link.SendCommandEchoedData(8, row.MaxInd, 2, false)) << int(link.gComError);
  m.recorder.DataWrites(1);
  EXPECT_EQ(m.recorder.Registers(), settings);
}

TEST(RecorderModels, ClockWriteTrimAndRamClear) {
  ModelLink m(QbxUlvoHrtNr);
  LinkSession& link = m.link;
  ASSERT_TRUE(link.OpenComPort(QbxUlvoHrtNr));
  const Bytes clock{0x01, 0x12, 0x25, 0x00, 0x30, 0x23};
  // The write takes its six bytes from the buffer, so they are placed there before the command
  // goes out.
  Put(link, clock);
  ASSERT_TRUE(link.SendCommandEchoedData(22, 6, 1, true)) << int(link.gComError);
  m.recorder.DataWrites(1);
  EXPECT_EQ(m.recorder.Clock(), clock);

  link.gIoBuffer[1] = 29;
  ASSERT_TRUE(link.SendCommandEchoedData(26, 1, 1, true));
  // Overwrites the 29 just sent, so the 29 found after the read can only have come from the
  // recorder.
  link.gIoBuffer[1] = 28;
  ASSERT_TRUE(link.SendCommand(27, 1));
  EXPECT_EQ(link.gIoBuffer[1], 29);

  // Clearing keeps the RAM's size and sets each byte to 0.
  ASSERT_TRUE(link.SendCommandAckStatus(13)) << int(link.gComError);
  EXPECT_EQ(m.recorder.Ram(), Bytes(m.recorder.Ram().size(), 0));
}

TEST(RecorderModels, TotalEraseReportsEachUnitThenAcknowledges) {
  ModelLink m(QbxUlvoHrtNr);
  LinkSession& link = m.link;
  ASSERT_TRUE(link.OpenComPort(QbxUlvoHrtNr));
  // The routine ends once the command is acknowledged. The progress is left in the port and read
  // below: 13 bytes of 0x01, one per unit, and then the closing 0x55.
  ASSERT_TRUE(link.SendCommandAckedData(42, 0, 1)) << int(link.gComError);
  ByteString progress;
  EXPECT_EQ(link.Form2.ComportReadStr(progress, 14), 14);
  EXPECT_EQ(progress, [] {
    Bytes b(13, 0x01);
    b.push_back(0x55);
    return b;
  }());
}

TEST(RecorderModels, HeaderWriteIsReadBackOnlyInTheOlderLayout) {
  // Model 3 has its newer register layout from firmware 20.
  const TLoggerType type = QBXWiskNr;
  const TRec& row = gTypeTable[type];
  Bytes header(row.HInd);
  for (std::size_t i = 0; i < header.size(); ++i) header[i] = std::uint8_t(i);
  // Mode 2 expects the recorder to send the header back and mode 1 does not. Firmware 19 still has
  // the older layout and needs 2, firmware 20 needs 1. The wrong mode would either leave the
  // read-back in the port or wait for one that never comes.
  for (auto [firmware, mode] : {std::pair<std::uint8_t, int>{19, 2}, {20, 1}}) {
    SCOPED_TRACE(int(firmware));
    ModelLink m(type, {.firmware = firmware});
    LinkSession& link = m.link;
    ASSERT_TRUE(link.OpenComPort(type));
    Put(link, header);
    ASSERT_TRUE(link.SendCommandAckedData(row.CmHNr, row.HInd, mode)) << int(link.gComError);
    const auto writes = m.recorder.DataWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].command, row.CmHNr);
    EXPECT_EQ(writes[0].data, header);
    EXPECT_EQ(link.Form2.ClearBuffer(), 0);  // nothing left unread
  }
}

// One fault of the recorder and the code the routine leaves.
struct CodeCase {
  const char* name;
  // Applied after the port is open and before the exchange, so opening is not disturbed by it.
  std::function<void(sim::SimRecorder&)> fault;
  std::function<bool(LinkSession&)> exchange;
  // The expected gComError. With ceOk the exchange must also return true, with any other code
  // false.
  std::uint8_t code;
};

// Model 33 with a few commands set up so that the routines have a partner of the right form: 9
// answers with a plain status, 52 takes a bare sub-command, 50 takes one followed by three bytes
// of text.
sim::SimModel CodesModel() {
  auto m = sim::SimModelFor(QbxUlvoHrtNr);
  m.commands[9] = {sim::SimForm::Status};
  m.commands[52] = {sim::SimForm::SubCommand, 0};
  m.commands[50] = {sim::SimForm::SubCommand, 3};
  m.commands[14] = {sim::SimForm::AckedData, 1, true};  // a one-byte write the recorder reads back
  return m;
}

// A model-33 recorder with an open port.
struct Rig {
  // A constructor cannot use the ASSERT macros, which return from the function, so the result of
  // opening goes into ok and each user has to check it before going on.
  Rig() : recorder(CodesModel()) {
    link.SelectModel(QbxUlvoHrtNr);  // as the type choice does
    link.settings.gComPort = recorder.DevicePath();
    link.gDelay.SetWaitScale(0);
    recorder.EndReadsItLeavesWaiting(link.Form2.ComPort);
    ok = link.OpenComPort(QbxUlvoHrtNr);
  }
  sim::SimRecorder recorder;
  LinkSession link;
  bool ok = false;
};

// Gives each test an open model-33 link. The two references only shorten access to the rig, which
// must be declared before them.
class ResultCodes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.ok); }
  Rig rig;
  sim::SimRecorder& recorder = rig.recorder;
  LinkSession& link = rig.link;
};

TEST_F(ResultCodes, EveryExchangeGivesItsCodes) {
  auto silent = [](sim::SimRecorder& r) { r.faults.silent = true; };
  auto none = [](sim::SimRecorder&) {};
  // Cuts the recorder's answer after n bytes, so n chooses the step that fails. For the one-byte
  // write of command 14, 2 lets the echo and the acknowledge through, and 3 also the data echo, so
  // that only the read-back is missing.
  auto stallAfter = [](int n) { return [n](sim::SimRecorder& r) { r.faults.stallAfterBytes = n; }; };
  auto badEcho = [](int cmd) { return [cmd](sim::SimRecorder& r) { r.faults.corruptEchoOf = cmd; }; };
  auto refuse = [](int cmd) { return [cmd](sim::SimRecorder& r) { r.faults.refuseCommand = cmd; }; };
  // Sets the status the recorder gives for a command, to show that an unexpected value ends as
  // ceWrongData and not as a refusal.
  auto status = [](int cmd, std::uint8_t s) {
    return [cmd, s](sim::SimRecorder& r) { r.SetStatus(std::uint8_t(cmd), s); };
  };
  // Positions count from 1, as in the buffer: the one-byte write is spoiled at position 1.
  auto badDataEcho = [](int i) { return [i](sim::SimRecorder& r) { r.faults.corruptDataEchoAt = i; }; };
  const Bytes text{'a', 'b', 'c'};
  // Two rules run through the table. A missing acknowledge gives the same code as a missing echo,
  // ceTimeoutOnCommandEcho, and only a shortage after that is ceTimeoutOnData. A refusal is
  // ceRecorderRefused, while any other unexpected status is ceWrongData.
  const CodeCase cases[] = {
      {"SendCommand ok", none, [](LinkSession& l) { return l.SendCommand(10, 4); }, ceOk},
      {"SendCommand silent", silent, [](LinkSession& l) { return l.SendCommand(10, 4); }, ceTimeoutOnCommandEcho},
      {"SendCommand wrong echo", badEcho(10), [](LinkSession& l) { return l.SendCommand(10, 4); }, ceWrongCommandEcho},
      {"SendCommand short",
       [](sim::SimRecorder& r) {
         // Two bytes where the exchange asks for four, so the echo and the acknowledge are fine
         // and the data runs short.
         r.SetAnswer(10, {33, 1});
       },
       [](LinkSession& l) { return l.SendCommand(10, 4); }, ceTimeoutOnData},
      {"SendCommand no answer", stallAfter(1), [](LinkSession& l) { return l.SendCommand(10, 4); },
       ceTimeoutOnCommandEcho},
      {"SendCommandNoAck ok", none, [](LinkSession& l) { return l.SendCommandNoAck(12, 1); }, ceOk},
      {"SendCommandNoAck wrong echo", badEcho(12), [](LinkSession& l) { return l.SendCommandNoAck(12, 1); },
       ceWrongCommandEcho},
      {"SendCommandNoAck short", none, [](LinkSession& l) { return l.SendCommandNoAck(12, 3); }, ceTimeoutOnData},
      {"SendCommandNoAck silent", silent, [](LinkSession& l) { return l.SendCommandNoAck(12, 1); },
       ceTimeoutOnCommandEcho},
      {"GetStatus ok", none, [](LinkSession& l) { return l.SendCommandGetStatus(9); }, ceOk},
      {"GetStatus refused", refuse(9), [](LinkSession& l) { return l.SendCommandGetStatus(9); }, ceRecorderRefused},
      {"GetStatus other", status(9, 0x41), [](LinkSession& l) { return l.SendCommandGetStatus(9); }, ceWrongData},
      {"GetStatus wrong echo", badEcho(9), [](LinkSession& l) { return l.SendCommandGetStatus(9); },
       ceWrongCommandEcho},
      {"GetStatus silent", silent, [](LinkSession& l) { return l.SendCommandGetStatus(9); }, ceTimeoutOnCommandEcho},
      {"AckStatus ok", none, [](LinkSession& l) { return l.SendCommandAckStatus(19); }, ceOk},
      {"AckStatus refused", refuse(19), [](LinkSession& l) { return l.SendCommandAckStatus(19); }, ceRecorderRefused},
      {"AckStatus other", status(19, 0), [](LinkSession& l) { return l.SendCommandAckStatus(19); }, ceWrongData},
      {"AckStatus wrong echo", badEcho(19), [](LinkSession& l) { return l.SendCommandAckStatus(19); },
       ceWrongCommandEcho},
      {"AckStatus no status", stallAfter(1), [](LinkSession& l) { return l.SendCommandAckStatus(19); },
       ceTimeoutOnCommandEcho},
      {"Ack ok", none, [](LinkSession& l) { return l.SendCommandAck(202); }, ceOk},
      {"Ack silent", silent, [](LinkSession& l) { return l.SendCommandAck(202); }, ceTimeoutOnCommandEcho},
      {"EchoedData ok", none, [](LinkSession& l) { return l.SendCommandEchoedData(22, 6, 1, true); }, ceOk},
      {"EchoedData wrong echo", badDataEcho(2), [](LinkSession& l) { return l.SendCommandEchoedData(22, 6, 1, true); },
       ceWrongData},
      {"EchoedData stall", stallAfter(4), [](LinkSession& l) { return l.SendCommandEchoedData(22, 6, 1, true); },
       ceTimeoutOnData},
      {"EchoedData silent", silent, [](LinkSession& l) { return l.SendCommandEchoedData(22, 6, 1, true); },
       ceTimeoutOnCommandEcho},
      {"AckedData ok", none,
       [](LinkSession& l) {
         // The byte to be written has to be in the buffer before the call, since the routine is
         // only told the count.
         l.gIoBuffer[1] = 7;
         return l.SendCommandAckedData(14, 1, 2);
       },
       ceOk},
      {"AckedData wrong echo", badDataEcho(1),
       [](LinkSession& l) {
         l.gIoBuffer[1] = 7;
         return l.SendCommandAckedData(14, 1, 2);
       },
       ceWrongData},
      {"AckedData stall", stallAfter(2),
       [](LinkSession& l) {
         l.gIoBuffer[1] = 7;
         return l.SendCommandAckedData(14, 1, 2);
       },
       ceTimeoutOnData},
      {"AckedData no read-back", stallAfter(3),
       [](LinkSession& l) {
         l.gIoBuffer[1] = 7;
         return l.SendCommandAckedData(14, 1, 2);
       },
       ceTimeoutOnData},
      {"AckedData wrong echo of the command", badEcho(14),
       [](LinkSession& l) { return l.SendCommandAckedData(14, 1, 2); }, ceWrongCommandEcho},
      {"Sub ok", none, [](LinkSession& l) { return l.SendCommandSub(52, 0, 3); }, ceOk},
      {"SubText ok", none, [&](LinkSession& l) { return l.SendCommandSubText(50, 0, 1, text); }, ceOk},
      {"Sub silent", silent, [](LinkSession& l) { return l.SendCommandSub(52, 1, 3); }, ceTimeoutOnCommandEcho},
      {"Blocks wrong CRC", [](sim::SimRecorder& r) { r.faults.corruptBlockCrc = 0; },
       [](LinkSession& l) { return l.SendDataBlocks(95, Bytes(256, 1)); }, ceWrongData},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig fresh;  // a recorder of its own, so that no case sees the last one's leftovers
    ASSERT_TRUE(fresh.ok);
    c.fault(fresh.recorder);
    const bool ok = c.exchange(fresh.link);
    // The result and the code must agree, so a routine that fails without setting a code, or
    // succeeds with an old one, is caught.
    EXPECT_EQ(ok, c.code == ceOk);
    EXPECT_EQ(fresh.link.gComError, c.code) << ComErrorName(fresh.link.gComError);
  }
}

TEST_F(ResultCodes, WrongEchoedByteStillSendsTheRest) {
  // The echo of the second of six bytes comes back wrong. Stopping there would leave the recorder
  // waiting for four more bytes, so the routine goes on to the end and reports ceWrongData
  // afterwards.
  recorder.faults.corruptDataEchoAt = 2;
  Put(link, {1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(link.SendCommandEchoedData(22, 6, 1, true));
  EXPECT_EQ(link.gComError, ceWrongData);
  EXPECT_EQ(recorder.DataWrites(1).at(0).data, (Bytes{1, 2, 3, 4, 5, 6}));
  // After the command the program sends 0x55 of its own, and only then the data.
  EXPECT_EQ(recorder.ReceivedBytes(), (Bytes{22, 0x55, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ResultCodes, SubCommandAndTextFollowTheAcknowledge) {
  recorder.SetAnswer(52, {0x10, 0x20});
  // The 7 is the sub-command that goes out after the 0x55, and the 2 is the number of answer bytes
  // to read.
  ASSERT_TRUE(link.SendCommandSub(52, 2, 7)) << int(link.gComError);
  EXPECT_EQ(Answer(link, 2), (Bytes{0x10, 0x20}));
  const Bytes text{'A', 'R', 'G'};
  // Here 4 is the sub-command and no answer is asked for. The text follows it directly, so the
  // recorder sees 4 and the three letters as one write.
  ASSERT_TRUE(link.SendCommandSubText(50, 0, 4, text)) << int(link.gComError);
  const auto writes = recorder.DataWrites(2);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].data, (Bytes{7}));
  EXPECT_EQ(writes[1].data, (Bytes{4, 'A', 'R', 'G'}));
  EXPECT_EQ(recorder.ReceivedBytes(), (Bytes{52, 0x55, 7, 50, 0x55, 4, 'A', 'R', 'G'}));
}

TEST_F(ResultCodes, WithTheCancelSignalEveryShortReadIsEscActivation) {
  recorder.faults.silent = true;
  // Given once, the signal stays set for the whole loop. A silent recorder alone would end these
  // exchanges with a timeout code, so the signal has to win for the caller to tell a stop by the
  // user from a dead line.
  link.gDelay.Cancel();
  const std::function<bool(LinkSession&)> exchanges[] = {
      [](LinkSession& l) { return l.SendCommand(10, 4); },
      [](LinkSession& l) { return l.SendCommandNoAck(12, 1); },
      [](LinkSession& l) { return l.SendCommandGetStatus(9); },
      [](LinkSession& l) { return l.SendCommandAckStatus(19); },
      [](LinkSession& l) { return l.SendCommandEchoedData(22, 6, 1, true); },
      [](LinkSession& l) { return l.SendCommandAckedData(14, 1, 2); },
  };
  for (const auto& exchange : exchanges) {
    EXPECT_FALSE(exchange(link));
    EXPECT_EQ(link.gComError, ceEscActivation);
  }
}

// The reset pulse of the cable models and the port power of the others, as the
// program drives the modem lines.
struct LineEvent {
  ModemLine line;
  bool on;
  // Needed only to measure how long the reset pulse lasts.
  Clock::time_point at;
};

using enum ModemLine;
using Lines = std::vector<std::pair<ModemLine, bool>>;

// Records each change of the modem lines in order, so a test can compare the whole sequence that
// opening or ending a session produces.
class PortLines : public test::LinkTest {
 protected:
  PortLines() {
    link.Form2.ComPort.setLineHandler([this](ModemLine line, bool on) { events.push_back({line, on, Clock::now()}); });
  }
  // The events without their times, so that a sequence can be compared in one step.
  std::vector<std::pair<ModemLine, bool>> Seen() const {
    std::vector<std::pair<ModemLine, bool>> out;
    for (const auto& e : events) out.emplace_back(e.line, e.on);
    return out;
  }
  std::vector<LineEvent> events;
};

TEST_F(PortLines, CableModelGetsTheResetPulse) {
  UseType(TarvikCTDnr);
  // The pulse is measured, so real waits are needed here. The delays before and after it are 0,
  // which leaves the pulse as the wait that counts.
  link.gDelay.SetWaitScale(1);
  link.settings.gPowerOnDelay = 0;
  link.settings.gMclrTime = 150;
  link.settings.gAfterMclrDelay = 0;
  ASSERT_TRUE(link.OpenAndWakeComPort(TarvikCTDnr));
  // The first two changes come from opening the port. Then RTS goes off for the pulse, DTR is set
  // again and RTS comes back on.
  EXPECT_EQ(Seen(), (Lines{{Dtr, true}, {Rts, true}, {Rts, false}, {Dtr, true}, {Rts, true}}));
  ASSERT_EQ(events.size(), 5u);
  // From RTS off, event 2, to RTS on, event 4. The limit lies 10 ms below the 150 ms set above,
  // which leaves room for timer rounding.
  EXPECT_GE(events[4].at - events[2].at, std::chrono::milliseconds(140));
  EXPECT_TRUE(link.gPortPowered);
}

TEST_F(PortLines, PortPoweredModelGetsNoPulseAndDtrOff) {
  UseType(QbxUlvoHrtNr);
  ASSERT_TRUE(link.OpenAndWakeComPort(QbxUlvoHrtNr));
  // RTS never goes off, so there is no pulse, and DTR stays off from the start.
  EXPECT_EQ(Seen(), (Lines{{Dtr, false}, {Rts, true}}));
}

TEST_F(PortLines, PulseRulesForModels5And28) {
  UseType(QBXCTDNr);
  link.settings.gUseCable = true;  // model 5 on the cable: pulse, DTR on
  ASSERT_TRUE(link.OpenAndWakeComPort(QBXCTDNr));
  EXPECT_EQ(Seen(), (Lines{{Dtr, true}, {Rts, true}, {Rts, false}, {Dtr, true}, {Rts, true}}));
  // Forgets the first opening, so the next comparison sees only the second one.
  events.clear();
  link.settings.gUseCable = false;
  UseType(PTHessalNr);  // the current model 28 gets no pulse although it is a reset model
  ASSERT_TRUE(link.OpenAndWakeComPort(PTHessalNr));
  EXPECT_EQ(Seen(), (Lines{{Dtr, true}, {Rts, true}}));
}

TEST_F(PortLines, EndSessionKeepsPortPoweredModelsPoweredAndClosesTheOthers) {
  UseType(QbxUlvoHrtNr);
  ASSERT_TRUE(link.ConnectRecorder(QbxUlvoHrtNr));
  // Drops the changes made while connecting, so that only those of EndSession are compared.
  events.clear();
  link.EndSession(QbxUlvoHrtNr);
  // The lines are driven as on opening and the port stays open, although the session no longer
  // counts as connected.
  EXPECT_EQ(Seen(), (Lines{{Dtr, false}, {Rts, true}}));
  EXPECT_FALSE(link.gConnected);
  EXPECT_TRUE(link.Form2.ComPort.isOpen());
  link.PowerOffComPort();
  EXPECT_FALSE(link.gPortPowered);
  link.EndSession(TarvikCTDnr);
  EXPECT_FALSE(link.Form2.ComPort.isOpen());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The register operations' one-byte status write goes out through the link session as
// command 14 with that byte.
TEST(RecorderModels, StatusByteGoesOutAsCommand14) {
  ModelLink m(TarvikTDNr);
  RArrayOfLoggerType models{TarvikTDNr};
  // The register operations look up model and firmware in the program-wide current logger, so it
  // has to describe the same recorder as the simulated one.
  ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(models);
  ProgramSession().gCurrentLogger->SetTypeNr(TarvikTDNr);
  ProgramSession().gCurrentLogger->SetRecVersion(gLatestFwVersion[TarvikTDNr]);
  // Guards the premise of the test: if a table change put the newest firmware below the model's
  // layout minimum, the test stops here with a clear reason.
  ASSERT_GE(gLatestFwVersion[TarvikTDNr], gLayoutMinVersion[TarvikTDNr]);
  ASSERT_TRUE(m.link.ConnectRecorder(TarvikTDNr)) << int(m.link.gComError);
  ASSERT_TRUE(SendStatusByte(m.link, 3)) << int(m.link.gComError);
  const auto writes = m.recorder.DataWrites(1);
  // back() on an empty list is undefined, so the test has to stop here when nothing was written.
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().command, 14);
  EXPECT_EQ(writes.back().data, Bytes{3});
  // The logger belongs to the whole program, so it is removed before other tests run.
  ProgramSession().gCurrentLogger.reset();
}

}  // namespace
}  // namespace velmora
