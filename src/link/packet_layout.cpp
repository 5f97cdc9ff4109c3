/*
 * Works out how a byte count splits into packets, and which length and number byte each packet
 * should have. ComputeLayout chooses the counting layout and the wire framing separately, fills in
 * the bank values and then counts. TPacketNumbering follows the transfer with that result: Expect
 * comes before the number is compared, since it may reset it, and Accepted steps it on after a
 * good packet.
 */
#include "link/packet_layout.h"

#include "core/conversion_model_rows.h"
#include "core/link_model_rows.h"
#include "core/packet_layout_model_rows.h"

namespace velmora {

namespace {

// The row's layout, or its other layout where the recorder's firmware or flags call for it.
TBankLayout Pick(const TBankRow& row, const TLayoutRecorder& r) {
  bool other = false;
  switch (row.when) {
    case TBankVariant::None: break;
    case TBankVariant::FirstFirmware: other = r.version == 1; break;
    case TBankVariant::BelowVersion: other = r.version < row.version; break;
    case TBankVariant::Type3Fw14: other = r.type3Fw14; break;
    case TBankVariant::SixteenBitMode: other = r.type3Fw30Mode1; break;
    case TBankVariant::OldCtdFirmware: other = r.oldFwType5; break;
    case TBankVariant::OldMagneticFirmware: other = r.oldFwType16; break;
  }
  return other ? row.other : row.layout;
}

TBankLayout Bank32KRow(const TLayoutRecorder& r) { return Pick(Bank32KRowOf(r.type), r); }
TBankLayout Bank64KRow(const TLayoutRecorder& r) { return Pick(Bank64KRowOf(r.type), r); }

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// A remainder of 0 means the last packet is full.
uint32_t LastOf(int64_t bytes, int64_t packetBytes) {
  const int64_t rest = bytes % packetBytes;
  return uint32_t(rest == 0 ? packetBytes : rest);
}

// Packets after a first packet of firstLen bytes, all full.
void CountPlain(TPacketLayout& l, int64_t m) {
  // With m = 600 and firstLen 256, 344 bytes remain, so there are 3 packets and the last keeps 88.
  // Zero bytes still count as one packet, with lastLen 0.
  if (m <= l.firstLen) {
    l.packetCount = 1;
    l.lastLen = uint32_t(m);
    return;
  }
  l.packetCount = 1 + CeilDiv(m - l.firstLen, 256);
  l.lastLen = LastOf(m - l.firstLen, 256);
}

// Every bank after the first opens with a 255-byte packet, so the count runs
// bank by bank.
void CountByBanks(TPacketLayout& l, int64_t m) {
  if (m <= l.bank1Bytes) {
    CountPlain(l, m);
    return;
  }
  // Finds the first bank whose end reaches m. For off = 600, packet pk holds 255 bytes and the
  // other 345 take two more packets, the last keeping 89.
  int64_t k = 2;
  while (m > l.BankEnd(k)) ++k;
  const int64_t off = m - l.BankEnd(k - 1);
  const int64_t pk = l.BankStart(k);
  if (off <= 255) {
    l.packetCount = pk;
    l.lastLen = uint32_t(off);
    return;
  }
  l.packetCount = pk + CeilDiv(off - 255, 256);
  l.lastLen = LastOf(off - 255, 256);
}

// Must run before CountByBanks, whose bank search ends only because bankBytes is above 0. A later
// bank of 32767 bytes is 255 + 127 x 256, and one of 65535 is 255 + 255 x 256.
void SetBanks(TPacketLayout& l, const TLayoutRecorder& r, const TBankLayout& row, bool big) {
  l.firstLen = row.firstLen;
  l.firstPage = row.firstPage;
  l.bank1Bytes = row.bank1Bytes;
  const bool mso = r.version >= r.msoMinVersion;
  if (mso && l.firstPage > 0) --l.firstPage;
  if (big) {
    l.bankBytes = 65535;
    l.packetsPerBank = 256;
    // Uses firstPage after the decrement above. With 2, packets 1 to 254 carry 2 to 255, so bank 2
    // opens at packet 255.
    l.p2 = 257 - int64_t(l.firstPage);
  } else {
    l.bankBytes = 32767;
    l.packetsPerBank = 128;
    // A row page of 1 gives 129 either way: 130 - 1, or 129 - 0 after the decrement.
    l.p2 = (mso ? 129 : 130) - int64_t(l.firstPage);
  }
}

}  // namespace

TMemoryLayout ChooseLayout(const TLayoutRecorder& r) {
  // The first match wins, so the firmware version decides between bank sizes only for types that
  // none of these tests catch.
  if (HasPagedFlashMemory(r.type)) return TMemoryLayout::Type12;
  if (HasFlatMemory(r.type) || r.hrtExtLayout) return TMemoryLayout::Flat;
  if (HasHeartMemory(r.type)) return TMemoryLayout::Heart;
  const bool big =
      r.version >= r.capacityMinVersion || HasEarlyBigBanks(r.type, r.version) || r.type3Fw14 || r.type3Fw30Mode1;
  return big ? TMemoryLayout::Banks64K : TMemoryLayout::Banks32K;
}

TPacketFraming ChooseFraming(const TLayoutRecorder& r) {
  // USB overrides the framing alone; ChooseLayout ignores it, so the packet count may still come
  // from a bank layout.
  if (r.usb) return TPacketFraming::Usb;
  if (HasPagedFlashMemory(r.type)) return TPacketFraming::Type12;
  if (HasFlatMemory(r.type) || r.hrtExtLayout || (HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1) ||
      (HasG2Firmware(r.type) && r.type19Fw30))
    return TPacketFraming::Flat;
  if (HasHeartMemory(r.type)) return TPacketFraming::Heart;
  return TPacketFraming::Banks;
}

int TrailerLength(const TLayoutRecorder& r) { return r.version < r.typeDataFormat ? 2 : 3; }

// hasBanks() goes first because packetsPerBank is 0 without banks and the modulo would divide by
// zero. With p2 = 129 and 128 packets a bank, the starts are 129, 257, 385.
bool TPacketLayout::IsBankStart(int64_t p) const { return hasBanks() && p >= p2 && (p - p2) % packetsPerBank == 0; }

TPacketLayout ComputeLayout(const TLayoutRecorder& r, int64_t m) {
  TPacketLayout l;
  l.layout = ChooseLayout(r);
  l.framing = ChooseFraming(r);
  switch (l.layout) {
    case TMemoryLayout::Type12:
      l.firstLen = 256;
      l.firstPage = 2;
      l.bank1Bytes = 65217;
      CountPlain(l, m);
      break;
    case TMemoryLayout::Flat:
      l.firstLen = 256;
      l.firstPage = 0;
      l.bank1Bytes = 65535;
      CountPlain(l, m);
      break;
    case TMemoryLayout::Heart:
      l.firstLen = 256;
      l.firstPage = 0;
      l.bank1Bytes = HasLongFirstHeartBank(r.type, r.version) ? 65535 : 32767;
      // Heart framing uses p2 for its second marker packet; bankBytes stays 0, so hasBanks()
      // remains false.
      l.p2 = HasLongFirstHeartBank(r.type, r.version) ? 257 : 129;
      CountPlain(l, m);
      break;
    case TMemoryLayout::Banks32K:
      SetBanks(l, r, Bank32KRow(r), false);
      CountByBanks(l, m);
      break;
    case TMemoryLayout::Banks64K:
      SetBanks(l, r, Bank64KRow(r), true);
      // Only where the recorder really opens each bank with a 255-byte packet.
      if (l.framing == TPacketFraming::Banks)
        CountByBanks(l, m);
      else
        CountPlain(l, m);
      break;
  }
  return l;
}

TPacketNumbering::TPacketNumbering(const TLayoutRecorder& rec, const TPacketLayout& layout, int64_t startPacket)
    : rec_(rec), layout_(layout), o_(uint32_t((startPacket - 1) % 256)) {}

TPacketExpectation TPacketNumbering::Expect(int64_t p) {
  // The lengths count two trailer bytes; the caller adds the third for a CRC-16. Asking again for
  // a refused packet is harmless, since resets assign fixed values and only Accepted advances the
  // number.
  const uint32_t first = layout_.firstLen + 2;
  switch (layout_.framing) {
    case TPacketFraming::Usb: return {256, false};
    case TPacketFraming::Type12:
      if (p == 1) {
        o_ = layout_.firstPage;
        return {first, false};
      }
      // Packet 1 carries 2, so packet 254 carries 255 and packet 255 restarts at 0. Without the
      // reset the expected number would reach 256, which no byte matches.
      if ((p + 1) % 256 == 0) o_ = 0;
      return {258, false};
    case TPacketFraming::Flat:
      if (p == 1) {
        o_ = layout_.firstPage;
        return {first, false};
      }
      if ((p - 1) % 256 == 0) o_ = 0;
      return {258, false};
    case TPacketFraming::Heart:
      if (p == 1) {
        o_ = layout_.firstPage;
        return {first, true};
      }
      if (p == layout_.p2) {
        o_ = 0;
        return {258, true};
      }
      return {258, false};
    case TPacketFraming::Banks:
      if (p == 1) {
        o_ = layout_.firstPage;
        return {first, false};
      }
      if (layout_.IsBankStart(p)) {
        // Firmware below both thresholds numbers the packets of a later bank from 1, other
        // firmware from 0.
        const bool old = rec_.version < rec_.capacityMinVersion && rec_.version < rec_.msoMinVersion;
        o_ = old ? 1 : 0;
        return {257, false};
      }
      return {258, false};
  }
  return {258, false};
}

std::array<uint8_t, 4> ResumeAddress(int64_t startPacket) {
  // Packet 300 gives 299 x 256 = 0x12B00, sent as 00 2B 01 00.
  const uint64_t a = uint64_t(startPacket - 1) * 256;
  return {uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)};
}

}  // namespace velmora
