#pragma once
// Questions about a model's sensors that the register listings, the calibration
// report and the recorder settings share.
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

// The conductivity recorder on the USB line (the Tarvik CTD).
constexpr bool IsUsbConductivityModel(int type) { return IsConductivityModel(type) && IsUsbLineModel(type); }

// The tilt compass keeps a heading deviation, variation and iron correction.
constexpr bool HasHeadingCorrection(int type) { return IsCompassModel(type) && IsTarvikTiltModel(type); }

// The compass-and-tilt recorder measures the magnetic field on two axes, the magnetometers on three.
constexpr bool HasTwoMagneticAxes(int type) { return IsMagneticFieldModel(type) && !IsMagnetometerModel(type); }

// The temperature recorder that has a freeze variant with its own calibration.
inline constexpr PerModel<bool> kFreezeVariantModels = ModelsIn("0");
constexpr bool HasFreezeVariant(int type) { return InModels(kFreezeVariantModels, type); }

}  // namespace velmora
