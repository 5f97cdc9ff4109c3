#pragma once
// "Communication parameters": the retry, delay and time-out values of the recorder
// protocol as the dialog's controls show them, and how the controls' positions go
// back into the settings. The cable-reset models have a second form of the dialog
// that also edits the reset pulse.
#include <cstdint>

#include "shell/type_ini.h"

namespace velmora {

// The controls' positions. The command time-out is shown in units of 100 ms.
struct ComParametersView {
  int connectPrompts = 3;  // NCP
  int promptDelay = 100;   // CPD, ms
  int replyTimeout = 20;   // CPTout, x 100 ms
  int commandDelay = 100;  // F0D, ms
  int powerOnDelay = 500;  // POD, ms
  int pulseLength = 500;   // IPL, ms (cable-reset form only)
  int wakeupDelay = 50;    // IWT, ms (cable-reset form only)
};

struct ControlRange {
  int min, max;
};

// The ranges of the controls; the prompt delay may reach 0 only in the cable-reset form.
struct ComParameterRanges {
  ControlRange connectPrompts{1, 5}, promptDelay{100, 4000}, replyTimeout{10, 40}, commandDelay{0, 1000},
      powerOnDelay{10, 2000}, pulseLength{10, 2000}, wakeupDelay{10, 2000};
};
ComParameterRanges ComParameterRangesOf(bool cableReset);

// The stored values, each limited to its control's range.
ComParametersView ComParametersShown(const CommunicationSettings& settings, bool cableReset);
// The positions into the settings, as OK stores them; a prompt delay of 0 in the
// cable-reset form is stored as 50 ms.
void StoreComParameters(const ComParametersView& view, bool cableReset, CommunicationSettings& settings);
// What "Default" puts into the controls; the plain form keeps the power-on delay.
ComParametersView ComParameterDefaults(const ComParametersView& current, bool cableReset);

}  // namespace velmora
