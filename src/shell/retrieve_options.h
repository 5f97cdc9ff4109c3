#pragma once
// "Retrieve Data Options": how many bytes the next retrieval reads (the used
// memory found at connection, the user's own count or the whole memory) and,
// on the production line for some models, the page it starts at.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

enum class RetrieveCountChoice { LastSaved, UserDefined, WholeMemory };

// What the dialog shows when it opens.
struct RetrieveOptionsView {
  std::string lastSavedBytes = "0", lastSavedMeasurements = "0";
  RetrieveCountChoice choice = RetrieveCountChoice::LastSaved;  // never the whole memory on opening
  int64_t userCount = 0;
  int32_t capacityMeasurements = 0, capacityBytes = 0;
  bool showPage = false;
  int64_t page = 1;
};

// The settings it edits.
struct RetrieveOptionsState {
  bool byUserDefinition = false;  // gRetrieveByUserDefinition
  int32_t userNrData = 0;         // gUserNrData
  int64_t retrievePageNr = 1;     // gRetrievePageNr
};

// The models whose start page can be chosen on the production line.
bool RetrievePageChoosable(int type, bool productionMode);

RetrieveOptionsView RetrieveOptionsViewFor(const RetrieveOptionsState& state, int64_t lastUplNrByte,
                                           std::string_view estimatedMeasurements, int32_t capacityMeasurements,
                                           int32_t capacityBytes, bool showPage);

// The boxes of a confirmed dialog: a question (true for Yes) and notes.
struct RetrieveOptionsBoxes {
  std::function<bool(std::string_view caption, std::string_view text)> askYesNo;
  std::function<void(std::string_view text)> inform;
};

// Takes a confirmed dialog's choice into `state`. A count or page typed
// outside the fields' range 0..99999999 is limited to it: a byte count and a
// page are never negative.
void ApplyRetrieveOptions(RetrieveOptionsState& state, RetrieveCountChoice choice, int64_t userCount,
                          int32_t capacityBytes, bool pageShown, int64_t page, const RetrieveOptionsBoxes& boxes);

}  // namespace velmora
