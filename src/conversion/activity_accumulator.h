#pragma once
// The activity of each calendar minute: the external-acceleration values of one minute are
// gathered while the decoders run; the first value of a later minute closes the minute and hands
// back its sample variance, its activity category and the rows that receive them.
#include <span>
#include <vector>

#include "core/date_time.h"

namespace velmora {

// The activity levels a conversion starts with: "ACT" 3 above 20000, 2 above 1000, 1 above 5.
inline const std::vector<double> kDefaultActivityLevels{20000.0, 1000.0, 5.0};

// The category of `value` by `levels` (largest first): the number of levels from the first one
// that `value` exceeds to the end; 0 when it exceeds none.
int ActivityCategoryOf(std::span<const double> levels, double value);

// The minute a time stamp belongs to: a value stamped exactly hh:mm:00 still closes the minute
// that ends there, so hh:mm:01 .. hh:(mm+1):00 form one minute.
int ActivityMinuteOf(TDateTime when);

// What a closed minute leaves: the values for the "VAR(Minute)" and "ACT" columns and the rows
// of the DAT and ACT data sets they go to.
struct ActivityMinuteResult {
  double variance = 0.0;
  int category = 0;
  int indexDAT = -1;
  int indexACT = -1;
};

// One conversion pass's minute accumulator; a pass keeps one and resets it when it starts.
class TActivityConvertion {
 public:
  // `levels` largest first; `convertFromNr`: the first measurement of the user's convert range,
  // 1 when the whole recording is converted (the DAT rows count from it).
  explicit TActivityConvertion(std::vector<double> levels = kDefaultActivityLevels, int convertFromNr = 1);

  void Reset();
  // Adds one value stamped `date`. True when this value opened a new minute and the previous one
  // produced a result (it needs two values and both row indices at or above 0); the result is
  // then in Result() until the next Add.
  bool Add(int indexDAT, int indexACT, TDateTime date, double value);
  const ActivityMinuteResult& Result() const { return result_; }

 private:
  std::vector<double> levels_;
  int convertFromNr_;
  std::vector<double> values_;  // of the open minute
  int minute_ = 0;
  int startIndexDAT_ = -1, startIndexACT_ = -1;
  ActivityMinuteResult result_;
};

struct ConversionJob;
// The accumulator of a pass of `job`: its activity levels, and its DAT rows counted from the
// first measurement of the user's range (1 without one).
TActivityConvertion ActivityAccumulatorFor(const ConversionJob& job);

}  // namespace velmora
