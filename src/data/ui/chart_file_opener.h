#pragma once
// Where the chart window's "Open file in Tessaro" sends its data file. The chart cannot
// reach the program's hand-over to its sibling applications, so the main window sets it.
#include <functional>
#include <string>

namespace velmora {

void SetChartFileOpener(std::function<void(const std::string& path)> open);
// Hands `path` on; false when the program set no opener.
bool OpenChartFileElsewhere(const std::string& path);

}  // namespace velmora
