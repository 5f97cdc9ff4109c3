/*
 * Holds accuracy table rows as plain text cells. ReadLapFile cuts each line into a row, the
 * setters overwrite cells in place through the bounds-checked Column, and WriteLapFile joins the
 * cells again. Coefficients and date are placed counting from the row's end, so the width a row
 * was read with decides where they go.
 */
#include "calibration/accuracy_table.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "calibration/optimisation_report.h"
#include "calibration/text_input.h"
#include "core/date_time.h"
#include "core/number_text.h"
#include "core/string_split.h"

namespace velmora {
namespace {

// Cuts control characters as well as spaces, TABs included. The cast keeps bytes above 127, which
// a signed char would make negative and so cut.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string& TLAP::Column(int index) {
  if (index < 0 || std::size_t(index) >= Columns.size())
    throw std::out_of_range("Accuracy table column " + std::to_string(index) + " outside 0.." +
                            std::to_string(int(Columns.size()) - 1));
  return Columns[std::size_t(index)];
}

const std::string& TLAP::Column(int index) const { return const_cast<TLAP*>(this)->Column(index); }

void TLAP::Accuracy(double value) { Column(5) = FormatFixed(value, 0); }
void TLAP::Reference(double value, char decimalSeparator) {
  std::string text = FormatFixed(value, 1);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  Column(6) = std::move(text);
}

void TLAP::AccuracyAvg(double value, int degree) {
  std::string& column = Column(7);  // a row too short for it is refused, not written half filled
  // In a row one column shorter (the LAS layout) column 7 holds c0; the coefficient wins.
  if (FirstCoefficientColumn(degree) <= 7) return;
  // With degree 5, a row of 15 columns starts its coefficients at 8 and gets the mean here; one of
  // 14 starts them at 7 and has returned above.
  column = FormatFixed(value, 0);
}

void TLAP::HC(const THC& coefficients, int degree) {
  // Degree 5 in 15 columns fills 8 to 13 and leaves 14 for the date. In a row too short, the first
  // index is negative and Column throws before a cell changes.
  const int first = FirstCoefficientColumn(degree);
  for (int i = 0; i <= degree; ++i) Column(first + i) = FormatExtendedExponent(coefficients.at(std::size_t(i)));
}

void TLAP::Date(double dateTime) {
  const DateParts d = DecodeDate(dateTime);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", int(d.day), int(d.month), int(d.year));
  Column(int(Columns.size()) - 1) = text;
}

std::string TLAP::ToString() const {
  if (Columns.empty()) return "NA";
  std::string text = Columns[0];
  for (std::size_t i = 1; i < Columns.size(); ++i) text += "\t" + Columns[i];
  return text;
}

TLAPs ReadLapFile(const std::filesystem::path& file) {
  TLAPs table;
  if (!std::filesystem::exists(file)) return table;
  std::ifstream in = OpenTextInput(file);
  std::string line;
  while (ReadTextLine(in, line)) {
    const std::string_view row = Trimmed(line);
    if (row.empty()) continue;
    // Tested before adding, so 1024 rows pass and the next non-empty line raises.
    if (table.size() == kMaxLapRows)
      throw std::out_of_range("The accuracy table " + file.string() + " has more than 1024 rows");
    table.emplace_back(SplitByChar(row, '\t'));
  }
  return table;
}

void WriteLapFile(const std::filesystem::path& file, const TLAPs& table) {
  std::string text;
  for (const TLAP& row : table) text += row.ToString() + "\r\n";
  WriteTextOutput(file, text);
}

}  // namespace velmora
