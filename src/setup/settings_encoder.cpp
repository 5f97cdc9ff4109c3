/*
 * Gathers the recorder's features and session flags into a context, then encodes a measurement
 * definition into the register image with it. ProgramEncoderContext supplies the context and
 * EncodeMeasurementSetup runs the steps, choosing the interval encoder by model type and adding a
 * block for satellite tags and transmitters. The steps write to one shared image, so a later write
 * to a register replaces an earlier one.
 */
#include "setup/settings_encoder.h"

#include "core/setup_model_rows.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/interval_slots.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "link/memory_address_registers.h"
#include "setup/image_writes.h"

namespace velmora {

RecorderFeatures RecorderFeaturesOf(const TCurrentLogger& logger, const RecorderSession& session) {
  RecorderFeatures f;
  f.burstAct = TFeatureBurstACT::Supported(logger);
  f.continuous = TFeatureContinuous.Supported(logger, session);
  f.noAccelerationFilter = TFeatureNoAccelerationFilter.Supported(logger, session);
  f.blink = TFeatureBlink.Supported(logger, session);
  f.blinkOnTx = TFeatureBlinkOnTx.Supported(logger, session);
  f.blinkOnHrt = TFeatureBlinkOnHrt.Supported(logger, session);
  f.bigHrBuffer = TFeatureBigHrBuffer.Supported(logger, session);
  f.primarySecondary = SupportsPrimarySecondary(session);
  f.conductivityLogicLimit = TConductivityLogicLimit::Supported(logger);
  return f;
}

// The context keeps pointers to the session and to its gRidImage, so the session must outlive it.
// The continuous period comes from a program-wide variable, not from the session. The sequence
// number is not assigned here, yet EncodeMeasurementSetup writes it to register 43.
EncoderContext ProgramEncoderContext(const RecorderSession& session) {
  EncoderContext context;
  context.features = RecorderFeaturesOf(CurrentLogger(session), session);
  context.productionMode = session.gProductionMode;
  context.encodeFlag = session.gEncodeFlag;
  context.type3Fw30Mode1 = session.gType3Fw30Mode1;
  context.type35NewFw = session.gType35NewFw;
  context.oldFwType5 = session.gOldFwType5;
  context.oldFwType16 = session.gOldFwType16;
  context.oldFwType19 = session.gOldFwType19;
  context.ridImage = &session.gRidImage;
  context.session = &session;
  context.heartFilters = session.gHeartFilters;
  context.continuousPeriod = gContinuousPeriod;
  return context;
}

void EncodeMeasurementSetup(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                            const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  const TRec& rec = gTypeTable.at(type);
  PutWord(image, 43, context.newSequenceNumber);
  for (std::size_t reg : {45, 46, 47}) PutByte(image, reg, 0);
  InitMemoryAddressRegisters(
      image, logger,
      {.oldFwType5 = context.oldFwType5, .oldFwType16 = context.oldFwType16, .type3Fw30Mode1 = context.type3Fw30Mode1});
  // Cleared before the conductivity flag is ORed in below; otherwise a bit left in the recorder's
  // own image would survive into the new setup.
  PutByte(image, rec.FlagA, 0);
  PutByte(image, rec.RSACA, rec.RSACN);
  for (std::size_t reg : {57, 58, 39}) PutByte(image, reg, 0);
  if ((def.gLogicType == ltDlCl || def.gLogicType == ltCl) && context.features.conductivityLogicLimit)
    image.at(rec.FlagA) |= TConductivityLogicLimit::kFlag;
  PutByte(image, 56, gClockTrimValues.at(type));
  if (gAltEncoderTypes.at(type))
    EncodeTwoIntervalSetup(image, def);
  else
    EncodeIntervalSetup(image, def, logger, context);
  // These blocks come after the interval encoders, so their values stand wherever both write the
  // same register. The satellite tag's block also reads register 1 back from the image.
  if (IsSatelliteTagModel(type)) EncodeSatelliteTagSetup(image, def, context);
  if (IsTelemetryTransmitterModel(type)) EncodeTelemetryTxSetup(image, def, context);
}

// Zeros count wherever they stand, not just at the end. With 3 zero steps the count is 14 - 3 = 11
// and the result is true; with none it is 14 and false, so false marks a sequence without a zero
// step and not a failure.
bool CountSequenceSteps(const TIntSeq& sequence, uint8_t& count) {
  int nulls = 0;
  for (uint8_t step : sequence.steps)
    if (step == 0) ++nulls;
  count = uint8_t(14 - nulls);
  return nulls > 0;
}

}  // namespace velmora
