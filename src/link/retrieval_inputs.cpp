/*
 * Gathers the recorder facts that layout calculations need into one TLayoutRecorder, so they need
 * not consult the session or the model tables.
 */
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
  // These flags come from the session, not from `logger`, so `logger` must be the recorder the
  // session identified.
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

}  // namespace velmora
