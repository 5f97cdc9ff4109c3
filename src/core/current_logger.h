#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/logger_type.h"
#include "core/current_logger_class.h"
#include "core/recorder_families.h"
#include "core/recorder_session.h"
#include "core/shared_records.h"

namespace velmora {


// Register counts of those old firmware versions.
inline constexpr uint16_t gMaxIndOldType5 = 475;
inline constexpr uint16_t gMaxIndOldType16 = 575;
inline constexpr uint16_t gMaxIndOldType19 = 200;
inline constexpr uint16_t gMaxIndOldType1 = 397;


// The program session's current recorder; std::logic_error before start-up has created it.
TCurrentLogger& CurrentLogger();
// The current recorder of `session`, which a worker reads and writes instead of the
// program's; std::logic_error when the session has none.
TCurrentLogger& CurrentLogger(RecorderSession& session);
const TCurrentLogger& CurrentLogger(const RecorderSession& session);

// Gives a worker's own session a copy of the program's current recorder as it
// stands when the worker starts, as the worker takes the user's settings; the
// program's session keeps its own object. std::logic_error before start-up.
void TakeProgramLoggerCopy(RecorderSession& session);

}  // namespace velmora
