#pragma once
// Which units dialog Settings > Units opens for the current recorder, and the frames it shows.
// Each dialog shows the frames of its family; the general one shows those of the recorder's sensors.
#include <cstdint>
#include <string_view>

#include "core/application_type.h"

namespace velmora {

enum class UnitsDialogKind {
  General,      // every frame the recorder has a sensor for
  Temperature,  // "Temperature Units": temperature, pasteurisation, inner temperature
  Pressure,     // adds pressure
  Ctd,          // adds pressure, salinity, conductivity and sound velocity
  PitchRoll,    // adds pressure and the tilt / compass units
  Light,        // temperature and light
};

struct UnitsDialogRecorder {
  int type = 0;
  uint8_t firmware = 0;
  TApplicationType edition = atVelmora;
  bool subTypeActive = false;
};

UnitsDialogKind ChooseUnitsDialog(const UnitsDialogRecorder& recorder);

// The caption of the dialog `kind`.
std::string_view UnitsDialogCaption(UnitsDialogKind kind);

// Whether the dialog `kind` shows the pressure frame: the pressure dialogs hide it while the
// recorder runs as its sub-type (temperature only or the CT variant).
bool UnitsDialogShowsPressure(UnitsDialogKind kind, bool subTypeActive);

}  // namespace velmora
