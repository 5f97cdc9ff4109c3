#pragma once
// Per-model facts of the measurement set-up: how a model's settings are
// encoded and written at the start, and how the battery calculator counts
// it. One row each, asked through the query beside it; a fact a model gains
// with a firmware keeps the first recorder version that has it (255: never).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/conversion_model_rows.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

// ---- questions that combine family traits ------------------------------------------

// The telemetry transmitter (the other telemetry unit is the receiver).
constexpr bool IsTelemetryTransmitterModel(int type) {
  return IsTelemetryModel(type) && !IsTelemetryReceiverModel(type);
}
// The heart-rate recorder with a radio.
constexpr bool IsHeartRadioModel(int type) { return IsHeartRateModel(type) && IsRadioModel(type); }

// ---- connection flags of single models ------------------------------------------------

// The old serial protocol of these models: the settings go echoed byte by byte, for a
// recorder the connection marked so (old serial number).
inline constexpr PerModel<bool> kOldSerialProtocolModels = ModelsIn("0");
constexpr bool UsesOldSerialProtocol(int type, bool oldSerialFlag) {
  return oldSerialFlag && InModels(kOldSerialProtocolModels, type);
}
// The older serials of these models take the settings header echoed and acknowledged; the
// type answer tells their firmware.
inline constexpr PerModel<bool> kOldSerialHeaderModels = ModelsIn("2");
constexpr bool HasOldSerialHeader(int type) { return InModels(kOldSerialHeaderModels, type); }
// The model has no type test and checks its old and new ID types instead.
inline constexpr PerModel<bool> kIdTypeCheckModels = ModelsIn("0");
constexpr bool ChecksIdTypesInsteadOfType(int type) { return InModels(kIdTypeCheckModels, type); }
// The connection's flag of firmware above 12 shortens the extra start delay to one second.
inline constexpr PerModel<bool> kShortDelayAbove12Models = ModelsIn("0");
constexpr bool HasShortDelayAbove12(int type, bool fwAbove12Flag) {
  return fwAbove12Flag && InModels(kShortDelayAbove12Models, type);
}
// The new burst firmware of the Tarvik tilt recorder (depth-and-tilt burst options, its own
// third count), from this firmware on.
inline constexpr PerModel<uint8_t> kNewTiltFirmwareFromVersion = ValuesFor<uint8_t>(255, {{"35", 23}});
constexpr bool HasNewTiltFirmware(int type, int version) {
  return FromModelVersion(kNewTiltFirmwareFromVersion, type, version);
}
// The connection's flag of the new tilt firmware holds for these models.
constexpr bool HoldsNewTiltFirmwareFlag(int type) {
  return IsLoggerTypeOrdinal(type) && kNewTiltFirmwareFromVersion[std::size_t(type)] != 255;
}
// The connection's flag of the older heart-rate firmware holds for these models: the filter is
// not written and the header write is the short one.
inline constexpr PerModel<bool> kOldHeartFirmwareFlagModels = ModelsIn("19");
constexpr bool HoldsOldHeartFirmwareFlag(int type) { return InModels(kOldHeartFirmwareFlagModels, type); }

// ---- settings encoding ----------------------------------------------------------------------

// The sensor code of an interval: how the model derives it from the primary choice.
enum class TSensorCodeRule : uint8_t {
  None,              // 0
  Fixed,             // the row's code
  SingleOnly,        // the row's code for a single interval, else 0
  ActivityHeart,     // 52 for choices 1 and 2
  Activity,          // 65 for choice 1, 20 for choice 2
  Dremo,             // 129 for choice 1, 24 for choice 2
  MeasurementModes,  // 7, 3, 5 for choices 0, 1, 2
  TarvikTilt,        // from the burst and the tilt firmware
};
struct TSensorCodeRow {
  TSensorCodeRule rule;
  uint8_t code;
};
inline constexpr PerModel<TSensorCodeRow> kSensorCodeRows =
    ValuesFor<TSensorCodeRow>({TSensorCodeRule::None, 0}, {{"19, 22, 25, 33, 44", {TSensorCodeRule::Fixed, 33}},
                                                           {"29", {TSensorCodeRule::SingleOnly, 33}},
                                                           {"32", {TSensorCodeRule::ActivityHeart, 0}},
                                                           {"34, 36, 40, 43", {TSensorCodeRule::Activity, 0}},
                                                           {"37", {TSensorCodeRule::Dremo, 0}},
                                                           {"38, 41", {TSensorCodeRule::MeasurementModes, 0}},
                                                           {"35", {TSensorCodeRule::TarvikTilt, 0}},
                                                           {"39", {TSensorCodeRule::Fixed, 15}},
                                                           {"27", {TSensorCodeRule::Fixed, 3}},
                                                           {"21", {TSensorCodeRule::Fixed, 7}},
                                                           {"42", {TSensorCodeRule::Fixed, 1}}});
constexpr TSensorCodeRow SensorCodeRowOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kSensorCodeRows[std::size_t(type)] : TSensorCodeRow{TSensorCodeRule::None, 0};
}
// Register 60 holds the encode flag (the others keep it for their own settings).
inline constexpr PerModel<bool> kNoEncodeFlagModels = ModelsIn("21");
constexpr bool WritesEncodeFlag(int type) { return !InModels(kNoEncodeFlagModels, type); }
// The secondary choice (primary 2) sets bit 0x10 in the new layout too, without an active sub-type.
inline constexpr PerModel<bool> kSecondaryBitPlainModels = ModelsIn("3, 37");
constexpr bool MarksSecondaryInPlainLayout(int type) { return InModels(kSecondaryBitPlainModels, type); }
// The secondary choice of a multiple interval sets bit 0x10 in the new layout.
inline constexpr PerModel<bool> kSecondaryBitMultipleModels = ModelsIn("37");
constexpr bool MarksSecondaryInMultipleIntervals(int type) { return InModels(kSecondaryBitMultipleModels, type); }
// The interval's G counter is kept without the primary and secondary choice.
constexpr bool KeepsIntervalCounter(int type) { return IsGpsModel(type) || IsRadioTagModel(type); }
// The unfiltered accelerations (bit 0x20), unless the connection marked the older firmware.
inline constexpr PerModel<bool> kUnfilteredAccelerationModels = ModelsIn("16");
constexpr bool OffersUnfilteredAcceleration(int type, bool oldFirmwareFlag) {
  return !oldFirmwareFlag && InModels(kUnfilteredAccelerationModels, type);
}
// The recorder's own early heart table, for these firmware versions: only a correction filter
// can be written to them (first and last version; 255: never).
inline constexpr PerModel<uint8_t> kEarlyHeartTableFromVersion = ValuesFor<uint8_t>(255, {{"19", 7}, {"25", 0}});
inline constexpr PerModel<uint8_t> kEarlyHeartTableToVersion = ValuesFor<uint8_t>(0, {{"19", 10}, {"25", 2}});
constexpr bool UsesEarlyHeartTable(int type, int version) {
  return FromModelVersion(kEarlyHeartTableFromVersion, type, version) &&
         version <= kEarlyHeartTableToVersion[std::size_t(type)];
}

// ---- start sequence -----------------------------------------------------------------------

// The interrupt of the MCU is tested at the start, from this firmware on.
inline constexpr PerModel<uint8_t> kInterruptTestFromVersion = ValuesFor<uint8_t>(255, {{"13", 9}});
constexpr bool TestsInterrupt(int type, int version) {
  return FromModelVersion(kInterruptTestFromVersion, type, version);
}
// The firmware that takes the whole settings block at once, acknowledged (0: none).
inline constexpr PerModel<uint8_t> kWholeSettingsFirmware = ValuesFor<uint8_t>(0, {{"44", 35}});
constexpr bool TakesWholeSettings(int type, int version) {
  return IsLoggerTypeOrdinal(type) && kWholeSettingsFirmware[std::size_t(type)] != 0 &&
         version == kWholeSettingsFirmware[std::size_t(type)];
}
// The firmware whose settings write and read-back always count as good (0: none).
inline constexpr PerModel<uint8_t> kUncheckedSettingsFirmware = ValuesFor<uint8_t>(0, {{"28", 5}});
constexpr bool HasUncheckedSettingsWrite(int type, int version) {
  return IsLoggerTypeOrdinal(type) && kUncheckedSettingsFirmware[std::size_t(type)] != 0 &&
         version == kUncheckedSettingsFirmware[std::size_t(type)];
}
// Below this firmware the settings are not read back and compared (0: always compared).
inline constexpr PerModel<uint8_t> kNoReadBackBelowVersion = ValuesFor<uint8_t>(0, {{"32", 7}});
constexpr bool SkipsSettingsReadBack(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kNoReadBackBelowVersion[std::size_t(type)];
}
// The port stays powered after the start when the recorder runs on the cable.
inline constexpr PerModel<bool> kCablePoweredModels = ModelsIn("5");
constexpr bool KeepsCablePower(int type) { return InModels(kCablePoweredModels, type); }

// ---- start registers -------------------------------------------------------------------------

// The firmware that keeps only whether the start falls in the next year: below the first row's
// version (0: none), or the one version of the second row (0: none).
inline constexpr PerModel<uint8_t> kYearFlagBelowVersion = ValuesFor<uint8_t>(0, {{"20", 8}, {"23", 10}});
inline constexpr PerModel<uint8_t> kYearFlagOnlyVersion = ValuesFor<uint8_t>(0, {{"3", 17}});
constexpr bool KeepsYearFlagOnly(int type, int version) {
  if (!IsLoggerTypeOrdinal(type)) return false;
  const uint8_t only = kYearFlagOnlyVersion[std::size_t(type)];
  return version < kYearFlagBelowVersion[std::size_t(type)] || (only != 0 && version == only);
}

// ---- battery calculator -------------------------------------------------------------------------

// The battery calculation does not cover these models.
inline constexpr PerModel<bool> kNoBatteryCalculationModels = ModelsIn("24");
constexpr bool HasBatteryCalculation(int type) {
  return IsLoggerTypeOrdinal(type) && !InModels(kNoBatteryCalculationModels, type);
}
// The sleep current depends on the recorder's temperature.
inline constexpr PerModel<bool> kTemperatureSleepModels = ModelsIn("37");
constexpr bool HasTemperatureDependentSleep(int type) { return InModels(kTemperatureSleepModels, type); }
// The low-resolution temperature takes a second count.
inline constexpr PerModel<bool> kLowResSecondCountModels = ModelsIn("0");
constexpr bool CountsLowResTemperatureTwice(int type) { return InModels(kLowResSecondCountModels, type); }
// The logic recorder with pitch and roll: its saved measurements and log codes charge the
// pitch and roll measurement too.
constexpr bool IsLogicPitchRollModel(int type) { return IsLogicModel(type) && IsPitchRollModel(type); }
// The 16-bit mode of the temperature-depth firmware does not apply to these.
inline constexpr PerModel<bool> kNoSixteenBitModeModels = ModelsIn("12");
constexpr bool TakesSixteenBitMode(int type) { return !InModels(kNoSixteenBitModeModels, type); }
// The accelerometer page charge falls with the samples per page.
inline constexpr PerModel<bool> kFallingPageChargeModels = ModelsIn("40");
constexpr bool HasFallingPageCharge(int type) { return InModels(kFallingPageChargeModels, type); }
// The report's label of the second interval kind where the model names it (empty: blank).
inline constexpr PerModel<std::string_view> kSecondKindLabels =
    ValuesFor<std::string_view>("", {{"9", "  P&R  "}, {"10", "Compass"}});
constexpr std::string_view SecondKindLabel(int type) {
  return IsLoggerTypeOrdinal(type) ? kSecondKindLabels[std::size_t(type)] : std::string_view();
}
// The erase of the data memory is reported in pages as well as sectors.
inline constexpr PerModel<bool> kErasedPagesModels = ModelsIn("12");
constexpr bool ReportsErasedPages(int type) { return InModels(kErasedPagesModels, type); }
constexpr bool ReportsErasedMemory(int type) { return ReportsErasedPages(type) || IsUsbLineModel(type); }
// The Velmora edition warns of the battery age (not the Zell, not the USB line).
inline constexpr PerModel<bool> kNoAgeWarningModels = ModelsIn("0");
constexpr bool WarnsOfBatteryAge(int type) { return !InModels(kNoAgeWarningModels, type) && !IsUsbLineModel(type); }

// ---- battery calculator charges -------------------------------------------------------------

// The first three charges fall to 0.023 from this firmware on.
inline constexpr PerModel<uint8_t> kLowFirstChargesFromVersion = ValuesFor<uint8_t>(255, {{"13", 10}});
constexpr bool HasLowFirstCharges(int type, int version) {
  return FromModelVersion(kLowFirstChargesFromVersion, type, version);
}
// The connection's flag of the CTD firmware 20 (inverted counts) holds for these models.
inline constexpr PerModel<bool> kCtdFw20FlagModels = ModelsIn("5");
constexpr bool HoldsCtdFw20Flag(int type) { return InModels(kCtdFw20FlagModels, type); }
// The connection's flags of the magnetic recorder's firmware 8 and of its older firmware hold
// for these models.
inline constexpr PerModel<bool> kMagneticFirmwareFlagModels = ModelsIn("16");
constexpr bool HoldsMagneticFirmwareFlags(int type) { return InModels(kMagneticFirmwareFlagModels, type); }

// ---- battery estimate of a running recorder ------------------------------------------------

// The RSAC count is fixed for these models (0: read from the register the model table names).
inline constexpr PerModel<uint8_t> kFixedRsacCounts =
    ValuesFor<uint8_t>(0, {{"12", 85}, {"21", 42}, {"27", 64}, {"42", 128}, {"35", 25}, {"39", 8}});
constexpr int FixedRsacCount(int type) { return IsLoggerTypeOrdinal(type) ? kFixedRsacCounts[std::size_t(type)] : 0; }
// The RSAC count is the model table's count rather than a register.
inline constexpr PerModel<bool> kTableRsacCountModels = ModelsIn("28");
constexpr bool TakesRsacCountFromTable(int type) { return InModels(kTableRsacCountModels, type); }
// The bytes of a logic log code, in half bytes.
inline constexpr PerModel<uint8_t> kLogicCodeHalfBytes = ValuesFor<uint8_t>(6, {{"8", 9}, {"11", 12}});
constexpr int LogicCodeHalfBytes(int type) {
  return IsLoggerTypeOrdinal(type) ? kLogicCodeHalfBytes[std::size_t(type)] : 6;
}
// The estimate reports measurements taken and memory used only.
inline constexpr PerModel<bool> kPlainEstimateTextModels = ModelsIn("0, 1, 5, 20, 21, 23, 26, 27, 39, 42");
constexpr bool HasPlainEstimateText(int type) { return InModels(kPlainEstimateTextModels, type); }
// The estimate names its channels whatever the primary and secondary choice.
inline constexpr PerModel<bool> kChannelEstimateTextModels = ModelsIn("35");
constexpr bool HasChannelEstimateText(int type) { return InModels(kChannelEstimateTextModels, type); }
// The plain estimate text of these models names the conductivity, temperature and pressure.
inline constexpr PerModel<bool> kCondTempPressTextModels = ModelsIn("5");
constexpr bool HasCondTempPressText(int type) { return InModels(kCondTempPressTextModels, type); }
// The channel labels of the estimate (empty: none).
struct TEstimateLabels {
  std::string_view p1, p2, p3;
};
inline constexpr PerModel<TEstimateLabels> kEstimateLabels =
    ValuesFor<TEstimateLabels>({"", "", ""}, {{"2-4, 12, 13, 37", {"Temperature", "Pressure   ", ""}},
                                              {"7, 8, 11", {"Temp. & Pressure", "Logic Log Codes ", ""}},
                                              {"9", {"Temp. & Pressure", "Pitch & Roll    ", ""}},
                                              {"10", {"Temp. & Pressure", "Compass heading ", ""}},
                                              {"14", {"Temp. & Pressure", "   Tilt 3D      ", ""}},
                                              {"15-17", {"Temp. & Pressure", "Compass and Tilt", ""}},
                                              {"18", {"Temperature", "Light      ", ""}},
                                              {"19, 22, 25, 33, 44", {"Temperature", "Heart rate ", ""}},
                                              {"32", {"Temp. & HR  ", "Acceleration", ""}},
                                              {"34, 36, 40, 43", {"Temperature ", "Acceleration", ""}},
                                              {"35", {"Temp. & Pressure", "   Tilt 3D      ", " Pressure-only  "}},
                                              {"38, 41", {"Temperature ", "Heart rate  ", "Acceleration"}}});
constexpr TEstimateLabels EstimateLabels(int type) {
  return IsLoggerTypeOrdinal(type) ? kEstimateLabels[std::size_t(type)] : TEstimateLabels{"", "", ""};
}

// ---- settings report ------------------------------------------------------------------------

// The settings report has a burst column from this firmware on (the rechargeable recorders too).
inline constexpr PerModel<uint8_t> kBurstColumnFromVersion =
    ValuesFor<uint8_t>(255, {{"4", 14}, {"12", 15}, {"14", 5}});
constexpr bool HasBurstColumn(int type, int version) {
  return FromModelVersion(kBurstColumnFromVersion, type, version) || IsRechargeableModel(type);
}
// The secondary measurements have a burst column too (its 10x choice) from this firmware on.
inline constexpr PerModel<uint8_t> kSecondaryBurstColumnFromVersion = ValuesFor<uint8_t>(255, {{"4", 14}, {"12", 15}});
constexpr bool HasSecondaryBurstColumn(int type, int version) {
  return FromModelVersion(kSecondaryBurstColumnFromVersion, type, version);
}

}  // namespace velmora
