#pragma once
// The satellite tag's Argos radio driven through its device commands: the radio program
// uploaded to the tag's flash, receive and transmit modes, sessions with an Argos-3
// satellite, transmissions, and the endless functional tests that end only by Kill.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devices/sat_tag_advanced.h"

namespace velmora {

// The tag's own platform address, besides which it takes the addresses below 256.
inline constexpr std::uint32_t kPtHessalPlatformAddress = 0x01234567;
inline constexpr std::size_t kRxBufferBytes = 27;
inline constexpr std::size_t kTxBufferBytes = 39;

// A message a satellite sends down to the tag (multi-byte fields big-endian).
struct TDownlinkMessage {
  std::uint32_t FLength = 0;   // bits after the three length bytes
  std::uint32_t FAddress = 0;  // 28 bits
  std::uint8_t FSC = 0;
  std::uint8_t FService = 0;  // 1 acknowledgement, 2 go-ahead
  std::vector<std::uint8_t> FData;
  std::uint16_t FFCS = 0;  // kept as received: the radio chip has checked the frame

  // The message in `data`; none when its length lies outside 56..199 bits (its data and
  // frame check would not lie within the receive buffer).
  static std::optional<TDownlinkMessage> Create(std::span<const std::uint8_t> data);
  bool IsForMe() const { return FAddress < 256 || FAddress == kPtHessalPlatformAddress; }
  bool IsGoAhead() const { return FService == 2; }
  bool IsAcknowledgement() const { return FService == 1; }
};

class TPtHessal : public TPtHessalAdvanced {
 public:
  using TPtHessalAdvanced::LoadArticProgramToBuffer;
  using TPtHessalAdvanced::TPtHessalAdvanced;

  std::span<const std::uint8_t> RxBuffer() const { return FRxBuffer; }
  std::span<const std::uint8_t> TxBuffer() const { return FTxBuffer; }
  std::span<std::uint8_t> TxBuffer() { return FTxBuffer; }

  // Radio program in the tag's flash.
  bool WriteArticProgramToLogger(std::span<const std::uint8_t> program);
  bool WriteArticProgramToLoggerAndVerify(std::span<const std::uint8_t> program);
  bool EraseArticFlashMemory();
  // Checks the whole program first; nothing is erased or written when it is not sound.
  bool StoreArticProgramInPtHessal();
  bool ProgramArticChip() {
    return Step("ProgramArticChip", [this] { return StoreArticProgramInPtHessal(); });
  }
  // A complete program from "ARTIC.APB" (one byte value a line), padded to whole blocks.
  bool LoadArticProgramToBuffer(std::vector<std::uint8_t>& program);

  // The buffers of the radio.
  bool ReadRxBuffer();
  bool TxPackageToPC();
  bool TxPackageToPtHessal();

  // Sequences.
  bool OnlineSetup() { return AdcOffsetCorrect() && AdcGainCorrect(); }
  bool IsRegister1Active() const { return Register1(0) == 0; }
  bool TransmitDataToArgos_helper();
  bool ReceiveDataFromSatellite_loop(std::uint16_t delaySeconds);
  bool OpenSessionRequestToArgos3();
  bool OpenSessionAndWaitGoAhead();
  bool TransmitAndWaitAcknowledgement();
  bool LomarMode();
  bool WorkAround();
  // Endless: they end only by Kill (or, for the periodic ones, a failing set-up).
  [[noreturn]] void FunctionalTest4();
  [[noreturn]] void FunctionalTest4_5();
  [[noreturn]] void FunctionalTest5();
  bool TransmitDataToArgos2_(std::uint32_t delayMs);
  bool TransmitDataToArgos3_(std::uint32_t delayMs);
  bool ReceiveDataFromSatellite_(std::uint16_t delaySeconds);

 private:
  bool WaitForMessage(int rounds, bool (TDownlinkMessage::*wanted)() const);
  bool TransmitPeriodically(bool argos3, std::uint32_t delayMs);

  std::array<std::uint8_t, kRxBufferBytes> FRxBuffer{};
  std::array<std::uint8_t, kTxBufferBytes> FTxBuffer{};
};

}  // namespace velmora
