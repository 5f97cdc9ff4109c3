/*
 * Gathers what the battery and memory calculators need to know of a recorder into one value.
 * FillFromLogger supplies the part that follows from a logger and the model table.
 * CurrentCalcRecorder adds the state found in the session, while CalcRecorderFor works from a bare
 * model and firmware through a temporary logger. The member functions then derive figures from the
 * collected fields.
 */
#include "setup/calc_recorder.h"

#include "core/setup_model_rows.h"
#include "core/battery_life.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "link/recorder_identity.h"

namespace velmora {

// The list entry is scaled by its position: an entry of 5 means 5 at index 7, 50 at index 8 and
// 500 at index 15. An index beyond the list gives 0.
double TCalcRecorder::activitySamples(uint8_t index) const {
  const double entry = burstMeasurements(index);
  if (index >= 15) return entry * 100;
  if (index >= 8) return entry * 10;
  return entry;
}

bool TCalcRecorder::isHeartType() const { return IsHeartRateModel(type); }

float TCalcRecorder::modelBytesPerMeasurement() const {
  // The fallback is evaluated even when the recorder has its own value, so the type must be a
  // valid index in both cases.
  return bytesPerMeasurement.value_or(ProgramSession().gBytesPerMeasurement.at(std::size_t(type)));
}

double TCalcRecorder::sleepCurrent() const {
  return ADecay + (IsTarvikTiltModel(type) && oldFwCharged ? 100.0 : ASleep);
}

namespace {

// Must run before the callers set their own fields, since it writes the model's plain memory size,
// which CurrentCalcRecorder later replaces.
void FillFromLogger(TCalcRecorder& r, const TCurrentLogger& logger, TApplicationType edition,
                    const RecorderSession& session) {
  r.type = int(logger.TypeNr());
  r.recVersion = logger.RecVersion();
  r.edition = edition;
  r.subTypeActive = logger.SubTypeActive(session);
  r.supportsNullInterval = logger.SupportsNullInterval();
  r.burstCounts = logger.GetBurstCountList(session);
  const TRec& row = gTypeTable[r.type];
  r.ADecay = row.ADecay;
  r.ASleep = row.ASleep;
  r.AWake = row.AWake;
  r.maxDataBytes = row.MaxData;
  r.rsacn = row.RSACN;
  r.batteryLife = GetBatteryLife(logger.TypeNr(), logger.RecVersion(), edition);
}

}  // namespace

TCalcRecorder CurrentCalcRecorder(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  TCalcRecorder r;
  FillFromLogger(r, logger, gApplicationType, session);
  r.notSelected = logger.RecorderNotSelected;
  r.recorderName = logger.RecorderName;
  r.typeName = logger.LoggerTypeName(session);
  // Without an active sub-type the session's mode is ignored and 0 is reported.
  r.sensorMode = r.subTypeActive ? session.gSensorMode : 0;
  r.type0Fw22 = session.gType0Fw22;
  r.type3Fw30Mode1 = session.gType3Fw30Mode1;
  r.type5Fw20 = session.gType5Fw20;
  r.type16Fw8 = session.gType16Fw8;
  r.oldFwType16 = session.gOldFwType16;
  r.type19Fw30 = session.gType19Fw30;
  r.type41Fw37 = session.gType41Fw37;
  // The session's flag counts only for models that hold it, so it cannot affect another model.
  r.type35NewFw = HoldsNewTiltFirmwareFlag(r.type) && session.gType35NewFw;
  r.continuousSupported = TFeatureContinuous.Supported(logger, session);
  r.bytesPerMeasurement = session.gBytesPerMeasurement[logger.TypeNr()];
  r.rechargeable = session.gRechargeable;
  r.oldFwCharged = session.gOldFwCharged;
  // The memory this recorder's firmware and chips give, not the model's first size.
  r.maxDataBytes = GetMaxDataBytes(session);
  return r;
}

TCalcRecorder CalcRecorderFor(int type, uint8_t recVersion, TApplicationType edition) {
  RArrayOfLoggerType all;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) all.push_back(TLoggerType(t));
  // A logger of its own keeps the current recorder unchanged.
  TCurrentLogger logger(all);
  logger.SetTypeNr(TLoggerType(type));
  logger.SetRecVersion(recVersion);
  TCalcRecorder r;
  // Sub-type and burst options are still asked with the program's session, so they can depend on
  // its state.
  FillFromLogger(r, logger, edition, ProgramSession());
  r.typeName = std::string(gTypeTable[type].Name);
  // Derived from the version here, as there is no identified recorder to take it from; the other
  // variant flags stay false.
  r.type35NewFw = HasNewTiltFirmware(type, recVersion);
  return r;
}

}  // namespace velmora
