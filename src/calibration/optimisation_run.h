#pragma once
// The calibration optimisation run over one calibration list: per recorder the reference table,
// a fitted or the present polynomial, its errors, and the run's files and summary.
#include <filesystem>
#include <memory>
#include <string>

#include "calibration/calibration_list.h"
#include "core/dat_format.h"
#include "data/data_set.h"

namespace velmora {

// Where a run shows what it made; the main window's graph and text windows.
class OptimisationOutput {
 public:
  virtual ~OptimisationOutput() = default;
  virtual void ShowChart(std::unique_ptr<TData> data) = 0;
  virtual void ShowTable(const std::string& textFile) = 0;
};

struct OptimisationRunOptions {
  bool fitNew = false;      // fit new coefficients, else test the present ones
  bool rawSamples = false;  // fit and evaluate the raw samples too
  bool lasTable = false;    // keep the accuracy table of the .LAS file
  int binStep = 50;         // counts between interpolated rows
  // The accuracy table's figures are written in the system's number format.
  char systemDecimalSeparator = '.';
};

// The chart data set of one recorder: reference, polynomial and their difference by raw count.
std::unique_ptr<TData> CreateFitChartData(const std::filesystem::path& file, int serial, TCalibrationKind kind);

// The run; its chart files are written in the user's data-file format. Raises the error of the
// first input that cannot be read or fitted; files already written stay.
void RunConductivityOptimization(const std::filesystem::path& listFile, const OptimisationRunOptions& options,
                                 OptimisationOutput& output, const DatFileFormat& settings);

// "KT" for a fit run, "KO" for a test run, "2" after either with raw samples.
std::string RunSuffix(const OptimisationRunOptions& options);

}  // namespace velmora
