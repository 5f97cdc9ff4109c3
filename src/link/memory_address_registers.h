#pragma once
// The memory-address registers 48 to 51 of an empty memory: where a recorder
// starts writing after a new measurement setup or a production test.
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;

// Firmware variants found at connection that move the first address.
struct EmptyMemoryVariants {
  bool oldFwType5 = false;
  bool oldFwType16 = false;
  bool type3Fw30Mode1 = false;
};

// Writes the empty-memory values of `logger` into registers 48 to 51.
void InitMemoryAddressRegisters(RegisterImage& image, const TCurrentLogger& logger,
                                const EmptyMemoryVariants& variants);
// The same for the current recorder and the variants the program found.
void InitMemoryAddressRegisters(RegisterImage& image, const RecorderSession& session = ProgramSession());

}  // namespace velmora
