#pragma once
// Program-wide state shared by all subsystems. Each value's meaning belongs to
// the code that writes it; this file only declares it and holds the defaults.
// The names bound by reference are fields of the program's RecorderSession.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/application_type.h"
#include "core/recorder_session.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "core/units.h"

namespace velmora {

// The running edition (set once at start-up), and the version it shows.
extern TApplicationType gApplicationType;
extern bool gLtsBuild;
extern std::string gVersionText;
extern std::string gTypeDir;  // folder of the current model's files

extern bool& gConnected;  // a recorder is on line

// 0 none, 1 temperature-only, 2 pressure-only, 3 and 4 the conductivity
// variants of models 5 and 21; index into gSubTypeSuffixes.
extern uint8_t& gSensorMode;
inline constexpr std::array<std::string_view, 5> gSubTypeSuffixes = {"", "-T", "-P", "QBX CT", "Tarvik CT"};

// Variants of the identified recorder, set at identification.
extern bool &gType0OldSerial, &gType0Fw22;
extern bool &gType2OldSerial, &gType3Fw30Mode1;
extern bool &gType13Fw11, &gType16Fw8, &gType19Fw30, &gType41Fw37;
extern bool& gUsbTypeReg2;
// Model 35 above firmware 22: the depth-and-tilt burst options.
extern bool& gType35NewFw;

// Register images, numbered from 1 (see RegisterImage).
extern RegisterImage& gRidImage;       // the recorder's register image as read or loaded
extern RegisterImage& gSettingsImage;  // what the start and sleep sequences write
extern RegisterImage& gMidImage;       // register image of a measurement sequence
extern RegisterImage& gRbdImage;       // recorder backup image

// Sizes every register image of the program's session for `registerCount`
// registers and the RAM image for `ramSize` bytes, all cleared; done at
// start-up and after every change of the model.
void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize);
void ReleaseRegisterImages();

// Puts the values above that are not the session's back to their state at
// program start (part of ResetProgramSession).
void InitGlobalDefaults();

}  // namespace velmora
