#pragma once
// One measurement of the QBX CTD frames: pressure, conductivity, salinity and sound speed from a
// converted temperature and the frame's counts, with its log lines, rows and .BCD line.
#include <cstdint>

#include "conversion/pass_io.h"

namespace velmora {

struct CtdMeasurement {
  const TemperatureChannel* temperature = nullptr;
  bool temperatureDvOor = false;  // of the measurement's own temperature: corrects the pressure
  long double celsiusB = 0;       // correction set B of the conductivity
  bool correctionDvOor = false;   // the temperature flag that may skip the conductivity's correction
  uint16_t pressureCount = 0, conductivityCount = 0;
};

struct CtdStatistics {
  bool pressure = true;  // channels 2 and 4 besides 1 and 3
};

// Writes the measurement at the clock's current number and time. With `hasData` false (erased
// memory) nothing is written.
void WriteCtdMeasurement(PassIo& io, const CtdMeasurement& m, bool hasData, CtdStatistics statistics = {});

}  // namespace velmora
