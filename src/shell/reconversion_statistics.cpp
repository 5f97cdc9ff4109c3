#include "shell/reconversion_statistics.h"

#include <algorithm>
#include <initializer_list>

#include "core/channel_statistics.h"

namespace velmora {

namespace {

enum Axis : std::size_t { X = 0, Y = 1, W = 5 };

struct AxisColumn {
  Axis axis;
  std::size_t column;
};

struct ModelAxes {
  std::initializer_list<int> models;
  std::initializer_list<AxisColumn> axes;
};

// Tilt recorders have their angles in columns 3 and 4, compass recorders in 6 and 7,
// the magnetic ones also the heading in column 8.
const ModelAxes kAngleColumns[] = {
    {{9, 10, 11}, {{X, 3}, {Y, 4}}},
    {{15}, {{X, 6}, {Y, 7}}},
    {{16, 17}, {{X, 6}, {Y, 7}, {W, 8}}},
};

}  // namespace

bool TakeAngleStatistics(int model, const TChannelStatistics& statistics, std::array<uint16_t, 12>& stat) {
  for (const ModelAxes& entry : kAngleColumns) {
    if (std::find(entry.models.begin(), entry.models.end(), model) == entry.models.end()) continue;
    for (const AxisColumn& a : entry.axes) {
      stat[2 * a.axis] = statistics.gStatDvMin[a.column];
      stat[2 * a.axis + 1] = statistics.gStatDvMax[a.column];
    }
    return true;
  }
  return false;
}

}  // namespace velmora
