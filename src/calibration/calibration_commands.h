#pragma once
// The Production menu's calibration commands over the calibration lists the user picked.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "calibration/new_backup_images.h"
#include "calibration/optimisation_run.h"
#include "core/logger_type.h"

namespace velmora {

// The list files the command's dialog offers.
inline constexpr const char* kCalibrationListFilter = "Calibration Result (*.HTD *.PPD *.SSM)";

// The two runs per list the recorder type calls for: a test run with the present coefficients,
// then a fit run. The CTD models fit the reduced table only (the QBX CTD keeps its LAS table);
// the others fit the raw samples too. The first error ends all runs. The accuracy tables take the
// system's decimal separator.
void OptimiseCalibrationLists(std::span<const std::filesystem::path> lists, TLoggerType type,
                              OptimisationOutput& output, const DatFileFormat& settings, char systemDecimalSeparator);

// New backup images for every list, each listing shown. The first list that cannot be done ends
// the command with its error; recorders left out are collected in the result's `refused`.
std::vector<NewRbdResult> MakeNewBackupImages(std::span<const std::filesystem::path> lists, TLoggerType type,
                                              OptimisationOutput& output);

}  // namespace velmora
