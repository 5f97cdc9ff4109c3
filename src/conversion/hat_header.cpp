/*
 * Builds the .HAT header text by passing one Lines buffer through the shared frame helpers in file
 * order, then adding the single ECG channel and the burst lines.
 */
#include "conversion/hat_header.h"

#include <cstdint>

#include "conversion/header_lines.h"

namespace velmora {

using header_lines::Lines;

int HeartHeaderFrequency(int hrSetting) { return hrSetting == 0 ? 1 : hrSetting; }

std::string HatHeader(const HeaderInputs& in) {
  Lines l;
  header_lines::FrameStart(l, in, false);
  header_lines::Columns(l, in, 3);
  header_lines::ChannelCount(l, 1);
  header_lines::FrameEnd(l, in);
  l.Channel(1, "Bin ECG", "Bin ECG", 0, 1);
  l.Add("#19\tLine color:\t1\t2\t3\t4");
  l.Add("#30\tTrend Type Number:\t1");
  l.Add("#34\tHeart Burst\t" + std::to_string(in.heartBurst));
  // The first firmware buffered 25 seconds whatever its frequency.
  const int64_t ms = in.recVersion == 1 ? 25000 : static_cast<int64_t>(header_lines::MsInterval(in));
  // MsInterval divides by hrSetting, so it must not be 0 here; 10 samples at 4 Hz give 2500.
  l.Add("#35\tMS interval\t" + std::to_string(ms));
  l.Add("#36\tFrequency Hz\t" + std::to_string(in.hrSetting));
  return l.out;
}

}  // namespace velmora
