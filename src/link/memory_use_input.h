#pragma once
// What the memory-use decoders read of the current recorder: its model,
// firmware, table entries and identification flags, the session's extra
// measurements, power-down and connection state, with the registers given.
#include <cstdint>
#include <span>

#include "core/recorder_session.h"
#include "link/memory_use.h"

namespace velmora {

TMemoryUseInput CurrentMemoryUseInput(std::span<const uint8_t> regs, RecorderSession& session = ProgramSession());

}  // namespace velmora
