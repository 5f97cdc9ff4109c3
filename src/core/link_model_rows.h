#pragma once
// Per-model facts of the recorder link: the protocol's waits, the memory
// layout, the erase and probe procedures and what each model's firmware
// reports. One row each, asked through the query beside it; a fact that a
// model gains with a firmware keeps the first recorder version that has it
// (255: never).
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// ---- protocol waits ---------------------------------------------------------

// A pause before a command byte.
inline constexpr PerModel<bool> kCommandWaitModels = ModelsIn("3, 19, 20, 22, 23, 25, 32-34, 36, 38, 40, 41, 43, 44");
// A pause around the echo and the acknowledge.
inline constexpr PerModel<bool> kEchoWaitModels = ModelsIn("3, 18-20, 22, 23, 25, 32-34, 36, 38, 40, 41, 43, 44");
// A pause before a command without acknowledge.
inline constexpr PerModel<bool> kNoAckWaitModels = ModelsIn("3, 13, 19, 20, 22, 23, 25, 32-34, 36, 38, 40, 41, 43, 44");
// A pause before the connect prompts.
inline constexpr PerModel<bool> kConnectWaitModels = ModelsIn("3, 19-23, 25, 27, 32-36, 38-44");
// The heart-rate recorders that acknowledge their data.
inline constexpr PerModel<bool> kHeartAckModels = ModelsIn("25, 33, 44");
// Acknowledged data: a pause before each byte.
inline constexpr PerModel<bool> kByteWaitModels = ModelsIn("3, 19, 20, 22, 23, 28, 32, 34, 36, 38, 40, 41, 43");
// Acknowledged data: a pause after a good echo.
inline constexpr PerModel<bool> kEchoCheckModels = ModelsIn("3, 18-20, 22, 23, 32, 34, 36, 38, 40, 41, 43");
// Acknowledged data: a pause after a bad echo.
inline constexpr PerModel<bool> kMismatchWaitModels = ModelsIn("3, 18-23, 25, 27, 28, 32-36, 38-44");
// Command 41 ends with 0xCC.
inline constexpr PerModel<bool> kEndByte41Models = ModelsIn("32-34, 36, 38, 40, 41, 43, 44");
// Retrieval: a pause before the 0xCC after a cancel noticed on a short answer.
inline constexpr PerModel<bool> kCancelWaitModels = ModelsIn("3, 18-20, 22, 25, 32-34, 36, 38, 40, 41, 43, 44");
// Retrieval: a pause before acknowledging an accepted packet.
inline constexpr PerModel<bool> kPacketAckWaitModels = ModelsIn("3, 18-20, 22, 23, 25, 32-34, 36, 40, 43, 44");
// Retrieval: a pause before the dump command.
inline constexpr PerModel<bool> kDumpWaitModels = ModelsIn("3, 20, 23");
// The start sequence pauses 100 ms after its status command.
inline constexpr PerModel<bool> kStartWaitModels = ModelsIn("13, 19, 22, 25, 32-34, 36, 38, 40, 41, 43, 44");
constexpr bool PausesAfterStartStatus(int type) { return InModels(kStartWaitModels, type); }

// ---- connection ---------------------------------------------------------------

// The older recorders of these models answer at 9600 baud as well.
inline constexpr PerModel<bool> kDualBaudModels = ModelsIn("0-5, 7-12, 32, 36");
constexpr bool HasDualBaudRate(int type) { return InModels(kDualBaudModels, type); }

// The sub-types of these models only the full edition supports.
inline constexpr PerModel<bool> kFullEditionSubTypeModels = ModelsIn("2-4, 12, 37");
constexpr bool NeedsFullEditionSubType(int type) { return InModels(kFullEditionSubTypeModels, type); }

// The power-down indicator is also kept in RAM (registers 39 and 57), from this firmware on.
inline constexpr PerModel<uint8_t> kRamPowerDownFromVersion =
    ValuesFor<uint8_t>(255, {{"21, 39, 42", 0}, {"27", 13}, {"35", 8}});
constexpr bool KeepsPowerDownInRam(int type, int version) {
  return FromModelVersion(kRamPowerDownFromVersion, type, version);
}

// The memory in use is counted in the heart-rate recorders' own way.
inline constexpr PerModel<bool> kHeartMemoryCountModels = ModelsIn("19, 22, 25");
constexpr bool CountsHeartMemory(int type) { return InModels(kHeartMemoryCountModels, type); }

// A sleep-status command ends the connection without cable, from this firmware on.
inline constexpr PerModel<uint8_t> kSleepStatusFromVersion =
    ValuesFor<uint8_t>(255, {{"25, 29, 32-34, 36-38, 40, 41, 43, 44", 0}, {"19, 22", 8}, {"3", 17}, {"20", 7}});
constexpr bool EndsWithSleepStatus(int type, int version) {
  return FromModelVersion(kSleepStatusFromVersion, type, version);
}

// The first firmware that reports the not-started state (0: all of them).
inline constexpr PerModel<uint8_t> kNotStartedStateFromVersion = ValuesFor<uint8_t>(
    0, {{"34", 10}, {"32", 8}, {"33", 5}, {"25", 11}, {"19, 22", 19}, {"3", 22}, {"27", 12}, {"28", 22}});
constexpr bool ReportsNotStartedState(int type, int version) {
  return FromModelVersion(kNotStartedStateFromVersion, type, version);
}

// These models keep their clock as it is: no trim, and the clock-control high byte at 0x30
// whatever their firmware.
inline constexpr PerModel<bool> kFixedClockModels = ModelsIn("29, 37");
constexpr bool HasFixedClock(int type) { return InModels(kFixedClockModels, type); }
// The clock-control low byte is 0x00 whatever the firmware.
inline constexpr PerModel<bool> kFixedClockLowModels = ModelsIn("28, 29, 37");
constexpr bool HasFixedClockLow(int type) { return InModels(kFixedClockLowModels, type); }

// ---- register images ------------------------------------------------------------

// An inner temperature block in the registers (Ti coefficients; settings 24 to 29).
inline constexpr PerModel<bool> kInnerTemperatureRegisterModels = ModelsIn("1, 26, 31");
constexpr bool HasInnerTemperatureRegisters(int type) { return InModels(kInnerTemperatureRegisterModels, type); }
// The read-back of registers 145 to 147 is not compared with the settings.
inline constexpr PerModel<bool> kUncomparedRegisters145Models = ModelsIn("32, 34, 36, 38, 40, 41, 43, 44");
constexpr bool LeavesRegisters145Uncompared(int type) { return InModels(kUncomparedRegisters145Models, type); }

// The newer Tarvik RAM layout, from this firmware on.
inline constexpr PerModel<uint8_t> kNewerTarvikRamFromVersion =
    ValuesFor<uint8_t>(255, {{"21, 39, 42", 0}, {"27", 13}, {"35", 12}});
constexpr bool HasNewerTarvikRam(int type, int version) {
  return FromModelVersion(kNewerTarvikRamFromVersion, type, version);
}

// ---- memory layout --------------------------------------------------------------

// The memory is one flat area of packets.
inline constexpr PerModel<bool> kFlatMemoryModels = ModelsIn("21, 27, 28, 32-36, 38-44");
constexpr bool HasFlatMemory(int type) { return InModels(kFlatMemoryModels, type); }

// The memory is laid out as the heart-rate recorders' banks.
inline constexpr PerModel<bool> kHeartMemoryModels = ModelsIn("19, 22, 25, 29, 37");
constexpr bool HasHeartMemory(int type) { return InModels(kHeartMemoryModels, type); }
// The heart-rate memories whose first bank holds 64 KiB (255 packets of 257 bytes) rather than
// 32 KiB: the firmware versions from the first row up to the second (255: no last version).
inline constexpr PerModel<uint8_t> kLongFirstBankFromVersion =
    ValuesFor<uint8_t>(255, {{"19, 22", 11}, {"25", 5}, {"29, 37", 0}});
inline constexpr PerModel<uint8_t> kLongFirstBankUpToVersion = ValuesFor<uint8_t>(255, {{"25", 5}, {"29", 2}});
constexpr bool HasLongFirstHeartBank(int type, int version) {
  return FromModelVersion(kLongFirstBankFromVersion, type, version) &&
         (kLongFirstBankUpToVersion[std::size_t(type)] == 255 ||
          version <= kLongFirstBankUpToVersion[std::size_t(type)]);
}

// ---- erase and probe ------------------------------------------------------------

// The one-call total erase is command 42. Model 34 has the probe and the command-42 erase of
// its siblings (the step-wise erase and the start sequence use it), so this serves it too.
inline constexpr PerModel<bool> kTotalErase42Models = ModelsIn("25, 32-34, 36, 38, 40, 41, 43, 44");
constexpr bool ErasesWithCommand42(int type) { return InModels(kTotalErase42Models, type); }
// The step-wise total erase is command 42.
inline constexpr PerModel<bool> kIteratorTotalErase42Models = ModelsIn("25, 32-34, 36, 38, 41, 43, 44");
constexpr bool ErasesStepwiseWithCommand42(int type) { return InModels(kIteratorTotalErase42Models, type); }
// The start sequence prepares command 42 with the heart-rate recorder's handshake.
inline constexpr PerModel<bool> kPreparedCommand42Models = ModelsIn("33, 44");
constexpr bool PreparesCommand42(int type) { return InModels(kPreparedCommand42Models, type); }
// The start sequence erases with a plain command 42.
inline constexpr PerModel<bool> kStartCommand42Models = ModelsIn("32, 34, 36, 38, 41, 43");
constexpr bool StartsWithCommand42Erase(int type) { return InModels(kStartCommand42Models, type); }

// The block probe: every firmware, firmware above 0, and the whole flash area.
inline constexpr PerModel<bool> kProbeAnyFirmwareModels = ModelsIn("32, 33, 44");
inline constexpr PerModel<bool> kProbeFirmwareAbove0Models = ModelsIn("21, 35, 36, 38, 39, 41-43");
inline constexpr PerModel<bool> kWholeFlashAreaModels = ModelsIn("21, 35, 39");
constexpr bool ProbesBlocks(int type, int version) {
  return InModels(kProbeAnyFirmwareModels, type) || (InModels(kProbeFirmwareAbove0Models, type) && version > 0);
}
constexpr bool ProbesWholeFlashArea(int type) { return InModels(kWholeFlashAreaModels, type); }

// ---- identity and memory pointers ------------------------------------------------------------

// The heart-rate memory is counted in the extended (big-endian) layout from this firmware on.
inline constexpr PerModel<uint8_t> kExtendedHeartLayoutFromVersion =
    ValuesFor<uint8_t>(255, {{"33, 44", 0}, {"25", 6}});
constexpr bool HasExtendedHeartLayout(int type, int version) {
  return FromModelVersion(kExtendedHeartLayoutFromVersion, type, version);
}
// The rechargeable recorders' firmware below this version charges the old way (0: none).
inline constexpr PerModel<uint8_t> kOldChargeBelowVersion = ValuesFor<uint8_t>(0, {{"35", 26}, {"39", 16}});
constexpr bool HasOldChargeFirmware(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kOldChargeBelowVersion[std::size_t(type)];
}
// The later recorders' first firmware, below this version: the power-down pointer is kept at
// registers 293-296 and flagged in RAM register 381 (0: none).
inline constexpr PerModel<uint8_t> kFirstPointerLayoutBelowVersion = ValuesFor<uint8_t>(0, {{"27", 13}, {"35", 8}});
constexpr bool HasFirstPointerLayout(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kFirstPointerLayoutBelowVersion[std::size_t(type)];
}
// The Logic recorders copy the power-down pointer from this RAM register into registers 27-29 (0: none).
inline constexpr PerModel<uint8_t> kLogicPointerRamRegisters = ValuesFor<uint8_t>(0, {{"7, 11", 87}, {"8", 120}});
constexpr int LogicPointerRamRegister(int type) {
  return IsLoggerTypeOrdinal(type) ? kLogicPointerRamRegisters[std::size_t(type)] : 0;
}
// Clearing the settings image keeps register 38.
inline constexpr PerModel<bool> kKeptSettingsRegister38Models = ModelsIn("21, 39");
constexpr bool KeepsSettingsRegister38(int type) { return InModels(kKeptSettingsRegister38Models, type); }

// The settings are sent encoded from this firmware on; the Tarvik Zell keeps the flag its own
// firmware flags gave it.
inline constexpr PerModel<uint8_t> kEncodedSettingsFromVersion = ValuesFor<uint8_t>(255, {{"2", 9}});
inline constexpr PerModel<bool> kOwnEncodeFlagModels = ModelsIn("0");
constexpr bool KeepsOwnEncodeFlag(int type) { return InModels(kOwnEncodeFlagModels, type); }
constexpr bool SendsEncodedSettings(int type, int version) {
  return FromModelVersion(kEncodedSettingsFromVersion, type, version);
}
// The models with a firmware flag of their own, set from this firmware on (255: no flag).
inline constexpr PerModel<uint8_t> kTypeFirmwareFlagFromVersion =
    ValuesFor<uint8_t>(255, {{"0, 2", 14}, {"4", 7}, {"5", 8}});
constexpr bool HoldsTypeFirmwareFlag(int type) {
  return IsLoggerTypeOrdinal(type) && kTypeFirmwareFlagFromVersion[std::size_t(type)] != 255;
}
constexpr bool TypeFirmwareFlag(int type, int version) {
  return FromModelVersion(kTypeFirmwareFlagFromVersion, type, version);
}

}  // namespace velmora
