/*
 * Holds one callback for the whole process and passes chart file paths to it, returning false
 * while none is set.
 */
#include "data/ui/chart_file_opener.h"

namespace velmora {

namespace {
std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> open;
  return open;
}
}  // namespace

void SetChartFileOpener(std::function<void(const std::string& path)> open) { Opener() = std::move(open); }

bool OpenChartFileElsewhere(const std::string& path) {
  if (!Opener()) return false;
  Opener()(path);
  return true;
}

}  // namespace velmora
