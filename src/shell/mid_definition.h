#pragma once
// A stored setup read back out of a MID register image into the definition.
#include <functional>

#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/register_image.h"
#include "setup/measurement_definition.h"

namespace velmora {

struct MidDecodeServices {
  std::function<TDateTime()> now;                   // local time, for the fall-backs
  std::function<void(const char* text)> showError;  // only called when messages are wanted
  std::function<void(TDateTime start)> writeIni;    // the definition INI of the caller's kind
};

// Decodes `mid` into the template copy of `def` and the single-interval
// values, then writes the definition INI; returns the start date-time.
TDateTime Mid2NtNms(TMeasurementDefinition& def, const RegisterImage& mid, const TCurrentLogger& logger,
                    bool showMessage, const MidDecodeServices& services);

}  // namespace velmora
