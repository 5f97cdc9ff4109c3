#pragma once
// The names of a recorder's registers for the text listings: the parameter
// memory (settings, identity, calibration constants) and the RAM dump. The
// names depend on the model, its firmware and a few variant flags that the
// register files themselves settle when they are read.
#include <cstdint>

#include "core/recorder_session.h"
#include "listings/name_table.h"

namespace velmora {

struct NameContext {
  int type = 0;                 // recorder model ordinal
  int firmware = 1;             // RecVersion
  uint16_t registers = 0;       // GetMaxIndSize: registers of the parameter memory
  uint16_t ramBytes = 0;        // MaxRam of the model
  bool type0Fw22 = false;       // model 0 with 16-bit raw values
  bool type3Fw30Mode1 = false;  // model 3 in its heart-rate mode
  bool magneticNewLayout = false;
  bool magneticLayout2 = false;
  bool rechargeable = false;  // the connected recorder is rechargeable
};

// The current recorder and the variant flags as they stand now.
NameContext CurrentNameContext(const RecorderSession& session = ProgramSession());

// Names of registers 1..registers of the parameter memory.
NameTable BuildRegisterNames(const NameContext& c);
// Names of bytes 1..ramBytes of the RAM dump.
NameTable BuildRamNames(const NameContext& c);

}  // namespace velmora
