#pragma once
// Whether data is retrieved, by the type INI's stored answer: 0 retrieve without
// asking, 1 do not retrieve, 2 ask "Retrieve recorder data?" with a box for
// remembering the answer.
#include <functional>

#include "shell/startup_connection.h"

namespace velmora {

inline constexpr const char* kRetrieveQuestion = "Retrieve recorder data?";

// `state` becomes 0 or 1 when a remembered answer was given; `stateChanged`
// then runs (the type INI is written at once).
bool AskRetrieveRecorderData(int& state, const std::function<RememberAnswer()>& ask,
                             const std::function<void()>& stateChanged);

}  // namespace velmora
