#pragma once
// The numbered lines every conversion header is built of: the frame, the channel lines and the
// heart-rate burst interval.
#include <string>
#include <string_view>

#include "conversion/conversion_headers.h"

namespace velmora::header_lines {

class Lines {
 public:
  void Add(std::string_view text) {
    out.append(text);
    out.append("\r\n");
  }
  // Channel 1..9: its prefix, caption, column caption, decimals and axis orientation.
  void Channel(int ch, std::string_view caption, std::string_view column, int decimals, int orientation);
  std::string out;
};

// Lines 1 to 3 of the frame ("#0" form of line 1 for the .DAT headers, "#B" for the others).
void FrameStart(Lines& l, const HeaderInputs& in, bool dat);
void Columns(Lines& l, const HeaderInputs& in, int base);
void ChannelCount(Lines& l, int k);
// Lines 6 to 9 of the frame.
void FrameEnd(Lines& l, const HeaderInputs& in);
// Milliseconds of a burst of gHeartBurst samples at gHrSetting Hz, rounded (hrSetting not 0).
long double MsInterval(const HeaderInputs& in);

}  // namespace velmora::header_lines
