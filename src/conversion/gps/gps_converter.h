#pragma once
// The GPS recorder's own conversion: its measurement plan tells temperature-and-pressure
// measurements from GPS records in the raw data, and it writes the data files and the GPS
// position files.
#include "conversion/conversion_job.h"
#include "core/recorder_families.h"

namespace velmora {

// From firmware 10 on the GPS recorder's raw data hold GPS records: it has its own converter.
constexpr bool HasOwnGpsConverter(int type, int recVersion) { return IsGpsModel(type) && recVersion > 9; }

// The outputs are named after the raw file converted (the job's test file when given, else the
// job's path). A failure is told in a box and leaves the outputs of an earlier conversion.
ConversionResult ConvertGpsDad(const ConversionJob& job);

}  // namespace velmora
