#pragma once
// The checks a retrieval packet carries after its data bytes.
#include <cstdint>
#include <span>

namespace velmora {

// One step of the 8-bit chain: the CRC-8 table (polynomial 0x07) indexed by
// the data byte, combined with the running value.
uint8_t Crc8Step(uint8_t data, uint8_t running);

// The 8-bit chain over data bytes d1..dn: d1, then one step per further byte.
uint8_t Crc8Chain(std::span<const uint8_t> data);

enum class TPacketVerdict { Good, BadCheck, BadNumber };

// Checks a full serial packet: data bytes, the number byte, then the chain
// byte (trailerLen 2) or the CRC-16 high and low bytes (trailerLen 3).
// expectedNumber is compared as a whole number, so a value above 255 never
// matches.
TPacketVerdict CheckPacket(std::span<const uint8_t> packet, int trailerLen, uint32_t expectedNumber);

}  // namespace velmora
