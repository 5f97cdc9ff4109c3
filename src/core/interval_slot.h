#pragma once
#include <cstdint>

namespace velmora {

// The primary/secondary handling and options of one interval slot of a register image.
struct TIntervalSlot {
  bool Enabled = false;  // primary/secondary handling on
  uint8_t Value = 0;     // the slot's fourth byte
  bool Primary = false;
  bool Secondary = false;
  uint8_t Extra = 0;  // a further slot byte chosen by firmware
  bool SaveBuff = false;
  bool BurstOn = false;
  uint8_t BurstIndex = 0;
  bool Continuous = false;
  bool NoAccFilter = false;
  bool RF = false;
  bool Blink = false;
  bool BigHrBuffer = false;
};

}  // namespace velmora
