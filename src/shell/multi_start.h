#pragma once
// A recorder connected while the stored definition asks for several starts: the
// definition is shown for confirmation before the recorder is started again.
#include <string>

namespace velmora {

struct TMeasurementDefinition;

inline constexpr const char* kMultiStartCaption = "Multi Start Mode";

// The confirmation text of the stored definition; `startText` is its start time as shown.
std::string MultiStartConfirmationText(const TMeasurementDefinition& definition, bool alternatingIntervals,
                                       const std::string& startText);

}  // namespace velmora
