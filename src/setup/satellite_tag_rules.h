#pragma once
// The rules of the satellite tag's setup: the deployment position typed in
// degrees, minutes and seconds, the bulk storage count, the release time
// offered and checked, and the detection limits a normal user gets.
#include <cstdint>
#include <optional>
#include <string>

#include "core/date_time.h"

namespace velmora {

// A position as typed: the hemisphere is a choice of its own, so a position
// between 0 and -1 degree keeps its sign.
struct PositionParts {
  int degrees = 0;
  int minutes = 0;
  int seconds = 0;
  bool negative = false;  // south or west
};
// Degrees, negative south and west, at most `limit` either way.
double PositionDegrees(const PositionParts& parts, double limit);
// The parts of `degrees`, seconds rounded.
PositionParts PositionPartsOf(double degrees);

// Measurements per bulk storage interval: at least 1.
uint16_t BulkCountFor(int bulkMinutes, uint16_t h, uint16_t m, uint16_t s);

// The release the dialog offers (local): the stored one, but at least 30 days from now.
TDateTime ReleaseToShow(TDateTime storedLocal, TDateTime now);

// The refusal of a release that is not after the start (both local).
struct ReleaseRefusal {
  std::string caption;
  std::string text;
};
std::optional<ReleaseRefusal> CheckReleaseTime(TDateTime release, TDateTime start);

// Days of the battery and memory report: from the start's day to the release's day.
uint16_t DaysToRelease(TDateTime release, double startDate);

// The detection limits a normal user gets.
struct SatTagLimits {
  uint16_t tilt = 1000, wetDry = 3000, constDepthMargin = 20, constDepthTimeLimit = 100, surfaceDepthMargin = 20,
           surfaceDepthTimeLimit = 100;
};

}  // namespace velmora
