#pragma once
// The clock test and the clock trim: the two clock control bytes written and
// read back, and the trim byte written with its read-back.
#include <cstdint>
#include <functional>
#include <string>

#include "core/logger_type.h"
#include "link/link_session.h"

namespace velmora {

struct ClockControlBytes {
  std::uint8_t H = 0;
  std::uint8_t L = 0;
  friend bool operator==(const ClockControlBytes&, const ClockControlBytes&) = default;
};

// The control bytes the clock of model `type` with firmware `firmware` accepts.
ClockControlBytes ClockControlValue(int type, int firmware);

// The trim byte of a model (register 56 of a settings image, command 26).
std::uint8_t ClockTrimValue(TLoggerType type);

using ProgressLineFn = std::function<void(const std::string&)>;

inline constexpr std::uint8_t kClockTestFailedCommand = 1;
inline constexpr std::uint8_t kClockTestDiffered = 0;
inline constexpr std::uint8_t kClockTestOk = 2;

// Writes the control bytes of the current recorder (command 24), reads them back
// (command 25) and compares them: 2 matched, 1 a command failed, 0 the read-back
// differed. `addLine` appends a progress line, `lastLine` replaces the last one.
std::uint8_t TestClockWriteRead(LinkSession& link, const ProgressLineFn& lastLine, const ProgressLineFn& addLine,
                                std::uint16_t clockCommandDelay = 500);

// Writes the trim byte (command 26) and checks the recorder's read-back (command 27);
// `ack` is false only for an old model-0 recorder.
bool WriteClockTrim(LinkSession& link, std::uint8_t trim, bool ack);

// True for a model-0 recorder that speaks the old protocol.
bool IsOldType0Recorder();

}  // namespace velmora
