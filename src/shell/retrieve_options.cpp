/*
 * Carries the retrieve settings into the dialog's view and a confirmed choice back into the
 * settings. The whole memory has no setting of its own: it is stored as a user count equal to the
 * capacity, so the next view shows it as user defined.
 */
#include "shell/retrieve_options.h"

#include <algorithm>

#include "core/dialog_model_rows.h"

namespace velmora {

bool RetrievePageChoosable(int type, bool productionMode) { return productionMode && OffersPageChoice(type); }

RetrieveOptionsView RetrieveOptionsViewFor(const RetrieveOptionsState& state, int64_t lastUplNrByte,
                                           std::string_view estimatedMeasurements, int32_t capacityMeasurements,
                                           int32_t capacityBytes, bool showPage) {
  RetrieveOptionsView v;
  // With no bytes reported both texts keep their default "0", and the estimate is not shown.
  if (lastUplNrByte != 0) {
    v.lastSavedBytes = std::to_string(lastUplNrByte);
    v.lastSavedMeasurements = std::string(estimatedMeasurements);
  }
  v.choice = state.byUserDefinition ? RetrieveCountChoice::UserDefined : RetrieveCountChoice::LastSaved;
  v.userCount = state.userNrData;
  v.capacityMeasurements = capacityMeasurements;
  v.capacityBytes = capacityBytes;
  v.showPage = showPage;
  v.page = state.retrievePageNr;
  return v;
}

void ApplyRetrieveOptions(RetrieveOptionsState& state, RetrieveCountChoice choice, int64_t userCount,
                          int32_t capacityBytes, bool pageShown, int64_t page, const RetrieveOptionsBoxes& boxes) {
  switch (choice) {
    case RetrieveCountChoice::UserDefined: {
      state.byUserDefinition = true;
      // Limited while still 64 bits wide, so that the cast cannot change the value: 5000000000
      // becomes 99999999.
      const int32_t count = int32_t(std::clamp<int64_t>(userCount, 0, 99999999));
      // A count within the capacity is taken without a question. With a capacity of 1000, a count
      // of 1500 stays 1500 after Yes and becomes 1000 after No.
      if (count <= capacityBytes) {
        state.userNrData = count;
      } else if (boxes.askYesNo("User data definition > max defined data", "Do you want to use your definition")) {
        boxes.inform("Using " + std::to_string(count));
        state.userNrData = count;
      } else {
        boxes.inform("Number of data changed to " + std::to_string(capacityBytes));
        state.userNrData = capacityBytes;
      }
      break;
    }
    case RetrieveCountChoice::WholeMemory:
      state.byUserDefinition = true;
      state.userNrData = capacityBytes;
      break;
    case RetrieveCountChoice::LastSaved: state.byUserDefinition = false; break;
  }
  // A page that was not shown resets to 1, whatever was stored before.
  state.retrievePageNr = pageShown ? std::clamp<int64_t>(page, 0, 99999999) : 1;
}

}  // namespace velmora
