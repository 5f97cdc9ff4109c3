#include "shell/conversion_job_builders.h"

#include "conversion/heart_image_settings.h"
#include "conversion/image_settings.h"
#include "calibration/activity_category.h"
#include "calibration/reconversion_definition.h"
#include "core/conversion_checks.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/interval_slots.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_decoding.h"
#include "core/sequence_timing.h"
#include "core/subsystem_services.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "shell/conversion_choices.h"
#include "shell/gps_reconversion_plan.h"
#include "shell/group_steps.h"
#include "shell/main_form.h"
#include "shell/reconversion_settings.h"
#include "shell/recorder_ini_corrections.h"
#include "shell/tilt_conversion_job.h"
#include "shell/user_conversion_settings.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// --- The program: its edition, the user's data-file formats, the clock and where results go.

void TakeProgramSettings(ConversionJob& job) {
  job.applicationType = uint8_t(gApplicationType);
  const auto& env = gDataEnvironment();
  job.choices = env.datChoices;
  job.clock.text =
      ClockTextFormat::FromChoices(job.choices.dateFormat, job.choices.dateSepChoice, job.choices.timeSepChoice,
                                   job.choices.fieldSepChoice, job.choices.dateTimeTogether);
  job.systemFormat = FormatSettings::FromUserLocale();
  job.now = [] { return Now(); };
  job.dataEnvironment = &gDataEnvironment();
  job.copyDatToGroups = GroupAfterConversion;
}

// --- The recorder's session: the recorder, its images and what the connect settled.

ConversionRecorder JobBuilderRecorderOf(const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  ConversionRecorder r;
  r.typeNr = int(l.TypeNr());
  r.recVersion = l.RecVersion();
  r.serialNumber = uint16_t(l.SerialNumber());
  r.sequenceNr = session.gSequenceNr;
  r.recorderName = l.RecorderName;
  r.sequenceNrText = session.gSequenceNrText;
  r.subTypeActive = l.SubTypeActive(session);
  r.sensorMode = session.gSensorMode;
  r.type0Fw22 = session.gType0Fw22;
  r.type3Fw14 = session.gType3Fw14;
  r.type3Fw30Mode1 = session.gType3Fw30Mode1;
  r.type13Fw11 = session.gType13Fw11;
  r.oldFwType1 = session.gOldFwType1;
  r.oldFwType5 = session.gOldFwType5;
  r.oldFwType16 = session.gOldFwType16;
  r.type5Fw20 = session.gType5Fw20;
  r.type35NewFw = session.gType35NewFw;
  r.burstCounts = l.GetBurstCountList(session);
  // Every recorder that offers primary and secondary measurements stores its records by the
  // interval types' settings: the temperature-depth, two-axis and bird records as much as the
  // heart-rate, activity and tilt records.
  r.supportsPrimarySecondary = SupportsPrimarySecondary(session);
  r.tarvikZellFreeze = l.IsTarvikZellFreeze(session);
  r.satTagRunMode = session.gSatTagSettings.RunMode;
  // The pressure sensor's level is read from the register image at connect (or when the
  // recorder's file is opened); the temperature load correction needs it.
  r.sensorLevel = session.gRidCalibration.gCalMinVersion;
  // In production mode a reconversion may take the user's own load coefficient instead.
  r.productionMode = session.gProductionMode;
  const auto image = [&](const RegisterImage& i) {
    auto regs = i.registers();
    if (regs.size() > std::size_t(l.GetMaxIndSize(session))) regs = regs.first(std::size_t(l.GetMaxIndSize(session)));
    return std::vector<uint8_t>(regs.begin(), regs.end());
  };
  r.mid = image(session.gMidImage);
  r.rid = image(session.gRidImage);
  r.rbd = image(session.gRbdImage);
  r.extraTempValid = session.gExtraTempValid;
  r.extraPressValid = session.gExtraPressValid;
  r.extraTempRaw = session.gExtraTempRaw;
  r.extraPressRaw = session.gExtraPressRaw;
  r.extraCondValid = session.gExtraCondValid;
  r.extraCondRaw = session.gExtraCondRaw;
  return r;
}

void TakeRecorderOfSession(ConversionJob& job, RecorderSession& session) {
  job.session = &session;
  job.recorder = JobBuilderRecorderOf(session);
  const HeartImageSettings heart = HeartSettingsFromImage(job.recorder.mid, job.recorder.typeNr);
  job.gHrSetting = heart.hrSetting;
  job.gImageContinuousPeriod = heart.continuousPeriod;
  // The limit set follows where the recorder's calibration ranges came from (read at connect).
  job.gOorCorrClamp = session.gOorCorrClamp;
  job.gOorCorrPrevious = session.gOorCorrPrevious;
  job.gUseRbd = session.gUseRbd;  // the backup image the connect loaded serves the ranges too
}

// The start, the intervals and the receive codes of the sequence as its measurement image holds
// them. A reconversion's definition may replace the start and the intervals.
void TakeSequenceOfImage(ConversionJob& job, RecorderSession& session) {
  const int type = job.recorder.typeNr;
  ApplyMidTiming(job.clock, session);
  job.clock.altEncoder = gAltEncoderTypes[type];
  job.clock.alignStartToMinute = job.recorder.recVersion >= gMsoMinVersion[type];
  // Firmware that knows null intervals skips a sequence step of interval type 0.
  job.clock.supportsNullInterval = CurrentLogger(session).SupportsNullInterval();
  job.clock.resetPrimSecOnSlotChange = !KeepsPrimSecCountAcrossIntervals(type, job.recorder.recVersion);
  // The early firmware of the heart-rate activity recorder of the first generation loses up to a
  // second at steps of odd seconds; its decoder arms the correction, read from the sequence image.
  job.clock.oneSecondCorrectionModel =
      IsFirstActivityModel(type) && IsHeartRateModel(type) && job.recorder.recVersion <= 9;
  if (job.recorder.mid.size() > 141)
    job.clock.correctionWord = static_cast<int16_t>(job.recorder.mid[140] | job.recorder.mid[141] << 8);
  job.intervals =
      IntervalTableFromImage(job.recorder.mid, job.recorder.recVersion, gLayoutMinVersion[type], gMsoMinVersion[type]);
  // The USB line's bursts follow the options of the slots in the measurement image.
  if (IsUsbLineModel(type)) job.intervals.gIntervalSlots = SlotRecordsFromImage(job.recorder.mid, session);
  // The GPS receive codes as the connect read them or the user set them since.
  if (IsGpsModel(type)) {
    const TGpsCodeFormats& c = session.gGpsCodeFormats;
    job.gpsCodes = GpsCodeChoice{{c.NS, c.EW, c.BK, c.LK, c.PRC}, session.gGpsUseCodeFormats};
    const auto& cal = session.gRidCalibration;
    job.gpsRanges = GpsRangeLimits{cal.gOorDvTemp, cal.gOorDvPress, static_cast<uint8_t>(cal.gTempRangeBins.Status),
                                   static_cast<uint8_t>(cal.gPressRangeBins.Status)};
  }
  job.gConvNewData = true;
}

// --- The recorder INI (with the type INI's zeroing of negative values).

TSettingsOffset JobBuilderOffsetOf(const RetrievalOffset& o) { return {o.value, o.on, o.atRetrieve, o.startPoint}; }

// The selected units with the recorder INI's offsets, corrections and freeze settings. Which of
// the offsets and linear estimates apply is the purpose's.
void TakeRecorderIniCorrections(ConversionJob& job, const RetrievalCorrections& c, const RecorderSession& session,
                                const UserSettings& settings) {
  job.settings = UserConversionSettings(c, settings, session);
  job.gOffsetLC = JobBuilderOffsetOf(c.loadCell);
  job.light.gOffsetL = JobBuilderOffsetOf(c.light);
}

// After a retrieval only the corrections the user switched on for retrieval apply.
void TakeRetrievalSwitches(ConversionJob& job, const RetrievalCorrections& c, const RecorderIniSettings& ini) {
  job.offsetAdjustTemp = c.temperature.atRetrieve;
  job.offsetAdjustPress = c.pressure.atRetrieve;
  job.offsetAdjustLight = c.light.atRetrieve;
  job.offsetAdjustLoadCell = c.loadCell.atRetrieve;
  job.offsetAdjustCond = c.salinity.atRetrieve;
  job.linearCorrectionT = c.linearEstimationT;
  // linearCorrectionTi stays off here and below: the inner temperature has no estimate setting.
  // The linear estimates of light and pressure chosen for the next retrieval.
  job.light.gLightOcrLinCalc = c.linearEstimationL;
  job.settings.gOcrLinCalc = ini.gOcrLinCalcAtRetrieve;
}

// A reconversion applies the corrections the user switched on, not those chosen for retrieval.
void TakeReconversionSwitches(ConversionJob& job, const RecorderIniSettings& ini) {
  job.offsetAdjustTemp = ini.gOffsetT.on;
  job.offsetAdjustPress = ini.gOffsetP.on;
  job.offsetAdjustLight = ini.gOffsetL.on;
  job.offsetAdjustLoadCell = ini.gOffsetLC.on;
  job.offsetAdjustCond = ini.gOffsetSal.on;
  job.linearCorrectionT = ini.gLinEstT.on;
}

// --- The user's definitions kept for the program run.

// The units and the pasteurisation limit the user chose.
void TakeUnitDefinitions(ConversionJob& job, const UserSettings& settings) {
  job.gUnitsLC = settings.units.gUnitsLC;
  job.gUnitsPu = settings.units.gUnitsPu;  // the decimals of the PU and CO2 columns
  job.gPuLimit = settings.units.gPuLimit;
  job.gPuTempRefText = settings.units.gPuTempRefText;
}

// The type's activity levels (the type INI's) and the AvgEA and MaxEA correction.
void TakeActivityDefinition(ConversionJob& job, const std::vector<double>& activityLevels,
                            const SensorOptions& settings) {
  if (!activityLevels.empty()) job.activityLevels = activityLevels;
  job.gActivityFlag = settings.gActivityFlag;
}

// Gravity or latitude, drift, temperature load correction and the fixed reference temperature;
// with what the data-file header and the report tell of the pressure and conductivity drifts.
void TakePressureDefinition(ConversionJob& job, const PressureSettings& pressure,
                            const ConductivityDrift& conductivity) {
  ConversionSettings& s = job.settings;
  s.gPressTcorRef = pressure.pressTcorRef;
  s.gPressDriftOn = pressure.driftOn;
  s.gPressDriftRate = pressure.driftRate;
  s.gMetersPerBar = pressure.metersPerBar;
  s.gDepthG = pressure.depthG;
  s.gDepthByLatitude = pressure.userGravityOn;
  s.gDepthLatitudeOn = pressure.depthLatitudeOn;
  s.gLatitude = pressure.latitude;
  s.gWithPress = pressure.withPress;
  s.gWithPress2 = pressure.withPress2;
  HeaderCorrections& remarks = job.headerCorrections;
  remarks.pressDriftAmount = pressure.driftAmount;
  remarks.pressDriftDays = pressure.driftDays;
  remarks.condDriftAmount = conductivity.amount;
  remarks.condDriftDays = conductivity.days;
}

// "Disable temperature correction in light calculation" and the light linear adjustment.
void TakeLightDefinition(ConversionJob& job, const LightSettings& light) {
  job.light.gLightTempCorr = light.noTempCorrection;
  job.light.gLightCorrOn = light.corrOn;
  job.light.gLightCorrValue = light.corrValue;
}

// The conductivity drift, the fixed depth of the salinity and the heart-rate filter.
void TakeSensorDefinitions(ConversionJob& job, const SensorDefinitions& sensors, const ConversionChoices& choices) {
  job.settings.gCondDriftOn = sensors.condDrift.on;
  job.settings.gCondDriftStart = sensors.condDrift.start;
  job.settings.gCondDriftRate = sensors.condDrift.rate;
  job.settings.gSalPressCorr = sensors.salPressCorr;
  const HeartRateSettings& hr = sensors.heartRate;
  job.heartRateFilter = {choices.gHRQIon, hr.qiDef, hr.outBox, hr.andOrLimits, hr.lowLim, hr.highLim};
}

// The user's conversion choices of the current model.
void TakeConversionChoices(ConversionJob& job, const ConversionChoices& c) {
  ConversionSettings& s = job.settings;
  s.gPressTcorOn = c.gPressTcorOn;
  s.gPressCurChk = c.gPressCurChk;
  s.gSalNoTempCorr = c.gSalNoTempCorr;
  job.headerCorrections.condCorrFlag = c.gCondCorrFlag;
  job.gMagCorr2On = c.gMagCorr2On;
}

}  // namespace

RetrievalJobSources RetrievalJobSourcesOf(const TMainForm& form) {
  RetrievalJobSources s;
  s.corrections = CorrectionsOfSettings(form.recorderIni, form.typeIni);
  s.recorderIni = form.recorderIni;
  s.activityCategory = form.typeIni.gActivityCategory;
  s.oor = form.oorSettings;
  s.pressure = PressureDefinitionSettings();
  s.sensors = SensorDefinitionSettings();
  s.choices = form.gConversionChoices;
  s.skipInvalidMeasurements = form.reconDefinition.gConvOption;
  s.binaryZeroCorrection = form.reconDefinition.gReconChBox;
  return s;
}

ConversionJob BuildRetrievalConversionJob(const fs::path& dataFile, const RetrievalJobSources& sources,
                                          const UserSettings& settings, RecorderSession& session) {
  ConversionJob job;
  job.path = dataFile.string();
  TakeProgramSettings(job);

  TakeRecorderOfSession(job, session);
  // The recorder's tilt and compass calibration with the program's tilt, compass and
  // magnetic-field definitions.
  ApplyTiltCompassSettings(job, session, settings);
  TakeSequenceOfImage(job, session);

  TakeRecorderIniCorrections(job, sources.corrections, session, settings);
  TakeRetrievalSwitches(job, sources.corrections, sources.recorderIni);
  // The offsets and ranges chosen for retrieval win over the calibration's midpoints and spans.
  ApplyTiltCompassAtRetrieve(job, sources.recorderIni);
  job.oor = sources.oor;
  // A retrieval converts without changing values: counting wins over the user's correction modes.
  job.oor.gOorDvMode = kOorCountOnly;
  job.oor.gOorUvMode = kOorCountOnly;
  TakeActivityDefinition(job, sources.activityCategory, settings.sensorOptions);

  TakeUnitDefinitions(job, settings);
  // The conductivity drift, the fixed depth and the circuit's temperature correction the user
  // chose since the connect hold for this conversion as for a reconversion.
  TakeSensorDefinitions(job, sources.sensors, sources.choices);
  TakePressureDefinition(job, sources.pressure, sources.sensors.condDrift);
  TakeLightDefinition(job, sources.sensors.light);
  TakeConversionChoices(job, sources.choices);
  // The inner temperature's offset, kept for the program run only, applies when it was chosen
  // for the next retrieval.
  job.settings.gOffsetTi = sources.sensors.offsetTi;
  job.offsetAdjustTi = sources.sensors.offsetTi.FOnRetrieveData;
  // Offered only to the types that have them: another type's definition never set them.
  const int type = job.recorder.typeNr;
  job.gConvOption = sources.skipInvalidMeasurements && OffersSkipInvalidMeasurements(type);
  job.settings.gBinaryZeroCorrection = sources.binaryZeroCorrection && OffersBinaryZeroCorrection(type);
  return job;
}

ConversionJob BuildReconversionJob(const TMainForm& form, const std::string& testFile, const UserSettings& settings) {
  RecorderSession& session = form.Session();  // the recorder the form opened or connected
  const RecorderIniSettings& ini = form.recorderIni;
  const TypeIniSettings& typeIni = form.typeIni;
  const SensorDefinitions& sensors = SensorDefinitionSettings();
  // The pressure definition holds from the start of the program run: its initial values are
  // the conversion's own.
  const PressureSettings& pressure = PressureDefinitionSettings();

  ConversionJob job;
  job.path = fs::path(form.DataFileName).replace_extension(".DAT").string();
  job.testFile = testFile;
  job.isReconvert = true;
  job.range.isReconversion = true;
  // The converted time (and the drifts that grow with it) counts on a reconversion of every
  // measurement too.
  job.clock.isReconversion = true;
  TakeProgramSettings(job);

  TakeRecorderOfSession(job, session);
  ApplyTiltCompassSettings(job, session, settings);
  TakeSequenceOfImage(job, session);

  const RetrievalCorrections corrections = CorrectionsOfSettings(ini, typeIni);
  TakeRecorderIniCorrections(job, corrections, session, settings);
  TakeReconversionSwitches(job, ini);
  // The user's offsets and ranges win over the calibration's midpoints and spans.
  ApplyTiltCompassAdjustments(job, ini);
  job.oor = form.oorSettings;
  TakeActivityDefinition(job, typeIni.gActivityCategory, settings.sensorOptions);

  TakeUnitDefinitions(job, settings);
  job.offsetAdjustTi = sensors.offsetTi.FOn;
  job.settings.gOffsetTi = sensors.offsetTi;
  TakeSensorDefinitions(job, sensors, form.gConversionChoices);
  TakeLightDefinition(job, sensors.light);
  job.light.gLightOcrLinCalc = sensors.light.ocrLinCalc;
  TakePressureDefinition(job, pressure, sensors.condDrift);
  job.settings.gOcrLinCalc = pressure.ocrLinCalc;
  TakeConversionChoices(job, form.gConversionChoices);

  // The user's reconversion definition comes last: its start, intervals, calibration image and
  // limit set win over the measurement image's and the recorder INI's.
  ApplyReconversionDefinition(job, CurrentReconversionDefinition(form), gMeasurementDefinition);
  // The GPS recorder reads its plan itself: the user's new definition, when chosen.
  if (IsGpsModel(job.recorder.typeNr) && !job.gConvNewData)
    job.gpsDefinition = GpsPlanDefinitionOf(gMeasurementDefinition);
  return job;
}

}  // namespace velmora
