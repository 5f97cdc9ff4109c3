/*
 * Runs one conversion job and keeps job and result together, so that the report can be written
 * later from the same pair. Convert moves the job in, runs ConvertDad with an adapter for the wait
 * window if there is one, and sets the flag that WriteReport requires. WriteConversionReport
 * gathers its inputs from the job, the result, the program's global variables and the session;
 * WriteReport applies it to the kept pair. KeepConversionTotals and AxisStatisticsOf copy values
 * out of a result for later steps.
 */
#include "shell/retrieval_conversion_job.h"

#include <optional>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_report.h"
#include "core/calculator_inputs.h"
#include "data/wait_progress.h"
#include "core/model_table.h"

#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/message_box.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/utc.h"

namespace velmora {

namespace {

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

}  // namespace

// Job and result exist from the start, so job() and result() have an object to refer to before the
// first Convert.
RetrievalConversion::RetrievalConversion(RecorderSession& session)
    : session_(session), job_(std::make_unique<ConversionJob>()), result_(std::make_unique<ConversionResult>()) {}

// Defined here because unique_ptr can delete only a complete type, and the header merely declares
// the job and the result.
RetrievalConversion::~RetrievalConversion() = default;

bool RetrievalConversion::Convert(ConversionJob job) {
  *job_ = std::move(job);
  // The adapter lives on this stack frame, so the job, which is kept for the report, must not hold
  // its address after Convert returns; the pointer is set to null below.
  std::optional<WaitLineProgress> progress;
  if (wait_) job_->progress = &progress.emplace(*wait_);
  *result_ = ConvertDad(*job_);  // tells its own failure
  job_->progress = nullptr;
  // Set whatever result_->ok says: the flag tells that a conversion ran, not that it succeeded.
  converted_ = true;
  if (result_->ok) TellRawReadFaults(result_->rawRead);
  return result_->ok;
}

std::array<uint16_t, 12> RetrievalConversion::AxisStatistics() const { return AxisStatisticsOf(result_->statistics); }

bool RetrievalConversion::WriteReport(const std::filesystem::path& dataFile, double now, int seqReconNr) {
  if (!converted_) return false;
  return WriteConversionReport(*job_, *result_, dataFile, now, seqReconNr, session_);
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
  in.recorder.clockText = session.gRecVersionText;
  // The type number indexes gTypeTable, so it must be filled in before this line.
  in.recorder.baudRate = int(gTypeTable[in.recorder.typeNr].Baud);
  in.recorder.sequenceNrText = session.gSequenceNrText;
  in.extras.measurementCountText = session.MBCalcResult.get().MF10St;
  in.extras.tdEquivalentText = session.gTdEquivalentText;
  in.recorder.seqReconNr = seqReconNr;
  FillReportTimes(in, job.systemFormat, now, session);
  // The writer gets a copy, so whatever it does to the statistics leaves the caller's result as it
  // was.
  TChannelStatistics statistics = result.statistics;
  return WriteConversionInfoFile(in, statistics);
}

void KeepConversionTotals(const ConversionResult& result, RecorderSession& session) {
  session.gOorCountDV = result.gOorCountDV;
  session.gOorCountUV = result.gOorCountUV;
  const auto duration = [](const TMeasDuration& d) { return TDuration{d.days, d.hours, d.minutes, d.seconds}; };
  session.gMeasDuration1 = duration(result.gMeasDuration1);
  session.gMeasDuration2 = duration(result.gMeasDuration2);
}

std::array<uint16_t, 12> AxisStatisticsOf(const TChannelStatistics& s) {
  std::array<uint16_t, 12> stat{};
  // Minimum and maximum alternate: axis 0 reads column 3 into stat[0] and stat[1], axis 5 reads
  // column 8 into stat[10] and stat[11].
  for (std::size_t axis = 0; axis < 6; ++axis) {
    stat[2 * axis] = s.gStatDvMin[axis + 3];
    stat[2 * axis + 1] = s.gStatDvMax[axis + 3];
  }
  return stat;
}

}  // namespace velmora
