#pragma once
#include "data/setup_recorder_data.h"

namespace velmora {

// The current recorder as the preparation of its data sets needs it: model, variant and its
// section, sequence and serial, pasteurisation edition, connection and the satellite tag's run mode.
RecorderForData CurrentRecorderForData();

}  // namespace velmora
