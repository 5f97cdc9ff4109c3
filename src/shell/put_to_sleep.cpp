/*
 * Decides how to end the work with a recorder and carries the decision out through the actions
 * interface. Old type-0 recorders have a sequence of their own; the others are either released or
 * get a settings update with a status byte. The tests run in order, and each branch returns, so a
 * later one relies on what the earlier ones ruled out.
 */
#include "shell/put_to_sleep.h"

#include "shell/close_question.h"

namespace velmora {

namespace {

constexpr std::string_view kSleepCaption = "Sleep Mode Activation";
constexpr std::string_view kNoRetrievalCaption = "No data-retrieval";

// The recorder is let go; it sleeps once unplugged. A port-powered recorder
// loses its power for a moment first.
bool Release(const SleepState& state, SleepActions& actions, bool afterWarning) {
  actions.Disconnect();
  std::string reason;
  if (state.cableReset) {
    reason = "it is disconnected";
  } else {
    actions.SetPortPanel(afterWarning ? "PowOFF" : "PowOff");
    actions.PowerOffPort();
    actions.Wait(1000);
    reason = "it is removed from the communication box";
  }
  actions.Ask(afterWarning ? kNoRetrievalCaption : kSleepCaption,
              "The recorder is now off-line!\rIt will go into sleep mode when\r" + reason,
              kMbOk | kMbIconInformation | kMbSetForeground);
  // Power returns only after the message has been answered, so a port-powered recorder stays off
  // for the second's wait and as long as the box is open.
  actions.SetPortPanel("PowOn");
  actions.PowerOnPort();
  actions.Disconnect();
  return true;
}

// Disconnects whether or not the sequence succeeded; only the result tells the caller which it
// was.
bool SettingsAndSleep(SleepActions& actions, uint8_t statusByte) {
  actions.SetSerialErrorsShown(true);
  const bool ok = actions.UpdateSettingsAndSleep(statusByte);
  actions.Disconnect();
  actions.SetPortPanel("PowOn");
  return ok;
}

}  // namespace

bool PutRecorderToSleep(const SleepState& state, SleepActions& actions) {
  if (!state.connected) {
    actions.Ask(kSleepCaption, "The recorder is not on-line!\rStart by connecting to the recorder",
                kMbOk | kMbIconInformation | kMbSetForeground);
    return false;
  }
  if (state.type0OldSerial) {
    if (state.holdsData && !state.noDataPending) {
      actions.Ask(
          kNoRetrievalCaption,
          "The data in the recorder has not been retrieved\rRetrieve the data before putting the recorder to sleep",
          kMbOk | kMbIconWarning | kMbSetForeground);
      return false;
    }
    actions.SetSerialErrorsShown(true);
    if (actions.RunSleepModeSequence()) {
      actions.SetPortPanel("PowOn");
      actions.Disconnect();
      return true;
    }
    // After a failure the link is kept if the recorder still answers, and dropped otherwise.
    if (actions.RecorderStillOnLine()) {
      actions.SetPortPanel("On-line");
    } else {
      actions.SetPortPanel("");
      actions.Disconnect();
    }
    return false;
  }
  // Data counts as dealt with only when both flags are set; either one missing brings up the
  // question.
  if (state.holdsData && (!state.noDataPending || !state.dataRetrieved)) {
    if (actions.Ask(kNoRetrievalCaption, "The data in the recorder has not been retrieved\rWant to continue anyway?",
                    kMbOkCancel | kMbIconWarning | kMbSetForeground) != kIdOk)
      return false;
    // With the register already at 3 no settings are written; the recorder is just released.
    if (state.sleepModeRegister == 3) return Release(state, actions, true);
    return SettingsAndSleep(actions, 3);
  }
  if (!state.holdsData && state.measuring) return SettingsAndSleep(actions, 2);
  return Release(state, actions, false);
}

std::string RecorderStateText(uint8_t sleepModeRegister) {
  return sleepModeRegister >= 1 && sleepModeRegister <= 3 ? "sleep" : "measurement";
}

}  // namespace velmora
