#include "setup/start_program_shell.h"

#include <exception>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/recorder_families.h"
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

// The start worker's estimate tells the user when it corrects the RID's bytes-used count.
TMBC_RES ProgramStartShell::EstimateBatteryAndMemory() {
  return EstimateBatteryAndMemoryOfConnected(true, now(), session_).result;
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

namespace {

// The logic models' pressure limit as the new settings hold it, and the salinity switch of
// the conductivity logic model.
void LogicLimitLines(TextLines& out, const RegisterImage& image, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const uint16_t used = TFeatureLogicLevel::GetWorkingSettingBin(image);
  const uint16_t factory = TFeatureLogicLevel::GetFactorySettingBin(logger, image);
  out.push_back("\tPressure logic limit:   (bin) / (m)");
  out.push_back("\t                Used:     " + std::to_string(used) + " / " +
                std::to_string(TFeatureLogicLevel::BinToMeters(used, session)));
  out.push_back("\t             Factory:     " + std::to_string(factory) + " / " +
                std::to_string(TFeatureLogicLevel::BinToMeters(factory, session)));
  if (IsLogicModel(logger.TypeNr()) && IsConductivityModel(logger.TypeNr()))
    out.push_back(std::string("\tSalinity Switch   : ") + (SalinitySwitchOn(image, session) ? "ON" : "OFF"));
}

}  // namespace

bool ProgramStartShell::WriteSetupSummary(const std::string& fileName) {
  TSetupSummaryInputs in = ProgramSummaryInputs(baudRate_, session_.gNewSequenceNumber, now(), session_);
  in.erasePages = session_.gErasePage;
  in.eraseSectors = session_.gEraseSector;
  in.logicLines = [this](TextLines& out) { LogicLimitLines(out, session_.gSettingsImage, session_); };
  const std::string group = IsRadioModel(CurrentLogger(session_).TypeNr()) ? StartedGroupLines() : std::string();
  in.groupLines = [&group](TextLines& out) {
    std::size_t from = 0;
    while (from < group.size()) {
      const std::size_t end = group.find('\n', from);
      out.push_back(group.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
  };
  return WriteSetupSummaryFile(fileName, ProgramReportContext(now(), session_), in, session_.gSettingsImage);
}

}  // namespace velmora
