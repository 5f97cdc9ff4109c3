#include "shell/connection_options.h"

namespace velmora {

AutoRetrieveItem AutoRetrieveItemOf(int32_t state) {
  if (state == 0) return AutoRetrieveItem::Automatic;
  if (state == 1) return AutoRetrieveItem::DontRetrieve;
  return AutoRetrieveItem::Ask;
}

int32_t AutoRetrieveStateOf(int item) {
  if (item == int(AutoRetrieveItem::Automatic)) return 0;
  if (item == int(AutoRetrieveItem::DontRetrieve)) return 1;
  return 2;
}

bool CableOptionShown(const ConnectionOptionsContext& c) {
  const bool cableModel = c.model == 4 || c.model == 5 || c.model == 17;
  return !c.connected && c.portPowered && (c.productionMode || cableModel);
}

}  // namespace velmora
