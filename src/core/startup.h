#pragma once
#include <cstdint>
#include <string>

#include "core/application_type.h"
#include "core/logger_type.h"
#include "core/user_settings.h"

namespace velmora {

struct RecorderSession;

// The edition this executable runs as.
inline constexpr TApplicationType kBuildApplicationType = atVelmora;

// The models this build offers, in the order dialogs list them; the first is
// the one the current recorder falls back to.
RArrayOfLoggerType VelmoraValidLoggerTypes();

// The executable's version block, fixed at build time.
struct BuildVersionInfo {
  uint16_t major = 0;
  uint16_t minor = 0;
  std::string FileVersion;
  std::string SpecialBuild;  // "LTS" in a long-term-support build
};
BuildVersionInfo BuildVersion();

// A long-term-support build is marked "LTS" exactly; it shows its full file
// version, other builds major.minor.
bool IsLtsBuild(const BuildVersionInfo& version);
std::string VersionTextOf(const BuildVersionInfo& version);

// Changes some model data for the editions that name or size models
// differently, the copy of `session` included.
void ApplyEditionAdjustments(TApplicationType applicationType, RecorderSession& session);

// Start-up: checks the model table, fixes the edition, adjusts the model data,
// creates the current recorder of `session` and sets the version text and title;
// the editions that measure pressure in bar put the user's pressure unit there.
// Windows are created by the caller afterwards.
void StartApplication(RArrayOfLoggerType validLoggerTypes, TApplicationType applicationType, RecorderSession& session,
                      UserSettings& settings,
                      const BuildVersionInfo& version = BuildVersion());

// The application title set by start-up: the edition's name, a blank and
// the version text; program-wide like the edition it names.
extern std::string gApplicationTitle;
std::string ApplicationTitle(TApplicationType applicationType, const std::string& versionText);

// The title for the main window: gApplicationTitle once start-up has run,
// before that the title this build will have.
std::string applicationTitle();

// "Version" or "LTS", a blank and the version text.
std::string AboutTitle();

}  // namespace velmora
