#pragma once
// Turns a recorder's identity, firmware version and register image into the
// flags the rest of the program tests.
#include <cstdint>
#include <span>
#include <string>

#include "core/current_logger_class.h"
#include "core/recorder_session.h"
#include "core/logger_type.h"
#include "core/register_image.h"

namespace velmora {

// The old-firmware flags a recorder of `type` with `firmware` gets.
OldFirmwareFlags OldFirmwareFlagsFor(TLoggerType type, int firmware);
// The flags of old firmware and old serial numbers; returns gType2OldSerial.
bool SetOldFirmwareFlags(TLoggerType type, RecorderSession& session = ProgramSession());
void SetType0FirmwareFlags(RecorderSession& session = ProgramSession());
// The sub-type a recorder of `type` with `firmware` has, from register 1 of its `image`.
struct SensorSubType {
  bool active = false;
  uint8_t sensorMode = 0;
};
SensorSubType SubTypeFor(TLoggerType type, int firmware, const RegisterImage& image);
// gType3Fw30Mode1 of a recorder: the QBX Wisk's 16-bit temperature mode.
bool Type3Fw30Mode1For(TLoggerType type, int firmware, SensorSubType subType);
// Sub-type and sensor mode of the current recorder from register 1.
void DetermineSubType(const RegisterImage& image, RecorderSession& session = ProgramSession());
void SetFirmwareFlags(const RegisterImage& image, RecorderSession& session = ProgramSession());
void SetVersionFeatureFlags(RecorderSession& session = ProgramSession());
// Informs (never stops) when the firmware is newer than the program knows.
void WarnUnknownFirmwareVersion(const RecorderSession& session = ProgramSession());
// The "Recorder type error" box; the caller ends the exchange.
void RejectRecorderType(uint8_t typeCode, const RecorderSession& session = ProgramSession());
// 0 initiated, 1 started without measurements, 2..7 states, 8 measuring.
uint8_t RecorderStartState(const RegisterImage& rid, const RecorderSession& session = ProgramSession());
// Registers 201..360 of an early recorder's reply (in `ioBuffer`, from index 1)
// from the image the program holds for it; nothing when it holds none.
void PatchEarlyRidFromResource(std::span<uint8_t> ioBuffer, const std::string& recorderName);
// The memory pointer of the RAM dump (in `ram`, from index 1) into the RID.
void StoreMemoryPointerInRid(RegisterImage& rid, std::span<const uint8_t> ram,
                             const RecorderSession& session = ProgramSession());
// The identification texts of `rid` into `session`'s gUOIData.
void FormatRidIdentification(const RegisterImage& rid, RecorderSession& session);
std::string ByteToHex2(uint8_t value);

}  // namespace velmora
