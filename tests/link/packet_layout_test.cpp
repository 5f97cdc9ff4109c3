/*
 * Checks how a recorder's type, firmware and connection flags lead to a memory layout, and how
 * that layout turns a byte count into packets. The tests build a recorder description, pass it to
 * ComputeLayout and compare bank sizes, packet counts and bank starts. TPacketNumbering then takes
 * the same recorder and layout to predict the length and number of a packet. No port is involved,
 * so the expected values are plain arithmetic.
 */
#include <gtest/gtest.h>

#include "link/packet_layout.h"

using namespace velmora;

namespace {

// The minimum versions default to 255, above every firmware version used here, so a row gets the
// larger capacity or the newer start layout only by passing a lower limit.
TLayoutRecorder Rec(int type, int version, uint8_t capacity = 255, uint8_t mso = 255) {
  TLayoutRecorder r;
  r.type = type;
  r.version = version;
  r.capacityMinVersion = capacity;
  r.msoMinVersion = mso;
  return r;
}

}  // namespace

TEST(PacketLayout, LayoutFollowsTypeFirmwareAndFlags) {
  struct Case {
    TLayoutRecorder rec;
    TMemoryLayout layout;
    TPacketFraming framing;
  };
  TLayoutRecorder hrt = Rec(3, 20);
  hrt.hrtExtLayout = true;
  // Layout and framing are chosen separately: this recorder has 64 KiB banks but flat framing, and
  // the USB one below has a flat layout with framing of its own.
  TLayoutRecorder mode1 = Rec(3, 30);
  mode1.type3Fw30Mode1 = true;
  TLayoutRecorder usb = Rec(21, 1);
  usb.usb = true;
  // The capacity limit is inclusive: type 9 with limit 4 has 64 KiB banks at firmware 4 and 32 KiB
  // banks at firmware 3. Type 13 does not follow that pattern, as firmware 6 has the larger banks
  // and firmware 7 the smaller ones.
  const Case cases[] = {
      {Rec(12, 1), TMemoryLayout::Type12, TPacketFraming::Type12},
      {Rec(21, 1), TMemoryLayout::Flat, TPacketFraming::Flat},
      {Rec(44, 1), TMemoryLayout::Flat, TPacketFraming::Flat},
      {hrt, TMemoryLayout::Flat, TPacketFraming::Flat},
      {Rec(25, 5), TMemoryLayout::Heart, TPacketFraming::Heart},
      {Rec(24, 3), TMemoryLayout::Banks32K, TPacketFraming::Banks},
      {Rec(9, 4, 4), TMemoryLayout::Banks64K, TPacketFraming::Banks},
      {Rec(9, 3, 4), TMemoryLayout::Banks32K, TPacketFraming::Banks},
      {Rec(13, 6), TMemoryLayout::Banks64K, TPacketFraming::Banks},
      {Rec(13, 7), TMemoryLayout::Banks32K, TPacketFraming::Banks},
      {mode1, TMemoryLayout::Banks64K, TPacketFraming::Flat},
      {usb, TMemoryLayout::Flat, TPacketFraming::Usb},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseLayout(c.rec), c.layout) << "type " << c.rec.type << " fw " << c.rec.version;
    EXPECT_EQ(ChooseFraming(c.rec), c.framing) << "type " << c.rec.type << " fw " << c.rec.version;
  }
}

// The bank rows whose first packet or first bank moves with the firmware or a connection flag.
TEST(PacketLayout, BankRowsFollowFirmwareAndFlags) {
  struct Case {
    TLayoutRecorder rec;
    TMemoryLayout layout;
    uint32_t firstLen, firstPage;
    int64_t bank1Bytes;
  };
  // Takes the recorder by value and the flag as a member pointer, so a table row can set one flag
  // without a named variable.
  auto with = [](TLayoutRecorder r, bool TLayoutRecorder::*flag) {
    r.*flag = true;
    return r;
  };
  // For type 5 the old-firmware flag moves the first page from 3 to 2, which adds one 256-byte
  // page to bank 1: 32036 + 256 = 32292. Banks32K does not limit bank 1 to 32 KiB, since type 13
  // with firmware 9 has 65216 bytes there.
  const Case cases[] = {
      {Rec(1, 1), TMemoryLayout::Banks32K, 114, 2, 32370},
      {Rec(1, 2), TMemoryLayout::Banks32K, 36, 2, 32292},
      {with(Rec(5, 3), &TLayoutRecorder::oldFwType5), TMemoryLayout::Banks32K, 36, 2, 32292},
      {Rec(5, 3), TMemoryLayout::Banks32K, 36, 3, 32036},
      {Rec(13, 5), TMemoryLayout::Banks32K, 192, 2, 7872},
      {Rec(13, 9), TMemoryLayout::Banks32K, 192, 2, 65216},
      {with(Rec(16, 3), &TLayoutRecorder::oldFwType16), TMemoryLayout::Banks32K, 192, 2, 32192},
      {Rec(16, 3), TMemoryLayout::Banks32K, 192, 3, 64704},
      {Rec(23, 1), TMemoryLayout::Banks32K, 192, 2, 32448},
      {Rec(23, 2), TMemoryLayout::Banks32K, 192, 2, 65216},
      {Rec(30, 3), TMemoryLayout::Banks32K, 46, 1, 32558},
      {with(Rec(3, 30), &TLayoutRecorder::type3Fw30Mode1), TMemoryLayout::Banks64K, 256, 0, 65216},
      {Rec(3, 4, 4), TMemoryLayout::Banks64K, 192, 2, 65216},
      {with(Rec(16, 4, 4), &TLayoutRecorder::oldFwType16), TMemoryLayout::Banks64K, 192, 2, 64960},
      {Rec(16, 4, 4), TMemoryLayout::Banks64K, 192, 3, 64704},
      {Rec(30, 4, 4), TMemoryLayout::Banks64K, 46, 0, 65326},
  };
  for (const auto& c : cases) {
    // One byte of memory is enough, because the fields compared here describe the banks and not
    // the amount stored.
    const auto l = ComputeLayout(c.rec, 1);
    SCOPED_TRACE(testing::Message() << "type " << c.rec.type << " fw " << c.rec.version);
    EXPECT_EQ(l.layout, c.layout);
    EXPECT_EQ(l.firstLen, c.firstLen);
    EXPECT_EQ(l.firstPage, c.firstPage);
    EXPECT_EQ(l.bank1Bytes, c.bank1Bytes);
  }
}

TEST(PacketLayout, PacketCountAndLastLength) {
  struct Case {
    TLayoutRecorder rec;
    int64_t bytes;
    int64_t count;
    uint32_t last;
  };
  // Bank 1 takes 46 + 127 * 256 = 32558 bytes in 128 packets. Bank 2 opens with 255 bytes and adds
  // 127 * 256, which gives 32767 bytes in another 128 packets.
  const TLayoutRecorder def32 = Rec(24, 3);  // 46, 1, 32558
  // Bank 1 takes 192 + 253 * 256 = 64960 bytes in 254 packets, so bank 2 starts at packet 255. It
  // holds 255 + 255 * 256 = 65535 bytes in 256 packets.
  const TLayoutRecorder big = Rec(9, 4, 4);  // 192, 2, 64960, P2 255
  const Case cases[] = {
      {def32, 46, 1, 46},              // exactly the first packet
      {def32, 47, 2, 1},               // one byte more
      {def32, 32558, 128, 256},        // end of bank 1
      {def32, 32559, 129, 1},          // first byte of bank 2
      {def32, 32558 + 255, 129, 255},  // bank 2's 255-byte packet full
      {def32, 32558 + 255 + 1, 130, 1},
      {def32, 32558 + 32767, 256, 256},    // end of bank 2
      {def32, 32558 + 32767 + 1, 257, 1},  // bank 3
      {Rec(12, 1), 256, 1, 256},
      {Rec(12, 1), 257, 2, 1},
      {Rec(12, 1), 1000, 4, 232},
      {Rec(21, 1), 256, 1, 256},
      {Rec(21, 1), 512, 2, 256},
      {Rec(21, 1), 33554432, 131072, 256},
      {Rec(25, 5), 70000, 274, 112},
      {big, 192, 1, 192},
      {big, 64960, 254, 256},
      {big, 64961, 255, 1},  // bank 2 opens with 255 bytes
      {big, 64960 + 256, 256, 1},
      {big, 64960 + 65535, 510, 256},
      {big, 64960 + 65535 + 300, 512, 45},  // bank 3: 255 + 45
  };
  for (const auto& c : cases) {
    const auto l = ComputeLayout(c.rec, c.bytes);
    EXPECT_EQ(l.packetCount, c.count) << "type " << c.rec.type << ", " << c.bytes << " bytes";
    // An exact fit ends in a full packet, not in an extra empty one: 512 flat bytes give two
    // packets, the last with 256 bytes.
    EXPECT_EQ(l.lastLen, c.last) << "type " << c.rec.type << ", " << c.bytes << " bytes";
  }
}

TEST(PacketLayout, BankStartsAndFirstPageLowering) {
  const auto def32 = ComputeLayout(Rec(24, 3), 1);
  EXPECT_EQ(def32.firstPage, 1u);
  EXPECT_EQ(def32.p2, 129);
  // Bank 2 has 128 packets, so bank 3 starts at 129 + 128 = 257. BankEnd counts bytes from the
  // start of memory, not from the start of the bank.
  EXPECT_EQ(def32.BankStart(3), 257);
  EXPECT_EQ(def32.BankEnd(2), 32558 + 32767);

  // With the newer start-time layout the first page drops by one; the 32 KiB
  // bank 2 still starts at the same packet.
  const auto wisk = ComputeLayout(Rec(3, 11, 255, 11), 1);  // 192, 2, 32448
  EXPECT_EQ(wisk.firstPage, 1u);
  EXPECT_EQ(wisk.p2, 128);
  // Firmware 10 is below the limit of 11, so its first page is not lowered, yet bank 2 starts at
  // the same packet.
  EXPECT_EQ(ComputeLayout(Rec(3, 10, 255, 11), 1).p2, 128);

  const auto big = ComputeLayout(Rec(9, 4, 4), 1);
  EXPECT_EQ(big.p2, 255);
  EXPECT_EQ(big.BankStart(3), 511);
  EXPECT_TRUE(big.IsBankStart(255));
  EXPECT_TRUE(big.IsBankStart(511));
  EXPECT_FALSE(big.IsBankStart(256));

  // Heart packets hold 256 bytes from the first one on, so a first bank of 256 packets is 65536
  // bytes long and one of 128 packets 32768.
  EXPECT_EQ(ComputeLayout(Rec(25, 5), 1).p2, 257);
  EXPECT_EQ(ComputeLayout(Rec(25, 4), 1).p2, 129);
}

TEST(PacketLayout, ExpectedLengthsAndNumbers) {
  // 32 KiB default with chain check: packet 1 has 46 bytes numbered 1, bank 2
  // opens with a 255-byte packet numbered 1 (older firmware).
  TLayoutRecorder r = Rec(24, 3);
  const auto l = ComputeLayout(r, 40000);
  TPacketNumbering n(r, l, 1);
  // The wire length is the data plus the trailer, here two bytes: 46 + 2 for packet 1, 256 + 2 for
  // a full packet and 255 + 2 for the bank opener.
  EXPECT_EQ(n.Expect(1).wireLen, 48u);
  EXPECT_EQ(n.expectedNumber(), 1u);
  for (int p = 2; p <= 128; ++p) {
    n.Accepted();
    EXPECT_EQ(n.Expect(p).wireLen, 258u);
  }
  EXPECT_EQ(n.expectedNumber(), 128u);
  // Packet 128 has to be accepted before packet 129 is expected. The count would go on to 129, but
  // the new bank starts again at 1.
  n.Accepted();
  EXPECT_EQ(n.Expect(129).wireLen, 257u);
  EXPECT_EQ(n.expectedNumber(), 1u);

  // Flat numbering wraps every 256 packets; a resume starts from the packet.
  TLayoutRecorder f = Rec(21, 1);
  const auto fl = ComputeLayout(f, 1 << 20);
  TPacketNumbering resume(f, fl, 300);
  EXPECT_EQ(resume.Expect(300).wireLen, 258u);
  // Flat numbers count from zero, so packet 300 carries 299 mod 256 = 43.
  EXPECT_EQ(resume.expectedNumber(), 299u % 256);

  // Heart: the first byte of packet 1 and of P2 is a marker.
  TLayoutRecorder h = Rec(25, 5);
  const auto hl = ComputeLayout(h, 1 << 17);
  TPacketNumbering hn(h, hl, 1);
  EXPECT_TRUE(hn.Expect(1).skipFirst);
  EXPECT_FALSE(hn.Expect(2).skipFirst);
  EXPECT_TRUE(hn.Expect(257).skipFirst);
  EXPECT_EQ(hn.expectedNumber(), 0u);
}

TEST(PacketLayout, TrailerAndResumeAddress) {
  TLayoutRecorder r = Rec(9, 3);
  // The data format is the firmware version from which the trailer grows from two bytes to three,
  // that version included.
  r.typeDataFormat = 4;
  EXPECT_EQ(TrailerLength(r), 2);
  r.version = 4;
  EXPECT_EQ(TrailerLength(r), 3);
  EXPECT_EQ(ResumeAddress(5), (std::array<uint8_t, 4>{0x00, 0x04, 0x00, 0x00}));
  EXPECT_EQ(ResumeAddress(1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // The address is the packet index from zero, low 16-bit word first and high byte first within
  // each word. Packet 65538 has index 65537 = 0x00010001, so both words are 00 01; for packet 5
  // the 4 stands in the first word.
  EXPECT_EQ(ResumeAddress(65538), (std::array<uint8_t, 4>{0x00, 0x01, 0x00, 0x01}));
}
