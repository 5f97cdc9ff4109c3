#pragma once
// What the packet arithmetic and the memory-use decoders need to know of the
// recorder, taken from the current recorder, the model tables and the
// variant flags that identification set.
#include <cstdint>
#include <span>

#include "core/current_logger.h"
#include "link/memory_use.h"
#include "link/packet_layout.h"

namespace velmora {

// The layout inputs of `logger` (model, firmware, its per-model thresholds
// and the variant flags of the identified recorder); `usb` when a USB device
// carries the transfer.
TLayoutRecorder LayoutRecorderOf(const TCurrentLogger& logger, bool usb,
                                 const RecorderSession& session = ProgramSession());
// The same for the session's current recorder; std::logic_error when it has none.
TLayoutRecorder CurrentLayoutRecorder(bool usb, const RecorderSession& session = ProgramSession());

}  // namespace velmora
