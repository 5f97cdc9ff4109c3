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

// The running edition and the version it shows: program-wide because start-up fixes
// them once, before any window or worker exists, and every one of them shows the same.
extern TApplicationType gApplicationType;
extern bool gLtsBuild;
extern std::string gVersionText;
// Folder of the current model's files: program-wide like the current model it follows
// (the model table and the type INI of every window are that model's).
extern std::string gTypeDir;

// Sub-type names by the session's gSensorMode.
inline constexpr std::array<std::string_view, 5> gSubTypeSuffixes = {"", "-T", "-P", "QBX CT", "Tarvik CT"};

// Sizes every register image of `session` for `registerCount` registers and
// the RAM image for `ramSize` bytes, all cleared; done at start-up and after
// every change of the model.
void AllocateRegisterImages(std::size_t registerCount, std::size_t ramSize, RecorderSession& session);
void ReleaseRegisterImages(RecorderSession& session);

// Puts the values above that are not the session's back to their state at
// program start (part of ResetProgramSession).
void InitGlobalDefaults();

}  // namespace velmora
