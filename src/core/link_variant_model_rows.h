#pragma once
// Per-model facts of the link that hold for single firmware versions or
// connection flags: the memory address registers, the erase, the clock trim,
// the status write-back and the report texts. One row each, asked through the
// query beside it; a fact a model gains with a firmware keeps the first
// recorder version that has it (255: never).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// ---- memory address registers -----------------------------------------------------

// The connection's flag of the older CTD firmware holds for these models (register 49 is 1).
inline constexpr PerModel<bool> kOldCtdFirmwareFlagModels = ModelsIn("5");
constexpr bool HoldsOldCtdFirmwareFlag(int type) { return InModels(kOldCtdFirmwareFlagModels, type); }
// Register 50 holds 142 on the first firmware of these models.
inline constexpr PerModel<bool> kFirstFirmwareAddress142Models = ModelsIn("1");
constexpr bool StartsFirstFirmwareAt142(int type, int version) {
  return version == 1 && InModels(kFirstFirmwareAddress142Models, type);
}
// Register 50 holds 0, from this firmware on.
inline constexpr PerModel<uint8_t> kAddress50ZeroFromVersion =
    ValuesFor<uint8_t>(255, {{"33, 44", 0}, {"25", 6}, {"19", 30}});
constexpr bool ClearsAddressRegister50(int type, int version) {
  return FromModelVersion(kAddress50ZeroFromVersion, type, version);
}

// ---- erase ------------------------------------------------------------------------

// The erase of the paged flash counts 31 sectors rather than 15, from this firmware on.
inline constexpr PerModel<uint8_t> kThirtyOneSectorsFromVersion = ValuesFor<uint8_t>(255, {{"12", 14}});
constexpr bool ErasesThirtyOneSectors(int type, int version) {
  return FromModelVersion(kThirtyOneSectorsFromVersion, type, version);
}
// The total erase of the USB line counts this many blocks per flash chip.
inline constexpr PerModel<std::string_view> kTotalEraseBlockTexts = ValuesFor<std::string_view>("45", {{"21", "31"}});
constexpr std::string_view TotalEraseBlockText(int type) {
  return IsLoggerTypeOrdinal(type) ? kTotalEraseBlockTexts[std::size_t(type)] : std::string_view("45");
}

// ---- clock trim ---------------------------------------------------------------------

// These firmware versions keep a fixed trim: from the first row's version up to the second's.
inline constexpr PerModel<uint8_t> kFixedTrimFromVersion = ValuesFor<uint8_t>(255, {{"33", 0}, {"25", 6}});
inline constexpr PerModel<uint8_t> kFixedTrimUpToVersion = ValuesFor<uint8_t>(0, {{"33", 3}, {"25", 9}});
constexpr bool KeepsFixedTrim(int type, int version) {
  return FromModelVersion(kFixedTrimFromVersion, type, version) && version <= kFixedTrimUpToVersion[std::size_t(type)];
}

// ---- status write-back --------------------------------------------------------------

// The status goes back with the short status-byte command, from this firmware on (beside the
// model table's own version of that command).
inline constexpr PerModel<uint8_t> kEarlyStatusByteFromVersion = ValuesFor<uint8_t>(255, {{"14", 5}});
constexpr bool HasEarlyStatusByte(int type, int version) {
  return FromModelVersion(kEarlyStatusByteFromVersion, type, version);
}

// ---- report texts ---------------------------------------------------------------------

// The retrieval report names the second heart-rate generation (" (G2)") of these models too.
inline constexpr PerModel<bool> kReportG2Models = ModelsIn("22");
constexpr bool NamesG2InRetrievalReport(int type) { return InModels(kReportG2Models, type); }
// The sub-type of sensor mode 3 measures temperature and conductivity.
inline constexpr PerModel<bool> kConductivitySubTypeModels = ModelsIn("5");
constexpr bool HasConductivitySubType(int type) { return InModels(kConductivitySubTypeModels, type); }

}  // namespace velmora
