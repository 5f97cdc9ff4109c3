#pragma once
// The GPS recorder's calibration: its temperature, pressure and temperature-reference sets,
// read from the image the user chose, or the one message that rejects them.
#include <optional>
#include <string>

#include "conversion/calibration_check.h"
#include "conversion/calibration_polynomial.h"

namespace velmora {

struct GpsCalibrationRejection {
  std::string caption, text;
};

// Reads the three sets at the model's registers into `cal` from the image of `source`; an
// image choice beyond the three leaves the sets `cal` holds. The first faulty set rejects them.
std::optional<GpsCalibrationRejection> ReadGpsCalibration(const CalibrationSource& source, const CheckModel& model,
                                                          CalibrationSets& cal);

}  // namespace velmora
