#pragma once
// The model groups the register-name layouts are written for.
#include "core/model_set.h"

namespace velmora::register_name_sets {

inline constexpr PerModel<bool> kRstFamily = ModelsIn("21, 27, 35, 39, 42");
inline constexpr PerModel<bool> kExtendedFlash = ModelsIn("21, 27, 28, 35, 39, 42");
inline constexpr PerModel<bool> kSecondFlag = ModelsIn("19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44");
inline constexpr PerModel<bool> kShortTemperature = ModelsIn("25, 32, 33, 34, 36, 38, 40, 41, 43, 44");
inline constexpr PerModel<bool> kNoPressureDashes = ModelsIn("19, 22, 25, 29, 30, 32, 33, 34, 36, 38, 40, 41, 43, 44");
inline constexpr PerModel<bool> kSalinity = ModelsIn("5, 8, 21");
inline constexpr PerModel<bool> kRadioReference = ModelsIn("20, 22, 23");
inline constexpr PerModel<bool> kHeartFilterAfterTemperature = ModelsIn("19, 22, 25, 33");
inline constexpr PerModel<bool> kHeartFilterAt140 = ModelsIn("32, 38, 41, 44");
inline constexpr PerModel<bool> kTelemetry = ModelsIn("29, 30");
inline constexpr PerModel<bool> kInnerTemperature = ModelsIn("1, 26, 31");
inline constexpr PerModel<bool> kTarvikFlat = ModelsIn("27, 35, 39");
inline constexpr PerModel<bool> kCompassReference = ModelsIn("10, 14-17");
inline constexpr PerModel<bool> kLoadCounter = ModelsIn("7, 11");
inline constexpr PerModel<bool> kTiltCompass = ModelsIn("9, 10, 11, 14-17");
inline constexpr PerModel<bool> kTiltCompassAxes = ModelsIn("14-17");
inline constexpr PerModel<bool> kAccelerationLimits = ModelsIn("32, 34, 36, 38, 40, 41, 43");
inline constexpr PerModel<bool> kThreeAxisFlat = ModelsIn("35, 39");

// RAM layouts.
inline constexpr PerModel<bool> kHeartRam = ModelsIn("19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44");
inline constexpr PerModel<bool> kTelemetryRam = ModelsIn("29, 30, 37");
inline constexpr PerModel<bool> kFlatRam = ModelsIn("21, 27, 28, 35, 39, 42");
inline constexpr PerModel<bool> kSaltRam = ModelsIn("5, 8");
inline constexpr PerModel<bool> kPitchRollRam = ModelsIn("9, 11");
inline constexpr PerModel<bool> kRadioRam = ModelsIn("20, 23");
inline constexpr PerModel<bool> kRechargeable = ModelsIn("27, 35, 39, 42");

}  // namespace velmora::register_name_sets
