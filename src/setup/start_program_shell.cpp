#include "setup/start_program_shell.h"

#include <exception>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "setup/measurement_definition.h"
#include "core/utc.h"
#include "link/erase_progress.h"
#include "setup/battery_estimate.h"
#include "setup/nms_report.h"
#include "setup/setup_summary.h"

namespace velmora {

ProgramStartShell::ProgramStartShell(uint32_t baudRate, std::function<TDateTime()> now, RecorderSession& session)
    : baudRate_(baudRate), now_(std::move(now)), session_(session) {}

TDateTime ProgramStartShell::now() const { return now_ ? now_() : Now(); }

TMBC_RES ProgramStartShell::EstimateBatteryAndMemory() {
  return velmora::EstimateBatteryAndMemory(1, false, now(), session_).result;
}

bool ProgramStartShell::WriteNmsReport(std::string& error) {
  try {
    InitCalculatorInputs(gMeasurementDefinition.StartDateTime(), session_);
    const TNmsReport report = WriteProgramNmsCalcReport(now(), ProgramDir(), session_);
    error = report.error.value_or("");
    return !report.error;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool ProgramStartShell::LoadCorrectionHeartFilter() {
  return velmora::LoadCorrectionHeartFilter(ProgramDir(), CurrentLogger(session_), gMeasurementDefinition.gNmsCalcType);
}

bool ProgramStartShell::WriteSetupSummary(const std::string& fileName) {
  TSetupSummaryInputs in = ProgramSummaryInputs(baudRate_, session_.gNewSequenceNumber, now(), session_);
  in.erasePages = session_.gErasePage;
  in.eraseSectors = session_.gEraseSector;
  return WriteSetupSummaryFile(fileName, ProgramReportContext(now(), session_), in, session_.gSettingsImage);
}

}  // namespace velmora
