// A multi-start definition stored for the length of a test, as the user leaves one behind.
#pragma once
#include "core/date_time.h"
#include "core/measurement_definition.h"

namespace velmora::test {

// One interval of five minutes, to start on 20 December 2026 at 08:00; the definition it
// replaced comes back when the test ends, whatever its outcome.
class StoredMultiStart {
 public:
  StoredMultiStart() : saved_(gMeasurementDefinition) {
    TMeasurementDefinition& d = gMeasurementDefinition;
    d.NmsMultiMode = true;
    d.NmsMultiInterval = false;
    d.gIntervalText = "00:05:00";
    d.NmsStartDate = EncodeDate(2026, 12, 20);
    d.NmsStartTime = EncodeTime(8, 0, 0, 0);
  }
  ~StoredMultiStart() { gMeasurementDefinition = saved_; }
  StoredMultiStart(const StoredMultiStart&) = delete;
  StoredMultiStart& operator=(const StoredMultiStart&) = delete;

 private:
  TMeasurementDefinition saved_;
};

}  // namespace velmora::test
