#pragma once
// Which live measurement a recorder gets: a table of rows, each naming the recorders it takes
// and what it opens. The first row that takes the recorder wins.
#include <QWidget>

#include <span>

#include "devices/ui/online_frame.h"

namespace velmora {

// What the choice depends on.
struct OnlineChoice {
  int type = 0;
  bool subTypeActive = false;
  bool quorraEdition = false;
  bool compassItem = false;  // started from the compass pitch-and-roll menu
};

struct OnlineRow {
  bool (*takes)(const OnlineChoice& choice);
  // Opens and starts the measurement; raises OnlineError when the recorder cannot be prepared.
  QWidget* (*open)(OnlineFrameContext context, bool binary);
};

// The rows in order (online_frame_table.cpp).
std::span<const OnlineRow> OnlineRows();

// The row that takes the recorder, or null.
const OnlineRow* FindOnlineRow(const OnlineChoice& choice);

// The recorder is measured by its temperature alone (the temperature-only variants, and the QBX
// recorders in the edition that runs them so): its live data sets are those of that variant.
bool MeasuresTemperatureOnly(const OnlineChoice& choice);

}  // namespace velmora
