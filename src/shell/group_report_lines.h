#pragma once
// The group block of the retrieval and recorder information reports: the
// group and member a radio recorder's sequence belongs to.
#include <cstdint>
#include <string>

#include "core/logger_type.h"
#include "shell/recorder_group.h"

namespace velmora {

// Appends the block of `member` (an empty line first), lines separated by "\n".
void WriteRetrievalGroupLines(const rLogger& member, std::string& text);

// The block of the sequence's group member; nothing when the sequence is in no group.
void GroupReportLines(TLoggerType type, uint16_t serial, uint32_t sequenceNumber, std::string& text);

}  // namespace velmora
