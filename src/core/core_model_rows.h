#pragma once
// Per-model facts of the shared core: battery life, the settings report's
// texts, the chart's sensor mask and the factory settings. One row each,
// asked through the query beside it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

// ---- battery life ---------------------------------------------------------------------

// Below this firmware (0: never) the battery lasts the early life beside it.
inline constexpr PerModel<uint8_t> kEarlyBatteryLifeBelowVersion = ValuesFor<uint8_t>(0, {{"3", 9}, {"25", 2}});
inline constexpr PerModel<int32_t> kEarlyBatteryLife = ValuesFor<int32_t>(0, {{"3", 14080}, {"25", 46750}});
constexpr bool HasEarlyBatteryLife(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kEarlyBatteryLifeBelowVersion[std::size_t(type)];
}
constexpr int32_t EarlyBatteryLife(int type) {
  return IsLoggerTypeOrdinal(type) ? kEarlyBatteryLife[std::size_t(type)] : 0;
}
// The battery life of the Dremo firmware, for a model whose flag of that firmware holds.
inline constexpr int32_t kDremoBatteryLife = 425000;
inline constexpr int kDremoFirmwareVersion = 37;
// The Fennick edition's battery life of the model, from this firmware on.
inline constexpr PerModel<uint8_t> kFennickBatteryLifeFromVersion = ValuesFor<uint8_t>(255, {{"2", 20}});
inline constexpr int32_t kFennickBatteryLife = 42500;
constexpr bool HasFennickBatteryLife(int type, int version) {
  return FromModelVersion(kFennickBatteryLifeFromVersion, type, version);
}

// ---- settings checksum --------------------------------------------------------------------

// The first checksum range ends at 160 (the GPS settings follow).
constexpr bool EndsFirstCrcRangeAt160(int type) { return IsGpsModel(type); }

// ---- factory settings -----------------------------------------------------------------------

// The register of the factory logic level (0: none).
inline constexpr PerModel<uint16_t> kLogicLevelFactoryIndex =
    ValuesFor<uint16_t>(0, {{"7", 324}, {"8", 654}, {"11", 334}});
constexpr int LogicLevelFactoryIndex(int type) {
  return IsLoggerTypeOrdinal(type) ? kLogicLevelFactoryIndex[std::size_t(type)] : 0;
}

// ---- the new-recorder list -----------------------------------------------------------------

// What the new-recorder list adds to the model's name.
inline constexpr PerModel<std::string_view> kNewRecorderItemSuffixes =
    ValuesFor<std::string_view>("", {{"5", " & QBX CT"}, {"16", " compass"}});
constexpr std::string_view NewRecorderItemSuffix(int type) {
  return IsLoggerTypeOrdinal(type) ? kNewRecorderItemSuffixes[std::size_t(type)] : std::string_view();
}

// ---- chart meta lines ------------------------------------------------------------------------

// The sensor bits of the chart (0: the model has no fixed mask).
inline constexpr PerModel<uint16_t> kSensorMasks = ValuesFor<uint16_t>(0, {{"0, 20, 23, 42", 1},
                                                                           {"1, 26", 11},
                                                                           {"2-4, 12, 13, 37, 7, 27", 3},
                                                                           {"5, 8", 7},
                                                                           {"9, 11", 259},
                                                                           {"14, 35", 579},
                                                                           {"15", 195},
                                                                           {"16", 707},
                                                                           {"18", 33},
                                                                           {"19, 22, 25, 33, 44", 17}});
// The sensor bits with the sub-type active, where they differ (0: as without).
inline constexpr PerModel<uint16_t> kSubTypeSensorMasks = ValuesFor<uint16_t>(0, {{"2-4, 12, 13, 37", 1}, {"5", 5}});
constexpr uint16_t SensorMaskOf(int type, bool subTypeActive) {
  if (!IsLoggerTypeOrdinal(type)) return 0;
  if (subTypeActive && kSubTypeSensorMasks[std::size_t(type)] != 0) return kSubTypeSensorMasks[std::size_t(type)];
  return kSensorMasks[std::size_t(type)];
}
// The chart of the magnetometer channels opens with the histogram setting.
inline constexpr PerModel<bool> kHistogramSettingModels = ModelsIn("16");
constexpr bool ChartsWithHistogramSetting(int type) { return InModels(kHistogramSettingModels, type); }

// ---- extended type -------------------------------------------------------------------------

// The model-and-channel variant a recorder is: whole, with its sub-type active (lteUnknown: the
// same as whole), and with the old serial number (lteUnknown: the same as whole).
struct TExtendedTypeRow {
  TLoggerTypeExtended whole = lteUnknown, subType = lteUnknown, oldSerial = lteUnknown;
};
inline constexpr PerModel<TExtendedTypeRow> kExtendedTypeRows = ValuesFor<TExtendedTypeRow>(
    {}, {{"0", {lteTarvikZell_T, lteUnknown, lteTarvikZellOld_T}},
         {"1", {lteTarvikGT_TDTi}},
         {"2", {lteVessa_TD, lteVessa_T}},
         {"3", {lteWisk_TD, lteWisk_T}},
         {"4", {lteUlvo_TD, lteUlvo_T}},
         {"5", {lteCTD_TDC, lteCT_TC}},
         {"6", {lteGPS_TDZ}},
         {"7", {lteLogic_TD}},
         {"8", {lteLogicCTD_TDC}},
         {"9", {ltePR_TDZ}},
         {"10", {lteCompass_TDZ}},
         {"11", {lteLogicPR_TDZ}},
         {"12", {lteVessaF_TD, lteVessaF_T}},
         {"13", {lteTisk_TD, lteTisk_T}},
         {"14", {lteTilt_TDZ}},
         {"15", {lteCompTilt_TDZ}},
         {"16", {lteMagnetic_TDZ}},
         {"17", {lteGeoMag_TDZ}},
         {"18", {lteBird_TL}},
         {"19", {lteWiskHRT_THr}},
         {"20", {lteWiskRF_TD, lteWiskRF_T}},
         {"22", {lteWiskHRTRF_THr}},
         {"23", {lteTiskRF_T}},
         {"25, 33, 44", {lteVessaHRT_THr}},
         {"26", {lteTarvikES_TDTi}}});
// The variant of a recorder of `type`, with its sub-type active or not and its serial number old or not.
constexpr TLoggerTypeExtended ExtendedTypeOf(int type, bool subTypeActive, bool oldSerial) {
  if (!IsLoggerTypeOrdinal(type)) return lteUnknown;
  const TExtendedTypeRow& row = kExtendedTypeRows[std::size_t(type)];
  if (oldSerial && row.oldSerial != lteUnknown) return row.oldSerial;
  if (subTypeActive && row.subType != lteUnknown) return row.subType;
  return row.whole;
}

// ---- heart-rate filters ------------------------------------------------------------------------

// The accelerometer heart-rate recorders record heart rate at their own block of frequencies.
inline constexpr PerModel<bool> kAccelerometerHeartBlockModels = ModelsIn("38, 41");
constexpr bool HasAccelerometerHeartBlock(int type) { return InModels(kAccelerometerHeartBlockModels, type); }

// ---- editions -------------------------------------------------------------------------------

// The Quorra edition stores these models' measurements in one and a half bytes.
inline constexpr PerModel<bool> kQuorraHalfByteModels = ModelsIn("2-4, 12, 13, 20");
constexpr bool TakesQuorraHalfBytes(int type) { return InModels(kQuorraHalfByteModels, type); }

// ---- settings report texts -------------------------------------------------------------------

// The name of the normal measurement mode (empty: "TD normal").
inline constexpr PerModel<std::string_view> kNormalModeTexts =
    ValuesFor<std::string_view>("", {{"9, 11", "TD-PR normal"},
                                     {"10", "TD-Compass normal"},
                                     {"14", "TD-Tilt normal"},
                                     {"15", "TD-CompTilt normal"},
                                     {"16", "TD-Magnetic normal"},
                                     {"17", "TD-GeoMag normal"},
                                     {"18", "TL normal"},
                                     {"20, 23", "T-RF normal"},
                                     {"19, 22, 25, 33, 44", "Normal (T + HR)"},
                                     {"32", "Normal (T + HR + ACT)"},
                                     {"34, 36, 40, 43", "Normal (T + ACT)"},
                                     {"38, 41", "T+HR+ACT"}});
constexpr std::string_view NormalModeText(int type) {
  return IsLoggerTypeOrdinal(type) ? kNormalModeTexts[std::size_t(type)] : std::string_view();
}
// The normal mode may be the continuous ECG.
inline constexpr PerModel<bool> kContinuousEcgModeModels = ModelsIn("25, 32, 33");
constexpr bool HasContinuousEcgMode(int type) { return InModels(kContinuousEcgModeModels, type); }
// The primary measurement named when the primary and secondary options are on (empty: "P as primary").
inline constexpr PerModel<std::string_view> kPrimaryMeasurementTexts =
    ValuesFor<std::string_view>("", {{"9, 11", "PR as primary"},
                                     {"10", "Compass as primary"},
                                     {"14", "Tilt as primary"},
                                     {"15", "CompTilt as primary"},
                                     {"16", "Magnetic as primary"},
                                     {"17", "GeoMag as primary"},
                                     {"18", "L as primary"},
                                     {"19, 22, 25, 33, 44", "T as primary"}});
constexpr std::string_view PrimaryMeasurementText(int type) {
  return IsLoggerTypeOrdinal(type) ? kPrimaryMeasurementTexts[std::size_t(type)] : std::string_view();
}
// The first activity recorders: with heart rate (primary choice codes 33, 37, 52), and
// without (choice bits 1 and 4).
constexpr bool IsFirstActivityHeartModel(int type) { return IsFirstActivityModel(type) && IsHeartRateModel(type); }
constexpr bool IsFirstActivityOnlyModel(int type) { return IsFirstActivityModel(type) && !IsHeartRateModel(type); }

}  // namespace velmora
