/*
 * Drives the command layer of a link session against a simulated recorder and checks both ends of
 * the line. A test sets a fault or a canned answer on the recorder, runs one exchange, then looks
 * at the result, the code left in gComError and the bytes the recorder received. Payload travels
 * through gIoBuffer starting at index 1, both for answers and for data to be written. On the wire
 * the program acknowledges with 0x55 and ends a transfer with 0xCC. Most tests call Open first,
 * while the connection tests leave opening the port to ConnectRecorder.
 */
#include "link_fixture.h"
#include "sim/sim_models.h"

#include <chrono>
#include <numeric>
#include <thread>

namespace velmora {
namespace {

using test::LinkTest;
using Bytes = std::vector<std::uint8_t>;

TEST_F(LinkTest, SilentLineGetsThreePromptsThenTimeoutOnEcho) {
  recorder.faults.silent = true;
  EXPECT_FALSE(link.ConnectRecorder(33));
  EXPECT_EQ(link.gComError, ceTimeoutOnCommandEcho);
  // Each prompt is a zero byte. Command 12 must not follow, since no prompt was answered.
  EXPECT_EQ(recorder.ReceivedBytes(), (Bytes{0x00, 0x00, 0x00}));
  EXPECT_FALSE(link.gConnected);
  // A port-powered model keeps the port open and powered after the session ends.
  EXPECT_TRUE(link.Form2.ComPort.isOpen());
  EXPECT_TRUE(link.gPortPowered);
}

TEST_F(LinkTest, SilentLineClosesThePortOfACableModel) {
  recorder.faults.silent = true;
  // Model 21 stands for the models not powered through the port, so a failed connect has to close
  // the port and drop its power.
  UseType(21);
  EXPECT_FALSE(link.ConnectRecorder(21));
  EXPECT_EQ(link.gComError, ceTimeoutOnCommandEcho);
  EXPECT_FALSE(link.Form2.ComPort.isOpen());
  EXPECT_FALSE(link.gPortPowered);
}

TEST_F(LinkTest, ConnectBringsTheRecorderIntoPcMode) {
  EXPECT_TRUE(link.ConnectRecorder(33)) << int(link.gComError);
  EXPECT_TRUE(link.gConnected);
  // One answered prompt is enough; command 12 then asks for PC mode.
  EXPECT_EQ(recorder.ReceivedBytes(), (Bytes{0x00, 12}));
}

TEST_F(LinkTest, WrongPcModeAnswerIsWrongData) {
  recorder.SetAnswer(12, {5});
  EXPECT_FALSE(link.ConnectRecorder(33));
  EXPECT_EQ(link.gComError, ceWrongData);
  EXPECT_FALSE(link.gConnected);
}

TEST_F(LinkTest, IdentityAnswerArrivesAfterTheAcknowledge) {
  Open();
  ASSERT_TRUE(link.SendCommand(10, 4)) << int(link.gComError);
  // The answer holds model 33, firmware 1 and the serial number with its low byte first: 1234 is
  // 0x04D2, so 0xD2 comes before 0x04.
  EXPECT_EQ(Bytes(link.gIoBuffer.begin() + 1, link.gIoBuffer.begin() + 5), (Bytes{33, 1, 1234 & 0xFF, 1234 >> 8}));
  EXPECT_EQ(recorder.ReceivedBytes(), (Bytes{10, 0x55}));
}

TEST_F(LinkTest, ShortAndMissingAnswersAreClassified) {
  Open();
  // Two bytes where four are expected: the echo was right, so the failure counts as missing data.
  recorder.SetAnswer(10, {33, 1});
  EXPECT_FALSE(link.SendCommand(10, 4));
  EXPECT_EQ(link.gComError, ceTimeoutOnData);
  // The short answer is still set, but the echo is checked before any data, so the wrong echo
  // decides the code. In the same way the silent line below hides both earlier faults.
  recorder.faults.corruptEchoOf = 10;
  EXPECT_FALSE(link.SendCommand(10, 4));
  EXPECT_EQ(link.gComError, ceWrongCommandEcho);
  recorder.faults.silent = true;
  EXPECT_FALSE(link.SendCommand(10, 4));
  EXPECT_EQ(link.gComError, ceTimeoutOnCommandEcho);
}

// Model 13 takes its command 2 only in PC mode, asked for each time; the command's echo is read
// however soon it comes back (it was once discarded with what PC mode left on the line).
class ModelThirteenLink : public LinkTest {
 protected:
  // The simulated recorder and the link each need the model, and the two must agree.
  ModelThirteenLink() : LinkTest(sim::SimModelFor(QBXTiskNr)) { link.SelectModel(QBXTiskNr); }
};

TEST_F(ModelThirteenLink, CommandTwoGoesAfterPcModeAndKeepsItsEcho) {
  ASSERT_TRUE(link.ConnectRecorder(QBXTiskNr)) << int(link.gComError);
  // Drops the bytes of the connect, so that the log starts with the first exchange.
  recorder.ClearLog();
  // A lost echo depends on timing, so one exchange could pass by luck; many in a row make such a
  // race likely to show.
  constexpr int kExchanges = 200;
  for (int i = 0; i < kExchanges; ++i) {
    ASSERT_TRUE(link.SendCommand(2, 2)) << "exchange " << i << ", code " << int(link.gComError);
    ASSERT_EQ(Bytes(link.gIoBuffer.begin() + 1, link.gIoBuffer.begin() + 3), (Bytes{0x23, 0x01}));
  }
  const Bytes wire = recorder.ReceivedBytes();
  // Three bytes for each exchange: PC mode, the command and the acknowledge. A retry or an extra
  // prompt would break the count of 600.
  ASSERT_EQ(wire.size(), 3u * kExchanges);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 3), (Bytes{12, 2, 0x55}));
}

TEST_F(LinkTest, CommandWithoutAnswerSucceedsAfterTheAcknowledge) {
  Open();
  recorder.SetAnswer(10, {});
  EXPECT_TRUE(link.SendCommand(10, 0));
  EXPECT_EQ(link.gComError, ceOk);
}

TEST_F(LinkTest, StatusAnswersGiveTheirCodes) {
  Open();
  EXPECT_TRUE(link.SendCommandGetStatus(9));
  recorder.faults.refuseCommand = 9;
  EXPECT_FALSE(link.SendCommandGetStatus(9));
  EXPECT_EQ(link.gComError, ceRecorderRefused);
  recorder.faults.refuseCommand = -1;
  // 0x41 is neither success nor the refusal status, so it is reported as wrong data and not as a
  // refusal.
  recorder.SetStatus(9, 0x41);
  EXPECT_FALSE(link.SendCommandGetStatus(9));
  EXPECT_EQ(link.gComError, ceWrongData);

  recorder.faults.refuseCommand = 18;
  EXPECT_FALSE(link.SendCommandAckStatus(18));
  EXPECT_EQ(link.gComError, ceRecorderRefused);
  // The refusing status byte stays in the buffer, where a caller can still read it.
  EXPECT_EQ(link.gIoBuffer[1], 0x33);
}

TEST_F(LinkTest, AcknowledgeProbe) {
  Open();
  EXPECT_TRUE(link.CommandAnswersAck(0));
  // An answer one off from 0x55 shows that the probe compares the value and does not merely wait
  // for some byte.
  recorder.SetAnswer(10, {0x56});
  EXPECT_FALSE(link.CommandAnswersAck(10));
  recorder.faults.silent = true;
  EXPECT_FALSE(link.CommandAnswersAck(0));
}

TEST_F(LinkTest, AckedWriteOfCommand41OnModel33EndsWithEndOfTransfer) {
  Open();
  const Bytes data{1, 2, 3, 4, 5, 6};
  std::copy(data.begin(), data.end(), link.gIoBuffer.begin() + 1);
  ASSERT_TRUE(link.SendCommandAckedData(41, 6, 1)) << int(link.gComError);
  auto writes = recorder.DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, data);
  // Five data bytes are each closed with 0x55 and the sixth with 0xCC. Command 8 in the next test
  // closes its last byte with 0x55 as well.
  EXPECT_EQ(writes[0].terminators, (Bytes{0x55, 0x55, 0x55, 0x55, 0x55, 0xCC}));
}

TEST_F(LinkTest, AckedWriteOfCommand8AlwaysAcknowledges) {
  Open();
  const Bytes data{9, 8, 7, 6};
  std::copy(data.begin(), data.end(), link.gIoBuffer.begin() + 1);
  ASSERT_TRUE(link.SendCommandAckedData(8, 4, 1)) << int(link.gComError);
  EXPECT_EQ(recorder.DataWrites(1).at(0).terminators, (Bytes{0x55, 0x55, 0x55, 0x55}));
}

TEST_F(LinkTest, AckedWriteStopsAtAWrongEchoWithEndOfTransfer) {
  Open();
  const Bytes data{9, 8, 7, 6};
  std::copy(data.begin(), data.end(), link.gIoBuffer.begin() + 1);
  recorder.faults.corruptDataEchoAt = 2;
  EXPECT_FALSE(link.SendCommandAckedData(8, 4, 1));
  EXPECT_EQ(link.gComError, ceWrongData);
  // The first byte was echoed correctly and got 0x55; the second came back wrong and got 0xCC.
  // With only two terminators logged, the remaining two bytes were not sent.
  EXPECT_EQ(recorder.DataWrites(1).at(0).terminators, (Bytes{0x55, 0xCC}));
}

TEST_F(LinkTest, AckedWriteChecksTheReadBack) {
  Open();
  link.gIoBuffer[1] = 0x12;
  link.gIoBuffer[2] = 0x34;
  EXPECT_TRUE(link.SendCommandAckedData(20, 2, 2)) << int(link.gComError);
}

TEST_F(LinkTest, AckedWriteLeavesTheUsersEchoOptionsAsTheyWere) {
  Open();
  UseType(0);  // not port-powered: the write forces the checks on for itself
  link.settings.gCheckDataEchoSnms = false;
  link.settings.gCheckDataEchoUpdate = false;
  recorder.faults.corruptDataEchoAt = 1;
  link.gIoBuffer[1] = 0x42;
  EXPECT_FALSE(link.SendCommandAckedData(14, 1, 1));  // the forced check saw the wrong echo
  EXPECT_EQ(link.gComError, ceWrongData);
  // The write fails here, so this also covers putting the options back on the error path.
  EXPECT_FALSE(link.settings.gCheckDataEchoSnms);
  EXPECT_FALSE(link.settings.gCheckDataEchoUpdate);
}

TEST_F(LinkTest, BlockUploadSendsCountBlocksAndEnd) {
  Open();
  Bytes data(512);
  // The values run from 0 to 255 twice, so a lost or shifted byte would show in the comparison.
  std::iota(data.begin(), data.end(), 0);
  ASSERT_TRUE(link.SendDataBlocks(95, data)) << int(link.gComError);
  EXPECT_EQ(link.gComError, ceOk);
  EXPECT_EQ(recorder.Uploaded(), data);
  auto received = recorder.ReceivedBytes();
  EXPECT_EQ(Bytes(received.begin(), received.begin() + 6), (Bytes{95, 0x55, 0x00, 0x02, 0x00, 0x00}));
  EXPECT_EQ(received.back(), 0xCC);
}

TEST_F(LinkTest, FailedBlockUploadLeavesAFailureCode) {
  Open();
  recorder.faults.corruptBlockCrc = 1;
  Bytes data(512, 0xAB);
  EXPECT_FALSE(link.SendDataBlocks(95, data));
  EXPECT_EQ(link.gComError, ceWrongData);
  // The checksum fault is taken back first, so that the second upload fails from silence alone.
  recorder.faults.corruptBlockCrc = -1;
  recorder.faults.silent = true;
  EXPECT_FALSE(link.SendDataBlocks(95, data));
  EXPECT_NE(link.gComError, ceOk);
}

TEST_F(LinkTest, CancelEndsABlockedReadAtOnceWithEscActivation) {
  Open();
  // Longer than the 15 seconds allowed below, so a read that ignored Cancel and ran into its
  // time-out would fail the test.
  link.settings.gCommandTimeout = 20000;
  ASSERT_TRUE(link.OpenComPort(33));
  // The recorder holds its echo; Cancel comes once the program waits for it.
  recorder.hold.BeforeAnswerTo(10);
  std::thread canceller([&] {
    ASSERT_TRUE(recorder.hold.WaitHolding());
    while (!link.Form2.ComPort.readPending()) std::this_thread::yield();
    link.gDelay.Cancel();
    recorder.hold.Release(false);
  });
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(link.SendCommand(10, 4));
  // The thread uses the link and the recorder by reference, so it has to end before the results
  // are read and the fixture is torn down.
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15)) << "not the 20 s time-out";
  EXPECT_EQ(link.gComError, ceEscActivation);
}

TEST_F(LinkTest, OpenFailureIsADeviceErrorNamingThePort) {
  link.settings.gComPort = "/dev/velmora-missing";
  EXPECT_FALSE(link.ConnectRecorder(33));
  EXPECT_EQ(link.gComError, ceDeviceError);
  EXPECT_NE(link.gPortErrorText.find("/dev/velmora-missing"), std::string::npos);
  EXPECT_FALSE(link.gPortPowered);
}

class LinkAtModelBaud : public LinkTest {
 protected:
  // Static because its result is an argument to the base class constructor, which runs before this
  // object exists.
  static sim::SimModel model() {
    sim::SimModel m;
    m.baud = 19200;
    return m;
  }
  LinkAtModelBaud() : LinkTest(model()) {}
};

TEST_F(LinkAtModelBaud, RecorderHearsOnlyItsOwnRate) {
  // At another rate the recorder does not understand the prompts, so the failure looks just like a
  // silent line. Only the rate changes before the second attempt, which then succeeds.
  link.settings.gBaudRate = 9600;
  EXPECT_FALSE(link.ConnectRecorder(33));
  EXPECT_EQ(link.gComError, ceTimeoutOnCommandEcho);
  link.settings.gBaudRate = 19200;
  EXPECT_TRUE(link.ConnectRecorder(33)) << int(link.gComError);
}

}  // namespace
}  // namespace velmora
