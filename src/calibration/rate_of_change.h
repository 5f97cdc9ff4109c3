#pragma once
// The rate-of-change data set (.ROC): every value of a data set turned into the change of its
// series per time unit since the previous value of that series.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"

namespace velmora {

struct RocSettings {
  bool make = false;     // make the .ROC file after a re-conversion
  uint16_t unit = 1;     // 0 hour, 1 minute, 2 second, 3 none (the change per sample)
  bool milli = true;     // rates carry the prefix m: multiplied by 1000
  uint8_t decimals = 0;  // decimals of the rates, 0..4; 0 while `milli` is set
  int decimalMode = 1;   // the data-file decimal point choice (1 a point)
};

// Days times this factor give hours, minutes or seconds; 1 for "no unit".
int RocTimeFactor(uint16_t unit);
// "/hour", "/min", "/sec", or empty.
std::string_view RocUnitSuffix(uint16_t unit);
// Name(unit) becomes Name(<prefix>unit<suffix>); a caption without a unit gains one.
std::string RocCaption(std::string_view caption, const RocSettings& settings);

// Per series identifier: the series' caption unit is exactly "°" (angles wrap at 360).
std::vector<bool> IsAngular(const TData& data);

// The rate-of-change data set of `source`, owned by the caller; `source` is not changed.
std::unique_ptr<TData> BuildRocData(const TData& source, const RocSettings& settings);
// Reads the data file and returns its rate-of-change data set. `readProblems`, when given, takes
// what the reading met (ReadProblemsMessage: lines whose date and time could not be read).
std::unique_ptr<TData> MakeRocFromFile(const std::string& path, const RocSettings& settings,
                                       std::string* readProblems = nullptr);

}  // namespace velmora
