#pragma once
// How much of a recorder's data memory is in use, from the write address the
// recorder keeps in its memory-address registers. One decoder per address
// layout; the caller picks the decoder for the model.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

struct TMemoryUseInput {
  std::span<const uint8_t> regs;  // register image, element r is register r (element 0 unused)
  int model = 0;                  // TLoggerType ordinal
  int version = 0;                // firmware version
  int maxInd = 0;                 // register count of the model
  double bytesPerMeasurement = 1;
  uint8_t capacityMinVersion = 255;
  uint8_t layoutMinVersion = 255;
  bool altEncoder = false;     // model of gAltEncoderTypes
  bool subTypeActive = false;  // the model has a sub-type and it is active
  int sensorMode = 0;
  bool editionQuorra = false;
  bool type0Fw22 = false;
  bool extraTempValid = false;
  bool extraPressValid = false;
  bool powerDownRegistered = false;
  bool connected = false;
};

// The box a decoder asks for when the address registers cannot be right.
struct TCorruptRegisters {
  std::string caption;
  std::string text;
};

struct TMemoryUse {
  int64_t bytes = 0;                         // gLastUplNrByte
  int64_t measurements = 0;                  // gLastUplNrData
  std::optional<std::string> text;           // gTdEquivalentText, when the decoder sets it
  int64_t txMesCount = 0;                    // gTxMesCount (transmitter only)
  int64_t txMesBytes = 0;                    // gTxMesBytes (transmitter only)
  std::optional<TCorruptRegisters> corrupt;  // to be shown to the user
};

TCorruptRegisters CorruptRegistersMessage(bool connected);

// The share of the data memory in use, in whole percent (rounded, 0..100); 0 for an unknown size.
int MemoryUsedPercent(int64_t usedBytes, int64_t memoryBytes);

// The registers of the three-byte memory pointer, highest byte first: 48, 49, 50 for most
// models; model 41 keeps it in 44, 43, 42.
std::array<int, 3> MemoryPointerRegisters(int model);

TMemoryUse ComputeMemoryUsedBanked(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedThreeBytes(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedOneAndHalf(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedFlat512(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedLong293(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedLong48(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedBigEndian(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedHeart(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedTwoBytes(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedTransmitter(const TMemoryUseInput& in);
TMemoryUse ComputeMemoryUsedShort(const TMemoryUseInput& in);

}  // namespace velmora
