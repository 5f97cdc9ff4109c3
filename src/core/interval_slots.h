#pragma once
#include <array>
#include <cstdint>

#include "core/recorder_session.h"
#include "core/measurement_interval.h"
#include "core/interval_slot.h"
#include "core/register_image.h"

namespace velmora {

// First register of interval slot k (1..7): its options byte (ITCV).
constexpr int IntervalSlotRegister(int k) { return 66 + 7 * (k - 1); }

bool SupportsPrimarySecondary(const RecorderSession& session = ProgramSession());
void ClearPrimarySecondarySettings(RecorderSession& session = ProgramSession());
// Leaves the slots in `session`.
void LoadPrimarySecondarySettings(const RegisterImage& image, RecorderSession& session = ProgramSession());
bool UsesPrimarySecondary(const RegisterImage& image, const TIntSeq& sequence,
                          RecorderSession& session = ProgramSession());
// True when a step names an interval type 1..7 whose slot has primary/secondary handling on.
bool SequenceUsesPrimarySecondary(const TIntSeq& sequence, const RecorderSession& session = ProgramSession());

}  // namespace velmora
