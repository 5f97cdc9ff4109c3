#pragma once
// The GPS recorder's measurement plan as its measurement image holds it: seven interval types
// with their GPS attempts and special intervals, the 14-step sequence and the special interval.
#include <array>
#include <cstdint>
#include <span>

namespace velmora {

struct GpsIntervalType {
  long long seconds = 0;  // between measurements
  int count = 0;          // measurements per sequence step
  int gpsEvery = 0;       // G: a GPS attempt every G measurements (0: none)
  bool primary = false;   // a GPS record comes before the measurement
  bool special = false;   // a special-interval burst follows a good fix
  bool specialOnce = false;
  int afterGood = 0;                // 0 none, 1 switch the order once, 2 stop the attempts
  long long correctionSeconds = 0;  // added to the clock when the interval changes after a burst
  int correctionCount = 0;          // the count the next interval starts with after a burst
};

struct GpsPlan {
  std::array<GpsIntervalType, 7> types{};
  std::array<uint8_t, 14> sequence{};  // interval type of steps 1..14
  long long specialSeconds = 0;
  int specialCount = 0;
};

// The user's new measurement-sequence definition: the interval types' intervals, counts, GPS
// attempts, primary GPS, special intervals and after-good modes, and the 14-step sequence.
struct GpsPlanDefinition {
  std::array<GpsIntervalType, 7> types{};  // the correction time and count are not taken
  std::array<uint8_t, 14> sequence{};
};

// Raw count limits of the four limit sets (minima 0..3, maxima 4..7) of both channels, with the
// source of each channel's calibration range (2 backup image, 1 register image, 0 none).
struct GpsRangeLimits {
  std::array<uint16_t, 8> temperature{}, pressure{};
  uint8_t temperatureSource = 0, pressureSource = 0;
};

// From the measurement image, indexed from register 1.
GpsPlan GpsPlanFromImage(std::span<const uint8_t> mid);
// The new definition in place of the image's types and sequence; the burst corrections and the
// special interval stay the image's.
GpsPlan GpsPlanFromDefinition(std::span<const uint8_t> mid, const GpsPlanDefinition& definition);

}  // namespace velmora
