/*
 * Unpacks bit fields that run from the low bits of byte 0 upwards. Bit 7 of bytes 0 to 4 is a
 * mark, so a value that crosses bytes skips it.
 */
#include "core/mes_packet.h"

#include <algorithm>

namespace velmora {

TMesPacket DecodeMesPacket(std::span<const uint8_t, 6> b) {
  TMesPacket p;
  std::copy(b.begin(), b.end(), p.Raw.begin());
  p.RecId = b[0] & 0x0F;
  p.MeasId = uint16_t(((b[0] >> 4) & 0x07) | ((b[1] & 0x7F) << 3) | ((b[2] & 0x0F) << 10));
  // Joins 3, 7 and 1 bits; a lone 0x10 in byte 2 gives 1, doubled to 2.
  p.Temp = uint16_t((((b[2] >> 4) & 0x07) | ((b[3] & 0x7F) << 3) | ((b[4] & 0x01) << 10)) << 1);
  p.Press = uint16_t((((b[4] >> 1) & 0x3F) | ((b[5] & 0x1F) << 6)) << 1);
  for (int i = 0; i < 5; ++i) p.Mark[i] = (b[i] & 0x80) != 0;
  p.Mark[5] = (b[5] & 0x20) != 0;
  return p;
}

std::string MesPacketToHex(const TMesPacket& packet) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (auto it = packet.Raw.rbegin(); it != packet.Raw.rend(); ++it) {
    text += kDigits[*it >> 4];
    text += kDigits[*it & 0x0F];
  }
  return text;
}

}  // namespace velmora
