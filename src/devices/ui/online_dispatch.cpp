/*
 * Finds a recorder's live measurement by asking the table rows in turn.
 */
#include "devices/ui/online_dispatch.h"

namespace velmora {

const OnlineRow* FindOnlineRow(const OnlineChoice& choice) {
  for (const OnlineRow& row : OnlineRows())
    if (row.takes(choice)) return &row;
  return nullptr;
}

}  // namespace velmora
