#pragma once
// The user's choices that outlast a connection (units, the data files' format,
// tilt and compass adjustments, chart and calculator preferences), in one
// object. Start-up reads it from the settings file; windows and workers get it
// passed in and never reach for it by name.
#include "core/baud_trim_settings.h"
#include "core/calculator_settings.h"
#include "core/dat_format.h"
#include "core/sensor_options.h"
#include "core/user_units.h"

namespace velmora {

struct UserSettings {
  // Declared so that a braced list never reads as settings.
  UserSettings() = default;

  SensorOptions sensorOptions;    // how sensor values are worked out and shown
  UserUnits units;                // units of measure and the decimals they are shown with
  DatFileFormat datFormat;        // the data files' format
  BaudTrimSettings baudTrim;      // the trim of the line rate
  CalculatorSettings calculator;  // battery and memory calculator choices
};

// The program's own settings object, made once at start-up: the main window and
// the entry points of the command line take it from here and pass it on.
UserSettings& ProgramSettings();

}  // namespace velmora
