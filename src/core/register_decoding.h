#pragma once
#include <cstdint>
#include <string>

#include "core/calibration_constants.h"
#include "core/load_correction.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// Size of one memory bank in bytes.
inline constexpr uint16_t gBankSize = 32767;

// The image of `session` a selector names: 0 gMidImage, 1 gRidImage, 2 gRbdImage; nullptr otherwise.
const RegisterImage* ImageOfSelector(int selector, const RecorderSession& session = ProgramSession());

// `lastIndex` + 1 extended constants from `reg` of the selected image; false for an unknown
// selector or an unreadable value.
bool ReadImageConstants(int selector, int reg, int lastIndex, ExtendedConstants& dest,
                        const RecorderSession& session = ProgramSession());
// The count ranges of the selected image into the session's gBinRange...; the selector, or 3
// for the defaults.
uint8_t DecodeCalibrationCountRanges(int selector, RecorderSession& session = ProgramSession());

// Number of measurements stored, as decimal text, from the memory pointer of the RID
// (source 1) or MID image; pointer 1 reads registers 33..35, otherwise 36..38.
std::string MemoryUsedFromPointer(int source, int pointer, const RecorderSession& session = ProgramSession());

// A fresh battery (word 1000 at registers 16..17) of a recorder without sequences reads as
// full (255, 255); true when the registers changed. The checksum is left as it was.
bool MarkFreshBatteryFull(RegisterImage& image);

// MarkFreshBatteryFull, then the settings checksum is stored again: for images the program
// writes back as its own.
void NormaliseFreshBatteryRegisters(RegisterImage& image, const RecorderSession& session = ProgramSession());

}  // namespace velmora
