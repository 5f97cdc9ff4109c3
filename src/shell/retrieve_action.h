#pragma once
// What the retrieve action asks before it reads the recorder's memory, by the
// state the connection left: nothing to retrieve, data already retrieved or
// retrieval by the user's own count, or data waiting (no question).
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct RetrieveState {
  bool byUserDefinition = false;  // gRetrieveByUserDefinition
  int32_t userNrData = 0;         // the user's count
  int64_t lastUplNrData = 0;      // measurements the recorder reported
  int64_t lastUplNrByte = 0;      // bytes the recorder reported
  bool dataRetrieved = false;
  bool noDataPending = false;
  std::string estimatedCount;  // the last estimate's measurement count, as text
  bool previousDataFileExists = false;
};

enum class RetrieveQuestionKind {
  None,            // data waiting: retrieve at once
  NoMeasurements,  // Yes: the retrieve options; No: done without retrieving; Cancel: stop
  Confirm,         // OK retrieves, Cancel stops
};

struct RetrieveQuestion {
  RetrieveQuestionKind kind = RetrieveQuestionKind::None;
  std::string caption, text;
  unsigned flags = 0;
};

// The question; `state.userNrData` becomes 100 when the user's count is asked for and not positive.
RetrieveQuestion RetrieveQuestionFor(RetrieveState& state);

}  // namespace velmora
