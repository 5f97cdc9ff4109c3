/*
 * Picks the question by testing the state in a fixed order: no measurements, then data waiting,
 * then confirmation; it shows nothing itself and leaves the box to the caller.
 */
#include "shell/retrieve_action.h"

#include "core/message_box.h"

namespace velmora {

RetrieveQuestion RetrieveQuestionFor(RetrieveState& s) {
  RetrieveQuestion q;
  q.caption = "Retrieve Data";
  if (!s.byUserDefinition && s.lastUplNrData <= 0) {
    q.kind = RetrieveQuestionKind::NoMeasurements;
    q.text = "There are no measurements to retrieve\rDo you want to retrieve older data?";
    q.flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    return q;
  }
  // Data is waiting: the kind stays None and the text empty, though the caption is already set.
  if (!s.dataRetrieved && !s.noDataPending && !s.byUserDefinition) return q;
  std::string count;
  if (s.byUserDefinition) {
    // Written back into the state, so that the count in the question is also the one the state
    // holds: 0 or -5 becomes 100.
    if (s.userNrData <= 0) s.userNrData = 100;
    count = std::to_string(s.userNrData);
  } else {
    count = s.estimatedCount;
  }
  const std::string first = (s.dataRetrieved || s.noDataPending) ? "Data is already retrieved"
                            : s.lastUplNrByte != 0               ? "Data retrieval according to user definition"
                                                                 : "There is no data to load";
  const std::string note =
      s.previousDataFileExists ? "Note that previous data-file will be renamed/numbered and saved" : "";
  q.kind = RetrieveQuestionKind::Confirm;
  q.text = first + "\rDo you want to retrieve data according to\ruser settings, i.e. " + count + " data.\r" + note;
  q.flags = MB_OKCANCEL | MB_ICONQUESTION;
  return q;
}

}  // namespace velmora
