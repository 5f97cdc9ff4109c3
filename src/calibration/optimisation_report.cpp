/*
 * Formats calibration results as text and writes them to files: the coefficients of one polynomial
 * with its largest error, or a table over a batch. Both writers build the whole text first and
 * pass it to WriteTextOutput. The summary keeps the order it is given, so SortReportsByMax has to
 * run before it if the rows are to be ordered by error.
 */
#include "calibration/optimisation_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace velmora {

std::string FormatExtendedExponent(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14Le", value);  // d.dddddddddddddde±xx, the point whatever the locale
  std::string s(text);
  for (char& ch : s)
    if (ch == ',') ch = '.';
  const std::size_t e = s.find('e');
  if (e == std::string::npos) return s;  // inf or nan
  const int exponent = std::atoi(s.c_str() + e + 1);
  char tail[16];
  // The exponent is rewritten as a sign and four digits: 1234.5 gives 1.23450000000000E+0003.
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return s.substr(0, e) + tail;
}

std::string FormatReportNumber(long double value) {
  const std::string s = FormatExtendedExponent(value);
  return s.starts_with('-') ? s : " " + s;
}

void WriteTextOutput(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps the CR LF pairs as they are; text mode on Windows would write an extra CR.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open also ends here, because the stream stays in its failed state.
  if (!out.flush()) throw std::runtime_error("Cannot write file " + file.string());
}

void WriteCoefficientReport(const std::filesystem::path& file, const THC& coefficients, int degree,
                            long double largestError, long double reference) {
  // The degree is itself the last index written, so degree 2 gives C0 to C2.
  if (degree < 0 || degree >= int(coefficients.size())) throw std::out_of_range("Polynomial degree out of range");
  std::string text;
  for (int i = 0; i <= degree; ++i)
    text += "C" + std::to_string(i) + " = " + FormatReportNumber(coefficients[std::size_t(i)]) + "\r\n";
  text += "\r\n";
  text += "Max error = " + FormatReportNumber(largestError) + " at " + FormatReportNumber(reference) + "\r\n";
  WriteTextOutput(file, text);
}

void SortReportsByMax(std::vector<TOptimizationReport>& reports) {
  const std::size_t n = reports.size();
  for (std::size_t pass = 0; pass < n; ++pass)
    for (std::size_t m = 1; m + pass < n; ++m) {
      const long double before = reports[m - 1].Max, after = reports[m].Max;
      // Comparisons with NaN are false, so such pairs are swapped by an explicit test; equal
      // values keep their order.
      if (after < before || std::isnan(after) || std::isnan(before)) std::swap(reports[m - 1], reports[m]);
    }
}

namespace {

std::string Fixed4(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.4Lf", value);
  std::string s(text);
  for (char& ch : s)
    if (ch == ',') ch = '.';
  return s;
}

}  // namespace

void WriteOptimizationSummary(const std::filesystem::path& file, std::string_view shortName,
                              std::span<const TOptimizationReport> reports) {
  const std::string name(shortName);
  std::string text = file.string() + "\r\n\r\n";
  text += "Item nr.\tMax " + name + " (abs)\t@" + name + "\r\n";
  for (const TOptimizationReport& r : reports)
    text += r.ItemNr + "\t" + Fixed4(r.Max) + "\t" + Fixed4(r.Conductivity) + "\r\n";
  WriteTextOutput(file, text);
}

}  // namespace velmora
