/*
 * Gathers the reconversion settings into one ReconversionDefinition, spreads an edited one back,
 * and turns it into the inputs of a conversion job. CurrentReconversionDefinition and
 * TakeReconversionDefinition mirror each other field by field, so a field added to one has to be
 * added to the other. ApplyReconversionDefinition works on a job whose recorder, clock and session
 * are already filled, and replaces only what the definition decides. For recorders without
 * alternating intervals it calls IntervalTableOfDefinition to rebuild the slots.
 */
#include "shell/reconversion_settings.h"

#include <cmath>

#include "conversion/conversion_job.h"
#include "conversion/image_settings.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "link/clock_files.h"
#include "shell/main_form.h"

namespace velmora {

ReconversionDefinition CurrentReconversionDefinition(const TMainForm& form) {
  // Starting from the form's copy keeps the fields that have no other home, such as the
  // measurement range and the comment; the assignments below refresh the rest from the INI and the
  // session.
  ReconversionDefinition d = form.reconDefinition;
  const RecorderIniSettings& ini = form.recorderIni;
  const RecorderSession& session = form.Session();
  d.gReconStartDate = session.gReconStartDate;
  d.gReconStartTime = session.gReconStartTime;
  d.gLastReconStartDate = ini.gLastReconStartDate;
  d.gLastReconStartTime = ini.gLastReconStartTime;
  d.gConvNewData = session.gConvNewData;
  d.gReconState = session.gReconState;
  d.gReconAllMeasLast = ini.gReconAllMeasLast;
  d.gLastReconStartNr = ini.gLastReconStartNr;
  d.gLastReconEndNr = ini.gLastReconEndNr;
  d.gOorUor = ini.gOorUor;
  d.gTimeLinearOn = session.gTimeLinearOn;
  d.gTimeLinearMinutes = int32_t(session.gTimeLinearMinutes);
  d.gTimeLinearDays = uint16_t(session.gTimeLinearDays);
  d.gTimeLinearStep = int32_t(session.gTimeLinearStep);
  return d;
}

void TakeReconversionDefinition(TMainForm& form, const ReconversionDefinition& d, bool confirmed) {
  form.reconDefinition = d;
  // Confirmation is sticky: a definition that arrives confirmed stays so even when the caller
  // passes false, as after a cancelled dialog.
  form.reconDefinition.confirmed = d.confirmed || confirmed;
  RecorderIniSettings& ini = form.recorderIni;
  RecorderSession& session = form.Session();
  session.gReconStartDate = d.gReconStartDate;
  session.gReconStartTime = d.gReconStartTime;
  ini.gLastReconStartDate = d.gLastReconStartDate;
  ini.gLastReconStartTime = d.gLastReconStartTime;
  session.gConvNewData = d.gConvNewData;
  session.gReconState = d.gReconState;
  ini.gReconAllMeasLast = d.gReconAllMeasLast;
  ini.gLastReconStartNr = d.gLastReconStartNr;
  ini.gLastReconEndNr = d.gLastReconEndNr;
  ini.gOorUor = d.gOorUor;
  session.gTimeLinearOn = d.gTimeLinearOn;
  session.gTimeLinearMinutes = d.gTimeLinearMinutes;
  session.gTimeLinearDays = d.gTimeLinearDays;
  session.gTimeLinearStep = d.gTimeLinearStep;
}

ReconversionContext CurrentReconversionContext(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  ReconversionContext c;
  c.type = int(type);
  // Firmware older than the type's capacity version gets the limit from gTypeTable; from that
  // version on gTypeMaxMeasurements applies. Both tables are indexed by the type number.
  c.maxMeasurements =
      logger.RecVersion() < gCapacityMinVersion[type] ? int32_t(gTypeTable[type].MaxMeas) : gTypeMaxMeasurements[type];
  c.ridValuesOffered = session.gOorCorrClamp;
  c.rbdValuesOffered = session.gOorCorrPrevious;
  // A PcTime of zero stands for no known connection time.
  c.connectionTimeKnown = session.gClockRecord.PcTime != 0;
  c.temperatureCorrectionShown = (IsBirdModel(type) || gPressureTypes[type]) && gApplicationType != atQuorra;
  c.lastDurationDays = session.gMeasDuration1.Days;
  return c;
}

IntervalTable IntervalTableOfDefinition(const TMeasurementDefinition& definition, const ConversionRecorder& recorder) {
  IntervalDefinition d;
  d.NmsMultiInterval = definition.NmsMultiInterval;
  d.NmsMeasITs = definition.NmsMeasITs;
  d.NmsIntSeq = definition.NmsIntSeq;
  // The loop runs over the slots of the target, so NmsMeasPrim needs at least as many entries as
  // primaryChoice.
  for (std::size_t i = 0; i < d.primaryChoice.size(); ++i)
    d.primaryChoice[i] = static_cast<uint8_t>(definition.NmsMeasPrim[i]);
  d.single = {definition.NmsSiH, definition.NmsSiM, definition.NmsSiS, definition.NmsSiN, definition.NmsSiG, {}};
  d.NmsSiPrimary = static_cast<uint8_t>(definition.NmsSiPrimary);
  d.supportsPrimarySecondary = recorder.supportsPrimarySecondary;
  // The layout and MSO thresholds are looked up by the recorder's type number, which therefore has
  // to be a valid model index.
  return ReadIntervalTable(true, false, recorder.mid, recorder.recVersion, gLayoutMinVersion[recorder.typeNr],
                           gMsoMinVersion[recorder.typeNr], d);
}

void ApplyReconversionDefinition(ConversionJob& job, const ReconversionDefinition& d,
                                 const TMeasurementDefinition& definition) {
  RecorderSession& session = *job.session;
  // Once the user has confirmed a definition the sequence starts where it says, without the
  // recorder's start delay; until then the MID image's start stands.
  if (d.confirmed) {
    // The session takes the start first, because ApplyStartTiming works from the session to set
    // the job's clock.
    InitStartDateTimeParts(d.gReconStartDate, d.gReconStartTime, session);
    ApplyStartTiming(job.clock, session);
  }
  // The recorders of two alternating intervals take them from the new definition when the
  // user chose it over the MID file's.
  if (job.clock.altEncoder && !d.gConvNewData) {
    // The same order as for the start: the definition's intervals go into the session, then from
    // there into the clock. job.clock.altEncoder has to be settled before this call.
    SetupAlternatingIntervals(definition, session);
    ApplyAlternatingIntervals(job.clock, session);
  }
  // Every other recorder steps through the slots of the new definition when the user chose it
  // over the MID file's.
  if (!job.clock.altEncoder && !d.gConvNewData) job.intervals = IntervalTableOfDefinition(definition, job.recorder);
  job.gConvNewData = d.gConvNewData;
  job.calibrationImageSelector = d.gReconState;
  // The range of every measurement starts at the first: the rows are numbered from it.
  job.range.gReconAllMeas = d.gReconAllMeas;
  // For all measurements the lower bound becomes 1 whatever the definition holds, while the upper
  // bound is taken as given. A partial run from 5 to 8 keeps both numbers.
  job.range.gConvertFromNr = d.gReconAllMeas ? 1 : d.gConvertFromNr;
  job.range.gConvertToNr = d.gConvertToNr;
  // Only a partial run hands its range to the clock and marks it as a reconversion; for all
  // measurements these four clock fields keep what the job was built with.
  if (!d.gReconAllMeas) {
    job.clock.gConvertFromNr = d.gConvertFromNr;
    job.clock.gConvertToNr = d.gConvertToNr;
    job.clock.isReconversion = true;
    job.clock.gReconAllMeas = false;
  }
  job.range.gReconvertFlag = d.gReconvertFlag;
  job.range.clockRecordDateTime = session.gClockRecord.PcTime;
  job.oor.gOorLimitSet = d.gOorUor;
  // One minute every step seconds, taken away when the minutes are negative.
  job.clock.gTimeLinearOn = d.gTimeLinearOn;
  // The sign of the minutes moves to the step: -2 minutes with a step of 600 gives -600, while 2
  // or 0 minutes leave 600. The minutes themselves still reach the job with their sign, further
  // down.
  job.clock.gTimeLinearStep = d.gTimeLinearMinutes < 0 ? -d.gTimeLinearStep : d.gTimeLinearStep;
  job.headerCorrections.timeLinearOn = d.gTimeLinearOn;
  job.headerCorrections.timeLinearDays = d.gTimeLinearDays;
  job.timeLinearMinutes = d.gTimeLinearMinutes;
  job.settings.gTocrClamp = d.gTocrClamp;
  job.settings.gTocrOption2 = d.gTocrOption2;
  job.gConvOption = d.gConvOption;
  job.settings.gBinaryZeroCorrection = d.gReconChBox;
  job.clock.gTimeCorrectOn = d.gTimeCorrectOn;
  job.reconComment = d.gReconComment;
  job.settings.gEnabledTSD = d.gEnabledTSD;
  job.settings.gStartTSD = d.gStartTSD;
  job.settings.gEndTSD = d.gEndTSD;
  job.settings.gShiftTSD = d.gShiftTSD;
}

}  // namespace velmora
