#pragma once
// Which of the older online windows a recorder model gets: the models without an online
// frame of their own measure on line in a window with a text list.
#include <cstdint>

#include "core/application_type.h"
#include "core/model_set.h"

namespace velmora {

enum class LegacyOnlineKind : uint8_t {
  None,                 // the model has an online frame
  Temperature,          // temperature only
  TemperaturePressure,  // temperature and pressure (depth)
  TemperatureLight,     // temperature and light
};

// The models that measure on line in a frame docked in a chart window.
inline constexpr PerModel<bool> kOnlineFrameModels = ModelsIn("1-5, 12-14, 21, 26-31, 35, 37, 39, 42");

// The older window of `type` in `edition`; None for the models with a frame. Model 0 and every
// frameless model of the Quorra edition measure temperature only, the bird recorder
// temperature and light, every other frameless model temperature and pressure.
LegacyOnlineKind LegacyOnlineKindOf(int type, TApplicationType edition);

}  // namespace velmora
