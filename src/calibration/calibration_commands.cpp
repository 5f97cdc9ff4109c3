/*
 * Takes the picked list files one after the other and leaves the computing to
 * RunConductivityOptimization or ArcNewRbd. An exception from either passes straight through, so
 * the lists after it are not started.
 */
#include "calibration/calibration_commands.h"

#include "core/calibration_model_rows.h"
#include "core/recorder_families.h"

namespace velmora {

void OptimiseCalibrationLists(std::span<const std::filesystem::path> lists, TLoggerType type,
                              OptimisationOutput& output, const DatFileFormat& settings, char systemDecimalSeparator) {
  const bool ctd = IsQbxConductivityModel(type);
  for (const std::filesystem::path& list : lists) {
    // Made anew for each list, so that the fitNew set for the second run does not carry over into
    // the next list's first run.
    OptimisationRunOptions options;
    options.rawSamples = !ctd;
    options.lasTable = WritesLasTable(type);
    options.binStep = 50;
    options.systemDecimalSeparator = systemDecimalSeparator;
    RunConductivityOptimization(list, options, output, settings);
    options.fitNew = true;
    RunConductivityOptimization(list, options, output, settings);
  }
}

std::vector<NewRbdResult> MakeNewBackupImages(std::span<const std::filesystem::path> lists, TLoggerType type,
                                              OptimisationOutput& output) {
  std::vector<NewRbdResult> results;
  for (const std::filesystem::path& list : lists) {
    results.push_back(ArcNewRbd(list, type));
    output.ShowTable(results.back().listing.string());
  }
  return results;
}

}  // namespace velmora
