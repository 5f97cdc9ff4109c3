/*
 * Takes the program-wide current logger's values at the moment of the call, once as a record for
 * preparing the data sets and once into a data environment. A recorder selected later does not
 * show in either until the functions are called again.
 */
#include "shell/current_recorder_data.h"

#include <cstddef>
#include <string>

#include "core/current_logger.h"
#include "core/per_model_tables.h"
#include "core/global_variables.h"
#include "core/subsystem_services.h"

namespace velmora {

RecorderForData CurrentRecorderForData(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger();
  RecorderForData r;
  r.model = int(logger.TypeNr());
  r.subTypeActive = logger.SubTypeActive();
  // The active variant takes its own section of the setup text (the temperature-only channels).
  r.tempOnly = r.subTypeActive;
  // The model number is used as the index as it stands, so TypeNr() must lie within gTypeDataText.
  r.tempOnlySection = std::string(gTypeDataText[static_cast<std::size_t>(r.model)]);
  r.sequence = logger.SequenceNumber();
  r.serial = uint16_t(logger.SerialNumber());
  r.isPuType = logger.IsPuType();
  r.connected = session.gConnected;
  r.satTagRunMode = session.gSatTagSettings.RunMode;
  return r;
}

void TakeCurrentRecorder(DataEnvironment& environment) {
  const TCurrentLogger& logger = CurrentLogger();
  environment.currentModel = int(logger.TypeNr());
  environment.currentSequence = logger.SequenceNumber();
  environment.currentSerial = uint16_t(logger.SerialNumber());
}

}  // namespace velmora
