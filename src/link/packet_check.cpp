/*
 * Verifies one serial packet against its trailer, by an 8-bit chain over a compile-time table or
 * by a CRC-16, and only then compares the packet number.
 */
#include "link/packet_check.h"

#include <array>

#include "core/checksum.h"

namespace velmora {

namespace {

constexpr std::array<uint8_t, 256> MakeCrc8Table() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    uint8_t r = uint8_t(i);
    for (int b = 0; b < 8; ++b) r = uint8_t((r & 0x80) ? (r << 1) ^ 0x07 : r << 1);
    t[i] = r;
  }
  return t;
}

constexpr auto kCrc8Table = MakeCrc8Table();

}  // namespace

uint8_t Crc8Step(uint8_t data, uint8_t running) { return kCrc8Table[data] ^ running; }

uint8_t Crc8Chain(std::span<const uint8_t> data) {
  if (data.empty()) return 0;
  uint8_t r = data[0];
  // For the bytes 1 and 2 the result is 0x01 ^ table[2] = 0x01 ^ 0x0E = 0x0F.
  for (std::size_t i = 1; i < data.size(); ++i) r = Crc8Step(data[i], r);
  return r;
}

TPacketVerdict CheckPacket(std::span<const uint8_t> packet, int trailerLen, uint32_t expectedNumber) {
  // At least one data byte is required, which also keeps the trailer indexes below in range.
  if (packet.size() < std::size_t(trailerLen) + 1) return TPacketVerdict::BadCheck;
  const std::size_t n = packet.size() - std::size_t(trailerLen);
  const auto data = packet.first(n);
  bool checkOk;
  if (trailerLen == 2) {
    checkOk = packet[n + 1] == Crc8Chain(data);
  } else {
    const uint16_t crc = Crc16Augmented(data);
    checkOk = packet[n + 1] == (crc >> 8) && packet[n + 2] == (crc & 0xFF);
  }
  if (!checkOk) return TPacketVerdict::BadCheck;
  // BadNumber means the data passed its check; the number byte lies outside that check.
  return packet[n] == expectedNumber ? TPacketVerdict::Good : TPacketVerdict::BadNumber;
}

}  // namespace velmora
