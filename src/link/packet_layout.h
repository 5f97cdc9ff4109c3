#pragma once
// How a recorder's measurement memory is cut into numbered packets: how many
// packets a retrieval of a given byte count takes, how long the last one is,
// where the memory banks begin, and what each packet looks like on the wire.
#include <array>
#include <cstdint>

namespace velmora {

// What the packet arithmetic needs to know of the recorder being read.
struct TLayoutRecorder {
  int type = 0;                      // TLoggerType ordinal
  int version = 0;                   // firmware version (RecVersion)
  uint8_t capacityMinVersion = 255;  // the model's gCapacityMinVersion entry
  uint8_t msoMinVersion = 255;       // the model's gMsoMinVersion entry
  uint8_t typeDataFormat = 255;      // the model's gTypeDataFormat entry
  bool hrtExtLayout = false;
  bool type3Fw14 = false;
  bool type3Fw30Mode1 = false;
  bool type19Fw30 = false;
  bool oldFwType5 = false;
  bool oldFwType16 = false;
  bool usb = false;  // a USB device carries the transfer
};

enum class TMemoryLayout { Type12, Flat, Heart, Banks32K, Banks64K };

// How the packets after the first are framed, which can differ from the
// layout the counting uses (a model-3 recorder in mode 1 of firmware 30
// counts by the 64 KiB table but sends plain packets).
enum class TPacketFraming { Usb, Type12, Flat, Heart, Banks };

TMemoryLayout ChooseLayout(const TLayoutRecorder& rec);
TPacketFraming ChooseFraming(const TLayoutRecorder& rec);

// Trailer bytes after the data of a serial packet: the packet-number byte and
// either the 8-bit chain check (2) or the CRC-16 (3).
int TrailerLength(const TLayoutRecorder& rec);

struct TPacketLayout {
  TMemoryLayout layout = TMemoryLayout::Flat;
  TPacketFraming framing = TPacketFraming::Flat;
  uint32_t firstLen = 256;     // data bytes of packet 1
  uint32_t firstPage = 0;      // number byte of packet 1
  int64_t bank1Bytes = 0;      // data bytes up to the end of bank 1
  int64_t bankBytes = 0;       // data bytes of every later bank (0: no banks)
  int64_t packetsPerBank = 0;  // packets of every later bank
  int64_t p2 = 0;              // first packet of bank 2 (0: no second bank)
  int64_t packetCount = 0;
  uint32_t lastLen = 0;  // data bytes of the last packet that are kept

  bool hasBanks() const { return bankBytes > 0 && p2 > 0; }
  // First packet of bank k (k >= 2).
  int64_t BankStart(int64_t k) const { return p2 + (k - 2) * packetsPerBank; }
  // Data bytes up to the end of bank k (k >= 1).
  int64_t BankEnd(int64_t k) const { return bank1Bytes + (k - 1) * bankBytes; }
  // True when packet p opens bank 2 or a later one.
  bool IsBankStart(int64_t p) const;
};

// The layout values and the packet count for a retrieval of byteCount bytes.
// Banks continue past the 32nd with the same rule.
TPacketLayout ComputeLayout(const TLayoutRecorder& rec, int64_t byteCount);

// The packet after the previous one: how many bytes the recorder sends
// (data and trailer), whether the first data byte is a marker that is not
// kept, and the packet number expected.
struct TPacketExpectation {
  uint32_t wireLen = 0;
  bool skipFirst = false;
};

// Tracks the expected packet-number byte through a retrieval: it starts from
// the start packet, follows the resets of the layout, and steps on after
// every accepted packet.
class TPacketNumbering {
 public:
  TPacketNumbering(const TLayoutRecorder& rec, const TPacketLayout& layout, int64_t startPacket);

  // Expectation for packet p; may reset the expected number.
  TPacketExpectation Expect(int64_t p);
  // The number byte the next answer must carry (compared as a whole number).
  uint32_t expectedNumber() const { return o_; }
  void Accepted() { ++o_; }

 private:
  const TLayoutRecorder rec_;
  const TPacketLayout layout_;
  uint32_t o_;
};

// The four address bytes that follow the resume command: (startPacket - 1)
// x 256, least significant first.
std::array<uint8_t, 4> ResumeAddress(int64_t startPacket);

}  // namespace velmora
