#pragma once
// What the register operations and reports of the core use of the conversion, calibration
// and device subsystems. Those subsystems sit above the core, so they install their routines
// here at start-up; until then the hooks answer as for a register image without such data.
#include <array>
#include <cstdint>
#include <functional>

#include "core/date_time.h"
#include "core/register_image.h"

namespace velmora {

// Settings of the satellite tag (model 28) as the register operations read them from an image
// and the settings report prints them (the original's TSatTagSettings). The full record
// belongs to the satellite-tag driver; only the fields used here are named.
struct TSatTagRegisterSettings {
  uint8_t RunMode = 0;  // 0 Normal, 1 Calibration, 2 Simulation
  TDateTime ReleaseTime = 0;
  bool TransmitWhenSurfaced = false;
  uint16_t BulkMeasurements = 0, BulkTransmissions = 0;
  uint16_t StatMeasurements = 0, StatTransmissions = 0;
  uint16_t LightMeasurements = 0, LightTransmissions = 0;
  bool StartBySaltwater = false;
  // Registers 175 "Tilt_Lim", 179 "Dead_DR", 181 "Dead_T", 183 "AcRel_D", 185 "AcRel_T".
  std::array<uint16_t, 5> Limits{};
  uint16_t TransmissionWord = 0;  // set to 6 when read from an image
  uint8_t Register317 = 0, Register318 = 0;
};

}  // namespace velmora
