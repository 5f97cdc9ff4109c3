#pragma once
// The angle and heading choices of the tilt, two-axis and compass reconversion dialogs at a
// connection: the choices made for the next retrieval become the ones reconversions use.
#include "shell/recorder_ini.h"

namespace velmora {

// Every switch chosen "at next data retrieval" becomes the active one.
void TakeAngleChoicesForRetrieval(RecorderIniSettings& s);

// A recorder met for the first time: no offset and no range of an earlier recorder applies.
void ForgetAngleChoices(RecorderIniSettings& s);

}  // namespace velmora
