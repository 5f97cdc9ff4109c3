/*
 * Formats the numbered, tab-separated lines that the header writers have in common. Each helper
 * appends to the caller's Lines buffer, so the order of the calls is the order of the lines in the
 * file. The date-time choice affects two helpers, the file type in FrameStart and the count in
 * Columns.
 */
#include "conversion/header_lines.h"

#include <cmath>

namespace velmora::header_lines {
namespace {
// Looked up by channel number because the # numbers have gaps; entry 0 only fills the place before
// channel 1. Channel does not check its index, so it must stay within 0 to 9.
constexpr const char* kPrefixes[] = {"",
                                     "#9\tChannel 1:",
                                     "#10\tChannel 2:",
                                     "#14\tChannel 3:",
                                     "#18\tChannel 4:",
                                     "#22\tChannel 5:",
                                     "#23\tChannel 6:",
                                     "#24\tChannel 7:",
                                     "#25\tChannel 8:",
                                     "#32\tChannel 9:"};
}  // namespace

void Lines::Channel(int ch, std::string_view caption, std::string_view column, int decimals, int orientation) {
  Add(std::string(kPrefixes[ch]) + "\t" + std::string(caption) + "\t" + std::string(column) + "\t" +
      std::to_string(decimals) + "\t" + std::to_string(orientation));
}

void FrameStart(Lines& l, const HeaderInputs& in, bool dat) {
  l.Add(std::string(dat ? "#0" : "#B") + "\tDate-time:\t" + in.dateTimeText);
  l.Add("#1\tRecorder:\t" + in.recorderText);
  l.Add(in.choices.dateTimeTogether == 1 ? "#2\tFile type:\t0" : "#2\tFile type:\t1");
}

void Columns(Lines& l, const HeaderInputs& in, int base) {
  // A dateTimeTogether of 1 takes one column more: base 3 gives 4.
  l.Add("#3\tColumns:\t" + std::to_string(base + (in.choices.dateTimeTogether == 1 ? 1 : 0)));
}

void ChannelCount(Lines& l, int k) { l.Add("#4\tChannels:\t" + std::to_string(k)); }

void FrameEnd(Lines& l, const HeaderInputs& in) {
  const DataFileChoices& c = in.choices;
  l.Add("#5\tField separation:\t" + std::to_string(c.fieldSepChoice));
  l.Add("#6\tDecimal point:\t" + std::to_string(c.decimalPoint));
  l.Add("#7\tDate def.:\t" + std::to_string(c.dateFormat) + "\t" + std::to_string(c.dateSepChoice));
  l.Add("#8\tTime def.:\t" + std::to_string(c.timeSepChoice));
}

long double MsInterval(const HeaderInputs& in) {
  // The cast comes before the division to keep the fraction: 2 samples at 3 Hz give 666.67, plus
  // 0.5 and cut, 667.
  return std::trunc(static_cast<long double>(in.heartBurst) / in.hrSetting * 1000.0L + 0.5L);
}

}  // namespace velmora::header_lines
