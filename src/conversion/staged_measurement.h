#pragma once
#include <cstdint>
#include <string_view>

#include "core/date_time.h"

namespace velmora {

// A measurement whose record the decoding thread has read and whose clock it has moved, handed
// on with its counts to the storing thread, which runs its formulas and stores its outputs there
// while the decoding thread reads the next records. The formulas' state (the out-of-range
// corrections, the temperature reference, the dive shift) lives on the storing thread alone,
// so the measurements go through it in record order as before.
struct StagedMeasurement {
  int measNr = 0;           // of the measurement
  int countMeasNr = 0;      // the number the temperature count was read under (the dive shift's)
  TDateTime plain = 0;      // the clock's date and time
  TDateTime when = 0;       // with a burst's milliseconds
  int64_t seconds = 0;      // since the first converted measurement (the drift corrections)
  uint16_t temperatureCount = 0;
  uint16_t pressureCount = 0;
  bool writesRow = false;   // the record has data and lies in the range converted
};

// The date and time texts of a staged measurement, for its out-of-range lines.
struct StagedTexts {
  std::string_view date;
  std::string_view time;
};

// What a decoder leaves to the storing thread: the formulas and outputs of its measurements.
class MeasurementFinisher {
 public:
  virtual ~MeasurementFinisher() = default;
  virtual void Finish(const StagedMeasurement& m, StagedTexts texts) = 0;
};

}  // namespace velmora
