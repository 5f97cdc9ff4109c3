#pragma once
#include <cstdint>

namespace velmora {

// Sets 8N1 raw mode at any baud rate, standard or trimmed, with termios2/BOTHER.
// Lives in a file of its own because <asm/termbits.h> clashes with <termios.h>.
// Returns 0 or the errno of the failed call.
int setRawLineWithBaud(int fd, std::uint32_t baud);

// The input baud rate the line is set to (0 when unknown); the simulated
// recorder reads it on the master side to stay silent at a wrong rate.
std::uint32_t lineBaud(int fd);

}  // namespace velmora
