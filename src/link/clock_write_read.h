#pragma once
// The clock test before a start or a sleep: two clock control bytes are
// written, read back and compared.
#include <cstdint>
#include <functional>
#include <string>

#include "core/recorder_session.h"
#include "link/link_session.h"

namespace velmora {

struct ClockControlValue {
  std::uint8_t H = 0;
  std::uint8_t L = 0;
};

// The control bytes for model `type` with firmware `firmware`.
ClockControlValue ClockControlFor(int type, int firmware);

using ClockLine = std::function<void(const std::string&)>;

// 2 when the read-back matched, 1 when an exchange failed, 0 when it differed.
// `addLine` appends a progress line, `lastLine` replaces the last one.
std::uint8_t TestClockWriteRead(LinkSession& link, const ClockLine& lastLine, const ClockLine& addLine,
                                std::uint16_t clockCommandDelay = 500,
                                const RecorderSession& session = ProgramSession());

}  // namespace velmora
