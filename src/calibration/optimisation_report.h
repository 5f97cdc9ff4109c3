#pragma once
// The text outputs of a calibration optimisation run: the per-recorder coefficient report and the
// summary of all recorders ranked by their largest error.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration_polynomial.h"

namespace velmora {

// One recorder's result: its item number, largest absolute error and the reference value there.
struct TOptimizationReport {
  std::string ItemNr;
  long double Max = 0;
  long double Conductivity = 0;
};

// 15 significant digits with a four-digit exponent, "1.00000000000000E+0000"; negative values
// start with "-".
std::string FormatExtendedExponent(long double value);
// The text files' scientific form of 23 characters: a blank or "-" in front of the above.
std::string FormatReportNumber(long double value);

// "C<i> = <c_i>" for i = 0..degree, an empty line and "Max error = <max> at <reference>".
void WriteCoefficientReport(const std::filesystem::path& file, const THC& coefficients, int degree,
                            long double largestError, long double reference);

// Ascending by Max; equal values keep their order, a NaN moves forward.
void SortReportsByMax(std::vector<TOptimizationReport>& reports);

// The summary: its own path, an empty line, the headings with the kind's short name, then one
// line per report.
void WriteOptimizationSummary(const std::filesystem::path& file, std::string_view shortName,
                              std::span<const TOptimizationReport> reports);

// Creates or overwrites a text output with exactly these bytes.
void WriteTextOutput(const std::filesystem::path& file, const std::string& text);

}  // namespace velmora
