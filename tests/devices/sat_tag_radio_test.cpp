// The radio sequences of the satellite tag against the simulated tag: downlink messages,
// interrupt-line polls, sessions waiting for the satellite's go-ahead and acknowledgement,
// and the endless sequences ended by Kill at a hold of the simulated tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "devices/sat_tag_radio.h"
#include "sat_tag_fixture.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A downlink message: length field in bits, 28-bit address, service, data, then its check
// (two bytes the tag does not compute).
Bytes Message(std::uint32_t bits, std::uint32_t address, std::uint8_t service, Bytes data,
              std::uint16_t fcs = 0xC0DE) {
  Bytes m{std::uint8_t(bits >> 16),
          std::uint8_t(bits >> 8),
          std::uint8_t(bits),
          std::uint8_t(address >> 20),
          std::uint8_t(address >> 12),
          std::uint8_t(address >> 4),
          std::uint8_t((address & 0x0F) << 4 | 0x03),
          service};
  m.insert(m.end(), data.begin(), data.end());
  m.push_back(std::uint8_t(fcs >> 8));
  m.push_back(std::uint8_t(fcs));
  m.resize(27, 0);
  return m;
}

TEST(SatTagDownlink, MessagesAreDecodedAndTheirFrameCheckKept) {
  const auto goAhead = TDownlinkMessage::Create(Message(56, 18, 2, {}));
  ASSERT_TRUE(goAhead);
  EXPECT_TRUE(goAhead->IsForMe());
  EXPECT_TRUE(goAhead->IsGoAhead());
  EXPECT_FALSE(goAhead->IsAcknowledgement());
  EXPECT_TRUE(goAhead->FData.empty());
  EXPECT_EQ(goAhead->FSC, 3);

  const Bytes three = Message(80, kPtHessalPlatformAddress, 1, {0xA1, 0xA2, 0xA3});
  const auto ack = TDownlinkMessage::Create(three);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->FData, (Bytes{0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(ack->FFCS, three[11] << 8 | three[12]);
  EXPECT_TRUE(ack->IsForMe());
  EXPECT_TRUE(ack->IsAcknowledgement());

  const auto other = TDownlinkMessage::Create(Message(56, 256, 2, {}));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->IsForMe());

  EXPECT_FALSE(TDownlinkMessage::Create(Message(55, 18, 2, {})));
  EXPECT_FALSE(TDownlinkMessage::Create(Message(200, 18, 2, Bytes(18))));
  EXPECT_TRUE(TDownlinkMessage::Create(Message(199, 18, 2, Bytes(17))));
  // The frame check is the satellite's: it is kept as received, whatever its value.
  for (const std::uint16_t fcs : {std::uint16_t(0x0000), std::uint16_t(0x31C3), std::uint16_t(0xFFFF)}) {
    const auto kept = TDownlinkMessage::Create(Message(56, 18, 2, {}, fcs));
    ASSERT_TRUE(kept) << fcs;
    EXPECT_EQ(kept->FFCS, fcs);
  }
}

class SatTagRadioTest : public ::testing::Test, protected test::SatTagLink {
 protected:
  void SetUp() override { Connect(); }
  int Served(std::uint8_t code) const {
    const auto served = tag.SimpleCommands();
    return int(std::count(served.begin(), served.end(), code));
  }
  // Runs an endless sequence on its own thread until Kill.
  template <typename Run>
  void RunUntilKilled(Run run) {
    worker = std::thread([this, run] {
      try {
        run();
      } catch (const TPtHessalAbort&) {
        aborted = true;
      }
    });
  }
  void TearDown() override {
    driver.Kill();
    recorder.hold.Release();
    if (worker.joinable()) worker.join();
  }
  test::TempDir dir;
  TPtHessal driver{link, layout, dir.path()};
  std::thread worker;
  std::atomic<bool> aborted{false};
};

TEST_F(SatTagRadioTest, ReadIntLinesPollsUntilLineOneOrTheTimeIsUp) {
  EXPECT_FALSE(driver.ReadIntLines(1, false));
  EXPECT_EQ(Served(97), 1);
  EXPECT_FALSE(driver.ReadIntLines(0, false));
  EXPECT_EQ(Served(97), 1);
  tag.QueueInterruptLines({2, 0, 1});
  EXPECT_TRUE(driver.ReadIntLines(5, true));
  EXPECT_EQ(Served(97), 4);
  EXPECT_EQ(Served(64), 2) << "the register after each poll without line 1";
}

// The satellite's go-ahead counts whatever two bytes of frame check it carries.
TEST_F(SatTagRadioTest, TheGoAheadOfTheSatelliteEndsTheWaitWhateverItsFrameCheck) {
  tag.QueueInterruptLines({1, 0, 1});  // the request's line, then the message
  tag.QueueRxMessage(Message(56, 18, 2, {}, 0x1234));
  EXPECT_TRUE(driver.OpenSessionAndWaitGoAhead());
  EXPECT_EQ(Served(63), 1);
}

TEST_F(SatTagRadioTest, ASessionWaitsForTheGoAheadAddressedToTheTag) {
  tag.QueueInterruptLines({1, 0, 2, 1, 1});           // the request's line, then two messages
  tag.QueueRxMessage(Message(56, 0x0ABCDEF, 2, {}));  // for another platform
  tag.QueueRxMessage(Message(56, 18, 2, {}));
  EXPECT_TRUE(driver.OpenSessionAndWaitGoAhead());
  EXPECT_EQ(Served(63), 2);

  tag.QueueInterruptLines({1, 1});
  tag.QueueRxMessage(Message(56, 18, 1, {}));  // an acknowledgement
  tag.refused.insert(63);                      // that cannot be read
  EXPECT_FALSE(driver.OpenSessionAndWaitGoAhead());
}

TEST_F(SatTagRadioTest, ATransmissionWaitsForItsAcknowledgement) {
  tag.QueueInterruptLines({1, 1});
  tag.QueueRxMessage(Message(80, kPtHessalPlatformAddress, 1, {1, 2, 3}));
  EXPECT_TRUE(driver.TransmitAndWaitAcknowledgement());
  EXPECT_EQ(tag.Written(103), Bytes{0}) << "the standard package with its counter";
}

TEST_F(SatTagRadioTest, AReceiveLoopFailsOnlyWhenNoMessageCame) {
  tag.QueueInterruptLines({1});
  tag.QueueRxMessage(Message(56, 18, 2, {}));
  EXPECT_TRUE(driver.ReceiveDataFromSatellite_loop(3));
  EXPECT_EQ(driver.RxBuffer()[7], 2);

  tag.QueueInterruptLines({1});
  tag.refused.insert(63);
  EXPECT_TRUE(driver.ReceiveDataFromSatellite_loop(3)) << "a message came; its read failed on its own";
  EXPECT_EQ(Served(63), 2);
  EXPECT_FALSE(driver.ReceiveDataFromSatellite_loop(1)) << "no line 1: a time-out";
}

TEST_F(SatTagRadioTest, LomarModeLeavesAMessageMarkedNotToBeReadAndClearsTheLines) {
  tag.interruptLines = 1;
  tag.intRegister = {0, 0x20, 0};
  recorder.hold.BeforeAnswerTo(96);  // the first clearing of the lines
  RunUntilKilled([this] { driver.LomarMode(); });
  ASSERT_TRUE(recorder.hold.WaitHolding());
  EXPECT_EQ(Served(63), 0);
  driver.Kill();
  recorder.hold.Release();
  worker.join();
  EXPECT_TRUE(aborted);
}

TEST_F(SatTagRadioTest, PeriodicArgos2TransmissionsGoOnUntilKilled) {
  recorder.hold.BeforeAnswerTo(69);
  RunUntilKilled([this] { driver.TransmitDataToArgos2_(0); });
  ASSERT_TRUE(recorder.hold.WaitHolding());
  recorder.hold.Release();
  recorder.hold.BeforeAnswerTo(69);
  ASSERT_TRUE(recorder.hold.WaitHolding()) << "a second transmission";
  EXPECT_EQ(Served(74), 1) << "Argos-2 mode once";
  driver.Kill();
  recorder.hold.Release();
  worker.join();
  EXPECT_TRUE(aborted);
}

TEST_F(SatTagRadioTest, SetupAndMeasurementPairs) {
  EXPECT_TRUE(driver.OnlineSetup());
  tag.refused.insert(35);
  EXPECT_FALSE(driver.OnlineSetup());
  EXPECT_EQ(Served(42), 1) << "the gain correction only after the offset's";
  TPtHessalPrimaryMeasurement p;
  TPtHessalSecondaryMeasurement s;
  EXPECT_TRUE(driver.OnlineTakeMeasurement(p, s));
  EXPECT_EQ(s.FTiltY, 0x33);
  ASSERT_TRUE(driver.SWReset());
  EXPECT_TRUE(driver.IsRegister1Active());
}

}  // namespace
}  // namespace velmora
