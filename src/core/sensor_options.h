#pragma once
// The user's options for how sensor values are worked out and shown: tilt, compass, activity,
// the magnetic field, the temperature load correction, the battery calculator's water
// temperature and the online display. None is kept in a settings file: each starts the program
// run at its value here.
#include <cstdint>

#include "core/load_correction.h"
#include "core/magnetic_field_values.h"

namespace velmora {

struct SensorOptions {
  // The compass recorders' re-conversion options.
  uint16_t gCompassCorrWord = 0;          // boundary round-off angle in degrees, 0..45
  bool gMagOption1 = true;                // "Use Tilt to correct Compass values "
  bool gMagOption2 = false;               // last heading while pitch or roll is above 45°
  bool gMagOption3 = false;               // last heading while the acceleration is outside 0.8g..1.2g
  bool gPitchRollCorrOn = false;          // correct the heading for the recorder's mounting position
  int32_t gPitchCorr = 0, gRollCorr = 0;  // that position: pitch and roll, -90..90

  // The tilt recorders' options.
  bool gTiltOption1 = true;  // "Use 90° sum correction"
  bool gTiltChb = false;     // "Use Quiescent 2° level correction"
  bool gSwapXZ = false;      // type 16: swap X-tilt and Z-tilt in the data file
  bool gTiltChk2 = false;    // types 14, 16 and 35: no pitch limit in the roll calculation

  // The external acceleration limit (EAL) in mg of the activity and tilt conversion.
  uint16_t gActivityWord = 30;
  // "Use AvgEA and MaxEA correction (0.5Hz min Fs)" of recorder types 36, 38, 40, 41 and 43.
  bool gActivityFlag = true;

  // The magnetic recorders' field definition (a magnetic recorder's INI holds its own).
  MagneticFieldDefinition gMagneticField;

  // Temperature load correction coefficient used by the conversion.
  long double gTlcCoefficient = kDefaultTlcCoefficient;
  // Temperature in °C the battery report assumes for the Dremo model (37); only the calculator
  // parameters set it.
  int32_t gDremoTemperature = 25;
  // "View Online data as BIN" for the program run.
  bool gOnlBin = false;
};

}  // namespace velmora
