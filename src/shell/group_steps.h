#pragma once
// Where the recorder operations meet the recorder groups: the group step
// before a start, and the member's files after a start, a retrieval and a
// conversion.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/logger_type.h"

namespace velmora {

class TCurrentLogger;

// The number the start gives the new sequence after the last one known (as the start does).
constexpr uint32_t NextSequenceNumber(uint32_t lastKnown) { return lastKnown >= 65535 ? 1 : lastKnown + 1; }

// Before a start: a radio recorder with no group open asks for a new group; then the new
// sequence is looked up in the open group or added to it. False with the refusal text
// when the recorder must be started in a group and is not a member.
bool GroupStartStep(const TCurrentLogger& recorder, uint32_t lastUplMeasNr, std::string& refusal);

// After a successful start: the member of the new sequence takes its start time and a
// copy of the .MDD. A failure is shown; the start stays done.
void GroupAfterStart(TLoggerType type, uint16_t serial, uint32_t sequenceNumber, const std::string& mddFileBase);
// After a retrieval: the member's retrieved time and a copy of the .DAB.
void GroupAfterRetrieval(TLoggerType type, uint16_t serial, uint32_t sequenceNumber,
                         const std::filesystem::path& dataFileName);
// After a conversion: a copy of the .DAT (asked before one is replaced).
void GroupAfterConversion(int sequenceNumber, uint16_t serial, int type, const std::string& datFile);
// After a reconversion's derived files: copies of its .TSD and .ROC (those it made).
void GroupAfterDerivedFiles(int sequenceNumber, uint16_t serial, int type, const std::filesystem::path& dataFile,
                            bool tsd, bool roc);

}  // namespace velmora
