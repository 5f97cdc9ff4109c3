#include "shell/retrieval_conversion_job.h"

#include <optional>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_report.h"
#include "conversion/heart_image_settings.h"
#include "conversion/image_settings.h"
#include "core/calculator_inputs.h"
#include "data/wait_progress.h"
#include "core/model_table.h"

#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/conversion_checks.h"
#include "core/dat_format.h"
#include "core/register_decoding.h"
#include "core/message_box.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/per_model_tables.h"
#include "core/interval_slots.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/sequence_timing.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "link/connect_state.h"
#include "shell/group_steps.h"
#include "shell/tilt_conversion_job.h"
#include "shell/user_conversion_settings.h"

namespace velmora {

namespace {

ConversionRecorder RecorderOfSequence(const RecorderSession& session) {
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
  r.satTagRunMode = gSatTagSettings.RunMode;
  // The pressure sensor's level is read from the register image at connect (or when the
  // recorder's file is opened); the temperature load correction needs it.
  r.sensorLevel = session.gRidCalibration.gCalMinVersion;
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

// The conversion's count of measurements on the wait window's line.
class WaitLineProgress : public ConversionProgress {
 public:
  explicit WaitLineProgress(WaitProgress& wait) : wait_(wait) {}
  void Update(int measNr) override { wait_.ExecuteUpdLine(measNr); }

 private:
  WaitProgress& wait_;
};

// Values replaced by substitutes are in the data file: the user is told where they came from.
void TellRawReadFaults(const RawReadReport& report) {
  if (report.Clean()) return;
  std::string text;
  for (const std::string& line : report.Lines()) text += (text.empty() ? "" : "\r") + line;
  ShowMessageBox("Corrupt raw data", text, MB_ICONWARNING | MB_SETFOREGROUND);
}

TSettingsOffset RetrievalOffsetOf(const RetrievalOffset& o) { return {o.value, o.on, o.atRetrieve, o.startPoint}; }

}  // namespace

ConversionJob RetrievalConversionJob(const std::filesystem::path& dataFile, const RetrievalCorrections& c,
                                     RecorderSession& session) {
  ConversionJob job;
  job.path = dataFile.string();
  job.recorder = RecorderOfSequence(session);
  const int type = job.recorder.typeNr;
  const HeartImageSettings heart = HeartSettingsFromImage(job.recorder.mid, type);
  job.gHrSetting = heart.hrSetting;
  job.gImageContinuousPeriod = heart.continuousPeriod;

  // Only the corrections the user switched on for retrieval apply here.
  job.offsetAdjustTemp = c.temperature.atRetrieve;
  job.offsetAdjustPress = c.pressure.atRetrieve;
  job.offsetAdjustLight = c.light.atRetrieve;
  job.offsetAdjustLoadCell = c.loadCell.atRetrieve;
  job.offsetAdjustCond = c.salinity.atRetrieve;
  job.linearCorrectionT = c.linearEstimationT;

  job.settings = UserConversionSettings(c);
  job.gUnitsLC = gUnitsLC;
  job.gOffsetLC = RetrievalOffsetOf(c.loadCell);
  // The light's own choices for the next retrieval: the offset to subtract and the linear estimate.
  job.light.gOffsetL = RetrievalOffsetOf(c.light);
  job.light.gLightOcrLinCalc = c.linearEstimationL;
  job.gPuLimit = gPuLimit;
  job.gPuTempRefText = gPuTempRefText;

  const auto& env = gDataEnvironment();
  job.choices = env.datChoices;
  ApplyTiltCompassSettings(job, session);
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
  job.clock.text =
      ClockTextFormat::FromChoices(job.choices.dateFormat, job.choices.dateSepChoice, job.choices.timeSepChoice,
                                   job.choices.fieldSepChoice, job.choices.dateTimeTogether);
  job.intervals =
      IntervalTableFromImage(job.recorder.mid, job.recorder.recVersion, gLayoutMinVersion[type], gMsoMinVersion[type]);
  // The USB line's bursts follow the options of the slots in the measurement image.
  if (IsUsbLineModel(type)) job.intervals.gIntervalSlots = SlotRecordsFromImage(job.recorder.mid, session);
  // The GPS receive codes as the connect read them or the user set them since.
  if (IsGpsModel(type)) {
    const TGpsCodeFormats& c = gGpsCodeFormats;
    job.gpsCodes = GpsCodeChoice{{c.NS, c.EW, c.BK, c.LK, c.PRC}, gGpsUseCodeFormats};
  }
  job.applicationType = uint8_t(gApplicationType);
  job.gConvNewData = true;
  job.session = &session;
  // The limit set follows where the recorder's calibration ranges came from (read at connect).
  job.gOorCorrClamp = session.gOorCorrClamp;
  job.gOorCorrPrevious = session.gOorCorrPrevious;
  job.gUseRbd = session.gUseRbd;  // the backup image the connect loaded serves the ranges too
  job.systemFormat = FormatSettings::FromUserLocale();
  job.now = [] { return Now(); };
  job.dataEnvironment = &gDataEnvironment();
  job.copyDatToGroups = GroupAfterConversion;
  return job;
}

RetrievalConversion::RetrievalConversion(RecorderSession& session)
    : session_(session), job_(std::make_unique<ConversionJob>()), result_(std::make_unique<ConversionResult>()) {}

RetrievalConversion::~RetrievalConversion() = default;

bool RetrievalConversion::Convert(const std::filesystem::path& dataFile, const RetrievalCorrections& corrections,
                                  const OorSettings& limits, const std::function<double()>& now,
                                  const std::function<void(ConversionJob&)>& prepare) {
  *job_ = RetrievalConversionJob(dataFile, corrections, session_);
  job_->oor = limits;
  job_->oor.gOorDvMode = kOorCountOnly;  // a retrieval converts without changing values
  job_->oor.gOorUvMode = kOorCountOnly;
  if (now) job_->now = now;
  std::optional<WaitLineProgress> progress;
  if (wait_) job_->progress = &progress.emplace(*wait_);
  if (prepare) prepare(*job_);
  *result_ = ConvertDad(*job_);  // tells its own failure
  job_->progress = nullptr;
  converted_ = true;
  if (result_->ok) TellRawReadFaults(result_->rawRead);
  return result_->ok;
}

std::array<uint16_t, 12> RetrievalConversion::AxisStatistics() const { return AxisStatisticsOf(result_->statistics); }

bool RetrievalConversion::WriteReport(const std::filesystem::path& dataFile, double now) {
  if (!converted_) return false;
  return WriteConversionReport(*job_, *result_, dataFile, now, 0, session_);
}

bool WriteConversionReport(const ConversionJob& job, const ConversionResult& result,
                           const std::filesystem::path& dataFile, double now, int seqReconNr,
                           const RecorderSession& session) {
  ConversionReportInputs in = ReportInputsFor(job, result);
  in.fileName = dataFile.string();
  in.applicationName = std::string(ApplicationName(gApplicationType));
  in.versionText = gVersionText;
  FillReportRecorderFromCurrent(in.recorder, session);
  in.recorder.typeName = CurrentLogger(session).LoggerTypeName(session);
  in.recorder.clockText = gRecVersionText;
  in.recorder.baudRate = int(gTypeTable[in.recorder.typeNr].Baud);
  in.recorder.sequenceNrText = session.gSequenceNrText;
  in.extras.measurementCountText = session.MBCalcResult.get().MF10St;
  in.extras.tdEquivalentText = session.gTdEquivalentText;
  in.recorder.seqReconNr = seqReconNr;
  FillReportTimes(in, job.systemFormat, now, session);
  TChannelStatistics statistics = result.statistics;
  return WriteConversionInfoFile(in, statistics);
}

std::array<uint16_t, 12> AxisStatisticsOf(const TChannelStatistics& s) {
  std::array<uint16_t, 12> stat{};
  for (std::size_t axis = 0; axis < 6; ++axis) {
    stat[2 * axis] = s.gStatDvMin[axis + 3];
    stat[2 * axis + 1] = s.gStatDvMax[axis + 3];
  }
  return stat;
}

}  // namespace velmora
