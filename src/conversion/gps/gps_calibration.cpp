/*
 * Reads the GPS recorder's temperature, pressure and temperature-reference constants from the
 * chosen image and picks the message for a set that cannot be used. ReadGpsCalibration takes the
 * sets in turn through ReadGpsConstants and stops at the first failure, answering with one of the
 * two messages RejectionsOf holds for that image.
 */
#include "conversion/gps/gps_calibration.h"

#include <array>
#include <stdexcept>

#include "core/calibration_constants.h"

namespace velmora {
namespace {

constexpr const char* kRestore = "\rPlease use your RBD file to\rrestore the original constants";

// What rejects the sets of each image: a faulty temperature set, or a faulty pressure or
// temperature-reference set.
struct ImageRejections {
  GpsCalibrationRejection temperature, pressure;
};

// Indexed by selector: 0 is the MID, 1 the RID and 2 the RBD image. The index is not checked here,
// so source.Valid() has to be asked first.
const ImageRejections& RejectionsOf(uint8_t selector) {
  static const std::array<ImageRejections, 3> kRejections{{
      {{"Conversion Error", "The calibration constants in the MID file\rare erronous. Terminating conversion"},
       {"Error in MID", std::string("The Pressure or Temp.Ref. calibration constants are corrupted") + kRestore}},
      {{"Conversion Error", "The calibration constants in the RID file\rare erronous. Terminating conversion"},
       {"Error in RID", std::string("The Pressure or Temp.Ref. calibration constants are corrupted") + kRestore}},
      {{"Conversion Error", "The calibration constants in the RBD file\rare erronous. Terminating conversion"},
       {"Conversion Error", "The calibration constants in the RBD file\rare erronous. Terminating conversion"}},
  }};
  return kRejections[selector];
}

// A set that does not lie wholly inside its image is as faulty as one of unusable values.
bool ReadGpsConstants(std::span<const uint8_t> image, uint16_t reg, THC& set) {
  try {
    return ReadExtendedConstants(image, reg, 6, set);
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace

std::optional<GpsCalibrationRejection> ReadGpsCalibration(const CalibrationSource& source, const CheckModel& model,
                                                          CalibrationSets& cal) {
  // No value means no rejection, so the caller goes on with the sets cal already holds.
  if (!source.Valid()) return std::nullopt;
  const std::span<const uint8_t> image = source.Selected();
  const ImageRejections& rejections = RejectionsOf(source.selector);
  // The sets are read straight into cal, so after a rejection it may hold a mix of new and old
  // ones.
  if (!ReadGpsConstants(image, model.TCA, cal.gCalTemp)) return rejections.temperature;
  if (!ReadGpsConstants(image, model.PCA, cal.gCalPres) || !ReadGpsConstants(image, model.PTCA, cal.gCalTempRef)) return rejections.pressure;
  return std::nullopt;
}

}  // namespace velmora
