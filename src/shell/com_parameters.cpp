/*
 * Translates between the stored communication settings and the positions of the dialog's controls.
 * Both directions limit through the same ranges, which depend on the form, so out-of-range values
 * reach neither the controls nor the settings. The defaults change only a view; they take effect
 * once that view is stored.
 */
#include "shell/com_parameters.h"

#include <algorithm>

namespace velmora {

namespace {

int Limit(int value, ControlRange range) { return std::clamp(value, range.min, range.max); }

}  // namespace

ComParameterRanges ComParameterRangesOf(bool cableReset) {
  ComParameterRanges r;
  if (cableReset) r.promptDelay.min = 0;
  return r;
}

ComParametersView ComParametersShown(const CommunicationSettings& s, bool cableReset) {
  const ComParameterRanges r = ComParameterRangesOf(cableReset);
  ComParametersView v;
  v.connectPrompts = Limit(s.gConnectRetries, r.connectPrompts);
  v.promptDelay = Limit(s.gConnectRetryDelay, r.promptDelay);
  // The division drops the remainder before limiting: 2550 ms shows as 25 and is stored back as
  // 2500, while 450 ms gives 4 and is raised to 10.
  v.replyTimeout = Limit(s.gCommandTimeout / 100, r.replyTimeout);  // whole tenths of a second
  v.commandDelay = Limit(s.gCommandDelay, r.commandDelay);
  v.powerOnDelay = Limit(s.gPowerOnDelay, r.powerOnDelay);
  v.pulseLength = Limit(s.gMclrTime, r.pulseLength);
  v.wakeupDelay = Limit(s.gAfterMclrDelay, r.wakeupDelay);
  return v;
}

void StoreComParameters(const ComParametersView& v, bool cableReset, CommunicationSettings& s) {
  // Limited again: a typed value confirmed with Enter never left its field.
  const ComParameterRanges r = ComParameterRangesOf(cableReset);
  s.gCommandTimeout = uint16_t(Limit(v.replyTimeout, r.replyTimeout) * 100);
  const int delay = Limit(v.promptDelay, r.promptDelay);
  // The plain form's minimum of 100 has already lifted a 0. The stored 50 shows as 50 in the
  // cable-reset form but as 100 in the plain one.
  s.gConnectRetryDelay = uint16_t(cableReset && delay == 0 ? 50 : delay);
  s.gConnectRetries = uint8_t(Limit(v.connectPrompts, r.connectPrompts));
  s.gCommandDelay = uint16_t(Limit(v.commandDelay, r.commandDelay));
  s.gPowerOnDelay = uint16_t(Limit(v.powerOnDelay, r.powerOnDelay));
  // The plain form leaves the stored pulse settings untouched.
  if (!cableReset) return;
  s.gMclrTime = uint16_t(Limit(v.pulseLength, r.pulseLength));
  s.gAfterMclrDelay = uint16_t(Limit(v.wakeupDelay, r.wakeupDelay));
}

ComParametersView ComParameterDefaults(const ComParametersView& current, bool cableReset) {
  ComParametersView v = current;
  v.connectPrompts = 3;
  v.promptDelay = 100;
  v.replyTimeout = 20;
  v.commandDelay = 100;
  if (cableReset) {
    v.powerOnDelay = 500;
    v.pulseLength = 500;
    v.wakeupDelay = 50;
  }
  return v;
}

}  // namespace velmora
