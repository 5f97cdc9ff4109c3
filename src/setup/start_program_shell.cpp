#include "setup/start_program_shell.h"

#include <exception>

#include "core/calculator_inputs.h"
#include "core/global_variables.h"
#include "setup/measurement_definition.h"
#include "core/utc.h"
#include "link/erase_progress.h"
#include "setup/battery_estimate.h"
#include "setup/nms_report.h"
#include "setup/setup_summary.h"

namespace velmora {

ProgramStartShell::ProgramStartShell(uint32_t baudRate, std::function<TDateTime()> now)
    : baudRate_(baudRate), now_(std::move(now)) {}

TDateTime ProgramStartShell::now() const { return now_ ? now_() : Now(); }

TMBC_RES ProgramStartShell::EstimateBatteryAndMemory() {
  return velmora::EstimateBatteryAndMemory(1, false, now()).result;
}

bool ProgramStartShell::WriteNmsReport(std::string& error) {
  try {
    InitCalculatorInputs(gMeasurementDefinition.StartDateTime());
    const TNmsReport report = WriteProgramNmsCalcReport(now());
    error = report.error.value_or("");
    return !report.error;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool ProgramStartShell::WriteSetupSummary(const std::string& fileName) {
  TSetupSummaryInputs in = ProgramSummaryInputs(baudRate_, gNewSequenceNumber, now());
  in.erasePages = gErasePage;
  in.eraseSectors = gEraseSector;
  return WriteSetupSummaryFile(fileName, ProgramReportContext(now()), in, gSettingsImage);
}

}  // namespace velmora
