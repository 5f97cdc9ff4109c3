#include "link/retrieval_inputs.h"

#include "core/global_variables.h"
#include "core/per_model_tables.h"

namespace velmora {

TLayoutRecorder LayoutRecorderOf(const TCurrentLogger& logger, bool usb) {
  const TLoggerType type = logger.TypeNr();
  TLayoutRecorder r;
  r.type = int(type);
  r.version = logger.RecVersion();
  r.capacityMinVersion = gCapacityMinVersion[type];
  r.msoMinVersion = gMsoMinVersion[type];
  r.typeDataFormat = gTypeDataFormat[type];
  r.hrtExtLayout = gHrtExtLayout;
  r.type3Fw14 = gType3Fw14;
  r.type3Fw30Mode1 = gType3Fw30Mode1;
  r.type19Fw30 = gType19Fw30;
  r.oldFwType5 = gOldFwType5;
  r.oldFwType16 = gOldFwType16;
  r.usb = usb;
  return r;
}

TLayoutRecorder CurrentLayoutRecorder(bool usb) { return LayoutRecorderOf(CurrentLogger(), usb); }

TMemoryUseInput MemoryUseInputOf(const TCurrentLogger& logger, std::span<const uint8_t> regs,
                                 const TMemoryUseState& state) {
  const TLoggerType type = logger.TypeNr();
  TMemoryUseInput in;
  in.regs = regs;
  in.model = int(type);
  in.version = logger.RecVersion();
  in.maxInd = logger.GetMaxIndSize();
  in.bytesPerMeasurement = gBytesPerMeasurement[type];
  in.capacityMinVersion = gCapacityMinVersion[type];
  in.layoutMinVersion = gLayoutMinVersion[type];
  in.altEncoder = gAltEncoderTypes[type];
  in.subTypeActive = logger.SubTypeActive();  // false for a model without a sub-type
  in.sensorMode = gSensorMode;
  in.editionQuorra = gApplicationType == atQuorra;
  in.type0Fw22 = gType0Fw22;
  in.extraTempValid = state.extraTempValid;
  in.extraPressValid = state.extraPressValid;
  in.powerDownRegistered = state.powerDownRegistered;
  in.connected = gConnected;
  return in;
}

TMemoryUseInput CurrentMemoryUseInput(std::span<const uint8_t> regs, const TMemoryUseState& state) {
  return MemoryUseInputOf(CurrentLogger(), regs, state);
}

}  // namespace velmora
