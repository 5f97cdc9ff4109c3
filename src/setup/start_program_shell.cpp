/*
 * Joins the program's global measurement definition with the session and settings the shell holds,
 * and passes them to the battery, report, filter and summary routines. The summary depends on what
 * the start has left in the session by then, such as the new sequence number and the erase
 * counters.
 */
#include "setup/start_program_shell.h"

#include <exception>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "setup/measurement_definition.h"
#include "core/utc.h"
#include "setup/battery_estimate.h"
#include "setup/nms_report.h"
#include "setup/setup_summary.h"

namespace velmora {

ProgramStartShell::ProgramStartShell(uint32_t baudRate, std::function<TDateTime()> now, const UserSettings& settings,
                                     RecorderSession& session)
    : baudRate_(baudRate), now_(std::move(now)), settings_(settings), session_(session) {}

TDateTime ProgramStartShell::now() const { return now_ ? now_() : Now(); }

// The start worker's estimate tells the user when it corrects the RID's bytes-used count.
TMBC_RES ProgramStartShell::EstimateBatteryAndMemory() {
  return EstimateBatteryAndMemoryOfConnected(true, now(), session_).result;
}

bool ProgramStartShell::WriteNmsReport(std::string& error) {
  // The worker calls this when the recorder is already measuring, so an exception becomes an error
  // text that it lists as a problem without failing the start.
  try {
    const TMeasurementDefinition& def = gMeasurementDefinition;
    InitCalculatorInputs(def.StartDateTime(), def.gRechargeChk, settings_, session_);
    const TNmsReport report = WriteProgramNmsCalcReport(now(), ProgramDir(), settings_, session_);
    error = report.error.value_or("");
    return !report.error;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool ProgramStartShell::LoadCorrectionHeartFilter() {
  return velmora::LoadCorrectionHeartFilter(ProgramDir(), CurrentLogger(session_), gMeasurementDefinition.gNmsCalcType,
                                            session_);
}

bool ProgramStartShell::WriteSetupSummary(const std::string& fileName) {
  TSetupSummaryInputs in = ProgramSummaryInputs(baudRate_, session_.gNewSequenceNumber, now(), session_);
  in.erasePages = session_.gErasePage;
  in.eraseSectors = session_.gEraseSector;
  const std::string group = IsRadioModel(CurrentLogger(session_).TypeNr()) ? StartedGroupLines() : std::string();
  // Splits the text at each "\n": "a\nb" gives two lines, a final "\n" adds no empty line and an
  // empty text adds nothing. The lambda refers to the local group, so it must not be called after
  // this method returns.
  in.groupLines = [&group](TextLines& out) {
    std::size_t from = 0;
    while (from < group.size()) {
      const std::size_t end = group.find('\n', from);
      out.push_back(group.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
  };
  return WriteSetupSummaryFile(fileName, ProgramReportContext(now(), settings_, session_), in, session_.gSettingsImage);
}

}  // namespace velmora
