#include "link/packet_layout.h"

#include "core/link_model_rows.h"

namespace velmora {

namespace {

struct TBankRow {
  uint32_t firstLen;
  uint32_t firstPage;
  int64_t bank1Bytes;
};

TBankRow Bank32KRow(const TLayoutRecorder& r) {
  const int v = r.version;
  switch (r.type) {
    case 0:
    case 26:
    case 31: return {36, 2, 32292};
    case 1: return v == 1 ? TBankRow{114, 2, 32370} : TBankRow{36, 2, 32292};
    case 2:
    case 4:
    case 18: return {192, 2, 32448};
    case 3:
    case 20: return {192, 2, r.type3Fw14 ? 65216 : 32448};
    case 5: return r.oldFwType5 ? TBankRow{36, 2, 32292} : TBankRow{36, 3, 32036};
    case 8: return {36, 3, 32036};
    case 6: return {112, 2, 32368};
    case 7:
    case 11: return {162, 2, 32418};
    case 9:
    case 10:
    case 15: return {192, 3, 32192};
    case 13: return {192, 2, v < 9 ? 7872 : 65216};
    case 14: return {192, 2, 64960};
    case 16: return r.oldFwType16 ? TBankRow{192, 2, 32192} : TBankRow{192, 3, 64704};
    case 17: return {256, 4, 31936};
    case 23: return {192, 2, v < 2 ? 32448 : 65216};
    default: return {46, 1, 32558};
  }
}

TBankRow Bank64KRow(const TLayoutRecorder& r) {
  switch (r.type) {
    case 1: return {114, 2, 65426};
    case 2:
    case 4: return {192, 1, 65216};
    case 3: return r.type3Fw30Mode1 ? TBankRow{256, 0, 65216} : TBankRow{192, 2, 65216};
    case 5:
    case 8: return {36, 2, 64804};
    case 6: return {112, 1, 65136};
    case 7:
    case 11: return {162, 1, 65186};
    case 9:
    case 10:
    case 14:
    case 15: return {192, 2, 64960};
    case 12: return {192, 1, 65217};
    case 13: return {192, 2, 16064};
    case 16: return r.oldFwType16 ? TBankRow{192, 2, 64960} : TBankRow{192, 3, 64704};
    case 17: return {256, 4, 64511};
    case 20:
    case 23: return {192, 2, 32448};
    default: return {46, 0, 65326};
  }
}

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// A remainder of 0 means the last packet is full.
uint32_t LastOf(int64_t bytes, int64_t packetBytes) {
  const int64_t rest = bytes % packetBytes;
  return uint32_t(rest == 0 ? packetBytes : rest);
}

// Packets after a first packet of firstLen bytes, all full.
void CountPlain(TPacketLayout& l, int64_t m) {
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

void SetBanks(TPacketLayout& l, const TLayoutRecorder& r, const TBankRow& row, bool big) {
  l.firstLen = row.firstLen;
  l.firstPage = row.firstPage;
  l.bank1Bytes = row.bank1Bytes;
  const bool mso = r.version >= r.msoMinVersion;
  if (mso && l.firstPage > 0) --l.firstPage;
  if (big) {
    l.bankBytes = 65535;
    l.packetsPerBank = 256;
    l.p2 = 257 - int64_t(l.firstPage);
  } else {
    l.bankBytes = 32767;
    l.packetsPerBank = 128;
    l.p2 = (mso ? 129 : 130) - int64_t(l.firstPage);
  }
}

}  // namespace

TMemoryLayout ChooseLayout(const TLayoutRecorder& r) {
  if (r.type == 12) return TMemoryLayout::Type12;
  if (HasFlatMemory(r.type) || r.hrtExtLayout) return TMemoryLayout::Flat;
  if (HasHeartMemory(r.type)) return TMemoryLayout::Heart;
  const bool big = r.version >= r.capacityMinVersion || (r.type == 13 && (r.version == 6 || r.version == 8)) ||
                   r.type3Fw14 || r.type3Fw30Mode1;
  return big ? TMemoryLayout::Banks64K : TMemoryLayout::Banks32K;
}

TPacketFraming ChooseFraming(const TLayoutRecorder& r) {
  if (r.usb) return TPacketFraming::Usb;
  if (r.type == 12) return TPacketFraming::Type12;
  if (HasFlatMemory(r.type) || r.hrtExtLayout || (r.type == 3 && r.type3Fw30Mode1) || (r.type == 19 && r.type19Fw30))
    return TPacketFraming::Flat;
  if (HasHeartMemory(r.type)) return TPacketFraming::Heart;
  return TPacketFraming::Banks;
}

int TrailerLength(const TLayoutRecorder& r) { return r.version < r.typeDataFormat ? 2 : 3; }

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
  const uint32_t first = layout_.firstLen + 2;
  switch (layout_.framing) {
    case TPacketFraming::Usb: return {256, false};
    case TPacketFraming::Type12:
      if (p == 1) {
        o_ = layout_.firstPage;
        return {first, false};
      }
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
        const bool old = rec_.version < rec_.capacityMinVersion && rec_.version < rec_.msoMinVersion;
        o_ = old ? 1 : 0;
        return {257, false};
      }
      return {258, false};
  }
  return {258, false};
}

std::array<uint8_t, 4> ResumeAddress(int64_t startPacket) {
  const uint64_t a = uint64_t(startPacket - 1) * 256;
  return {uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)};
}

}  // namespace velmora
