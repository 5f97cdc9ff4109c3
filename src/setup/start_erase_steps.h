#pragma once
// The start's erase and clock-trim steps on the recorder link's own routines.
#include "setup/start_sequence.h"

namespace velmora {

class LinkEraseSteps : public StartEraseSteps {
 public:
  uint8_t SmartErase(StartEraseHost& host) override;
  bool WriteClockTrim(StartEraseHost& host, uint8_t trim, bool ack) override;
};

}  // namespace velmora
