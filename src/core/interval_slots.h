#pragma once
#include <array>
#include <cstdint>

#include "core/recorder_session.h"
#include "core/measurement_interval.h"
#include "core/register_image.h"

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

// Slots of the interval types 1..7 (index 0..6).
extern std::array<TIntervalSlot, 7> gIntervalSlots;
extern bool gSaveBuffInFirstSlot;

// First register of interval slot k (1..7): its options byte (ITCV).
constexpr int IntervalSlotRegister(int k) { return 66 + 7 * (k - 1); }

bool SupportsPrimarySecondary(const RecorderSession& session = ProgramSession());
void ClearPrimarySecondarySettings();
void LoadPrimarySecondarySettings(const RegisterImage& image, const RecorderSession& session = ProgramSession());
bool UsesPrimarySecondary(const RegisterImage& image, const TIntSeq& sequence,
                          const RecorderSession& session = ProgramSession());
// True when a step names an interval type 1..7 whose slot has primary/secondary handling on.
bool SequenceUsesPrimarySecondary(const TIntSeq& sequence);

}  // namespace velmora
