/*
 * Checks the 8-bit chain on known values, then the verdict on whole packets whose trailers are
 * made by the simulator's check functions. Both trailer forms carry the packet number first,
 * followed by one chain byte or two CRC bytes.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "link/packet_check.h"
#include "sim/sim_memory.h"

using namespace velmora;

TEST(PacketCheck, EightBitChain) {
  const uint8_t abc[] = {1, 2, 3};
  EXPECT_EQ(Crc8Chain(abc), 6);
  EXPECT_EQ(Crc8Step(1, 0), 7);
  EXPECT_EQ(Crc8Step(15, 0), 45);
  const uint8_t one[] = {200};
  EXPECT_EQ(Crc8Chain(one), 200);  // a single byte is its own check
}

TEST(PacketCheck, TrailerVerdicts) {
  std::vector<uint8_t> data(256);
  std::iota(data.begin(), data.end(), 0);
  for (int trailer : {2, 3}) {
    SCOPED_TRACE(trailer);
    auto packet = data;
    packet.push_back(17);
    if (trailer == 2) {
      packet.push_back(sim::SimChainCheck(data));
    } else {
      const uint16_t crc = sim::SimCrc16(data);
      // The CRC goes high byte first.
      packet.push_back(uint8_t(crc >> 8));
      packet.push_back(uint8_t(crc));
    }
    EXPECT_EQ(CheckPacket(packet, trailer, 17), TPacketVerdict::Good);
    EXPECT_EQ(CheckPacket(packet, trailer, 18), TPacketVerdict::BadNumber);
    EXPECT_EQ(CheckPacket(packet, trailer, 17 + 256), TPacketVerdict::BadNumber);  // never wraps
    // The flipped bit is in the data, so the number still matches and the check alone decides the
    // verdict.
    packet[100] ^= 0x10;
    EXPECT_EQ(CheckPacket(packet, trailer, 17), TPacketVerdict::BadCheck);
  }
}
