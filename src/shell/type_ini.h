#pragma once
// The type INI: one settings file per recorder model in the data root, holding
// what the user chose while working with that model. The values live here until
// the subsystems that use them take them over.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/date_time.h"
#include "core/application_type.h"

namespace velmora {

namespace platform {
class IniFile;
}

struct CommunicationSettings {
  std::string gComPortNr = "1";
  uint8_t gConnectRetries = 3;
  uint16_t gConnectRetryDelay = 100;
  uint16_t gCommandTimeout = 2000;
  uint16_t gPowerOnDelay = 500;
  uint16_t gMclrTime = 500;
  uint16_t gAfterMclrDelay = 50;
  uint16_t gCommandDelay = 100;
};

// Units and decimals, and the choices of the data-file format.
struct FormatChoices {
  uint8_t TU = 0, TD = 2, TiU = 0, TiD = 2, PU = 1, PD = 2, SD = 2, CD2 = 2, VD = 2, PuD = 2, Co2D = 2, AD = 0, CU = 0,
          CD = 0, LU = 0, LD = 0;
  uint8_t DP = 0, DF = 0, DS = 0, TS = 0, FS = 0, DandTT = 0;
};

struct TypeIniSettings {
  // [Conversion]
  std::vector<double> gActivityCategory = {20000, 1000, 5};
  bool gZeroNegativePressure = false;
  bool gZeroNegativeConductivity = true;
  // [Nms]
  bool gBatt100 = false;
  bool NmsSimple = false;
  // [Communication]
  CommunicationSettings communication;
  int32_t NmsMeasDD = 0;      // the start delay the last start sequence measured, ms
  int32_t NmsExtraDelay = 0;  // extra start delay in seconds, derived when reading
  // [Path]
  std::string UserDataPath;
  std::string UserPathIdentity = "Current user def.";
  int32_t UserPathIndex = 0;
  // [Def]
  bool UserDefOn = false;
  bool gUserSubDir = true;
  bool gAfterDR = false;
  int32_t gAutoDataRetrieve = 2;  // 0 retrieve without asking, 1 do not retrieve, 2 ask
  bool gAfterDRView = true;
  bool gAfterReconViewDAT = true;
  bool gAfterReconViewTSD = false;
  bool gAfterReconViewROC = false;
  bool gAfterSSView = true;
  // [MMS], [SI], [MI], [GPS], [GPS-SI], [MGPS], [NMS] and [Def] "M-intervals"
  // hold the measurement definition: gMeasurementDefinition (and
  // gContinuousPeriod) is read and written in place.
  // [Formats]
  FormatChoices formats;
  // [TSD]
  bool gTsdMake = false, gTsdIES = false;
  uint8_t gTsdIS = 0;
  // [ROC]
  bool gRocMake = false, gRocM = true;
  uint8_t gRocTU = 0;
  uint16_t gRocUnit = 1;
  int32_t gRocFactor = 1000;
  // [PU]
  uint16_t gPuLimit = 60;
  std::string gPuTempRefText;
  // [Reconv]
  bool gReconvCopy = true;
  // [History]
  std::vector<std::string> RecentRecorders;
  std::vector<std::string> RecentImportFiles;
};

// What the type INI's rules ask of the model and the recorder.
struct TypeIniContext {
  int model = 0;
  TApplicationType edition = atVelmora;
  uint8_t modelStartDelay = 1;  // the model's default start delay (seconds)
  bool type0OldSerial = false;
  bool fwAbove12 = false;
  bool altEncoder = false;  // two alternating intervals
  bool powOnType = false;   // seven interval types and the interval sequence
  bool continuousSupported = false;
  bool saveBufferSupported = false;
  FormatSettings locale;
};

inline constexpr int kRecentListMax = 20;

void WriteTypeIni(platform::IniFile& ini, const TypeIniSettings& settings, const TypeIniContext& context);

// Reads the keys into `settings`; a word or byte key that does not fit raises,
// leaving the keys after it as they were. The measurement definition
// (gMeasurementDefinition) is reset and, only with `readMeasurementDefinition`,
// read back.
void ReadTypeIni(const platform::IniFile& ini, TypeIniSettings& settings, const TypeIniContext& context,
                 bool readMeasurementDefinition);

// The extra start delay in seconds from a measured start delay in ms.
int32_t ExtraStartDelay(int32_t measuredMs, const TypeIniContext& context);

// Loads the file, reads it, and writes it back also when reading fails.
void ReadTypeIniFile(const std::string& fileName, TypeIniSettings& settings, const TypeIniContext& context,
                     bool readMeasurementDefinition = false);
void WriteTypeIniFile(const std::string& fileName, const TypeIniSettings& settings, const TypeIniContext& context);

}  // namespace velmora
