/*
 * Moves one recorder's conversion corrections, limits and last-retrieval data between an open INI
 * and a RecorderIniSettings. Writing and reading each run in three stages, sensor keys, limit keys
 * and tail, and the model and flags in the context decide which key groups a stage touches. The
 * two directions mirror each other by hand, so a key name or condition changed on one side has to
 * be matched on the other. File-level wrappers add loading and storing around these stages, and
 * the sequence reconversion numbers have their own small path that reports errors instead of
 * throwing them.
 */
#include "shell/recorder_ini.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <initializer_list>

#include "core/model_set.h"
#include "core/ini_values.h"
#include "core/recorder_families.h"
#include "core/sensor_model_rows.h"
#include "core/shell_model_rows.h"
#include "core/setup_model_rows.h"
#include "platform/ini_file.h"
#include "shell/ini_date_time.h"
#include "shell/ini_lists.h"
#include "shell/type_ini.h"

namespace velmora {

using platform::IniFile;

namespace {

// These section names are part of the file format and are used for both writing and reading. A
// changed spelling would leave stored values unfound, and the readers would fall back to their
// defaults.
constexpr std::string_view kMeas = "Measurments";
constexpr std::string_view kOor = "OOR";
constexpr std::string_view kRecon = "LastReconUserDef";
constexpr std::string_view kFreeze = "FreezeDef";
constexpr std::string_view kMagField = "MagneticField";

// The compensation flag comes from the caller, while the activity models qualify by model number
// alone, so either one is enough.
bool HasTiltKeys(const RecorderIniContext& c) { return c.tiltCompType || IsActivityModel(c.model); }
// Wider than the pitch and roll models: a recorder with tilt keys gets the 2D keys written too.
// ReadSensorKeys tests IsPitchRollModel directly for its 2D block instead of using this.
bool Has2DKeys(const RecorderIniContext& c) { return IsPitchRollModel(c.model) || HasTiltKeys(c); }
// The QBX compass recorders keep a magnetic adjustment.
bool HasMagneticAdjustment(int model) { return IsCompassModel(model) && !IsTarvikTiltModel(model); }
// The sensor mode counts only while a sub type is active; mode 2 without one selects nothing.
bool HasPressureOnlyCorrection(const RecorderIniContext& c) { return c.subTypeActive && c.sensorMode == 2; }

// Builds a key from a channel prefix and a common ending: "T" and "AdjustOffsetOn" give
// "TAdjustOffsetOn". It returns a new string, so the result does not depend on the lifetime of the
// two views.
std::string K(std::string_view prefix, std::string_view key) { return std::string(prefix) + std::string(key); }

// One layout serves all channels, told apart by prefix alone ("T", "P", "Sal", "L", "LC"). A new
// channel needs a prefix that forms no key already used in this section.
void WriteOffset(IniFile& ini, std::string_view prefix, const RecorderIniOffset& o, bool withStartPoint,
                 const FormatSettings& fs) {
  ini.WriteBool(kMeas, K(prefix, "AdjustOffsetOn"), o.on);
  WriteFloat(ini, kMeas, K(prefix, "Adjust"), o.value, fs);
  ini.WriteBool(kMeas, K(prefix, "AdjusAtRetrieve"), o.onAtRetrieve);
  // The salinity call alone passes true here; the other channels get no start point key.
  if (withStartPoint) ini.WriteInteger(kMeas, K(prefix, "OffsetFromPoint"), o.startPoint);
}

// Counterpart of WriteOffset; withStartPoint must be the same for a channel in both calls. All
// three values are replaced even when the file lacks them, so nothing of an earlier recorder's
// offset survives.
void ReadOffset(const IniFile& ini, std::string_view prefix, RecorderIniOffset& o, bool withStartPoint,
                const FormatSettings& fs) {
  o.on = ini.ReadBool(kMeas, K(prefix, "AdjustOffsetOn"), false);
  o.value = ReadFloat(ini, kMeas, K(prefix, "Adjust"), -1, fs);
  o.onAtRetrieve = ini.ReadBool(kMeas, K(prefix, "AdjusAtRetrieve"), false);
  // Without its value an offset is not applied: the default of -1 would shift every value.
  if (!ini.ValueExists(kMeas, K(prefix, "Adjust"))) o.on = o.onAtRetrieve = false;
  // Without the flag the field keeps the value the caller passed in.
  if (withStartPoint) o.startPoint = ini.ReadInteger(kMeas, K(prefix, "OffsetFromPoint"), 1);
}

// The raw and the engineering limits have separate prefixes: "UDV" and "UUV" give UDVMax, UDVMin,
// UUVMax and UUVMin.
void WriteLimits(IniFile& ini, std::string_view dv, std::string_view uv, const UserLimits& l) {
  ini.WriteInteger(kOor, K(dv, "Max"), l.dvMax);
  ini.WriteInteger(kOor, K(dv, "Min"), l.dvMin);
  ini.WriteInteger(kOor, K(uv, "Max"), l.uvMax);
  ini.WriteInteger(kOor, K(uv, "Min"), l.uvMin);
}

// The raw limits are read as words because their fields are unsigned 16-bit. The engineering
// limits need signed integers, as the temperature minimum defaults to -5. Each missing key takes
// its own default, so a partly filled section still gives four values.
void ReadLimits(const IniFile& ini, std::string_view dv, std::string_view uv, UserLimits& l, const UserLimits& def) {
  l.dvMax = ini.ReadWord(kOor, K(dv, "Max"), def.dvMax);
  l.dvMin = ini.ReadWord(kOor, K(dv, "Min"), def.dvMin);
  l.uvMax = ini.ReadInteger(kOor, K(uv, "Max"), def.uvMax);
  l.uvMin = ini.ReadInteger(kOor, K(uv, "Min"), def.uvMin);
}

// Entry i names the key of gNLimits[i], so the order here has to follow the array's order.
constexpr const char* kNLimitKeys[6] = {"N_Xmin", "N_Xmax", "N_Ymin", "N_Ymax", "N_Zmin", "N_Zmax"};
// Minimum and maximum alternate, with each minimum at an even index. ReadSensorKeys relies on this
// when it picks a default by i % 2 and when it pairs entries 0 and 1, 2 and 3, 4 and 5.
constexpr const char* kMagLimitKeys[6] = {"Umin", "Umax", "Vmin", "Vmax", "Wmin", "Wmax"};
// Parallel to gStat: the first six keys are X to Z, the last six U to W. WriteStatistics stores
// all twelve, while ReadSensorKeys takes back the last six, starting at index 6.
constexpr const char* kStatKeys[12] = {"StatX_min", "StatX_max", "StatY_min", "StatY_max", "StatZ_min", "StatZ_max",
                                       "StatU_min", "StatU_max", "StatV_min", "StatV_max", "StatW_min", "StatW_max"};

// Temperature and the general correction switches are written for every model, the rest only where
// the model or context calls for it. A skipped group is not erased, so keys already in the INI
// stay there.
void WriteSensorKeys(IniFile& ini, const RecorderIniSettings& s, const RecorderIniContext& c) {
  const FormatSettings& fs = c.locale;
  WriteOffset(ini, "T", s.gOffsetT, false, fs);
  ini.WriteBool(kMeas, "TempOCRLinCalcOn", s.gLinEstT.on);
  ini.WriteBool(kMeas, "TempOCRLinCalcAtRetrieve", s.gLinEstT.onAtRetrieve);
  ini.WriteBool("Settings Temperature", "Disable inner temp correction", s.gDisableInnerTempCorrection);
  ini.WriteBool("Settings Pressure", "Disable pre temp correction", s.gDisablePreTempCorrection);
  ini.WriteBool("Settings Pressure", "Unit bar correction", s.gUnitBarCorrection);
  ini.WriteBool("Settings Pressure", "ATM correction", s.gAtmCorrection);
  if (c.pressureModel) {
    WriteOffset(ini, "P", s.gOffsetP, false, fs);
    ini.WriteBool(kMeas, "DensityAdjusAtRetrieve", s.gDensityAdjusAtRetrieve);
    ini.WriteBool(kMeas, "UseSWD", s.gUseSWD);
    ini.WriteBool(kMeas, "OCRLinCalcAtRetrieve", s.gOcrLinCalcAtRetrieve);
  }
  if (IsQbxConductivityModel(c.model)) {
    WriteOffset(ini, "Sal", s.gOffsetSal, true, fs);
    ini.WriteBool("Conversion", "ZeroOorSal", s.gZeroOorSal);
  }
  // The X and Y adjustments are shared fields: for a tilt recorder the same numbers go out here
  // under "Tilt-" and again below under "2D-". Z has a tilt key only.
  if (HasTiltKeys(c)) {
    WriteFloat(ini, kMeas, "Tilt-XAdjust", s.gXAdjust, fs);
    WriteFloat(ini, kMeas, "Tilt-YAdjust", s.gYAdjust, fs);
    WriteFloat(ini, kMeas, "Tilt-ZAdjust", s.gZAdjust, fs);
    ini.WriteBool(kMeas, "TiltAdjusAtRetrieve", s.gTiltAdjusAtRetrieve);
    ini.WriteBool(kMeas, "TiltNewOrigoRetrieve", s.gTiltNewOrigoRetrieve);
  }
  if (Has2DKeys(c)) {
    WriteFloat(ini, kMeas, "2D-XAdjust", s.gXAdjust, fs);
    WriteFloat(ini, kMeas, "2D-YAdjust", s.gYAdjust, fs);
    ini.WriteBool(kMeas, "2DAdjusAtRetrieve", s.g2DAdjusAtRetrieve);
    ini.WriteBool(kMeas, "NOrigoAtRetrieve", s.gMagneticNOrigoAtRetrieve);
    for (std::size_t i = 0; i < 6; ++i) ini.WriteInteger(kMeas, kNLimitKeys[i], s.gNLimits[i]);
  }
  if (HasMagneticAdjustment(c.model)) {
    WriteFloat(ini, kMeas, "Magnetic-Adjust", s.gMagneticAdjustValue, fs);
    ini.WriteBool(kMeas, "MagneticAdjusAtRetrieve", s.gMagneticAdjusAtRetrieve);
    ini.WriteBool(kMeas, "MagneticNOrigoAtRetrieve", s.gMagneticNOrigoAtRetrieve);
    for (std::size_t i = 0; i < 6; ++i) ini.WriteInteger(kMeas, kMagLimitKeys[i], s.gMagLimits[i]);
  }
  // The heading correction reuses the magnetic adjustment's value and switch under its own keys.
  // Both model groups therefore work on the same fields, and no separate heading value exists in
  // the settings.
  if (HasHeadingCorrection(c.model)) {
    WriteFloat(ini, kMeas, "Head-Adjust", s.gMagneticAdjustValue, fs);
    ini.WriteBool(kMeas, "Head-AdjusAtRetrieve", s.gMagneticAdjusAtRetrieve);
  }
  if (HasPressureOnlyCorrection(c)) {
    ini.WriteBool(kMeas, "TempCorPonly", s.gTempCorPonly);
    WriteFloat(ini, kMeas, "JustPTref", s.gJustPTref, fs);
  }
  if (IsCtSubTypeModel(c.model) && c.subTypeActive && (c.sensorMode == 3 || c.sensorMode == 4))
    WriteFloat(ini, kMeas, "CTPref", s.gCTPref, fs);
}

void WriteLimitKeys(IniFile& ini, const RecorderIniSettings& s, const RecorderIniContext& c) {
  // Zero is also what ReadLimitKeys assumes when the key is missing, so a recorder that never had
  // a positive value needs no key. A value of zero or less leaves an existing key as it is.
  if (s.NmsMeasDD > 0) ini.WriteInteger("Communication", "NmsMeasDD", s.NmsMeasDD);
  ini.WriteBool(kOor, "Show", s.gOorShow);
  ini.WriteInteger(kOor, "UOR", s.gOorUor);
  WriteLimits(ini, "UDV", "UUV", s.temperature);
  if (c.pressureModel) WriteLimits(ini, "UPDV", "UPUV", s.pressure);
  // The light and load cell offsets are written in this stage, not with the other offsets, and
  // ReadLimitKeys reads them in the matching place. Their values go to the measurement section,
  // not to the limits section.
  if (IsBirdModel(c.model)) {
    WriteOffset(ini, "L", s.gOffsetL, false, c.locale);
    ini.WriteBool(kMeas, "LightOCRLinCalcAtRetrieve", s.gLightOcrLinCalcAtRetrieve);
  }
  if (c.loadCell) WriteOffset(ini, "LC", s.gOffsetLC, false, c.locale);
  if (IsQbxConductivityModel(c.model)) {
    WriteLimits(ini, "UCDV", "UCUV", s.conductivity);
    ini.WriteInteger(kOor, "USUVMax", s.salinityUvMax);
    ini.WriteInteger(kOor, "USUVMin", s.salinityUvMin);
  }
  if (IsTwoAxisModel(c.model)) {
    WriteLimits(ini, "UXDV", "UXUV", s.angleX);
    WriteLimits(ini, "UYDV", "UYUV", s.angleY);
  }
}

// Stores the inputs of the field definition only. The drifts are derived from them, so they get no
// keys and are worked out again after reading.
void WriteMagneticField(IniFile& ini, const MagneticFieldDefinition& d, const FormatSettings& fs) {
  WriteFloat(ini, kMagField, "DeployLatitude", double(d.gMagDeployLatitude), fs);
  WriteFloat(ini, kMagField, "RetrieveLatitude", double(d.gMagRetrieveLatitude), fs);
  ini.WriteString(kMagField, "DeployTime", IniDateTimeText(d.gMagDeployTime));
  ini.WriteString(kMagField, "RetrieveTime", IniDateTimeText(d.gMagRetrieveTime));
  WriteFloat(ini, kMagField, "DeployField", double(d.gMagDeployField), fs);
  WriteFloat(ini, kMagField, "RetrieveField", double(d.gMagRetrieveField), fs);
  ini.WriteBool(kMagField, "UsePosition", d.gMagFieldDefOn);
  ini.WriteBool(kMagField, "TempCorrection", d.gMagCorrOn);
  ini.WriteInteger(kMagField, "UserField", d.gMagFieldUser);
  ini.WriteBool(kMagField, "UseUserField", d.gMagFieldUseUser);
}

void ReadMagneticField(const IniFile& ini, MagneticFieldDefinition& d, const FormatSettings& fs) {
  // A freshly built definition supplies the defaults, so they are kept in one place and a missing
  // key resets its field instead of keeping what d held before.
  const MagneticFieldDefinition def;
  d.gMagDeployLatitude = ReadFloat(ini, kMagField, "DeployLatitude", double(def.gMagDeployLatitude), fs);
  d.gMagRetrieveLatitude = ReadFloat(ini, kMagField, "RetrieveLatitude", double(def.gMagRetrieveLatitude), fs);
  d.gMagDeployTime = ReadIniDateTime(ini, kMagField, "DeployTime", def.gMagDeployTime, fs);
  d.gMagRetrieveTime = ReadIniDateTime(ini, kMagField, "RetrieveTime", def.gMagRetrieveTime, fs);
  d.gMagDeployField = ReadFloat(ini, kMagField, "DeployField", double(def.gMagDeployField), fs);
  d.gMagRetrieveField = ReadFloat(ini, kMagField, "RetrieveField", double(def.gMagRetrieveField), fs);
  d.gMagFieldDefOn = ini.ReadBool(kMagField, "UsePosition", def.gMagFieldDefOn);
  d.gMagCorrOn = ini.ReadBool(kMagField, "TempCorrection", def.gMagCorrOn);
  // Read as a word, unlike the plain integer used for writing.
  d.gMagFieldUser = ini.ReadWord(kMagField, "UserField", def.gMagFieldUser);
  d.gMagFieldUseUser = ini.ReadBool(kMagField, "UseUserField", def.gMagFieldUseUser);
  // Has to come after all the fields are read, because the drifts are computed from them; moved
  // earlier, they would describe the previous definition.
  ComputeMagneticFieldDrifts(d);
}

// Holds the last reconversion range and the keys of special models. The start date and start time
// are two separate values with a key each, while the transmission moment is one combined value.
void WriteTail(IniFile& ini, const RecorderIniSettings& s, const RecorderIniContext& c) {
  ini.WriteInteger(kRecon, "StartNr", s.gLastReconStartNr);
  ini.WriteInteger(kRecon, "EndNr", s.gLastReconEndNr);
  ini.WriteString(kRecon, "StartDate", IniDateText(s.gLastReconStartDate));
  ini.WriteString(kRecon, "StartTime", IniTimeText(s.gLastReconStartTime));
  if (IsTelemetryTransmitterModel(c.model))
    ini.WriteString(kRecon, "TransmissionDateTime", IniDateTimeText(s.gTransmissionDateTime));
  if (IsLogicModel(c.model)) ini.WriteInteger("LogicLevel", "MValue", s.gLogicMValue);
  if (c.pressureModel) {
    ini.WriteBool(kFreeze, "UseFreeze", s.gUseFreeze);
    ini.WriteInteger(kFreeze, "From", s.gFreezeFrom);
    ini.WriteInteger(kFreeze, "To", s.gFreezeTo);
    WriteFloat(ini, kFreeze, "Temp", s.gFreezeTemp, c.locale);
  }
  if (IsMagneticFieldModel(c.model)) WriteMagneticField(ini, s.magneticField, c.locale);
  WriteRecentList(ini, "History", "LastMeasurement", s.RecentMeasurements, kRecentListMax);
}

// A group that does not apply to the model is skipped without resetting its fields, so they keep
// what the caller passed in. Start from a fresh RecorderIniSettings when values of another
// recorder must not remain.
void ReadSensorKeys(const IniFile& ini, RecorderIniSettings& s, const RecorderIniContext& c) {
  const FormatSettings& fs = c.locale;
  ReadOffset(ini, "T", s.gOffsetT, false, fs);
  s.gLinEstT.on = ini.ReadBool(kMeas, "TempOCRLinCalcOn", false);
  s.gLinEstT.onAtRetrieve = ini.ReadBool(kMeas, "TempOCRLinCalcAtRetrieve", false);
  const bool type26 = HasInnerTemperatureCorrectionSwitch(c.model);
  // For models without the switch the left side is true and the file is not consulted: the inner
  // correction is disabled whatever the key says. With the switch, a missing key also means
  // disabled. The next assignment works the same way.
  s.gDisableInnerTempCorrection =
      !type26 || ini.ReadBool("Settings Temperature", "Disable inner temp correction", true);
  s.gDisablePreTempCorrection = !type26 || ini.ReadBool("Settings Pressure", "Disable pre temp correction", true);
  if (c.pressureModel) {
    ReadOffset(ini, "P", s.gOffsetP, false, fs);
    s.gDensityAdjusAtRetrieve = ini.ReadBool(kMeas, "DensityAdjusAtRetrieve", true);
    s.gUseSWD = ini.ReadBool(kMeas, "UseSWD", true);
    s.gOcrLinCalcAtRetrieve = ini.ReadBool(kMeas, "OCRLinCalcAtRetrieve", false);
  }
  if (IsQbxConductivityModel(c.model)) {
    ReadOffset(ini, "Sal", s.gOffsetSal, true, fs);
    s.gZeroOorSal = ini.ReadBool("Conversion", "ZeroOorSal", false);
  }
  if (HasTiltKeys(c)) {
    s.gXAdjust = ReadFloat(ini, kMeas, "Tilt-XAdjust", 0, fs);
    s.gYAdjust = ReadFloat(ini, kMeas, "Tilt-YAdjust", 0, fs);
    s.gZAdjust = ReadFloat(ini, kMeas, "Tilt-ZAdjust", 0, fs);
    // One stored switch sets two fields: the choice for the next retrieval and the one in force
    // now. The same double assignment is used for the 2D, magnetic and heading switches below.
    s.gTiltAdjusAtRetrieve = s.gTiltAdjust = ini.ReadBool(kMeas, "TiltAdjusAtRetrieve", false);
    s.gTiltNewOrigoRetrieve = s.gTiltNewOrigo = ini.ReadBool(kMeas, "TiltNewOrigoRetrieve", false);
  }
  // Runs after the tilt block and fills the same X and Y fields, so for a model that passes both
  // tests the 2D values are the ones that stay.
  if (IsPitchRollModel(c.model)) {
    s.gXAdjust = ReadFloat(ini, kMeas, "2D-XAdjust", 0, fs);
    s.gYAdjust = ReadFloat(ini, kMeas, "2D-YAdjust", 0, fs);
    s.g2DAdjusAtRetrieve = s.g2DAdjust = ini.ReadBool(kMeas, "2DAdjusAtRetrieve", false);
  }
  if (HasMagneticAdjustment(c.model)) {
    s.gMagneticAdjustValue = ReadFloat(ini, kMeas, "Magnetic-Adjust", 0, fs);
    s.gMagneticAdjusAtRetrieve = s.gMagneticAdjust = ini.ReadBool(kMeas, "MagneticAdjusAtRetrieve", false);
    s.gMagneticNOrigoAtRetrieve = s.gMagneticNOrigo = ini.ReadBool(kMeas, "MagneticNOrigoAtRetrieve", false);
    // Even entries are minimums and default to 15000, odd ones are maximums and default to 25000.
    for (std::size_t i = 0; i < 6; ++i)
      s.gMagLimits[i] = ini.ReadWord(kMeas, kMagLimitKeys[i], i % 2 == 0 ? 15000 : 25000);
    const auto& l = s.gMagLimits;
    // The midpoints and spans are not stored but derived from the limits just read. With 15000 and
    // 25000 the midpoint is 20000 and the span 10000. The sum is formed as int, so two 16-bit
    // limits cannot overflow it, and an odd sum is rounded down.
    s.gUMid = (l[0] + l[1]) / 2;
    // Taking the absolute value keeps the span positive when the limits are stored in reverse:
    // 25000 and 15000 still give 10000.
    s.gUSpan = std::abs(int32_t(l[1]) - int32_t(l[0]));
    s.gVMid = (l[2] + l[3]) / 2;
    s.gVSpan = std::abs(int32_t(l[3]) - int32_t(l[2]));
    s.gWMid = (l[4] + l[5]) / 2;
    s.gWSpan = std::abs(int32_t(l[5]) - int32_t(l[4]));
    // The order is U, V, W with minimum before maximum. The W maximum is 17000 here, not the 25000
    // of the limits above, and it agrees with the initial value of gStat.
    static constexpr uint16_t kStatDefaults[6] = {15000, 25000, 15000, 25000, 15000, 17000};
    // Index 6 skips the X to Z half in both arrays; those six entries of gStat are left unchanged.
    for (std::size_t i = 0; i < 6; ++i) s.gStat[6 + i] = ini.ReadWord(kMeas, kStatKeys[6 + i], kStatDefaults[i]);
  }
  // Fills the same value and switches as the magnetic block above, so it would replace them for a
  // model that belongs to both groups.
  if (HasHeadingCorrection(c.model)) {
    s.gMagneticAdjustValue = ReadFloat(ini, kMeas, "Head-Adjust", 0, fs);
    s.gMagneticAdjusAtRetrieve = s.gMagneticAdjust = ini.ReadBool(kMeas, "Head-AdjusAtRetrieve", false);
  }
  if (HasPressureOnlyCorrection(c)) {
    s.gTempCorPonly = ini.ReadBool(kMeas, "TempCorPonly", false);
    s.gJustPTref = ReadFloat(ini, kMeas, "JustPTref", 20.0, fs);
  }
  if (IsCtSubTypeModel(c.model) && c.subTypeActive && c.sensorMode > 2)
    s.gCTPref = ReadFloat(ini, kMeas, "CTPref", 0, fs);
}

// The limit defaults are given in the order of UserLimits: raw maximum, raw minimum, engineering
// maximum, engineering minimum. For temperature that is 4090, 10, 55 and -5. They repeat the
// initial values in RecorderIniSettings, so change both together.
void ReadLimitKeys(const IniFile& ini, RecorderIniSettings& s, const RecorderIniContext& c) {
  s.NmsMeasDD = ini.ReadInteger("Communication", "NmsMeasDD", 0);
  // This context exists only to carry the start delay inputs into ExtraStartDelay; the fields not
  // set here keep their defaults.
  TypeIniContext delay;
  delay.model = c.model;
  delay.modelStartDelay = c.modelStartDelay;
  delay.type0OldSerial = c.type0OldSerial;
  delay.fwAbove12 = c.fwAbove12;
  // The extra delay has no key of its own. It is derived on every read from NmsMeasDD, which must
  // therefore be read first.
  s.NmsExtraDelay = ExtraStartDelay(s.NmsMeasDD, delay);
  s.gOorShow = ini.ReadBool(kOor, "Show", false);
  s.gOorUor = ini.ReadByte(kOor, "UOR", 0);
  ReadLimits(ini, "UDV", "UUV", s.temperature, {4090, 10, 55, -5});
  if (c.pressureModel) ReadLimits(ini, "UPDV", "UPUV", s.pressure, {4090, 10, 900, 0});
  if (IsBirdModel(c.model)) {
    ReadOffset(ini, "L", s.gOffsetL, false, c.locale);
    s.gLightOcrLinCalcAtRetrieve = ini.ReadBool(kMeas, "LightOCRLinCalcAtRetrieve", false);
  }
  if (c.loadCell) ReadOffset(ini, "LC", s.gOffsetLC, false, c.locale);
  if (IsQbxConductivityModel(c.model)) {
    ReadLimits(ini, "UCDV", "UCUV", s.conductivity, {4090, 10, 70, 4});
    s.salinityUvMax = ini.ReadInteger(kOor, "USUVMax", 50);
    s.salinityUvMin = ini.ReadInteger(kOor, "USUVMin", 2);
  }
  if (IsTwoAxisModel(c.model)) {
    ReadLimits(ini, "UXDV", "UXUV", s.angleX, {4090, 10, 180, 0});
    ReadLimits(ini, "UYDV", "UYUV", s.angleY, {4090, 10, 180, 0});
  }
}

void ReadTail(const IniFile& ini, RecorderIniSettings& s, const RecorderIniContext& c) {
  // Not a stored setting: every read switches back to reconverting all measurements, even when the
  // file holds a narrower range.
  s.gReconAllMeasLast = true;
  s.gLastReconStartNr = ini.ReadInteger(kRecon, "StartNr", 1);
  // Without stored numbers the range runs from 1 to the model's maximum count, which covers a full
  // recorder.
  s.gLastReconEndNr = ini.ReadInteger(kRecon, "EndNr", int32_t(c.maxMeas));
  s.gLastReconStartDate = ReadIniDate(ini, kRecon, "StartDate", 2000.0, c.locale);
  s.gLastReconStartTime = ReadIniTime(ini, kRecon, "StartTime", 0, c.locale);
  if (IsTelemetryTransmitterModel(c.model))
    s.gTransmissionDateTime = ReadIniDateTime(ini, kRecon, "TransmissionDateTime", 0, c.locale);
  // MValue wins when it is present. Otherwise it is derived from the Value key by integer
  // division: a Value of 55 gives 5, and with neither key the default of 10 gives 1. In multi mode
  // both logic fields stay as the caller left them.
  if (IsLogicModel(c.model) && !c.multiMode) {
    const int32_t value = ini.ReadInteger("LogicLevel", "Value", 10);
    s.gLogicMValue = ini.ReadInteger("LogicLevel", "MValue", value / 10);
    s.gLogicSource = 1;
  }
  if (c.pressureModel) {
    s.gUseFreeze = ini.ReadBool(kFreeze, "UseFreeze", false);
    s.gFreezeFrom = ini.ReadInteger(kFreeze, "From", 1);
    s.gFreezeTo = ini.ReadInteger(kFreeze, "To", 100);
    s.gFreezeTemp = ReadFloat(ini, kFreeze, "Temp", 12.34, c.locale);
  }
  if (IsMagneticFieldModel(c.model)) ReadMagneticField(ini, s.magneticField, c.locale);
  s.RecentMeasurements = ReadRecentList(ini, "History", "LastMeasurement", kRecentListMax);
}

}  // namespace

// Takes the path and retrieval numbers from the current-state fields, not from those
// ReadRecorderIni fills. After a read, the caller has to take the read values over first, or the
// write puts the older state back into the INI. The statistics are not included; WriteStatistics
// stores them.
void WriteRecorderIni(IniFile& ini, const RecorderIniSettings& s, const RecorderIniContext& c) {
  ini.WriteString("Path", "DataPath", s.DataPath);
  ini.WriteInteger(kMeas, "LastUplSeqNr", s.LastUplMeasNr);
  ini.WriteInteger(kMeas, "LastUplNrData", s.gLastUplNrData);
  ini.WriteInteger(kMeas, "LastUplNrByte", s.gLastUplNrByte);
  WriteSensorKeys(ini, s, c);
  WriteLimitKeys(ini, s, c);
  WriteTail(ini, s, c);
}

// The path and the retrieval numbers land in separate fields, so reading does not disturb the
// current state until the caller adopts them. The three stages below write straight into the
// settings.
void ReadRecorderIni(const IniFile& ini, RecorderIniSettings& s, const RecorderIniContext& c) {
  s.gRecorderDataPath = ini.ReadString("Path", "DataPath", "");
  s.TestLastUplMeasNr = uint32_t(ini.ReadInteger(kMeas, "LastUplSeqNr", 0));
  s.readLastUplNrData = ini.ReadInteger(kMeas, "LastUplNrData", 0);
  s.readLastUplNrByte = ini.ReadInteger(kMeas, "LastUplNrByte", 0);
  ReadSensorKeys(ini, s, c);
  ReadLimitKeys(ini, s, c);
  ReadTail(ini, s, c);
}

// Kept apart from WriteRecorderIni, so saving the settings does not touch the stored statistics.
// All twelve values are written whatever the model.
void WriteStatistics(IniFile& ini, const RecorderIniSettings& s) {
  for (std::size_t i = 0; i < 12; ++i) ini.WriteInteger(kMeas, kStatKeys[i], s.gStat[i]);
}

void ReadRecorderIniFile(const std::string& fileName, RecorderIniSettings& s, const RecorderIniContext& c) {
  // The destructor does the clearing, so it happens on a normal return and also when an exception
  // leaves the function. In the second case the settings may be partly read, as there is no
  // rollback.
  struct ClearSwap {
    RecorderIniSettings& s;
    ~ClearSwap() { s.gSwapXZ = false; }
  } clear{s};
  platform::UpdateIniFile(fileName, [&](IniFile& ini) { ReadRecorderIni(ini, s, c); });
}

// Updates the existing file instead of building a new one, so keys this code does not write, such
// as the sequence reconversion numbers, are kept. Unlike WriteSeqRecIniFile it catches nothing,
// and errors reach the caller.
void WriteRecorderIniFile(const std::string& fileName, const RecorderIniSettings& s, const RecorderIniContext& c) {
  platform::UpdateIniFile(fileName, [&](IniFile& ini) { WriteRecorderIni(ini, s, c); });
}

// The key is the plain decimal number, so sequence 12 is found under "12". A sequence without a
// key gives 0.
int32_t ReadSequenceReconNr(const IniFile& ini, int32_t sequenceNr) {
  return ini.ReadInteger("SeqReconNr", std::to_string(sequenceNr), 0);
}

void WriteSequenceReconNr(IniFile& ini, int32_t sequenceNr, int32_t reconNr) {
  ini.WriteInteger("SeqReconNr", std::to_string(sequenceNr), reconNr);
}

namespace {

// The typeid of a reference to a polymorphic class gives the class actually thrown, not
// std::exception. A std::runtime_error with the text "x" becomes "std::runtime_error error raised,
// with message : x".
std::string ErrorRaisedText(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // __cxa_demangle returns a buffer from malloc that the caller owns, so it has to be released
  // with free, not delete. Passing free as the deleter also covers an exception while the text is
  // put together.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
  // When demangling fails the raw type name is used, so a message is still produced.
  return std::string(status == 0 && name ? name.get() : mangled) + " error raised, with message : " + error.what();
}

}  // namespace

// Opens the file for reading only and does not write it back, unlike ReadRecorderIniFile. A
// missing key is no error and gives 0; current is returned only after an exception. tell must hold
// a callable, because calling an empty std::function would itself throw from the handler.
int32_t ReadSeqRecIniFile(const std::string& fileName, int32_t sequenceNr, int32_t current,
                          const std::function<void(const std::string&)>& tell) {
  try {
    return ReadSequenceReconNr(platform::IniFile(fileName), sequenceNr);
  } catch (const std::exception& e) {
    tell(ErrorRaisedText(e));
    return current;
  }
}

void WriteSeqRecIniFile(const std::string& fileName, int32_t sequenceNr, int32_t reconNr,
                        const std::function<void(const std::string&)>& tell) {
  try {
    // Loading, changing and storing all happen inside this call, so an error in any of these steps
    // reaches the handler below. Exceptions not derived from std::exception still pass through to
    // the caller.
    platform::UpdateIniFile(fileName, [&](platform::IniFile& ini) { WriteSequenceReconNr(ini, sequenceNr, reconNr); });
  } catch (const std::exception& e) {
    tell(ErrorRaisedText(e));
  }
}

}  // namespace velmora
