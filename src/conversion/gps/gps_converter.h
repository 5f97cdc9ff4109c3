#pragma once
// The GPS recorder's own conversion: its measurement plan tells temperature-and-pressure
// measurements from GPS records in the raw data, and it writes the data files and the GPS
// position files.
#include "conversion/conversion_job.h"

namespace velmora {

// The outputs are named after the raw file converted (the job's test file when given, else the
// job's path). A failure is told in a box and leaves the outputs of an earlier conversion.
ConversionResult ConvertGpsDad(const ConversionJob& job);

}  // namespace velmora
