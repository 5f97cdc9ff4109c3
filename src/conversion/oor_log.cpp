/*
 * Formats the out-of-range log as tab-separated lines appended to a string owned by the caller. A
 * header names the detection and correction methods, one line follows for each value out of range,
 * and a summary closes with the sums per channel. The channel methods choose label, unit and
 * decimals and pass on to shared code, which writes the raw-value line before the physical-value
 * line. Nothing is counted here: the summary prints counters kept elsewhere.
 */
#include "conversion/oor_log.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "conversion/value_format.h"
#include "core/date_time_text.h"

namespace velmora {
namespace {

// The position in each of these tables is the numeric code held in the settings, so the order of
// the entries must not change.
constexpr std::array<const char*, 4> gOorDvMethodNames{"Full Scale (1-4094)", "RBD values", "RID values",
                                                       "User definition"};
constexpr std::array<const char*, 3> gOorDvCorrNames{"No correction", "Last value before", "Max/Min DV-limits"};
constexpr std::array<const char*, 3> gOorUvCorrNames{"No correction", "Last value before", "Max/Min UV-limits"};
constexpr const char* kRule = "\t------------------------------------------------------------";
// Blocks that are not set off by an empty line: the temperature block opens the summary, and
// the Y-angle block goes on straight from the X-angle block, the two angles making one group.
constexpr std::array<std::string_view, 2> kBlocksWithoutEmptyLine{"Temperature OORS", "Y-angle OORS"};

// Both words are padded to five characters to keep the column width. Every code other than
// kOorBelow reads as max, so callers must sort out code 0 beforehand.
const char* CodeName(uint8_t code) { return code == kOorBelow ? "min  " : "max  "; }

// A code beyond the table gives an empty name instead of a read past its end.
const char* NameOr(const auto& table, size_t index) { return index < table.size() ? table[index] : ""; }

}  // namespace

// The text buffer and both settings objects are held by reference and must outlive the log; a
// later change in the settings shows in the lines that follow.
OorLog::OorLog(std::string& out, const OorSettings& oor, const ConversionSettings& settings, uint8_t decimalPoint)
    : out_(out), oor_(oor), settings_(settings), decimalPoint_(decimalPoint) {}

void OorLog::Line(std::string_view text) {
  out_ += text;
  out_ += "\r\n";
}

void OorLog::WriteOorHeader(std::string_view fileName, TDateTime conversionTime, const FormatSettings& fs) {
  Line(std::string("\tFilename               : ").append(fileName));
  // The format string asks for the short date and the long time, so their look depends on the
  // given format settings.
  Line("\tTime of Conversion     : " + FormatDateTime("ddddd tt", conversionTime, fs));
  Line(std::string("\tDV OOR detection method: ") + NameOr(gOorDvMethodNames, oor_.gOorLimitSet));
  Line(std::string("\tDV correction method   : ") + NameOr(gOorDvCorrNames, oor_.gOorDvMode));
  Line(std::string("\tUV correction method   : ") + NameOr(gOorUvCorrNames, oor_.gOorUvMode));
  Line("");
  Line("     \t              Measurement");
  Line("\tMeas.Nr. Time&Date         Type    Value  OOR   CORR.-Value");
  Line(kRule);
}

// In count-only mode the correction text is dropped but the tab before it stays, so the line keeps
// its number of columns.
void OorLog::DvLine(const OorLineStamp& m, std::string_view type, uint8_t code, int raw, std::string_view corrText) {
  std::string line = "\t" + std::to_string(m.measNr) + "\t";
  line.append(m.dateText).append(" ").append(m.timeText).append("\t").append(type);
  line += "\t" + std::to_string(raw) + "\tDV-" + CodeName(code) + "\t";
  if (oor_.gOorDvMode != kOorCountOnly) line.append(corrText);
  Line(line);
}

// Unlike the DV line, this one does not look at the correction mode; whoever calls it must pass an
// empty text when nothing was corrected.
void OorLog::UvLine(const OorLineStamp& m, std::string_view type, uint8_t code, std::string_view testedText,
                    std::string_view corrText) {
  std::string line = "\t" + std::to_string(m.measNr) + "\t";
  line.append(m.dateText).append(" ").append(m.timeText).append("\t").append(type);
  line.append("\t").append(testedText).append("\tUV-").append(CodeName(code)).append("\t");
  line.append(corrText);
  Line(line);
}

// One measurement can yield two lines, one line or none, as each code is tested by itself. The
// corrected value is formatted only if the UV mode corrects; tested and corrected share the same
// number of decimals.
void OorLog::Lines(const OorLineStamp& m, std::string_view type, uint8_t dvCode, uint8_t uvCode,
                   std::string_view dvCorrText, long double tested, int raw, long double corrected, int decimals) {
  if (dvCode != 0) DvLine(m, type, dvCode, raw, dvCorrText);
  if (uvCode != 0) {
    const std::string correctedText =
        oor_.gOorUvMode != kOorCountOnly ? FixedText(0, decimals, decimalPoint_, corrected) : std::string();
    UvLine(m, type, uvCode, FixedText(0, decimals, decimalPoint_, tested), correctedText);
  }
}

void OorLog::TempLines(const OorLineStamp& m, uint8_t dv, uint8_t uv, std::string_view dvCorr, long double tested,
                       int raw, long double corrected) {
  // Only the tested value is converted, from Celsius, so 25 is logged as 77. The corrected value
  // is printed as it was passed.
  if (settings_.gUnitsT.FType == eFahrenheit) tested = CelsiusToFahrenheit(tested);
  Lines(m, "Temp", dv, uv, dvCorr, tested, raw, corrected, settings_.gUnitsT.FDecimals);
}

// Follows its own unit and decimals, separate from those of "Temp", so the two temperatures of one
// measurement may be logged in different units.
void OorLog::WriteOorTiLines(const OorLineStamp& m, uint8_t dv, uint8_t uv, std::string_view dvCorr, long double tested,
                             int raw, long double corrected) {
  if (settings_.gUnitsTi.FType == eFahrenheit) tested = CelsiusToFahrenheit(tested);
  Lines(m, "Ti", dv, uv, dvCorr, tested, raw, corrected, settings_.gUnitsTi.FDecimals);
}

// No unit conversion takes place: both values are printed as passed, and the settings supply only
// the decimals. The same holds for conductivity, light and salinity below.
void OorLog::PressLines(const OorLineStamp& m, uint8_t dv, uint8_t uv, std::string_view dvCorr, long double tested,
                        int raw, long double corrected) {
  Lines(m, "Press", dv, uv, dvCorr, tested, raw, corrected, settings_.gUnitsP.FDecimals);
}

void OorLog::WriteOorCondLines(const OorLineStamp& m, uint8_t dv, uint8_t uv, std::string_view dvCorr,
                               long double tested, int raw, long double corrected) {
  Lines(m, "Conduc", dv, uv, dvCorr, tested, raw, corrected, settings_.gUnitsS.FConDecimals);
}

void OorLog::WriteOorLightLines(const OorLineStamp& m, uint8_t dv, uint8_t uv, std::string_view dvCorr,
                                long double tested, int raw, long double corrected) {
  Lines(m, "Light", dv, uv, dvCorr, tested, raw, corrected, settings_.gUnitsL.FDecimals);
}

// Salinity has no raw reading of its own here: the DV code 0 suppresses that line, so the raw
// value 0 is never printed.
void OorLog::WriteOorSalLine(const OorLineStamp& m, uint8_t uv, long double tested, long double corrected) {
  Lines(m, "Salinty", 0, uv, {}, tested, 0, corrected, settings_.gUnitsS.FSalDecimals);
}

// Goes round Lines because the correction arrives as finished text. gUnitsA is itself the number
// of decimals, not a record like the other unit settings.
void OorLog::WriteOorLines(const OorLineStamp& m, std::string_view type, uint8_t dv, uint8_t uv,
                           std::string_view dvCorr, long double tested, int raw, std::string_view uvCorr) {
  if (dv != 0) DvLine(m, type, dv, raw, dvCorr);
  if (uv != 0) UvLine(m, type, uv, FixedText(0, settings_.gUnitsA, decimalPoint_, tested), uvCorr);
}

// Blocks appear in the order given. Each must point to its counters, since the pointer is used
// without a null test.
void OorLog::WriteOorSummary(std::span<const OorSummaryBlock> blocks) {
  Line(kRule);
  // The other blocks are set off by an empty line, also when one is the first (the
  // pressure-only variant has no temperature block).
  for (const OorSummaryBlock& b : blocks) {
    // The match is on the exact title, so a block whose title is reworded gains an empty line
    // unless the list is changed with it.
    if (std::find(kBlocksWithoutEmptyLine.begin(), kBlocksWithoutEmptyLine.end(), b.title) ==
        kBlocksWithoutEmptyLine.end())
      Line("");
    Line(std::string("\t").append(b.title));
    Line("\tDV-OORS detected :  " + std::to_string(b.oor->DV.Sum));
    Line("\tDV-OORS corrected:  " + std::to_string(b.oor->DV.CorrSum));
    // Channels without UV counting get two lines instead of four, so their UV sums are left out
    // rather than shown as 0.
    if (b.withUv) {
      Line("\tUV-OORS detected :  " + std::to_string(b.oor->UV.Sum));
      Line("\tUV-OORS corrected:  " + std::to_string(b.oor->UV.CorrSum));
    }
  }
}

}  // namespace velmora
