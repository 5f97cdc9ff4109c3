/*
 * A simulated recorder memory is driven one received byte at a time and its answers are compared
 * with the memory and with the program's own packet arithmetic. A session opens with a command
 * byte that is echoed, 'U' fetches the next packet, '3' repeats the last one and 0xCC ends the
 * session. The server remembers its position between bytes, so the order of the Receive calls is
 * part of each test.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "link/packet_layout.h"
#include "sim/sim_memory.h"

using namespace velmora;
using namespace velmora::sim;

namespace {

// The i / 256 term makes neighbouring packets differ. 256 × 7 is a multiple of 256, so without it
// each 256-byte packet would hold the same bytes and a wrong offset would pass unseen; with it
// byte 0 is 0 and byte 256 is 1.
std::vector<uint8_t> Memory(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t(i * 7 + i / 256);
  return m;
}

}  // namespace

TEST(SimMemory, ChecksAsTheFirmwareComputesThem) {
  const uint8_t abc[] = {1, 2, 3};
  EXPECT_EQ(SimChainCheck(abc), 6);
  const std::string digits = "123456789";
  // The digits 1 to 9 are the customary test string for telling CRC variants apart.
  EXPECT_EQ(SimCrc16(std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size())), 0xFEE8);
}

TEST(SimMemory, ServesPacketsResendsAndEnds) {
  SimMemoryServer s(Memory(1000), SimPacketFormat::Flat(2));
  EXPECT_EQ(s.Receive(7), std::vector<uint8_t>{7});
  auto p1 = s.Receive('U');
  ASSERT_EQ(p1.size(), 258u);
  EXPECT_EQ(p1[256], 0);
  // The check covers the 256 data bytes but not the packet number behind them. The number counts
  // from 0, so the first packet carries 0.
  EXPECT_EQ(p1[257], SimChainCheck(std::span(p1).first(256)));
  EXPECT_EQ(s.Receive('3'), p1);
  auto p2 = s.Receive('U');
  EXPECT_EQ(p2[0], Memory(1000)[256]);
  EXPECT_EQ(p2[256], 1);
  EXPECT_TRUE(s.Busy());
  EXPECT_TRUE(s.Receive(0xCC).empty());
  EXPECT_FALSE(s.Busy());
  EXPECT_TRUE(s.endByteSeen());
  EXPECT_EQ(s.resendRequests(), 1);
}

TEST(SimMemory, ResumeStartsAtTheAddressedPacket) {
  const auto memory = Memory(4000);
  SimMemoryServer s(memory, SimPacketFormat::Flat(3));
  EXPECT_EQ(s.Receive('1'), std::vector<uint8_t>{'1'});
  EXPECT_TRUE(s.Receive('U').empty());
  // The answer waits for the fourth address byte. 00 04 00 00 selects offset 1024 = 4 × 256, which
  // is packet 5 counted from 1 and number 4 on the wire.
  for (uint8_t b : {0x00, 0x04, 0x00}) EXPECT_TRUE(s.Receive(b).empty());
  const auto p5 = s.Receive(0x00);
  ASSERT_EQ(p5.size(), 259u);
  EXPECT_EQ(s.lastRequestedPacket(), 5);
  EXPECT_EQ(p5[256], 4);
  EXPECT_EQ(std::vector<uint8_t>(p5.begin(), p5.begin() + 256),
            std::vector<uint8_t>(memory.begin() + 1024, memory.begin() + 1280));
}

TEST(SimMemory, FaultsOnRequest) {
  SimMemoryServer s(Memory(1000), SimPacketFormat::Flat(2));
  // The fault depends on the packet, counted from 1, and on the attempt. A repeat is clean, so '3'
  // must bring the true packet after each fault except the stall.
  s.SetFaults([](int64_t p, int attempt) {
    if (attempt > 0) return SimFault::None;
    return p == 1   ? SimFault::CorruptByte
           : p == 2 ? SimFault::ShortPacket
           : p == 3 ? SimFault::Empty
           : p == 4 ? SimFault::WrongNumber
                    : SimFault::Stall;
  });
  s.Receive(7);
  auto bad = s.Receive('U');
  EXPECT_NE(bad, s.Packet(1));
  EXPECT_EQ(s.Receive('3'), s.Packet(1));
  // Half of the 258 bytes of a full packet.
  EXPECT_EQ(s.Receive('U').size(), 129u);
  EXPECT_EQ(s.Receive('3'), s.Packet(2));
  EXPECT_TRUE(s.Receive('U').empty());
  EXPECT_EQ(s.Receive('3'), s.Packet(3));
  // Packet 4 should carry number 3.
  EXPECT_EQ(s.Receive('U')[256], 4);
  s.Receive('3');
  EXPECT_TRUE(s.Receive('U').empty());  // stalls from here on
  EXPECT_TRUE(s.Receive('3').empty());
  s.Receive(0xCC);
  EXPECT_FALSE(s.Busy());
}

// The recorder's own packet cutting agrees with the program's arithmetic:
// lengths and numbers of every packet, and the last packet count.
TEST(SimMemory, RecorderPacketsMatchTheProgramLayout) {
  // Each recorder is described twice, as rec for the program's layout and as format for the
  // simulator, so a difference between the two shows up.
  struct Case {
    const char* name;
    TLayoutRecorder rec;
    SimPacketFormat format;
    int64_t bytes;
  };
  auto rec = [](int type, int version, uint8_t capacity, uint8_t mso) {
    TLayoutRecorder r;
    r.type = type;
    r.version = version;
    r.capacityMinVersion = capacity;
    r.msoMinVersion = mso;
    return r;
  };
  const Case cases[] = {
      {"32 KiB", rec(24, 3, 255, 255), SimPacketFormat::Banks(46, 1, 32558, 32767, 1, 2), 32558 + 2 * 32767 + 99},
      {"32 KiB mso", rec(3, 11, 255, 11), SimPacketFormat::Banks(192, 1, 32448, 32767, 0, 2), 32448 + 32767 + 3},
      {"64 KiB", rec(9, 4, 4, 255), SimPacketFormat::Banks(192, 2, 64960, 65535, 0, 3), 64960 + 2 * 65535 + 300},
      {"type 12", rec(12, 1, 14, 255), SimPacketFormat::Type12(2), 300000},
      {"flat", rec(21, 1, 255, 1), SimPacketFormat::Flat(3), 200000},
      {"heart", rec(25, 5, 6, 1), SimPacketFormat::Heart(257, 3), 90000},
      {"heart short bank", rec(19, 3, 11, 1), SimPacketFormat::Heart(129, 3), 90000},
  };
  for (const auto& c : cases) {
    SimMemoryServer s(Memory(std::size_t(c.bytes)), c.format);
    const auto layout = ComputeLayout(c.rec, c.bytes);
    TPacketNumbering n(c.rec, layout, 1);
    int64_t covered = 0;
    for (int64_t p = 1; p <= layout.packetCount; ++p) {
      const auto e = n.Expect(p);
      ASSERT_EQ(e.wireLen, s.PacketDataLength(p) + 2) << c.name << " packet " << p;
      ASSERT_EQ(n.expectedNumber(), s.PacketNumber(p)) << c.name << " packet " << p;
      ASSERT_EQ(s.PacketOffset(p), covered) << c.name << " packet " << p;
      // The last packet adds only lastLen. In the flat case 781 packets of 256 bytes cover 199936,
      // which leaves 64 of the 200000.
      covered += p == layout.packetCount ? layout.lastLen : s.PacketDataLength(p);
      // Accepted moves the numbering on, so it comes after the checks of this packet.
      n.Accepted();
    }
    EXPECT_EQ(covered, c.bytes) << c.name;
  }
}
