#pragma once
// The recorder INI: one settings file per recorder in the model's type folder,
// holding what belongs to one physical recorder (its data folder, the last
// retrieval, its conversion corrections and limits). The values live here until
// the conversion settings take them over.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calibration/magnetic_field_definition.h"
#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

namespace platform {
class IniFile;
}

// One channel's offset correction as the recorder INI keeps it (the conversion
// has its own record of the same settings).
struct RecorderIniOffset {
  double value = 0;  // until a recorder INI gives one
  bool on = false;
  bool onAtRetrieve = false;
  int32_t startPoint = 1;  // stored for the salinity offset only
};

struct TSettingsLinearEstimation {
  bool on = false;
  bool onAtRetrieve = false;
};

// Raw (DV) and engineering (UV) limits a user set for one channel.
struct UserLimits {
  uint16_t dvMax = 4090, dvMin = 10;
  int32_t uvMax = 0, uvMin = 0;
};

struct RecorderIniSettings {
  // What the reader leaves for the caller to take over
  std::string gRecorderDataPath;
  uint32_t TestLastUplMeasNr = 0;
  int32_t readLastUplNrData = 0, readLastUplNrByte = 0;

  // Written from the current state
  std::string DataPath;
  uint32_t LastUplMeasNr = 0;
  int32_t gLastUplNrData = 0, gLastUplNrByte = 0;

  RecorderIniOffset gOffsetT, gOffsetP, gOffsetSal, gOffsetL, gOffsetLC;
  TSettingsLinearEstimation gLinEstT;
  bool gDisableInnerTempCorrection = true, gDisablePreTempCorrection = true;
  // Kept in the recorder INI but never read back: the unit bar correction is on from the
  // program's start until the user switches it off.
  bool gUnitBarCorrection = true, gAtmCorrection = false;
  bool gDensityAdjusAtRetrieve = true, gUseSWD = true, gOcrLinCalcAtRetrieve = false;
  bool gZeroOorSal = false;
  double gXAdjust = 0, gYAdjust = 0, gZAdjust = 0;
  bool gTiltAdjusAtRetrieve = false, gTiltAdjust = false;
  bool gTiltNewOrigoRetrieve = false, gTiltNewOrigo = false;
  bool g2DAdjusAtRetrieve = false, g2DAdjust = false;
  bool gMagneticNOrigoAtRetrieve = false, gMagneticNOrigo = false;
  std::array<uint16_t, 6> gNLimits{};  // gNXmin, gNXmax, gNYmin, gNYmax, gNZmin, gNZmax
  double gMagneticAdjustValue = 0;
  bool gMagneticAdjusAtRetrieve = false, gMagneticAdjust = false;
  std::array<uint16_t, 6> gMagLimits = {15000, 25000, 15000, 25000, 15000, 25000};  // U, V, W min and max
  int32_t gUMid = 20000, gUSpan = 10000, gVMid = 20000, gVSpan = 10000, gWMid = 20000, gWSpan = 10000;
  // X, Y, Z, U, V, W minimum and maximum of the last retrieved data set
  std::array<uint16_t, 12> gStat = {0, 0, 0, 0, 0, 0, 15000, 25000, 15000, 25000, 15000, 17000};
  bool gTempCorPonly = false;
  double gJustPTref = 20.0;
  double gCTPref = 0;
  int32_t NmsMeasDD = 0;
  int32_t NmsExtraDelay = 0;
  bool gOorShow = false;
  uint8_t gOorUor = 0;
  UserLimits temperature{4090, 10, 55, -5};
  UserLimits pressure{4090, 10, 900, 0};
  UserLimits conductivity{4090, 10, 70, 4};
  int32_t salinityUvMax = 50, salinityUvMin = 2;
  UserLimits angleX{4090, 10, 180, 0}, angleY{4090, 10, 180, 0};
  bool gLightOcrLinCalcAtRetrieve = false;
  int32_t gLastReconStartNr = 1, gLastReconEndNr = 0;
  TDateTime gLastReconStartDate = 2000.0, gLastReconStartTime = 0;
  TDateTime gTransmissionDateTime = 0;
  bool gReconAllMeasLast = true;
  // The fixed reference temperature of a frozen pressure sensor over a range of measurements.
  bool gUseFreeze = false;
  int32_t gFreezeFrom = 1, gFreezeTo = 100;
  double gFreezeTemp = 12.34;
  int32_t gLogicMValue = 1;
  int32_t gLogicSource = 0;
  bool gSwapXZ = false;
  // Where and when a magnetic recorder (types 15 to 17) was deployed and retrieved; the drifts
  // follow from these on reading.
  MagneticFieldDefinition magneticField;
  std::vector<std::string> RecentMeasurements;
};

struct RecorderIniContext {
  int model = 0;
  bool pressureModel = false;  // gPressureTypes
  bool tiltCompType = false;   // IsTiltCompType
  bool loadCell = false;       // HasLoadCellSensor
  bool subTypeActive = false;
  int sensorMode = 0;
  bool multiMode = false;  // NmsMultiMode
  uint32_t maxMeas = 0;    // the model's maximum measurement count
  uint8_t modelStartDelay = 1;
  bool type0OldSerial = false, fwAbove12 = false;
  FormatSettings locale;
};

void WriteRecorderIni(platform::IniFile& ini, const RecorderIniSettings& s, const RecorderIniContext& c);
void ReadRecorderIni(const platform::IniFile& ini, RecorderIniSettings& s, const RecorderIniContext& c);
void WriteStatistics(platform::IniFile& ini, const RecorderIniSettings& s);

// Loads, reads and writes back also when reading fails; the axis swap is cleared either way.
void ReadRecorderIniFile(const std::string& fileName, RecorderIniSettings& s, const RecorderIniContext& c);
void WriteRecorderIniFile(const std::string& fileName, const RecorderIniSettings& s, const RecorderIniContext& c);

// Sequence reconversion numbers: [SeqReconNr], one key per sequence number.
int32_t ReadSequenceReconNr(const platform::IniFile& ini, int32_t sequenceNr);
void WriteSequenceReconNr(platform::IniFile& ini, int32_t sequenceNr, int32_t reconNr);
// The same on the recorder INI file itself. An error there does not stop the reconversion: it is
// told through `tell` as "<error class> error raised, with message : <text>", and the number read
// stays `current`.
int32_t ReadSeqRecIniFile(const std::string& fileName, int32_t sequenceNr, int32_t current,
                          const std::function<void(const std::string&)>& tell);
void WriteSeqRecIniFile(const std::string& fileName, int32_t sequenceNr, int32_t reconNr,
                        const std::function<void(const std::string&)>& tell);

// The template list is kept by the measurement setup (setup/template_list.h).

}  // namespace velmora
