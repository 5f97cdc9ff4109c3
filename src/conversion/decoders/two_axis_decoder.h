#pragma once
// What the pitch-and-roll and the compass decoders share: a measurement is a temperature-and-
// pressure record, an angle record of two 12-bit counts, or both, one after the other.
#include <array>
#include <cstdint>
#include <string>

#include "conversion/compass_heading.h"
#include "conversion/decoders/record_decoder.h"
#include "conversion/tilt_from_accelerometer.h"

namespace velmora {

// The two angle values of an angle record and how their tests went.
struct TwoAxisAngles {
  std::array<double, 2> values{};
  std::array<uint8_t, 2> rawCodes{}, engineeringCodes{};
  std::array<std::string, 2> texts;  // the values as the out-of-range lines show them
};

// The two 12-bit counts of an angle record: count 1 in the low nibble of the third value.
std::array<uint16_t, 2> TwoAxisCounts(const std::array<uint16_t, 22>& words);

class TwoAxisDecoder : public RecordDecoder {
 public:
  // The decoder converts the temperature itself: the flags of these recorders leave out whole
  // records, not halves of one, and an angle record holds no temperature.
  bool PassConvertsTemperature() const override { return false; }
  void SetUp(PassIo& io) override;
  void Decode(PassIo& io) override;

 protected:
  // The compass moves to its measurement before anything else; the pitch and roll after the
  // angles or the pressure.
  virtual bool AdvancesFirst() const = 0;
  virtual std::array<const char*, 2> AngleNames() const = 0;
  virtual TwoAxisAngles Angles(PassIo& io, std::array<uint16_t, 2> counts) = 0;

  TiltConversionSettings tilt_;
  CompassConversionSettings compass_;

 private:
  void AngleOnly(PassIo& io);
  void WithTemperature(PassIo& io, bool angles, int countMeasNr);
  void WriteAngleLines(PassIo& io, std::array<uint16_t, 2> counts, const TwoAxisAngles& a);
  void CountSingleMeasurement(PassIo& io);
};

}  // namespace velmora
