#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/constant_set.h"
#include "conversion/conversion_settings.h"
#include "core/recorder_families.h"
#include "core/format_settings.h"

namespace velmora {

// A constant set that does not lie wholly inside its register image: the image is faulty and
// the pass ends.
class CalibrationImageError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The register images a conversion may take its constants from, each indexed from register 1.
struct CalibrationSource {
  std::span<const uint8_t> mid, rid, rbd;
  uint8_t selector = 0;  // CalibrationImageSelector: 0 MID, 1 RID, 2 RBD

  bool Valid() const { return selector <= 2; }
  std::span<const uint8_t> Selected() const;
  const char* Name() const;  // "MID", "RID", "RBD"
};

// The two count ranges of the conductivity sensor.
struct CountRanges {
  uint16_t range1Max = 1500, range1Min = 500, range2Max = 3500, range2Min = 2500;
};
// Reads the ranges from the image of the selector; returns the selector, or 3 for the defaults.
using DecodeCountRangesFn = std::function<uint8_t(uint8_t selector, CountRanges& ranges)>;

// What the checks need to know of the recorder and its model.
struct CheckModel {
  int typeNr = 0;
  int recVersion = 0;
  int serialNumber = 0;
  bool pressureCondition = false;  // pressure channel, no active sub-type, sensor mode not 1
  bool oldFwType5 = false;
  uint16_t TCA = 0, PCA = 0, PTCA = 0;
};

// From the model table and the recorder's state.
CheckModel CheckModelFor(int typeNr, int recVersion, int serialNumber, bool subTypeActive, uint8_t sensorMode,
                         bool oldFwType5);

struct ConstantsMessage {
  std::string caption, text;
};

// The outcome of a check: the faulty sets are told to the user (each message in a box) and
// handed to the conversion's result.
struct ConstantsCheckResult {
  bool ok = true;
  std::vector<ConstantsMessage> messages;
};

// Loads the sets of every model not handled by the checks below and derives the calibration
// temperatures.
ConstantsCheckResult CheckConstantsGeneral(CalibrationSets& cal, const CheckModel& model,
                                           const CalibrationSource& source, const DecodeCountRangesFn& decodeRanges);
// Types 1 (firmware above 1) and 26.
ConstantsCheckResult CheckConstantsTiCorrected(CalibrationSets& cal, const CheckModel& model,
                                               std::span<const uint8_t> image, std::string_view imageName);
// Type 31.
ConstantsCheckResult CheckConstantsLoadCell(CalibrationSets& cal, const CheckModel& model,
                                            std::span<const uint8_t> image, std::string_view imageName);

// The single-precision sets of the satellite tag (type 28).
struct SatelliteTagConstants {
  IConstantsPtr gConstT1, gConstT5, gConstT1TiCor, gConstT5TiCor, gConstP1, gConstP5, gConstP1TCor, gConstP5TCor,
      gConstP1TiCor, gConstP5TiCor, gConstTi1, gConstTi5, gConstL1, gConstL5, gConstL5Alt, gConstL1TCor, gConstL5TCor,
      gConstL1TiCor, gConstL5TiCor;
};
ConstantsCheckResult CheckConstantsObjects(SatelliteTagConstants& sets, CalibrationSets& cal, const CheckModel& model,
                                           std::span<const uint8_t> image, std::string_view imageName);
std::string PressureTrefTextFromConstants(const SatelliteTagConstants& sets, CalibrationSets& cal,
                                          uint8_t decimalPoint);

// The magnetometers whose temperature compensation and calibration field come from the
// sequence's calibration image: the geomagnetic recorder, and the magnetic one of the newer layout.
constexpr bool LoadsMagnetometerCompensation(int type, bool newLayout) {
  return HasTrait(type, TRecorderTrait::Magnetometer) && (newLayout || IsGeomagneticModel(type));
}

// The magnetometer compensation sets. ok is False when the selector or the image cannot serve;
// values that are not usable numbers read as 0 and are listed in the result.
ConstantsCheckResult LoadCalibrationConstants(CalibrationSets& cal, const CheckModel& model,
                                              const CalibrationSource& source);

// Reference-temperature texts of the calibration report; each also sets its derived value.
std::string PressureTrefText(CalibrationSets& cal, uint8_t decimalPoint);
std::string PressureTrefTextTi(CalibrationSets& cal, uint8_t decimalPoint);
std::string ConductivityTrefText(CalibrationSets& cal, int typeNr, const FormatSettings& fs);

// The message boxes of a check: error icon, brought to the front, waiting for the user.
void ShowConstantsMessages(const ConstantsCheckResult& result);

}  // namespace velmora
