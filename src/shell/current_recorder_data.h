#pragma once
#include "core/recorder_session.h"
#include "data/setup_recorder_data.h"

namespace velmora {

struct RecorderSession;

// The current recorder as the preparation of its data sets needs it: model, variant and its
// section, sequence and serial, pasteurisation edition, connection (of `session`) and the satellite
// tag's run mode.
RecorderForData CurrentRecorderForData(const RecorderSession& session);

// Gives `environment` the current recorder's model, sequence and serial: a data file without a
// header takes its channel count, and the data sets their recorder, from them.
void TakeCurrentRecorder(DataEnvironment& environment);

}  // namespace velmora
