/*
 * Works out which registers a comparison of two register sets covers. ComparedRanges builds the
 * list from fixed ranges and the model's features, with Calibration supplying the last range;
 * ComparedRegisters flattens it and drops repeats.
 */
#include "listings/compared_ranges.h"

#include <algorithm>
#include <set>

#include "core/model_set.h"
#include "core/conversion_model_rows.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "listings/register_name_sets.h"

namespace velmora {

namespace {

struct CalibrationRange {
  PerModel<bool> models;
  std::size_t first, last;
};

// The calibration constants of each model; the first firmware of model 1 and the
// shorter images of old firmware end earlier (below).
const CalibrationRange kCalibration[] = {
    {ModelsIn("0"), 90, 149},
    {ModelsIn("1, 26, 31"), 90, 475},
    {ModelsIn("2, 3, 4, 12, 13, 18"), 140, 319},
    {ModelsIn("5"), 140, 731},
    {ModelsIn("6"), 194, 399},
    {ModelsWhere(register_name_sets::IsLoadCounterModel), 140, 349},
    {ModelsIn("8"), 140, 731},
    {ModelsIn("9, 10, 14, 15"), 140, 575},
    {ModelsIn("16"), 140, 831},
    {ModelsIn("17"), 140, 1022},
    {ModelsWhere(IsUsbLineModel), 140, 1156},
    {ModelsIn("28"), 140, 1024},
};

ComparedRange Calibration(const NameContext& c) {
  // The first row that holds the model wins, so the order of the rows matters if two of them cover
  // the same model.
  for (const CalibrationRange& r : kCalibration) {
    if (!r.models[c.type]) continue;
    std::size_t last = r.last;
    if (HasFirstFirmwareTiRecords(c.type, c.firmware)) last = 397;
    // A shorter image cuts the range: 140 to 731 with 512 registers becomes 140 to 512. If the end
    // falls below the start, the range yields no registers.
    last = std::min<std::size_t>(last, c.registers);
    return {r.first, last};
  }
  return {90, 149};
}

}  // namespace

std::vector<ComparedRange> ComparedRanges(const NameContext& c) {
  std::vector<ComparedRange> ranges{{1, 15}};
  if (gAltEncoderTypes[c.type]) ranges.push_back({54, 56});
  // The interval range grows from 80 to 132 or 160 with the model's features. The power-on test
  // comes first, as only that branch can give 160.
  std::size_t intervalEnd = 80;
  if (gPowOnTypes[c.type])
    intervalEnd = IsGpsModel(c.type) ? 160 : 132;
  else if (register_name_sets::kExtendedFlash[c.type])
    intervalEnd = 132;
  ranges.push_back({61, intervalEnd});
  if (IsGpsModel(c.type)) ranges.push_back({165, 171});
  ranges.push_back(Calibration(c));
  return ranges;
}

std::vector<std::size_t> ComparedRegisters(const NameContext& c) {
  std::vector<std::size_t> registers;
  std::set<std::size_t> seen;
  for (const ComparedRange& r : ComparedRanges(c))
    for (std::size_t reg = r.first; reg <= r.last; ++reg)
      if (seen.insert(reg).second) registers.push_back(reg);
  return registers;
}

}  // namespace velmora
