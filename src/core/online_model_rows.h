#pragma once
// Per-model facts of the live measurements: how a recorder is prepared, how it
// is asked for a sample and how its settings come back afterwards. One row
// each, asked through the query beside it.
#include <cstdint>

#include "core/firmware_span.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The compass that switches between measuring the compass and measuring tilt.
inline constexpr PerModel<bool> kSwitchableCompassModeModels = ModelsIn("39");
constexpr bool HasSwitchableCompassMode(int type) { return InModels(kSwitchableCompassModeModels, type); }

// The Zell measures temperature alone, in every edition.
inline constexpr PerModel<bool> kTemperatureOnlyOnlineModels = ModelsIn("0");
constexpr bool MeasuresTemperatureOnlyOnline(int type) { return InModels(kTemperatureOnlyOnlineModels, type); }

// The load recorder is prepared even with its sub-type active.
inline constexpr PerModel<bool> kAlwaysPreparedOnlineModels = ModelsIn("31");
constexpr bool IsAlwaysPreparedOnline(int type) { return InModels(kAlwaysPreparedOnlineModels, type); }

// The recorder that answers the plain sample command rather than the second one.
inline constexpr PerModel<bool> kPlainSampleCommandModels = ModelsIn("37");
constexpr bool UsesPlainSampleCommand(int type) { return InModels(kPlainSampleCommandModels, type); }

// How a temperature recorder answers the second sample command: the reply's bytes
// and whether it waits for them; a G-series recorder of model 3 answers as model 2.
struct TemperatureSampleReply {
  uint8_t bytes = 2;
  bool waits = false;
  bool wideForGSeries = false;
};
inline constexpr PerModel<TemperatureSampleReply> kTemperatureSampleReplies = ValuesFor<TemperatureSampleReply>(
    {}, {{"13", {2, true, false}}, {"2, 4", {4, true, false}}, {"3", {2, false, true}}});
constexpr TemperatureSampleReply TemperatureSampleReplyOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kTemperatureSampleReplies[std::size_t(type)] : TemperatureSampleReply{};
}

// What gives a recorder's settings back after live measurements, for the firmware that
// loses them; the program warns before it measures live with such firmware.
enum class OnlineSettingsRestore : uint8_t { None, EchoedRegisters, StatusCommand, CompassNormal };
struct OnlineRestoreRow {
  OnlineSettingsRestore restore = OnlineSettingsRestore::None;
  FirmwareSpan firmware{};
};
inline constexpr PerModel<OnlineRestoreRow> kOnlineRestoreRows =
    ValuesFor<OnlineRestoreRow>({}, {{"27", {OnlineSettingsRestore::EchoedRegisters, {19, 20}}},
                                     {"42", {OnlineSettingsRestore::StatusCommand, {0, 10}}},
                                     {"39", {OnlineSettingsRestore::CompassNormal, {0, 10}}}});
constexpr OnlineSettingsRestore OnlineRestoreOf(int type, int version) {
  if (!IsLoggerTypeOrdinal(type)) return OnlineSettingsRestore::None;
  const OnlineRestoreRow& row = kOnlineRestoreRows[std::size_t(type)];
  return row.firmware.Holds(version) ? row.restore : OnlineSettingsRestore::None;
}
constexpr bool WarnsBeforeOnline(int type, int version) {
  return OnlineRestoreOf(type, version) != OnlineSettingsRestore::None;
}

}  // namespace velmora
