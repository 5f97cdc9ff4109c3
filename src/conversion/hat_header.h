#pragma once
// The header of the heart-rate measurement buffer (.HAT): the ECG samples of the bursts and
// continuous blocks.
#include <string>

#include "conversion/conversion_headers.h"

namespace velmora {

// A frequency of 0 in the register image means the recorder's own 1 Hz: the .HAT header and
// every header after it in the pass use that.
int HeartHeaderFrequency(int hrSetting);

// The header's lines, CR LF ended, UTF-8; `in.hrSetting` as HeartHeaderFrequency leaves it.
std::string HatHeader(const HeaderInputs& in);

}  // namespace velmora
