#include "link/memory_use_input.h"

#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"

namespace velmora {

TMemoryUseInput CurrentMemoryUseInput(std::span<const uint8_t> regs, RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  TMemoryUseInput in;
  in.regs = regs;
  in.model = t;
  in.version = l.RecVersion();
  in.maxInd = l.GetMaxIndSize(session);
  in.bytesPerMeasurement = session.gBytesPerMeasurement[t];
  in.capacityMinVersion = gCapacityMinVersion[t];
  in.layoutMinVersion = gLayoutMinVersion[t];
  in.altEncoder = gAltEncoderTypes[t];
  in.subTypeActive = l.SubTypeActive(session);
  in.sensorMode = session.gSensorMode;
  in.editionQuorra = gApplicationType == atQuorra;
  in.type0Fw22 = session.gType0Fw22;
  // An extra measurement the recorder reported is one more measurement in its memory; a
  // registered power-down makes the address registers suspect.
  in.extraTempValid = session.gExtraTempValid;
  in.extraPressValid = session.gExtraPressValid;
  in.powerDownRegistered = session.gPowerDownRegistered;
  in.connected = session.gConnected;
  return in;
}

}  // namespace velmora
