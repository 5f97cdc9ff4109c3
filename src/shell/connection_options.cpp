/*
 * Translates between the stored retrieval state and the list position, where the first two entries
 * are swapped: state 0 is item 1, state 1 is item 0.
 */
#include "shell/connection_options.h"

#include "core/dialog_model_rows.h"
namespace velmora {

AutoRetrieveItem AutoRetrieveItemOf(int32_t state) {
  if (state == 0) return AutoRetrieveItem::Automatic;
  if (state == 1) return AutoRetrieveItem::DontRetrieve;
  return AutoRetrieveItem::Ask;
}

// An index of -1 also ends as 2.
int32_t AutoRetrieveStateOf(int item) {
  if (item == int(AutoRetrieveItem::Automatic)) return 0;
  if (item == int(AutoRetrieveItem::DontRetrieve)) return 1;
  return 2;
}

bool CableOptionShown(const ConnectionOptionsContext& c) {
  return !c.connected && c.portPowered && (c.productionMode || OffersCableOption(c.model));
}

}  // namespace velmora
