/*
 * Compile-time tables with one bool per recorder model, which the naming stages index by model
 * ordinal to decide which blocks they lay down or overwrite. Apart from kInnerTemperature, which
 * takes over a table defined elsewhere, they are built from a predicate or from a written list of
 * ordinals. A model may be in several tables at once, so the order of the stages settles which
 * name a register ends up with.
 */
#pragma once
// The model groups the register-name layouts are written for.
#include "core/link_model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

#include <cstddef>

namespace velmora::register_name_sets {

// Named queries rather than lambdas: a lambda handed to ModelsWhere is not a constant
// expression for every compiler.
constexpr bool IsLoadCounterModel(int t) { return IsLogicModel(t) && !IsConductivityModel(t); }
constexpr bool IsTiltCompassModel(int t) { return IsTwoAxisModel(t) || IsQbxTiltModel(t); }

inline constexpr PerModel<bool> kRstFamily = ModelsWhere(IsUsbLineModel);
inline constexpr PerModel<bool> kExtendedFlash = ModelsWhere(IsLaterGenerationModel);
inline constexpr PerModel<bool> kSecondFlag = ModelsWhere(IsHeartOrActivityModel);
// Registers 129 to 135 are unused on these models and the temperature extremes sit in 136 to 138.
// The list must stay apart from kFirstHeartLayout, which is tested first and would win.
inline constexpr PerModel<bool> kShortTemperature = ModelsIn("25, 32, 33, 34, 36, 38, 40, 41, 43, 44");
// Consulted only for models without a pressure sensor: those listed here keep their pressure
// coefficient registers free of the dash filling. It includes the whole of kShortTemperature.
inline constexpr PerModel<bool> kNoPressureDashes = ModelsIn("19, 22, 25, 29, 30, 32, 33, 34, 36, 38, 40, 41, 43, 44");
inline constexpr PerModel<bool> kSalinity = ModelsWhere(IsConductivityModel);
inline constexpr PerModel<bool> kRadioReference = ModelsWhere(IsRadioModel);
inline constexpr PerModel<bool> kHeartFilterAfterTemperature = ModelsWhere(HasHeartFilterAt200);
inline constexpr PerModel<bool> kHeartFilterAt140 = ModelsWhere(HasHeartFilterAt140);
inline constexpr PerModel<bool> kTelemetry = ModelsWhere(IsTelemetryModel);
// The heart-rate recorders of the first register layout (extremes from register 129).
inline constexpr PerModel<bool> kFirstHeartLayout = ModelsIn("19, 22");
inline constexpr PerModel<bool> kInnerTemperature = kInnerTemperatureRegisterModels;
inline constexpr PerModel<bool> kTarvikFlat = ModelsIn("27, 35, 39");
inline constexpr PerModel<bool> kCompassReference = ModelsWhere(IsQbxAttitudeModel);
inline constexpr PerModel<bool> kLoadCounter =
    ModelsWhere(IsLoadCounterModel);
inline constexpr PerModel<bool> kTiltCompass =
    ModelsWhere(IsTiltCompassModel);
// A subset of kTiltCompass, which also takes in the two-axis models.
inline constexpr PerModel<bool> kTiltCompassAxes = ModelsWhere(IsQbxTiltModel);
inline constexpr PerModel<bool> kAccelerationLimits = ModelsWhere(IsActivityModel);
inline constexpr PerModel<bool> kThreeAxisFlat = ModelsWhere(IsTarvikTiltModel);

// RAM layouts.
inline constexpr PerModel<bool> kHeartRam = ModelsWhere(IsHeartOrActivityModel);
inline constexpr PerModel<bool> kTelemetryRam = ModelsIn("29, 30, 37");
inline constexpr PerModel<bool> kFlatRam = ModelsWhere(IsLaterGenerationModel);
inline constexpr PerModel<bool> kSaltRam = ModelsWhere(IsQbxConductivityModel);
inline constexpr PerModel<bool> kPitchRollRam = ModelsWhere(IsPitchRollModel);
inline constexpr PerModel<bool> kRadioRam = ModelsWhere(IsRadioTagModel);
inline constexpr PerModel<bool> kRechargeable = ModelsWhere(IsRechargeableModel);

}  // namespace velmora::register_name_sets

namespace velmora {

// Widths of the listings' name columns.
inline constexpr std::size_t W7 = 7, W8 = 8, W9 = 9, W10 = 10, W11 = 11;

}  // namespace velmora
