#pragma once
// The one way back to the state of a program that has just started and has
// not yet seen a recorder: the program's RecorderSession cleared, every
// per-model table at its default, no current recorder, and the program-wide
// values the workers read back at their start values. Tests call it before
// and after each case so no case sees another's recorder.

namespace velmora {

void ResetProgramSession();

}  // namespace velmora
