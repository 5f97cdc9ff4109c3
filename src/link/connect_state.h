#pragma once
// What a connection found out that code outside the main window still reads by name:
// the program session's fields under their program-wide names.
#include <cstdint>

namespace velmora {

// Read by name in the backup restore; the rest of the program reads the session's field.
extern bool& gRecorderOpFailed;
// Reconversion state; a connection starts it afresh. Read by name in the reconversion
// settings; the rest of the program reads the session's field.
extern uint8_t& gReconState;

}  // namespace velmora
