#pragma once
// Some firmware left a recorder set up with a 1-second burst interval drawing too
// much current after the connection ends; after a connection the program repairs
// it or warns, by model and firmware.
#include <cstdint>

#include "core/register_image.h"

namespace velmora {

class LinkSession;

// The slot in use (register 59) measures in a burst mode every 1 second: types
// 27, 35 and 42 only.
bool BurstIntervalActive(int type, const RegisterImage& rid);

// 1 resend the burst registers, 2 command 21 with its status reply, 3 the warning,
// 100 nothing; by model and firmware (register 9).
int BurstRepairKind(int type, uint8_t firmware);

inline constexpr const char* kBurstWarningCaption = "PLEASE NOTE!";
inline constexpr const char* kBurstWarning =
    "This logger was last set up with a Burst interval of 1 second.\r"
    "This can cause unexpectedly high current consumption after disconnection from PC.\r"
    "In order to prevent that, please:\r"
    "   1.\tSet the logger up again for Normal-measurment.\r"
    "   2.\tand then connect back to it.\r"
    "After that the logger will be in the correct state.";

// Sends command 21 with RID registers 129..132, each byte echoed once after the
// acknowledge; the I/O buffer's first four bytes are kept.
bool ResendBurstRegisters(LinkSession& link, const RegisterImage& rid);

}  // namespace velmora
