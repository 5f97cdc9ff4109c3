#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// The texts of the four information boxes that show a measurement's start and intervals
// (shown with the information icon, caption given by the caller). Dates use the short date
// format, times the long time format of `settings`; lines are joined by CR.
std::string StartTimeMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                 const FormatSettings& settings);
std::string SingleIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date,
                                      TDateTime time, uint16_t hours, uint16_t minutes, uint16_t seconds,
                                      const FormatSettings& settings);

// One interval of the stored two-interval definition.
struct IntervalAndCount {
  uint16_t hours = 0, minutes = 0, seconds = 0;
  uint32_t count = 0;
};
std::string TwoIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                   const IntervalAndCount& first, const IntervalAndCount& second,
                                   const FormatSettings& settings);

// `typeLine(n)` is the text line of interval type n with its own line end (empty when the type
// is not used); `sequence` the 14-step sequence text.
std::string MultiIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                     const std::set<int>& types, const std::function<std::string(int)>& typeLine,
                                     const std::string& sequence, const FormatSettings& settings);

// hh:mm:ss with at least two digits each.
std::string HmsText(unsigned hours, unsigned minutes, unsigned seconds);

}  // namespace velmora
