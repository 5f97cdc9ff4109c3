#include "link/retrieval_inputs.h"

#include "core/global_variables.h"
#include "core/per_model_tables.h"

namespace velmora {

TLayoutRecorder LayoutRecorderOf(const TCurrentLogger& logger, bool usb, const RecorderSession& session) {
  const TLoggerType type = logger.TypeNr();
  TLayoutRecorder r;
  r.type = int(type);
  r.version = logger.RecVersion();
  r.capacityMinVersion = gCapacityMinVersion[type];
  r.msoMinVersion = gMsoMinVersion[type];
  r.typeDataFormat = gTypeDataFormat[type];
  r.hrtExtLayout = session.gHrtExtLayout;
  r.type3Fw14 = session.gType3Fw14;
  r.type3Fw30Mode1 = session.gType3Fw30Mode1;
  r.type19Fw30 = session.gType19Fw30;
  r.oldFwType5 = session.gOldFwType5;
  r.oldFwType16 = session.gOldFwType16;
  r.usb = usb;
  return r;
}

TLayoutRecorder CurrentLayoutRecorder(bool usb, const RecorderSession& session) {
  return LayoutRecorderOf(CurrentLogger(session), usb, session);
}

TMemoryUseInput MemoryUseInputOf(const TCurrentLogger& logger, std::span<const uint8_t> regs,
                                 const TMemoryUseState& state, const RecorderSession& session) {
  const TLoggerType type = logger.TypeNr();
  TMemoryUseInput in;
  in.regs = regs;
  in.model = int(type);
  in.version = logger.RecVersion();
  in.maxInd = logger.GetMaxIndSize(session);
  in.bytesPerMeasurement = session.gBytesPerMeasurement[type];
  in.capacityMinVersion = gCapacityMinVersion[type];
  in.layoutMinVersion = gLayoutMinVersion[type];
  in.altEncoder = gAltEncoderTypes[type];
  in.subTypeActive = logger.SubTypeActive(session);  // false for a model without a sub-type
  in.sensorMode = session.gSensorMode;
  in.editionQuorra = gApplicationType == atQuorra;
  in.type0Fw22 = session.gType0Fw22;
  in.extraTempValid = state.extraTempValid;
  in.extraPressValid = state.extraPressValid;
  in.powerDownRegistered = state.powerDownRegistered;
  in.connected = session.gConnected;
  return in;
}

TMemoryUseInput CurrentMemoryUseInput(std::span<const uint8_t> regs, const TMemoryUseState& state,
                                      const RecorderSession& session) {
  return MemoryUseInputOf(CurrentLogger(session), regs, state, session);
}

}  // namespace velmora
