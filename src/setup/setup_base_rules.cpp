/*
 * Moves a start between the local time a dialog shows and the time base a recorder keeps, and
 * writes the shared dialog values into the definition. Both conversions test TUtc::Supported, so a
 * type it rejects keeps the same value both ways. StoreBaseSettings converts and checks the start
 * before storing it; OfferStoredStartAgain turns a stored start back into the default date and
 * time.
 */
#include "setup/setup_base_rules.h"

#include "core/current_logger.h"
#include "core/utc.h"
#include "setup/measurement_definition.h"

namespace velmora {

TDateTime OfferedStart(TMeasurementDefinition& def, TDateTime nowLocal) {
  CheckDefaultStartTime(def, false, nowLocal);
  return def.NmsDefaultStartDate + def.NmsDefaultStartTime;
}

bool StartBeyondMaximumDelay(const TCurrentLogger& logger, TDateTime frameStart, TDateTime nowLocal) {
  // Both times are local and count days, so exactly 45.0 is already too far: at noon on 1 March,
  // noon on 15 April is refused.
  return logger.IsMsoType() && !logger.IsRstType() && frameStart - nowLocal >= 45.0;
}

TDateTime FrameStartToRecorderTime(const TCurrentLogger& logger, TDateTime frameStart) {
  return TUtc::Supported(logger.TypeNr()) ? TUtc::LocalTimeToUtcTime(frameStart) : frameStart;
}

TDateTime RecorderTimeToFrameStart(const TCurrentLogger& logger, TDateTime recorderTime) {
  return TUtc::Supported(logger.TypeNr()) ? TUtc::UtcTimeToLocalTime(recorderTime) : recorderTime;
}

void OfferStoredStartAgain(TMeasurementDefinition& def, const TCurrentLogger& logger, TDateTime stored) {
  const TDateTime local = RecorderTimeToFrameStart(logger, stored);
  def.NmsDefaultStartDate = double(DatePart(local));
  def.NmsDefaultStartTime = TimePart(local);
}

std::optional<StartTimeCorrection> StoreBaseSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                                     const BaseDialogChoices& choices, TDateTime nowLocal,
                                                     TDateTime& stored) {
  def.NmsMultiMode = choices.multiMode;
  stored = FrameStartToRecorderTime(logger, choices.frameStart);
  LocalToRecorderTime toRecorder;
  if (TUtc::Supported(logger.TypeNr())) toRecorder = [](TDateTime t) { return TUtc::LocalTimeToUtcTime(t); };
  std::optional<StartTimeCorrection> result;
  StartTimeCorrection correction;
  // The check must see the converted start and run before SetStartDateTime, which stores what the
  // check leaves.
  if (InvalidStartTime(stored, MinimumStartDelay(logger.TypeNr()) + 1, nowLocal, logger.TypeNr(), &correction,
                       toRecorder))
    result = correction;
  def.SetStartDateTime(stored);
  def.NmsCalcDays = choices.calcDays;
  return result;
}

}  // namespace velmora
