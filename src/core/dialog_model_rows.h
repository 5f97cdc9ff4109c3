#pragma once
// Per-model facts the windows and dialogs ask about: which controls a model
// is offered in the limit, calibration, re-conversion and set-up dialogs. One
// row each, asked through the query beside it.
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// ---- out-of-range limits -----------------------------------------------------

// The limit dialog shows the temperature rows only.
inline constexpr PerModel<bool> kOorTemperatureDialogModels = ModelsIn("0, 19, 20, 22, 23, 25, 33, 36, 38, 40-44");
constexpr bool HasTemperatureLimitDialog(int type) { return InModels(kOorTemperatureDialogModels, type); }
// The limit dialog shows the temperature and depth rows.
inline constexpr PerModel<bool> kOorTemperatureDepthDialogModels = ModelsIn("1-4, 6, 7, 12-18, 26, 27, 35, 39");
constexpr bool HasTemperatureDepthLimitDialog(int type) { return InModels(kOorTemperatureDepthDialogModels, type); }
// The temperature counts are 15-bit words (default upper limit 32750).
inline constexpr PerModel<bool> kFifteenBitTemperatureModels = ModelsIn("27, 35, 39");
constexpr bool HasFifteenBitTemperature(int type) { return InModels(kFifteenBitTemperatureModels, type); }

// ---- re-conversion ------------------------------------------------------------

// The re-conversion offers to skip invalid measurements.
inline constexpr PerModel<bool> kSkipInvalidModels = ModelsIn("12, 19, 21, 22, 25, 27, 33, 35, 36, 39, 40, 42-44");
constexpr bool OffersSkipInvalid(int type) { return InModels(kSkipInvalidModels, type); }
// The re-conversion offers the binary zero correction.
inline constexpr PerModel<bool> kBinaryZeroCorrectionModels = ModelsIn("27, 42");
constexpr bool OffersBinaryZero(int type) { return InModels(kBinaryZeroCorrectionModels, type); }

// ---- tilt units -------------------------------------------------------------------

// The tilt recorders whose tilt channels carry pitch and roll: the tilt dialog offers to
// switch the pitch limit off, and the chart has no pitch and roll channels of their own.
inline constexpr PerModel<bool> kPitchInTiltModels = ModelsIn("14, 16, 35");
constexpr bool HasPitchInTilt(int type) { return InModels(kPitchInTiltModels, type); }
// The units frame names tilt units only (no pitch and roll, no compass).
inline constexpr PerModel<bool> kTiltOnlyUnitModels = ModelsIn("14, 28, 35");
constexpr bool HasTiltOnlyUnits(int type) { return InModels(kTiltOnlyUnitModels, type); }
// The magnetic view of the new register layout.
inline constexpr PerModel<bool> kNewLayoutMagneticViewModels = ModelsIn("15, 16");
constexpr bool HasNewLayoutMagneticView(int type) { return InModels(kNewLayoutMagneticViewModels, type); }
// The tilt definition is the 3D-tilt one: the recorder computes its tilt and compass itself, so
// the dialog has no external-acceleration boundary.
inline constexpr PerModel<bool> k3DTiltDefinitionModels = ModelsIn("39");
constexpr bool Has3DTiltDefinition(int type) { return InModels(k3DTiltDefinitionModels, type); }
// The tilt definition offers to swap the X and Z axes.
inline constexpr PerModel<bool> kSwapXZModels = ModelsIn("16");
constexpr bool OffersSwapXZ(int type) { return InModels(kSwapXZModels, type); }

// ---- set-up -----------------------------------------------------------------------

// The calculator shows the temperature-only panel (beside the sub-type models).
inline constexpr PerModel<bool> kTemperatureOnlyPanelModels = ModelsIn("0, 14, 16");
constexpr bool ShowsTemperatureOnlyPanel(int type) { return InModels(kTemperatureOnlyPanelModels, type); }
// The calculator keeps the memory size the user chose rather than the whole memory.
inline constexpr PerModel<bool> kChosenMemoryModels = ModelsIn("6, 7, 9-11, 18");
constexpr bool KeepsChosenMemorySize(int type) { return InModels(kChosenMemoryModels, type); }
// The QBX temperature-depth recorders with a depth channel of their own (not the Dremo): the
// set-up report labels their second channel "Depth", and the lighter edition runs them as
// temperature recorders.
inline constexpr PerModel<bool> kQbxDepthModels = ModelsIn("2-4, 12, 13");
constexpr bool IsQbxDepthModel(int type) { return InModels(kQbxDepthModels, type); }
// The temperature-depth recorders (no active sub-type) offer primary and secondary
// measurements from this firmware on.
inline constexpr PerModel<uint8_t> kPrimarySecondaryDepthFromVersion =
    ValuesFor<uint8_t>(255, {{"3, 12, 13, 37", 0}, {"2", 13}, {"4", 7}});
constexpr bool DepthModelOffersPrimarySecondary(int type, int version) {
  return FromModelVersion(kPrimarySecondaryDepthFromVersion, type, version);
}
// The interval has no seconds (outside production mode).
inline constexpr PerModel<bool> kNoSecondsIntervalModels = ModelsIn("20, 22, 23, 44");
constexpr bool HasNoSecondsInterval(int type) { return InModels(kNoSecondsIntervalModels, type); }
// The interval types of a sequence have no seconds (outside production mode).
inline constexpr PerModel<bool> kNoSecondsSequenceModels = ModelsIn("20, 22, 23");
constexpr bool HasNoSecondsSequence(int type) { return InModels(kNoSecondsSequenceModels, type); }
// The heart-rate recorders without a radio setting.
inline constexpr PerModel<bool> kHeartWithoutRadioModels = ModelsIn("19, 25, 33, 44");
constexpr bool HasHeartWithoutRadio(int type) { return InModels(kHeartWithoutRadioModels, type); }
// The heart-rate seconds rule of the interval settings.
inline constexpr PerModel<bool> kHeartSecondsRuleModels = ModelsIn("19, 25, 32, 33, 44");
constexpr bool HasHeartSecondsRule(int type) { return InModels(kHeartSecondsRuleModels, type); }
// The battery estimate counts memory writes.
inline constexpr PerModel<bool> kMemoryChargeModels = ModelsIn("29, 37");
constexpr bool ChargesMemoryWrites(int type) { return InModels(kMemoryChargeModels, type); }
// The battery estimate does not cover these models.
inline constexpr PerModel<bool> kNoBatteryEstimateModels = ModelsIn("24, 30");
constexpr bool HasBatteryEstimate(int type) {
  return IsLoggerTypeOrdinal(type) && !kNoBatteryEstimateModels[std::size_t(type)];
}

// The radio recorders that blink when they transmit.
inline constexpr PerModel<bool> kBlinkOnTxModels = ModelsIn("20, 22");
constexpr bool BlinksOnTransmit(int type) { return InModels(kBlinkOnTxModels, type); }
// The continuous heart-rate measurement (production mode), from the firmware after these.
inline constexpr PerModel<uint8_t> kContinuousFromVersion = ValuesFor<uint8_t>(255, {{"25", 8}, {"33", 1}, {"32", 6}});
constexpr bool OffersContinuousMeasurement(int type, int version) {
  return FromModelVersion(kContinuousFromVersion, type, version);
}

// ---- interval settings ------------------------------------------------------------

// The accelerometer switch goes with the burst choice: a burst switches it on; from this
// firmware on the user may switch it on alone (unfiltered accelerations).
inline constexpr PerModel<uint8_t> kAccelerometerSwitchFromVersion = ValuesFor<uint8_t>(255, {{"14", 5}});
constexpr bool HasBurstAccelerometerSwitch(int type) {
  return IsLoggerTypeOrdinal(type) && kAccelerometerSwitchFromVersion[std::size_t(type)] != 255;
}
constexpr bool OffersAccelerometerSwitch(int type, int version) {
  return FromModelVersion(kAccelerometerSwitchFromVersion, type, version);
}
// The accelerometer has no filter setting, from this firmware on.
inline constexpr PerModel<uint8_t> kNoAccelerometerFilterFromVersion = ValuesFor<uint8_t>(255, {{"16", 5}, {"17", 0}});
constexpr bool LacksAccelerometerFilter(int type, int version) {
  return FromModelVersion(kNoAccelerometerFilterFromVersion, type, version);
}
// The secondary counter takes 0 and the odd values from 3 on.
inline constexpr PerModel<bool> kOddCounterModels = ModelsIn("37");
constexpr bool TakesOddCounterValues(int type) { return InModels(kOddCounterModels, type); }
// Below this firmware the heart-rate recorder always takes the primary measurement (0: never).
inline constexpr PerModel<uint8_t> kPrimaryRequiredBelowVersion = ValuesFor<uint8_t>(0, {{"19", 12}});
constexpr bool RequiresPrimaryMeasurement(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kPrimaryRequiredBelowVersion[std::size_t(type)];
}
// Below this firmware the interval has no seconds (0: never).
inline constexpr PerModel<uint8_t> kNoSecondsBelowVersion = ValuesFor<uint8_t>(0, {{"19", 17}, {"25", 8}});
constexpr bool HasNoSecondsFirmware(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kNoSecondsBelowVersion[std::size_t(type)];
}
// Below this firmware the burst choice 10 is not there: the next one stands for it (0: never).
inline constexpr PerModel<uint8_t> kNoBurstChoice10BelowVersion = ValuesFor<uint8_t>(0, {{"36", 8}});
constexpr bool LacksBurstChoice10(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kNoBurstChoice10BelowVersion[std::size_t(type)];
}
// The acoustic transmitter: its switch, time offset and retransmission interval.
inline constexpr PerModel<bool> kAcousticTransmitterModels = ModelsIn("44");
constexpr bool HasAcousticTransmitter(int type) { return InModels(kAcousticTransmitterModels, type); }
// The orientation (vertical or horizontal mounting) is part of the measurement definition.
inline constexpr PerModel<bool> kOrientationModels = ModelsIn("39");
constexpr bool HasMountingOrientation(int type) { return InModels(kOrientationModels, type); }

// ---- connection and retrieval ----------------------------------------------------

// The cable option is offered outside production mode too.
inline constexpr PerModel<bool> kCableOptionModels = ModelsIn("4, 5, 17");
constexpr bool OffersCableOption(int type) { return InModels(kCableOptionModels, type); }
// Production mode may choose the first page of a retrieval.
inline constexpr PerModel<bool> kPageChoiceModels = ModelsIn("21, 27, 32, 34-43");
constexpr bool OffersPageChoice(int type) { return InModels(kPageChoiceModels, type); }
// A burst interval may need its registers sent again.
inline constexpr PerModel<bool> kBurstRepairModels = ModelsIn("27, 35, 42");
constexpr bool MayRepairBursts(int type) { return InModels(kBurstRepairModels, type); }
// A manual of its own for the active sub-type.
inline constexpr PerModel<bool> kSubTypeManualModels = ModelsIn("5, 37");
constexpr bool HasSubTypeManual(int type) { return InModels(kSubTypeManualModels, type); }

}  // namespace velmora
