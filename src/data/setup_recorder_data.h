#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/data_set.h"
#include "data/recorder_files_ini.h"

namespace velmora {

// The unit settings that expand the placeholders of meta-line templates.
struct UnitSettings {
  int temperatureUnit = 0, temperatureDecimals = 3;            // gUnitsT: 0 °C, 1 °F
  int innerTemperatureUnit = 0, innerTemperatureDecimals = 3;  // gUnitsTi
  int pressureUnit = 0, pressureDecimals = 2;                  // gUnitsP: 0 bar, 1 metres, 2 fathoms, 3 psi
  int salinityDecimals = 2, conductivityDecimals = 2;          // gUnitsS
  int lightUnit = 0, lightDecimals = 0;                        // gUnitsL: 0 lux, 1 foot-candle
  int loadUnit = 0, loadDecimals = 2;                          // gUnitsLC: 0 kilogram, 1 pound
  int compassDefinition = 0, angleDecimals = 1;                // gUnitsPR: 0 4-point, 1 8-point, 2 16-point
  int velocityDecimals = 2;                                    // gUnitsV
};

// Replaces %Tu, %Td, %Pc ... %Vd in this order; `model` decides the heading unit's suffix.
std::string ExpandUnitPlaceholders(std::string_view text, const UnitSettings& units, int model);

// What the preparation of a data set needs of the recorder.
struct RecorderForData {
  int model = 0;
  bool subTypeActive = false;
  bool tempOnly = false;        // the temperature-only variant is active
  std::string tempOnlySection;  // gTypeDataText of the model
  int sequence = 0;
  uint16_t serial = 0;
  bool isPuType = false;
  bool connected = false;    // gConnected
  bool onlineFlag2 = false;  // gOnlineFlag2
  int satTagRunMode = 0;     // gSatTagSettings run mode: 1 calibration
};

// The program's own template of a model and kind; empty when there is none. Without one given,
// BuildAxisSeriesTemplate of the model's SensorMask serves.
using ProgramTemplate = std::function<std::string(int model, bool subTypeActive, std::string_view key)>;

// The setup section of a recorder.
std::string RecorderFilesSection(const RecorderForData& recorder, std::string_view extension,
                                 const DataEnvironment& environment);

// Prepares an empty data set for the recorder and the kind `extension` (no dot): meta lines,
// axes and series, capacity, recorder, file path and chart caption.
void SetupRecorderData(TData& data, const RecorderForData& recorder, std::string_view extension,
                       std::string_view fileName, const UnitSettings& units,
                       const ProgramTemplate& programTemplate = {}, const MemIniText& setup = gRecorderFilesSetup());

}  // namespace velmora
