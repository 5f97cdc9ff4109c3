/*
 * Checks how TStatistics sorts six-byte packets into good and erroneous ones and turns arrival
 * gaps into lost-packet counts, and how the poll timing functions round. A typical test picks a
 * method with ResetAndSetMethod, sets the recorder ID or interval it needs, feeds packets through
 * CheckMES4Error and reads the result from Counters. The checker remembers the last ID and arrival
 * time between packets, so call order matters and cases are separated by a fresh object or a
 * reset.
 */
#include "telemetry/packet_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "telemetry/mes_test_packets.h"
#include "telemetry/packet_timing.h"

namespace velmora {
namespace {

using Packet = std::array<uint8_t, 6>;
using test::MatPacket;

// FErrors counts packets while FError counts wrong bytes by position, so one packet can raise
// several FError entries but FErrors only by one. Each reset zeroes the counters, which lets the
// blocks share one object.
TEST(PacketStatistics, FixedPatternsCountErrorsPerBytePosition) {
  TStatistics s;
  s.ResetAndSetMethod(1);  // "01 MES"
  s.CheckMES4Error(Packet{0x80, 0x80, 0x80, 0x80, 0x80, 0x20}, 0);
  s.CheckMES4Error(Packet{0x80, 0x80, 0x80, 0x80, 0x81, 0x20}, 0);
  auto c = s.Counters();
  EXPECT_EQ(c.FOK, 1u);
  EXPECT_EQ(c.FErrors, 1u);
  EXPECT_EQ(c.FError, (std::array<uint32_t, 6>{0, 0, 0, 0, 1, 0}));

  s.ResetAndSetMethod(0);  // "St MES"
  s.CheckMES4Error(Packet{0xFA, 0xE3, 0xE9, 0xDD, 0xB8, 0x37}, 0);
  s.CheckMES4Error(Packet{0xFB, 0xE3, 0xE9, 0xDD, 0xB8, 0x36}, 0);  // two positions wrong: one packet
  c = s.Counters();
  EXPECT_EQ(c.FOK, 1u);
  EXPECT_EQ(c.FErrors, 1u);
  EXPECT_EQ(c.FError, (std::array<uint32_t, 6>{1, 0, 0, 0, 0, 1}));

  s.ResetAndSetMethod(2);  // "85 MES"
  s.CheckMES4Error(Packet{0x55, 0x55, 0x55, 0x55, 0x55, 0x35}, 0);
  EXPECT_EQ(s.Counters().FOK, 1u);

  s.ResetAndSetMethod(4);  // single byte: only the first two bytes count
  // Passes although bytes 3 to 6 match no pattern; the next packet fails on its second byte, 0x03,
  // which is index 1 of FError.
  s.CheckMES4Error(Packet{0xE2, 0x01, 0x12, 0x34, 0x56, 0x78}, 0);
  s.CheckMES4Error(Packet{0xE2, 0x03, 0x00, 0x00, 0x00, 0x00}, 0);
  c = s.Counters();
  EXPECT_EQ(c.FOK, 1u);
  EXPECT_EQ(c.FError, (std::array<uint32_t, 6>{0, 1, 0, 0, 0, 0}));
}

TEST(PacketStatistics, MatFirstByteCarriesMarkerAndRecorderId) {
  struct Case {
    uint8_t first;
    bool error;
  };
  // With recorder 3 expected, 0x84 carries ID 4 and 0x03 lacks the 0x80 marker. 0xF3 passes
  // because bits 4-6 belong to the measurement ID and must not affect this check.
  for (Case k : {Case{0x83, false}, Case{0x84, true}, Case{0x03, true}, Case{0xF3, false}}) {
    TStatistics s;
    s.ResetAndSetMethod(kMethodMat);
    s.SetRecID(3);
    s.CheckMES4Error(Packet{k.first, 0x80, 0x80, 0x80, 0x80, 0x20}, 0);
    // The cast prints the byte as a number on failure; a uint8_t would be streamed as a character.
    EXPECT_EQ(s.Counters().FError[0], k.error ? 1u : 0u) << int(k.first);
    EXPECT_EQ(s.Counters().FErrors, k.error ? 1u : 0u) << int(k.first);
  }
}

// Measurement IDs in arrival order, and which packets count as erroneous.
struct SequenceCase {
  // The first ID has no predecessor, so 5, 9 or 16383 can open a sequence without an error.
  std::vector<int> ids;
  uint32_t errors;
};

TEST(PacketStatistics, MatSequenceChecksIdsAndTheWrap) {
  const SequenceCase cases[] = {
      {{5, 6, 6, 7}, 0},               // a repeated ID is accepted
      {{5, 7}, 1},                     // one missing
      {{16383, 0}, 0},                 // the 14-bit counter wrapped
      {{16383, 1}, 0},   {{9, 1}, 0},  // the transmitter restarted
      {{9, 4}, 1},
  };
  for (const SequenceCase& k : cases) {
    TStatistics s;
    s.ResetAndSetMethod(kMethodMat);
    s.SetRecID(1);
    // The arrival time stays 0 and no interval is set, so only the IDs can cause errors here.
    for (int id : k.ids) s.CheckMES4Error(MatPacket(1, id), 0);
    EXPECT_EQ(s.Counters().FErrors, k.errors) << k.ids.front() << " then " << k.ids.back();
  }
}

TEST(PacketStatistics, PacketAfterAnErroneousOneIsNotComparedWithIt) {
  TStatistics s;
  s.ResetAndSetMethod(kMethodMat);
  s.SetRecID(1);
  s.CheckMES4Error(MatPacket(1, 9), 0);
  s.CheckMES4Error(MatPacket(1, 4), 0);  // wrong: 9 then 4
  // An erroneous packet does not become the reference. Compared with 4, the 2 would be a second
  // error; instead it is accepted and the following 3 is checked against it.
  s.CheckMES4Error(MatPacket(1, 2), 0);  // not compared with 4
  s.CheckMES4Error(MatPacket(1, 3), 0);
  EXPECT_EQ(s.Counters().FErrors, 1u);
  EXPECT_EQ(s.Counters().FOK, 3u);
  EXPECT_EQ(s.Counters().FLastCount, 3u);
}

TEST(PacketStatistics, LostWindowsOnlyBeyondOneAndThreeQuarterIntervals) {
  struct Case {
    double third;  // arrival of the third packet; the first two at 0 and 1 interval
    uint32_t windows, packs;
  };
  // With r as the gap to the previous packet in intervals, a gap above 1.75 loses trunc(r - 1.75)
  // + 1 packets. Arrival 3.75 gives r = 2.75, so trunc(1.0) + 1 = 2; arrival 2.75 gives exactly
  // 1.75, which is not yet a loss.
  for (Case k : {Case{3.0, 1, 1}, Case{3.75, 1, 2}, Case{4.8, 1, 3}, Case{2.75, 0, 0}, Case{1.5, 0, 0}}) {
    TStatistics s;
    s.ResetAndSetMethod(1);
    s.SetMeasurementInterval(1.0);
    const Packet ok{0x80, 0x80, 0x80, 0x80, 0x80, 0x20};
    s.CheckMES4Error(ok, 0.0);
    s.CheckMES4Error(ok, 1.0);
    s.CheckMES4Error(ok, k.third);
    EXPECT_EQ(s.Counters().FPackLostError, k.windows) << k.third;
    EXPECT_EQ(s.Counters().FPackLostCountError, k.packs) << k.third;
    // The total includes the lost packs besides the three received.
    EXPECT_EQ(s.Total(), 3u + k.packs) << k.third;
  }
}

TEST(PacketStatistics, FirstPacketAfterAResetNeverCountsALostWindow) {
  TStatistics s;
  s.SetMeasurementInterval(1.0);
  const Packet st{0xFA, 0xE3, 0xE9, 0xDD, 0xB8, 0x37};
  s.CheckMES4Error(st, 0.0);
  // Forgets the previous arrival but keeps the interval, so the gap from 0 to 10 is ignored and
  // the one from 10 to 20 is counted.
  s.ResetAndSetMethod(0);
  s.CheckMES4Error(st, 10.0);
  EXPECT_EQ(s.Counters().FPackLostError, 0u);
  s.CheckMES4Error(st, 20.0);
  EXPECT_EQ(s.Counters().FPackLostError, 1u);
  EXPECT_EQ(s.Counters().FPackLostCountError, 9u);  // r = 10: trunc(8.25) + 1
}

TEST(PacketStatistics, NoIntervalChosenCountsNoLostWindowAndDoesNotFail) {
  TStatistics s;
  const Packet st{0xFA, 0xE3, 0xE9, 0xDD, 0xB8, 0x37};
  for (double t : {0.0, 5.0, 50.0}) s.CheckMES4Error(st, t);
  EXPECT_EQ(s.Counters().FOK, 3u);
  EXPECT_EQ(s.Counters().FPackLostError, 0u);
}

TEST(PacketStatistics, ResetKeepsRecorderIdAndIntervalAndTextListsEveryCounter) {
  TStatistics s;
  s.ResetAndSetMethod(kMethodMat);
  s.SetRecID(3);
  s.SetMeasurementInterval(0.5);
  s.CheckMES4Error(Packet{0x84, 0x80, 0x80, 0x80, 0x80, 0x20}, 0);
  EXPECT_EQ(s.ToString(),
            "Total received: 1\r\nPacks with errors: 1\r\nLost windows: 0\r\nLost packs: 0\r\n"
            "Error byte 1: 1\r\nError byte 2: 0\r\nError byte 3: 0\r\nError byte 4: 0\r\n"
            "Error byte 5: 0\r\nError byte 6: 0\r\n");
  s.ResetAndSetMethod(kMethodMat);
  EXPECT_EQ(s.MeasurementInterval(), 0.5);
  s.CheckMES4Error(Packet{0x83, 0x80, 0x80, 0x80, 0x80, 0x20}, 0);  // ID 3 still expected
  EXPECT_EQ(s.Counters().FErrors, 0u);
  EXPECT_THROW(s.ResetAndSetMethod(5), std::invalid_argument);
}

TEST(PollPeriod, PacketTimeAndPollWait) {
  // Before any configuration: 0.7 ms rounds to 1, so the period is 1 ms plus the interval.
  EXPECT_EQ(PacketTimeMs(0, 0), 1);
  EXPECT_EQ(PollWaitMs(0, 0, 100, 0), 101);
  // 700 + 1700 µs: 2.4 × 46 + 0.7 = 111.1 ms.
  EXPECT_EQ(PacketTimeMs(700, 1700), 111);
  // 111 + 100 - 30.4 = 180.6, rounded to 181: the time the exchange already took is deducted from
  // the period.
  EXPECT_EQ(PollWaitMs(700, 1700, 100, 30.4), 181);
  EXPECT_EQ(PollWaitMs(0, 0, 0, 1.0), 0);      // interval 0 polls back to back
  EXPECT_LT(PollWaitMs(0, 0, 100, 250.0), 0);  // a slow exchange: the next poll at once
  // Uses the unrounded packet time, 100 + 111.1 ms, divided by the milliseconds in a day, whereas
  // PollWaitMs works in whole milliseconds.
  EXPECT_DOUBLE_EQ(ExpectedPacketIntervalDays(100, 700, 1700), 211.1 / 86400000.0);
  EXPECT_DOUBLE_EQ(ExpectedPacketIntervalDays(100, 0, 0), 100.7 / 86400000.0);
}

}  // namespace
}  // namespace velmora
