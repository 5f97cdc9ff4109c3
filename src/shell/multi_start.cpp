/*
 * Builds the confirmation text in stages: the start time, then either the single interval, which
 * ends the text, or a table of two alternating lines or seven interval types, the latter followed
 * by the sequence. The table lines come from formatters that receive only an index, not `d`.
 */
#include "shell/multi_start.h"

#include "core/measurement_definition.h"
#include "core/recorder_rules.h"

namespace velmora {

std::string MultiStartConfirmationText(const TMeasurementDefinition& d, bool alternatingIntervals,
                                       const std::string& startText) {
  std::string text = "The recorder\u00B4s new measurement sequence settings are:   \r\rStart time: " + startText + "\r";
  if (!d.NmsMultiInterval) return text + "Measurement interval [hms]: " + d.gIntervalText;
  text += "  Recorder settings    : [hh:mm:ss] x  number\r---------------------------------------------\r";
  if (alternatingIntervals) return text + FormatAlternatingIntervalLine(1) + FormatAlternatingIntervalLine(2);
  for (uint8_t type = 1; type <= 7; ++type) text += FormatIntervalTypeLine(type);
  return text + "\r\rMeasurement interval sequence: " + SequenceText();
}

}  // namespace velmora
