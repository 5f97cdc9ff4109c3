#pragma once

namespace velmora {

// What a GPS recorder's conversion counted, for the conversion report. Whole numbers that do
// not wrap: a long recording keeps its true counts.
struct GpsCounters {
  long long tdMeasurements = 0, attempts = 0, soundDetections = 0, lowGainReads = 0, readPositions = 0,
            highGainCodes = 0, lowGainCodes = 0, goodCodes = 0, compiledGoodCodes = 0;
};

}  // namespace velmora
