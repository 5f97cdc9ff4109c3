#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/cache_line.h"
#include "core/date_time.h"

namespace velmora {

// A measurement whose record the decoding thread has read and whose clock it has moved, handed
// on with its counts to a thread of formulas while the decoding thread reads the next records;
// a storing thread behind that one stores its rows. The formulas' state (the out-of-range
// corrections, the temperature reference, the dive shift) lives on a formula lane; where it
// carries from one measurement to the next, one lane takes every measurement in record order.
struct StagedMeasurement {
  int measNr = 0;       // of the measurement
  int countMeasNr = 0;  // the number the temperature count was read under (the dive shift's)
  TDateTime plain = 0;  // the clock's date and time
  int64_t seconds = 0;  // since the first converted measurement (the drift corrections)
  int16_t milliseconds = 0;  // a burst's offset after the clock's time
  uint16_t temperatureCount = 0;
  uint16_t pressureCount = 0;
  bool writesRow = false;  // the record has data and lies in the range converted

  TDateTime When() const { return plain + milliseconds / 86400000.0; }
};
// Half a cache line: every measurement crosses from the decoding thread to the formulas in it.
static_assert(sizeof(StagedMeasurement) <= kCacheLine / 2);

// What the formulas made of a staged measurement, for its storing: the raw counts, whole-number
// values and the values of its statistics (which its rows show too), laid out as its finisher
// chooses. One cache line: every measurement crosses from one thread to another in it.
struct FinishedMeasurement {
  int measNr = 0;
  int32_t milliseconds = 0;
  std::array<uint16_t, 2> raw{};
  bool writesRow = false;
  std::array<int32_t, 2> counts{};
  TDateTime plain = 0;
  std::array<long double, 2> statistics{};

  TDateTime When() const { return plain + milliseconds / 86400000.0; }
};
static_assert(sizeof(FinishedMeasurement) <= kCacheLine);

class FormulaLane;

// What a decoder leaves to the threads behind it: the formulas and out-of-range lines of its
// measurements on one or more formula lanes, their rows, statistics and out-of-range lines on
// the storing thread, each in record order.
class alignas(kCacheLine) MeasurementFinisher {
 public:
  virtual ~MeasurementFinisher() = default;
  // On the lane's thread; the lane's state is the formulas' state.
  virtual void Finish(FormulaLane& lane, const StagedMeasurement& m, FinishedMeasurement& done) = 0;
  virtual void Store(const FinishedMeasurement& done) = 0;
  // The out-of-range lines of a block's measurements, on the storing thread in record order.
  virtual void StoreLines(std::string_view lines) = 0;
  // Writes what it kept back of its outputs; called once the threads behind the decoder are
  // done with every measurement.
  virtual void Flush() {}
};

}  // namespace velmora
