#pragma once
// Per-model facts of the data files: how a model's rows are timed and charted.
// One row each, asked through the query beside it.
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The recorders time their rows to the millisecond.
inline constexpr PerModel<bool> kMillisecondRowModels = ModelsIn("4, 14, 27, 35, 36, 38-43");
constexpr bool WritesMilliseconds(int type) { return InModels(kMillisecondRowModels, type); }

// A legacy data file of these models (beside the QBX tilt line) charts in GMT.
inline constexpr PerModel<bool> kGmtChartModels = ModelsIn("21, 32, 34-36, 38-41, 43");
constexpr bool ChartsInGmt(int type) { return InModels(kGmtChartModels, type); }

}  // namespace velmora
