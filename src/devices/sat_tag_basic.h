#pragma once
// The satellite tag's device commands: one method per command, each one exchange over the
// recorder link. The status the tag answers is kept in the object and written only through
// the virtual setters, and every command runs through Step(), so that the logging driver
// sees each step and each status change.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "link/packet_layout.h"
#include "platform/wake_event.h"

namespace velmora {

class LinkSession;

// Command codes of the satellite tag.
namespace hessal {
inline constexpr std::uint8_t kTakePrimaryMeasurement = 1;
inline constexpr std::uint8_t kEraseFlashBlock = 18;
inline constexpr std::uint8_t kAdcOffsetCorrect = 35;
inline constexpr std::uint8_t kAdcGainCorrect = 42;
inline constexpr std::uint8_t kTakeSecondaryMeasurement = 43;
inline constexpr std::uint8_t kBurnOn = 45;
inline constexpr std::uint8_t kBurnOff = 46;
inline constexpr std::uint8_t kArticChipPowerOn = 47;
inline constexpr std::uint8_t kArticChipPowerOff = 48;
inline constexpr std::uint8_t kWriteArticProgram = 49;
inline constexpr std::uint8_t kReadArticProgram = 50;
inline constexpr std::uint8_t kReadBufferConvertData = 52;
inline constexpr std::uint8_t kReadBufferCalc2Min = 53;
inline constexpr std::uint8_t kReadBufferCalcStat = 54;
inline constexpr std::uint8_t kReadBufferCalcLight = 55;
inline constexpr std::uint8_t kReadBufferTestSurface = 56;
inline constexpr std::uint8_t kSWReset = 61;
inline constexpr std::uint8_t kTxPackageToArticTxBuffer = 62;
inline constexpr std::uint8_t kReadRxBuffer = 63;
inline constexpr std::uint8_t kReadINTReg = 64;
inline constexpr std::uint8_t kArgos3ContinuousRxMode = 65;
inline constexpr std::uint8_t kSet1MesRx = 66;
inline constexpr std::uint8_t kArticTransmitTxBufferAndSleep = 69;
inline constexpr std::uint8_t kArticChipIdleMode = 71;
inline constexpr std::uint8_t kSatelliteDetection = 72;
inline constexpr std::uint8_t kArgos2TxMode = 74;
inline constexpr std::uint8_t kArgos3TxMode = 75;
inline constexpr std::uint8_t kOpenSessionRequest = 79;
inline constexpr std::uint8_t kDo82 = 82;
inline constexpr std::uint8_t kDo84 = 84;
inline constexpr std::uint8_t kDo87 = 87;
inline constexpr std::uint8_t kArgos3RxMode = 90;
inline constexpr std::uint8_t kFlashArticProgramToArtic = 91;
inline constexpr std::uint8_t kRequestBurnStatus = 92;
inline constexpr std::uint8_t kReadArticRxFilterMode = 93;
inline constexpr std::uint8_t kSetTransparentMode = 94;
inline constexpr std::uint8_t kClearArticInterruptLines = 96;
inline constexpr std::uint8_t kReadInterruptLines = 97;
inline constexpr std::uint8_t kTxPackageToPtHessal = 98;
inline constexpr std::uint8_t kTxPackageToPC = 99;
inline constexpr std::uint8_t kReadArticProgramVersion = 100;
inline constexpr std::uint8_t kWriteArticProgramHeader = 101;
inline constexpr std::uint8_t kReadArticProgramHeader = 102;
inline constexpr std::uint8_t kSendStandardTxPackage = 103;
inline constexpr std::uint8_t kCheckArticProgramCrc = 105;
inline constexpr std::uint8_t kStartChip = 117;
inline constexpr std::uint8_t kInteractiveTest = 130;
inline constexpr std::uint8_t kReadLog = 140;

inline constexpr std::size_t kBuffer84Size = 33;
inline constexpr std::size_t kOrbitalSentBytes = 76;
inline constexpr std::size_t kDo82Bytes = 15;
inline constexpr std::size_t kProgramHeaderSize = 6;
inline constexpr std::size_t kProgramHeaderReply = 10;
inline constexpr std::size_t kVersionReply = 8;
inline constexpr std::size_t kCrcReply = 9;
}  // namespace hessal

// The silent end of a command sequence after Kill: the sequence's thread catches it.
class TPtHessalAbort : public std::runtime_error {
 public:
  TPtHessalAbort() : std::runtime_error("The satellite-tag sequence was stopped") {}
};

// Raw counts of one primary measurement (little-endian on the wire).
struct TPtHessalPrimaryMeasurement {
  std::uint16_t FTemperatureInner = 0, FTemperature = 0, FPressure = 0, FLight = 0;
};
struct TPtHessalSecondaryMeasurement {
  std::uint16_t FConduct = 0, FTiltX = 0, FTiltY = 0, FTiltZ = 0;
};

class TPtHessalBasic {
 public:
  // `layout` is the tag as the packet retrieval cuts its buffers.
  TPtHessalBasic(LinkSession& link, TLayoutRecorder layout);
  virtual ~TPtHessalBasic() = default;
  TPtHessalBasic(const TPtHessalBasic&) = delete;
  TPtHessalBasic& operator=(const TPtHessalBasic&) = delete;

  // Ends the running sequence at its next pause. Safe from another thread.
  void Kill() { FEvent.signal(); }
  // Makes a stopped driver usable again; its owner calls it before the next sequence.
  void Rearm() { FEvent.reset(); }
  // Pauses, throwing TPtHessalAbort once killed; 0 or less returns at once.
  void WaitOrAbort(int milliseconds);

  std::uint8_t Register1(int i) const { return FRegister1.at(std::size_t(i)); }
  std::uint8_t RegisterINT(int i) const { return FRegisterINT.at(std::size_t(i)); }
  std::uint8_t BurnStatus(int i) const { return FBurnStatus.at(std::size_t(i)); }
  std::uint8_t RxFilterMode(int i) const { return FRegister_RxFilterMode.at(std::size_t(i)); }
  bool IsInterruptLineOn(std::uint8_t line) const { return (FInterruptLines & line) == line; }
  std::uint8_t TxMessage() const { return FTxMessage; }
  std::span<const std::uint8_t> Buffer84() const { return FBuffer84; }
  std::span<const std::uint8_t> OrbitalParameters() const { return FOrbitalParameters; }
  // The version text of the last ReadArticProgramVersion.
  std::string ProgramVersionText() const;

  // Status setters.
  virtual void SetRegister1(int index, std::uint8_t value) { FRegister1.at(std::size_t(index)) = value; }
  virtual void SetRegisterINT(int index, std::uint8_t value) { FRegisterINT.at(std::size_t(index)) = value; }
  virtual void SetBurnStatus(int index, std::uint8_t value) { FBurnStatus.at(std::size_t(index)) = value; }
  virtual void SetInterruptLines(std::uint8_t value) { FInterruptLines = value; }
  virtual void SetRegister_RxFilterMode(int index, std::uint8_t value) {
    FRegister_RxFilterMode.at(std::size_t(index)) = value;
  }

  // Device commands: true on success; the link's code stays in gComError.
  bool SWReset();
  bool InteractiveTest();
  bool ArticChipPowerOn();
  bool ArticChipPowerOff();
  bool Do82();
  bool Do84();
  bool Do87();
  bool Argos2TxMode();
  bool Argos3ContinuousRxMode();
  bool Argos3RxMode();
  bool Argos3TxMode();
  bool SetTransparentMode();
  bool ArticChipIdleMode();
  bool SatelliteDetection();
  bool ClearArticInterruptLines();
  bool ReadINTReg();
  bool CheckArticProgramCrc(std::span<const std::uint8_t> crc);
  bool TxPackageToArticTxBuffer();
  bool ArticTransmitTxBufferAndSleep();
  bool Set1MesRx();
  bool OpenSessionRequest();
  bool BurnOn();
  bool BurnOff();
  bool RequestBurnStatus();
  bool AdcOffsetCorrect();
  bool AdcGainCorrect();
  // The record is filled only from a successful exchange.
  bool TakePrimaryMeasurement(TPtHessalPrimaryMeasurement& primary);
  bool TakeSecondaryMeasurement(TPtHessalSecondaryMeasurement& secondary);
  bool EraseFlashBlock(std::uint8_t block);
  bool FlashArticProgramToArtic();
  bool ReadArticProgramFromLogger(std::vector<std::uint8_t>& program);
  bool ReadInterruptLines();
  bool ReadArticRxFilterMode();
  bool ReadArticProgramVersion();
  bool ReadArticProgramHeaderFromLogger(std::vector<std::uint8_t>& header);
  bool SendStandardTxPackageToArticTxBuffer();
  bool WriteArticProgramHeaderToLogger(std::span<const std::uint8_t> header);
  bool StartChip();
  // One of the tag's buffers by the packet retrieval under `command` into `file`, one
  // decimal byte a line.
  bool ReadBufferDataFromLogger(const std::filesystem::path& file, std::uint8_t command, std::int64_t byteCount);

  // Where ReadArticProgramFromLogger puts its dump (a temporary file by default).
  std::filesystem::path programDumpFile;

 protected:
  // Runs one named operation; the logging driver wraps it with its step log.
  virtual bool Step(std::string_view name, const std::function<bool()>& operation) { return operation(); }

  LinkSession& link() { return link_; }
  std::span<std::uint8_t> io();
  bool SimpleCommand(std::uint8_t code);
  bool ReadCommand(std::uint8_t code, int replyBytes);
  bool WriteCommand(std::uint8_t code, std::span<const std::uint8_t> data, int mode = 0);
  // Raw port primitives.
  void ClearInput();
  void WriteByte(std::uint8_t b);
  // Reads up to `count` bytes; the bytes that came.
  std::vector<std::uint8_t> ReadBytes(int count);

 private:
  LinkSession& link_;
  TLayoutRecorder layout_;
  WakeEvent FEvent;
  std::array<std::uint8_t, 3> FRegisterINT{};
  std::array<std::uint8_t, 3> FRegister1{};
  std::array<std::uint8_t, 2> FBurnStatus{};
  std::array<std::uint8_t, 3> FRegister_RxFilterMode{};
  std::vector<std::uint8_t> FOrbitalParameters;
  std::uint8_t FInterruptLines = 0;
  std::uint8_t FTxMessage = 0;
  std::array<std::uint8_t, hessal::kBuffer84Size> FBuffer84{};
  std::array<std::uint8_t, hessal::kVersionReply> FVersion{};
};

// The fixed payload of command 82: a reference position, a BCD date and 25.
std::array<std::uint8_t, hessal::kDo82Bytes> Do82Payload();

}  // namespace velmora
