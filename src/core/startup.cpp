/*
 * Brings the program into the state of one edition. StartApplication checks the model table, puts
 * the edition's changes into the start-up tables and the session, creates the current recorder and
 * then derives the version text and the title. Those results stay in program-wide variables, which
 * AboutTitle and applicationTitle read afterwards.
 */
#include "core/startup.h"

#include <bit>
#include <cstddef>
#include <memory>

#include "core/core_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_session.h"
#include "core/version_text.h"

namespace velmora {

// Stops compilation for a big-endian target, so no such executable can be built.
static_assert(std::endian::native == std::endian::little, "Unsupported machine architecture, Big-Endian");

std::string gApplicationTitle;

RArrayOfLoggerType VelmoraValidLoggerTypes() {
  return {QBXTiskNr,       QBXWiskNr,     QBXVessaNr,   QBXVessaFNr,     QBXUlvoNr,  QbxDremiNr,    QBXLogicNr,
          QBXCTDNr,        QBXLogicCTDNr, QBXPRNr,      QBXLogicPRNr,    QbxTiltNr,  QbxMagneticNr, TarvikZellNr,
          TarvikZellUsbNr, TarvikTDNr,    TarvikTiltNr, TarvikCompassNr, TarvikESnr, TarvikLCnr,    PTHessalNr};
}

BuildVersionInfo BuildVersion() {
  return {VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_FILE_VERSION, VELMORA_SPECIAL_BUILD};
}

bool IsLtsBuild(const BuildVersionInfo& version) { return version.SpecialBuild == "LTS"; }

std::string VersionTextOf(const BuildVersionInfo& version) {
  return IsLtsBuild(version) ? version.FileVersion : GetVersionText(version.major, version.minor);
}

void ApplyEditionAdjustments(TApplicationType applicationType, RecorderSession& session) {
  switch (applicationType) {
    case atFennick:
      StartupTypeTable()[QBXVessaNr].Name = "QBX Vessa PU";
      StartupTypeTable()[QbxDremiNr].Name = "QBX Dremo Fo";
      break;
    case atQuorra:
      // The 1.5 bytes go into both the start-up table and the session's own copy, so the two
      // agree; at that size 1000 measurements take 1500 bytes.
      for (std::size_t type = 0; type < kLoggerTypeCount; ++type)
        if (TakesQuorraHalfBytes(int(type)))
          StartupBytesPerMeasurementTable()[type] = session.gBytesPerMeasurement[type] = 1.5f;
      for (int i = 0; i < 3; ++i) StartupBatteryCurrents()[QBXTiskNr][i] = 23.0f;
      break;
    default: break;
  }
}

void StartApplication(RArrayOfLoggerType validLoggerTypes, TApplicationType applicationType, RecorderSession& session,
                      UserSettings& settings,
                      const BuildVersionInfo& version) {
  CheckModelTable();
  switch (applicationType) {
    case atVelmora:
    case atFennick:
    case atQuorra:
    case atPellam: settings.units.gUnitsP.FType = eBar; break;
    default: break;
  }
  gApplicationType = applicationType;
  // The session starts with the edition's sizes.
  ApplyEditionAdjustments(applicationType, session);
  // The list is moved away here, so validLoggerTypes must not be read further down.
  session.gCurrentLogger = std::make_unique<TCurrentLogger>(std::move(validLoggerTypes));
  gLtsBuild = IsLtsBuild(version);
  gVersionText = VersionTextOf(version);
  // Built from gVersionText, so the version text has to be set first.
  gApplicationTitle = ApplicationTitle(applicationType, gVersionText);
}

std::string ApplicationTitle(TApplicationType applicationType, const std::string& versionText) {
  return std::string(ApplicationName(applicationType)) + " " + versionText;
}

std::string applicationTitle() {
  // Empty until StartApplication has run. The fallback uses the build's own edition and version
  // block, not the arguments StartApplication may be given.
  if (!gApplicationTitle.empty()) return gApplicationTitle;
  return ApplicationTitle(kBuildApplicationType, VersionTextOf(BuildVersion()));
}

// Reads gLtsBuild and gVersionText, so its text is final only after StartApplication.
std::string AboutTitle() { return std::string(gLtsBuild ? "LTS" : "Version") + " " + gVersionText; }

}  // namespace velmora
