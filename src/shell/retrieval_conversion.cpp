/*
 * Converts the data file of the current sequence and writes the information report on it. Convert
 * gathers the program's current recorder, units and format choices into a job, runs it and keeps
 * job and result together. WriteReport works from that kept pair, so Convert has to run first; it
 * also reads the current recorder again, which should still be the one converted.
 */
#include "shell/retrieval_conversion.h"

#include "conversion/conversion_job.h"

#include "conversion/conversion_entry.h"
#include "conversion/conversion_report.h"
#include "conversion/image_settings.h"
#include "conversion/measurement_clock.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/register_image.h"
#include "core/startup.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "link/connect_state.h"

namespace velmora {

namespace {

// Copies the bytes, so the job's images stay as they were when the session's change later.
std::vector<uint8_t> Registers(const RegisterImage& image) {
  const auto regs = image.registers();
  return {regs.begin(), regs.end()};
}

ConversionRecorder CurrentRecorder() {
  const TCurrentLogger& l = CurrentLogger();
  ConversionRecorder r;
  r.typeNr = l.TypeNr();
  r.recVersion = l.RecVersion();
  // Held in 16 bits here, so numbers up to 65535 pass unchanged.
  r.serialNumber = uint16_t(l.SerialNumber());
  r.sequenceNr = l.SequenceNumber();
  r.recorderName = l.RecorderName;
  r.sequenceNrText = gSequenceNrText;
  r.subTypeActive = l.SubTypeActive();
  r.sensorMode = gSensorMode;
  r.type0Fw22 = gType0Fw22;
  r.type3Fw14 = gType3Fw14;
  r.type3Fw30Mode1 = gType3Fw30Mode1;
  r.type13Fw11 = gType13Fw11;
  r.oldFwType1 = gOldFwType1;
  r.oldFwType5 = gOldFwType5;
  r.oldFwType16 = gOldFwType16;
  r.mid = Registers(gMidImage);
  r.rid = Registers(gRidImage);
  r.rbd = Registers(gRbdImage);
  return r;
}

// The job for the data file of the current sequence (outputs named after it).
ConversionJob RetrievalConversionJob(const std::filesystem::path& dataFile) {
  ConversionJob job;
  // Whatever extension comes in is replaced: run7.DAD gives run7.DAT.
  job.path = std::filesystem::path(dataFile).replace_extension(".DAT").string();
  job.recorder = CurrentRecorder();
  // The model number indexes the per-model tables below, so the recorder must be filled in before
  // this.
  const int type = job.recorder.typeNr;
  job.settings.gUnitsT = gUnitsT;
  job.settings.gUnitsP = gUnitsP;
  job.settings.gUnitsS = gUnitsS;
  job.settings.gUnitsL = gUnitsL;
  job.gUnitsLC = gUnitsLC;
  DataEnvironment& env = gDataEnvironment();
  job.choices = env.datChoices;
  job.clock.text = ClockTextFormat::FromChoices(job.choices.dateFormat, job.choices.dateSepChoice,
                                                job.choices.timeSepChoice, job.choices.fieldSepChoice,
                                                job.choices.dateTimeTogether);
  ApplyMidTiming(job.clock);
  job.clock.altEncoder = gAltEncoderTypes[type];
  job.intervals = IntervalTableFromImage(job.recorder.mid, job.recorder.recVersion, gLayoutMinVersion[type],
                                         gMsoMinVersion[type]);
  job.applicationType = uint8_t(gApplicationType);
  job.gConvNewData = true;
  job.systemFormat = FormatSettings::FromUserLocale();
  // Passed as a function, so the time is taken when the conversion asks for it, not when the job
  // is built.
  job.now = [] { return Now(); };
  // A pointer to the program's own environment, which must outlive the job kept in last_.
  job.dataEnvironment = &env;
  return job;
}

}  // namespace

struct RetrievalConversion::Last {
  ConversionJob job;
  ConversionResult result;
};

// Defined here, where Last is complete, because destroying last_ needs its full type.
RetrievalConversion::RetrievalConversion() = default;
RetrievalConversion::~RetrievalConversion() = default;

bool RetrievalConversion::Convert(const std::filesystem::path& dataFile) {
  // Drops the earlier run first, so job and result always belong together. A conversion that ends
  // without ok is kept too.
  last_ = std::make_unique<Last>();
  last_->job = RetrievalConversionJob(dataFile);
  last_->result = ConvertDad(last_->job);
  return last_->result.ok;
}

bool RetrievalConversion::WriteReport(const std::filesystem::path& dataFile) {
  // Tells only that Convert was called, not that it succeeded.
  if (!last_) return false;
  ConversionReportInputs in = ReportInputsFor(last_->job, last_->result);
  // The name comes from the argument, not from the kept job, so callers should pass the file they
  // converted.
  in.fileName = std::filesystem::path(dataFile).replace_extension(".DAT").string();
  in.applicationName = std::string(ApplicationName(gApplicationType));
  in.versionText = gVersionText;
  FillReportRecorderFromCurrent(in.recorder);
  // Set after the general fill, so these values win over anything it put there.
  in.recorder.typeName = CurrentLogger().LoggerTypeName();
  in.recorder.sequenceNrText = gSequenceNrText;
  in.recorder.baudRate = int(gTypeTable[CurrentLogger().TypeNr()].Baud);
  FillReportTimes(in, in.systemFormat, Now());
  // The writer gets a copy, leaving the kept statistics as the conversion made them.
  TChannelStatistics statistics = last_->result.statistics;
  return WriteConversionInfoFile(in, statistics);
}

}  // namespace velmora
