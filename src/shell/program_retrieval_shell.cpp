#include "shell/sequence_start.h"
#include "shell/program_retrieval_shell.h"

#include <cmath>

#include "conversion/conversion_job.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/utc.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/sequence_timing.h"
#include "platform/ini_file.h"
#include "conversion/conversion_job.h"
#include "shell/conversion_job_builders.h"
#include "shell/group_report_lines.h"
#include "shell/group_steps.h"
#include "shell/main_form.h"

namespace velmora {

ProgramRetrievalShell::ProgramRetrievalShell(TMainForm& form, RecorderSession& session)
    : form_(form),
      session_(session),
      settings_{RetrievalJobSourcesOf(form), form.recorderIni.gOorShow, form.gConversionChoices.gSeqReconNr},
      conversion_(session) {}

std::filesystem::path ProgramRetrievalShell::DataFileName() {
  std::filesystem::path file = form_.DataFileName;
  return file.replace_extension(".DAT");
}

bool ProgramRetrievalShell::ConvertRetrievedData(const std::filesystem::path& dataFile) {
  // The conversion of retrieved data leaves the out-of-range tests counting only, for itself and
  // for the reconversions after it: a correction chosen once does not follow the user unasked.
  // A retrieval that ends before converting leaves the user's choice as it was.
  form_.oorSettings.gOorDvMode = form_.oorSettings.gOorUvMode = kOorCountOnly;
  session_.gOorCountDV = session_.gOorCountUV = 0;  // the warning at the retrieval's end tells this conversion's counts
  ConversionJob job = BuildRetrievalConversionJob(dataFile, settings_.job, form_.Settings(), session_);
  if (now) job.now = now;
  if (prepareJob) prepareJob(job);
  const bool ok = conversion_.Convert(std::move(job));
  KeepConversionTotals(conversion_.result(), session_);
  session_.gOorShow = settings_.oorShow;
  KeepRetrievalLimitSet();
  return ok;
}

// A reconversion of the same raw data tests with the limit set the retrieval chose, unless the
// user picks another: it goes into the recorder INI as the user's choice.
void ProgramRetrievalShell::KeepRetrievalLimitSet() {
  if (!conversion_.converted()) return;
  form_.recorderIni.gOorUor = conversion_.result().gOorLimitSet;
  platform::UpdateIniFile(CurrentLogger(session_).RecIniFileName(), [&](platform::IniFile& ini) {
    ini.WriteInteger("OOR", "UOR", form_.recorderIni.gOorUor);
  });
}

bool ProgramRetrievalShell::WriteConversionInfoFile(const std::filesystem::path& dataFile) {
  return conversion_.WriteReport(dataFile, now ? now() : Now(), settings_.seqReconNr);
}

void ProgramRetrievalShell::ApplyToGroupMember() {
  const TCurrentLogger& logger = CurrentLogger(session_);
  GroupAfterRetrieval(logger.TypeNr(), uint16_t(logger.SerialNumber()), session_.gSequenceNr, form_.DataFileName);
}

void ProgramRetrievalShell::RetrievalGroupLines(std::string& text) {
  const TCurrentLogger& logger = CurrentLogger(session_);
  GroupReportLines(logger.TypeNr(), uint16_t(logger.SerialNumber()), session_.gSequenceNr, text);
}

void ProgramRetrievalShell::CopyRawStatisticsToAxes() {
  if (conversion_.converted()) form_.recorderIni.gStat = conversion_.AxisStatistics();
}

void ProgramRetrievalShell::WriteStatRecIniFile() {
  platform::UpdateIniFile(CurrentLogger(session_).RecIniFileName(),
                          [&](platform::IniFile& ini) { WriteStatistics(ini, form_.recorderIni); });
}

void ProgramRetrievalShell::Mid2ReConTime() { velmora::Mid2ReConTime(session_); }

// The start is the initiation plus the stored start delay.
void Mid2ReConTime(RecorderSession& session) { MID2ReConTime(false, session); }

}  // namespace velmora
