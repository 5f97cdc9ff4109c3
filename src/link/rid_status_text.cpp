/*
 * Turns a recorder's numeric status into display text through a fixed table, and says separately
 * which codes count as good.
 */
#include "link/rid_status_text.h"

#include <map>

namespace velmora {

std::string RidStatusText(int status) {
  static const std::map<int, std::string> kTexts = {
      {0, "Initiated without starting"}, {1, "Started but no measurements taken"},
      {2, "Data memory full"},           {7, ""},
      {8, "Fatal address write error"},  {9, "Initiation fault in SNMS"},
      {10, "Restart fault: CLK error"},  {11, "POR before start measuring"},
  };
  const auto it = kTexts.find(status);
  // A code outside the table keeps its number: 5 gives "Unknown RID error: 5".
  return it != kTexts.end() ? it->second : "Unknown RID error: " + std::to_string(status);
}

bool RidStatusOk(int status) { return status == 1 || status == 2 || status == 7; }

}  // namespace velmora
