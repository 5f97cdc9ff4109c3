#pragma once
// Per-model facts of the data files: how a model's rows are timed and charted,
// and which histograms they open with. One row each, asked through the query
// beside it.
#include <cstddef>
#include <cstdint>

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

// ---- histograms ----------------------------------------------------------------------

// The histogram setting a legacy data file of the model carries when it asks for one (0: none).
inline constexpr PerModel<uint8_t> kLegacyHistogramSettings =
    ValuesFor<uint8_t>(0, {{"9, 11", 3}, {"10", 2}, {"14", 4}, {"15-17", 1}, {"19, 22, 25, 33, 44", 5}, {"39", 6}});
constexpr int LegacyHistogramSettingOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kLegacyHistogramSettings[std::size_t(type)] : 0;
}

// The histogram kind of the model's .DAT file (0: the model has none; the heart-rate
// setting of the file decides).
inline constexpr PerModel<uint8_t> kDatHistogramKinds =
    ValuesFor<uint8_t>(0, {{"9, 11", 3}, {"10", 1}, {"14", 4}, {"16", 2}, {"35", 7}, {"39", 6}});
constexpr int DatHistogramKindOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kDatHistogramKinds[std::size_t(type)] : 0;
}

// The model's other data files have histogram kinds of their own (.DAX, .ONL, .MAG, .A90).
inline constexpr PerModel<bool> kOwnHistogramFileKindModels = ModelsIn("39");
constexpr bool HasOwnHistogramFileKinds(int type) { return InModels(kOwnHistogramFileKindModels, type); }

// The series of an activity file's histograms that holds the fault flags.
inline constexpr PerModel<uint8_t> kFaultFlagSeries = ValuesFor<uint8_t>(8, {{"14", 4}});
constexpr int FaultFlagSeriesOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kFaultFlagSeries[std::size_t(type)] : 8;
}

}  // namespace velmora
