/*
 * Builds the message texts that show when a measurement starts and at which intervals it runs. The
 * single and two-interval texts append their lines to the start-time text, while the
 * multi-interval text writes its own indented head. All of them format date and time through the
 * same two helpers.
 */
#include "data/interval_texts.h"

#include "core/date_time_text.h"

namespace velmora {
namespace {

constexpr char kCr = '\r';
constexpr const char* kRule = "------------------------";

// Pads but never cuts: 7 gives "07" and 100 gives "100".
std::string Two(unsigned v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// The codes "ddddd" and "tt" select the short date and long time patterns held in the settings.
std::string DateText(TDateTime d, const FormatSettings& s) { return FormatDateTime("ddddd", d, s); }
std::string TimeText(TDateTime t, const FormatSettings& s) { return FormatDateTime("tt", t, s); }

}  // namespace

std::string HmsText(unsigned hours, unsigned minutes, unsigned seconds) {
  return Two(hours) + ":" + Two(minutes) + ":" + Two(seconds);
}

std::string StartTimeMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                 const FormatSettings& s) {
  // Ends without a CR, so a text that extends this one must add the CR before its own first line.
  return line1 + kCr + line2 + kCr + kRule + kCr + "Start date: " + DateText(date, s) + kCr +
         "Start time: " + TimeText(time, s);
}

std::string SingleIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date,
                                      TDateTime time, uint16_t hours, uint16_t minutes, uint16_t seconds,
                                      const FormatSettings& s) {
  return StartTimeMessageText(line1, line2, date, time, s) + kCr +
         "Meas. interval: " + HmsText(hours, minutes, seconds);
}

std::string TwoIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                   const IntervalAndCount& a, const IntervalAndCount& b, const FormatSettings& s) {
  return StartTimeMessageText(line1, line2, date, time, s) + kCr +
         "1. Meas. interval: " + HmsText(a.hours, a.minutes, a.seconds) + "  Numb.: " + std::to_string(a.count) + kCr +
         "2. Meas. interval: " + HmsText(b.hours, b.minutes, b.seconds) + "  Numb.: " + std::to_string(b.count);
}

std::string MultiIntervalMessageText(const std::string& line1, const std::string& line2, TDateTime date, TDateTime time,
                                     const std::set<int>& types, const std::function<std::string(int)>& typeLine,
                                     const std::string& sequence, const FormatSettings& s) {
  std::string text = line1 + kCr + line2 + kCr + kRule + kCr + "  Start date: " + DateText(date, s) + kCr +
                     "  Start time: " + TimeText(time, s) + kCr + "  Recorder settings    : [hh:mm:ss] x  number" +
                     kCr + "---------------------------------------------" + kCr;
  // Walks the numbers 1 to 7 in order and ignores other entries of the set. An empty typeLine is
  // skipped, since calling it would throw. No CR is added here because each line brings its own.
  for (int n = 1; n <= 7; ++n)
    if (types.count(n) && typeLine) text += typeLine(n);
  return text + kCr + kCr + "  Measurement interval sequence: " + sequence;
}

}  // namespace velmora
