#pragma once
// The battery and memory estimate of a connected recorder from its RID, published
// for the battery panel and returned for the recorder's information report.
#include "core/shared_records.h"

namespace velmora {

TMBC_RES EstimateConnectedRecorder();

}  // namespace velmora
