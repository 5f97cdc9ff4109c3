/*
 * Translates the status and power-saving registers into report lines. Both line builders go
 * through Labelled, so their colons align when the caller passes the same width.
 */
#include "link/report_status_text.h"

#include <array>
#include <utility>

namespace velmora {

std::string_view ReportStatusText(uint8_t status) {
  static constexpr std::array<std::pair<uint8_t, std::string_view>, 8> kTexts = {{
      {0, "Initiated without starting"},
      {1, "Started but no meas. taken"},
      {2, "Data memory full"},
      {7, "Measuring OK"},
      {8, "Fatal address write error"},
      {9, "Initiation fault in SNMS"},
      {10, "Restart fault: CLK error"},
      {11, "POR before start measuring"},
  }};
  // The texts are literals, so the returned view stays valid; an empty view tells ReportStatusLine
  // that the status is unknown.
  for (const auto& [value, text] : kTexts)
    if (value == status) return text;
  return {};
}

namespace {

std::string Labelled(std::string_view label, std::size_t labelWidth, std::string_view text) {
  std::string line = "\t" + std::string(label);
  // The extra 1 is the tab. With width 14, "Status (7)" gets four spaces before the colon; a label
  // longer than the width would be cut off.
  line.resize(1 + labelWidth, ' ');
  return line + ": " + std::string(text);
}

}  // namespace

std::string ReportStatusLine(uint8_t status, std::size_t labelWidth) {
  const std::string_view text = ReportStatusText(status);
  if (text.empty()) return {};
  return Labelled("Status (" + std::to_string(status) + ")", labelWidth, text);
}

std::vector<std::string> ReportModeLines(uint8_t pssm, const std::string& initText, std::size_t labelWidth) {
  auto line = [labelWidth](std::string_view label, std::string_view text) { return Labelled(label, labelWidth, text); };
  switch (pssm) {
    case 1:
      return {line("Recorder was last in", "Power saving sleep mode"), line("Recorder was put to sleep", initText)};
    // The empty label pads the second line so that its text sits beneath the first.
    case 2: return {line("Recorder mode", "Sleep mode"), line("", "Data already retrieved")};
    case 3: return {line("Recorder mode", "Sleep mode"), line("", "Data NOT retrieved")};
    case 0: return {line("Recorder mode", "Measurement mode")};
    default: return {line("Recorder mode", "Undefined mode")};
  }
}

}  // namespace velmora
