#pragma once
// The compass recorders' re-conversion options the conversion reads; not kept in any INI file.
#include <cstdint>

namespace velmora {

extern uint16_t gCompassCorrWord;      // boundary round-off angle in degrees, 0..45
extern bool gMagOption1;               // "Use Tilt to correct Compass values "
extern bool gMagOption2;               // last heading while pitch or roll is above 45°
extern bool gMagOption3;               // last heading while the acceleration is outside 0.8g..1.2g
extern bool gPitchRollCorrOn;          // correct the heading for the recorder's mounting position
extern int32_t gPitchCorr, gRollCorr;  // that position: pitch and roll, -90..90

}  // namespace velmora
