#pragma once
// Command bytes of the recorder protocol that several operations send, and the
// register that holds the recorder's power-saving state.

#include <cstdint>

namespace velmora {

inline constexpr std::uint8_t kCmdReadRid = 6;
inline constexpr std::uint8_t kCmdSettings = 8;
inline constexpr std::uint8_t kCmdIndToRam = 9;
inline constexpr std::uint8_t kCmdIdentity = 10;
inline constexpr std::uint8_t kCmdClearRam = 13;
inline constexpr std::uint8_t kCmdStatusByte = 14;
inline constexpr std::uint8_t kCmdInterrupt = 19;
inline constexpr std::uint8_t kCmdPcClock = 22;
// Starts the programmed sequence; the sleep sequences send it to put the recorder to sleep.
inline constexpr std::uint8_t kCmdStart = 28;

inline constexpr std::uint8_t kRegPssm = 45;

}  // namespace velmora
