#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "link/report_context.h"

namespace velmora {

// What the information report takes from the main window: the group lines of a
// radio recorder that belongs to a group (nothing otherwise).
extern std::function<void(std::string& text)> gRitGroupLines;
// Heart-rate recorders count bad and extra measurements: nothing in the program switches it on.
inline constexpr bool gHeartOption = false;

// The recorder information report (.RIT) of gRidImage beside the recorder's
// other files; true when it was written completely.
bool WriteRecorderInfoReport(const ReportContext& ctx, bool fromRidFile, uint32_t baudRate);

}  // namespace velmora
