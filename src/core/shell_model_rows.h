#pragma once
// Per-model facts of the main window and its form: the telemetry windows, the
// backup files, the raw-count limits, the burst repair and the calculators.
// One row each, asked through the query beside it.
#include <cstdint>
#include <string_view>

#include "core/firmware_span.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

// The model whose file names carry "V" instead of its own letter.
inline constexpr PerModel<bool> kFileLetterVModels = ModelsIn("19");
constexpr bool NamesFilesWithV(int type) { return InModels(kFileLetterVModels, type); }

// Backups of this model may also be ".RBN" files.
inline constexpr PerModel<bool> kRbnBackupModels = ModelsIn("0");
constexpr bool AcceptsRbnBackup(int type) { return InModels(kRbnBackupModels, type); }

// Raw counts wider than 12 bits: 16-bit temperature, 15-bit temperature and pressure,
// 14-bit tilt axes.
inline constexpr PerModel<bool> kSixteenBitTemperatureCountModels = ModelsIn("42");
constexpr bool HasSixteenBitTemperatureCounts(int type) { return InModels(kSixteenBitTemperatureCountModels, type); }
inline constexpr PerModel<bool> kFifteenBitCountModels = ModelsIn("21, 27, 35, 39");
constexpr bool HasFifteenBitCounts(int type) { return InModels(kFifteenBitCountModels, type); }
inline constexpr PerModel<bool> kFourteenBitAngleModels = ModelsIn("14");
constexpr bool HasFourteenBitAngles(int type) { return InModels(kFourteenBitAngleModels, type); }

// The repair a connection offers for the burst settings some firmware loses (100: none).
struct BurstRepairRow {
  int kind = 100;
  FirmwareSpan firmware{};
};
inline constexpr PerModel<BurstRepairRow> kBurstRepairRows =
    ValuesFor<BurstRepairRow>({}, {{"27", {1, {19, 20}}}, {"42", {2, {0, 10}}}, {"35", {3, {0, 20}}}});
constexpr int BurstRepairKindOf(int type, int firmware) {
  if (!IsLoggerTypeOrdinal(type)) return 100;
  const BurstRepairRow& row = kBurstRepairRows[std::size_t(type)];
  return row.firmware.Holds(firmware) ? row.kind : 100;
}

// The 64 MiB recorder offers one memory only.
inline constexpr PerModel<bool> kSingleMemoryModels = ModelsIn("39");
constexpr bool HasSingleLargeMemory(int type) { return InModels(kSingleMemoryModels, type); }

// The satellite tag keeps its powered port open when the connection ends.
inline constexpr PerModel<bool> kPoweredPortKeptModels = ModelsIn("28");
constexpr bool KeepsPoweredPort(int type) { return InModels(kPoweredPortKeptModels, type); }

// The production test run erases the flash of this model.
inline constexpr PerModel<bool> kTestRunFlashEraseModels = ModelsIn("12");
constexpr bool TestRunErasesFlashOf(int type) { return InModels(kTestRunFlashEraseModels, type); }

// The recorder whose inner-temperature correction the user may switch off.
inline constexpr PerModel<bool> kInnerTemperatureSwitchModels = ModelsIn("26");
constexpr bool HasInnerTemperatureCorrectionSwitch(int type) { return InModels(kInnerTemperatureSwitchModels, type); }

// The Zell's older serials and its firmware above 12 want a longer start delay.
inline constexpr PerModel<bool> kFirmwareStartDelayModels = ModelsIn("0");
constexpr bool TakesFirmwareStartDelay(int type) { return InModels(kFirmwareStartDelayModels, type); }

// The ES writes volt-ohm and unit-bar correction files in place of the pressure bin file.
inline constexpr PerModel<bool> kVoltOhmFileModels = ModelsIn("26");
constexpr bool WritesVoltOhmFiles(int type) { return InModels(kVoltOhmFileModels, type); }

// The QBX tilt recorder shows the activity views beside the activity recorders.
inline constexpr PerModel<bool> kTiltActivityViewModels = ModelsIn("14");
constexpr bool ShowsTiltActivity(int type) { return InModels(kTiltActivityViewModels, type); }

// The caption of the two-axis view item.
inline constexpr PerModel<std::string_view> kTwoAxisCaptions = ValuesFor<std::string_view>(
    "Compass-U,V", {{"9, 11", "Pitch && Roll"}, {"10", "Compass-X,Y"}, {"16, 17", "Compass-U,V,W"}, {"39", "Compass"}});
constexpr std::string_view TwoAxisCaptionOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kTwoAxisCaptions[std::size_t(type)] : kTwoAxisCaptions[0];
}

// The Fennick edition's manuals: the stem of each model's manual (empty: none).
inline constexpr PerModel<std::string_view> kFennickManualStems =
    ValuesFor<std::string_view>({}, {{"2", "QBX_Vessa-"}, {"37", "QBX_Dremo-"}});
constexpr std::string_view FennickManualStem(int type) {
  return IsLoggerTypeOrdinal(type) ? kFennickManualStems[std::size_t(type)] : std::string_view();
}

// Without its own manual this model opens the edition's manual.
inline constexpr PerModel<bool> kEditionManualFallbackModels = ModelsIn("2");
constexpr bool FallsBackToEditionManual(int type) { return InModels(kEditionManualFallbackModels, type); }

// The manual of a model's sub-type (empty: none).
inline constexpr PerModel<std::string_view> kSubTypeManuals =
    ValuesFor<std::string_view>({}, {{"5", "QBX_CT.pdf"}, {"37", "QBX_Dremo-T.pdf"}});
constexpr std::string_view SubTypeManualFile(int type) {
  return IsLoggerTypeOrdinal(type) ? kSubTypeManuals[std::size_t(type)] : std::string_view();
}

}  // namespace velmora
