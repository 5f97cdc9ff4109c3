/*
 * Settles the values of a re-conversion definition before and after the user edits them.
 * PrepareReconversionDefinition completes the range and clears choices the recorder does not
 * offer; the Store functions take what was entered, adjust or refuse it, and write it into the
 * same ReconversionDefinition. The range they keep as the last one is where the next preparation
 * starts.
 */
#include "calibration/reconversion_definition.h"
#include "core/calibration_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/recorder_families.h"

#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

constexpr TDateTime kTwoMinutes = 2 * 0.000694444;

}  // namespace

bool OffersSkipInvalidMeasurements(int type) { return OffersSkipInvalid(type); }
bool OffersBinaryZeroCorrection(int type) { return OffersBinaryZero(type); }
bool OffersTimeShiftCorrection(int type) { return HasTimeShiftCorrection(type); }

void PrepareReconversionDefinition(ReconversionDefinition& d, const ReconversionContext& c) {
  d.gReconAllMeas = d.gReconAllMeasLast;
  // The start is settled first because the end is checked against it; an end not beyond the start
  // is replaced by the recorder's maximum.
  if (d.gLastReconStartNr == 0) d.gLastReconStartNr = 1;
  if (d.gLastReconEndNr <= d.gLastReconStartNr) d.gLastReconEndNr = c.maxMeasurements;
  d.gConvertToNr = d.gLastReconEndNr;
  d.gConvertFromNr = d.gLastReconStartNr;
  // A limit set the recorder cannot give falls back to full scale.
  if (!c.ridValuesOffered && d.gOorUor == 2) d.gOorUor = 0;
  if (!c.rbdValuesOffered && d.gOorUor == 1) d.gOorUor = 0;
  if (d.gOorUor > 3) d.gOorUor = 0;
  if (!c.connectionTimeKnown) d.gReconvertFlag = false;
  if (!OffersSkipInvalidMeasurements(c.type)) d.gConvOption = false;
  if (!OffersBinaryZeroCorrection(c.type)) d.gReconChBox = false;
}

void StoreUserConvertRange(ReconversionDefinition& d, int64_t from, int64_t to, int type) {
  if (IsQbxConductivityModel(type)) {
    // Widened at the front and cut at the end to whole pairs: 4..9 becomes 3..8.
    if (from > 1 && from % 2 == 0) --from;
    if (to % 2 == 1) --to;
  }
  if (to <= 0) to = 1;
  d.gConvertToNr = int32_t(to);
  // A start at or beyond the end moves to just before it: 10..6 is stored as 5..6.
  if (to == 1)
    from = 1;
  else if (from >= to)
    from = to - 1;
  d.gConvertFromNr = int32_t(from);
  d.gLastReconEndNr = d.gConvertToNr;
  d.gLastReconStartNr = d.gConvertFromNr;
}

bool CorrectFutureStartTime(TDateTime date, TDateTime& time, TDateTime now) {
  const TDateTime today = std::floor(now);
  const TDateTime timeOfDay = now - today;
  if (std::floor(date) != today || time <= timeOfDay) return false;
  time = timeOfDay - kTwoMinutes;
  return true;
}

std::vector<DefinitionFault> StoreTimeLinear(ReconversionDefinition& d, int64_t minutes, bool subtract, int64_t days) {
  std::vector<DefinitionFault> faults;
  d.gTimeLinearOn = true;
  // Values outside the margins are refused as they stand: a large day count must not wrap
  // round into a small valid one.
  const int64_t m = minutes;
  if (m >= 1 && m <= 1440)
    d.gTimeLinearMinutes = int32_t(subtract ? -m : m);
  else
    faults.push_back({"Time Linear Input Fault", "User Time Linear def. outside margins"});
  const int64_t days16 = days;
  if (days16 >= 1 && days16 <= 3650) {
    d.gTimeLinearDays = uint16_t(days16);
    // Divides by the minutes just stored, or by the earlier ones if the new were refused: 10 days
    // with 30 minutes give 864000 / 30 = 28800 seconds per minute. The sign of a subtraction is
    // dropped.
    d.gTimeLinearStep = int32_t(std::llabs(days16 * 86400 / d.gTimeLinearMinutes));
  } else {
    faults.push_back({"Linear TimeSpan Input Fault", "User Linear Pressure TimeSpan outside margins"});
  }
  return faults;
}

std::string LastDurationText(int64_t days) {
  return "Last calc. meas. time (days):  " + std::to_string(days <= 1 ? 1 : days);
}

}  // namespace velmora
