#pragma once
// What the program takes from a register image that was read from a file
// instead of from the recorder.
namespace velmora {

// After a RID file was read into gRidImage.
void ApplyRidImage();
// After a MID file was read into gMidImage.
void ApplyMidImage();

}  // namespace velmora
