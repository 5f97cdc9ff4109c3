/*
 * Recomputes the compass-point column of a data set from its heading column. Both columns are
 * looked up by caption name without the unit, and the name found for the points also selects the
 * rounding rule. Rows with a null heading keep the point they had.
 */
#include "conversion/compass_sectors.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "conversion/compass_heading.h"
#include "core/rounding.h"
#include "data/data_set.h"

namespace velmora {

namespace {

// The compass-point series by name. The data files name the sixteen points "Comp.16p"; the
// older spelling "Comp16p" is taken too.
constexpr std::array<std::pair<std::string_view, TCompassPoints>, 4> kPointSeries{
    {{"Comp.4p", e4Points}, {"Comp.8p", e8Points}, {"Comp.16p", e16Points}, {"Comp16p", e16Points}}};

std::optional<int> SeriesNamed(const TData& data, std::string_view name) {
  for (int i = 0; i < data.SeriesRecordCount(); ++i)
    if (SplitCaptionUnit(data.GetSeries(i).FCaption).name == name) return data.GetSeries(i).FID;
  return std::nullopt;
}

}  // namespace

bool RecomputeCompassSectors(TData& data) {
  const std::optional<int> heading = SeriesNamed(data, "Comp.Head");
  std::optional<int> sector;
  TCompassPoints points = e4Points;
  for (const auto& [name, rule] : kPointSeries) {
    if ((sector = SeriesNamed(data, name))) {
      points = rule;
      break;
    }
  }
  // The ids are FID values, not positions in the search loop, so they are checked against the
  // column count before they index anything.
  if (!heading || !sector || *heading >= data.SeriesCount() || *sector >= data.SeriesCount()) return false;
  for (int row = 0; row < data.DataCount(); ++row) {
    if (data.IsNull(*heading, row)) continue;
    const double h = data.YValue(*heading)[size_t(row)];
    // Adding 0.5 before truncating rounds to the nearest degree: 22.6 goes in as 23, not 22.
    data.SetValue(*sector, row, RoundHeadingToSector(points, Trunc(h + 0.5)));
  }
  return true;
}

}  // namespace velmora
