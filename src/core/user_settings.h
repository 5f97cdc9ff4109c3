#pragma once
// The user's choices that outlast a connection (units, the data files' format,
// tilt and compass adjustments, chart and calculator preferences), in one
// object. Start-up reads it from the settings file; windows and workers get it
// passed in and never reach for it by name.
#include "core/calculator_settings.h"

namespace velmora {

struct UserSettings {
  // Declared so that a braced list never reads as settings.
  UserSettings() = default;

  CalculatorSettings calculator;  // battery and memory calculator choices
};

// The program's own settings object, made once at start-up: the main window and
// the entry points of the command line take it from here and pass it on.
UserSettings& ProgramSettings();

}  // namespace velmora
