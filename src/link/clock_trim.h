#pragma once
// The clock trim: the model's trim byte, written to the recorder's clock and read
// back. The clock test itself is in clock_write_read.h.
#include <cstdint>

#include "core/logger_type.h"
#include "link/clock_write_read.h"
#include "core/recorder_session.h"
#include "link/link_session.h"

namespace velmora {

// Results of TestClockWriteRead.
inline constexpr std::uint8_t kClockTestDiffered = 0;
inline constexpr std::uint8_t kClockTestFailedCommand = 1;
inline constexpr std::uint8_t kClockTestOk = 2;

// The trim byte of a model (register 56 of a settings image, command 26).
std::uint8_t ClockTrimValue(TLoggerType type);

// Writes the trim byte (command 26) and checks the recorder's read-back (command 27);
// `ack` is false only for an old model-0 recorder.
bool WriteClockTrim(LinkSession& link, std::uint8_t trim, bool ack,
                    const RecorderSession& session = ProgramSession());

// True for a model-0 recorder that speaks the old protocol (as `session` identified it).
bool IsOldType0Recorder(const RecorderSession& session = ProgramSession());

}  // namespace velmora
