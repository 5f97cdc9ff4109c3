/*
 * Writes a recorder model's settings to an INI file and reads them back; the measurement
 * definition goes through the globals gMeasurementDefinition and gContinuousPeriod instead of the
 * settings struct. WriteTypeIni and ReadTypeIni call one helper per group of sections, and the
 * file variants run them inside platform::UpdateIniFile. Reading takes the general settings first,
 * then resets the definition before reading its keys, because its current values serve as
 * defaults, and ends with formats and history. The context decides which groups apply to the
 * model.
 */
#include "shell/type_ini.h"

#include <stdexcept>

#include "calibration/activity_category.h"
#include "core/features.h"
#include "core/measurement_definition.h"
#include "core/number_text.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"
#include "platform/ini_file.h"
#include "shell/ini_date_time.h"
#include "shell/ini_lists.h"
#include "shell/port_device.h"

namespace velmora {

using platform::IniFile;

namespace {

// Appends the number to the key, so N("Dh", 3) gives Dh3. Numbers in the file start at 1, which is
// why most array accesses beside it subtract 1.
std::string N(const char* key, int i) { return key + std::to_string(i); }

constexpr int kIntervalTypes = 7;
// The steps sit at indexes 1 to 14 of NmsIntSeq, without the subtraction used for the interval
// types, so that array needs at least 15 elements.
constexpr int kIntervalSequenceSteps = 14;

// The port is stored as the number the files have always held, or as a device path.
void WritePort(IniFile& ini, const std::string& setting) {
  // The test has to come first: the branch below dereferences the parse result directly and relies
  // on the setting being a number.
  if (IsPortNumber(setting))
    ini.WriteInteger("Communication", "Port", *platform::ParseIniInteger(setting));
  else
    ini.WriteString("Communication", "Port", PortDevicePath(setting));
}

// Gives 0 for an inner temperature model or the atFennick edition, otherwise 1. FormatDefault uses
// it when the file has no PU key.
uint8_t DefaultPressureUnit(const TypeIniContext& c) {
  return (IsInnerTemperatureModel(c.model) || c.edition == atFennick) ? 0 : 1;
}

// --- writing -----------------------------------------------------------------

void WriteConversion(IniFile& ini, const TypeIniSettings& s, const TypeIniContext& c) {
  // A semicolon follows each level, the last one too: 20000, 1000 and 5 become 20000;1000;5; here.
  // ReadActivityCategory splits at the same character and parses with the same locale, so both
  // have to stay matched on the two sides.
  std::string levels;
  for (double level : s.gActivityCategory) levels += FloatToStr(level, c.locale) + ";";
  ini.WriteString("Conversion", "ActivityCategory", levels);
  ini.WriteBool("Conversion", "ZeroNegativePressure", s.gZeroNegativePressure);
  ini.WriteBool("Conversion", "ZeroNegativeConductivity", s.gZeroNegativeConductivity);
  ini.WriteBool("Nms", "Batt100", s.gBatt100);
  ini.WriteBool("Nms", "Simple", s.NmsSimple);
}

void WriteCommunication(IniFile& ini, const TypeIniSettings& s, const TypeIniContext& c) {
  const CommunicationSettings& k = s.communication;
  WritePort(ini, k.gComPortNr);
  ini.WriteInteger("Communication", "Retrys", k.gConnectRetries);
  ini.WriteInteger("Communication", "DelBRetrys", k.gConnectRetryDelay);
  ini.WriteInteger("Communication", "CommandTout", k.gCommandTimeout);
  ini.WriteInteger("Communication", "PowOn", k.gPowerOnDelay);
  ini.WriteInteger("Communication", "Mclr", k.gMclrTime);
  ini.WriteInteger("Communication", "AMclr", k.gAfterMclrDelay);
  ini.WriteInteger("Communication", "AF0D", k.gCommandDelay);
  ini.WriteInteger("Communication", "NmsDD", c.modelStartDelay);
  // Only a positive measurement is written. With 0 the key is not touched, so a value already held
  // by the INI object stays and can still feed ExtraStartDelay at the next read. Reading does not
  // fill NmsMeasDD itself.
  if (s.NmsMeasDD > 0) ini.WriteInteger("Communication", "NmsMeasDD", s.NmsMeasDD);
}

void WritePathAndDef(IniFile& ini, const TypeIniSettings& s) {
  ini.WriteString("Path", "UserDataDirectory", s.UserDataPath);
  ini.WriteString("Path", "UserDataDirIndentity", s.UserPathIdentity);
  ini.WriteInteger("Path", "UserPathIndex", s.UserPathIndex);
  ini.WriteBool("Def", "UserDef", s.UserDefOn);
  ini.WriteBool("Def", "UserSubDir", s.gUserSubDir);
  ini.WriteBool("Def", "After DR", s.gAfterDR);
  ini.WriteBool("Def", "M-intervals", gMeasurementDefinition.NmsMultiInterval);
  ini.WriteInteger("Def", "AutoDataRetrieve", s.gAutoDataRetrieve);
  ini.WriteBool("Def", "After DR View", s.gAfterDRView);
  ini.WriteBool("Def", "After Recon View DAT", s.gAfterReconViewDAT);
  ini.WriteBool("Def", "After Recon View TSD", s.gAfterReconViewTSD);
  ini.WriteBool("Def", "After Recon View ROC", s.gAfterReconViewROC);
  ini.WriteBool("Def", "After SS View", s.gAfterSSView);
}

// The context decides which optional [MI] keys are written. For a group that does not apply,
// nothing is written and nothing is removed.
void WriteDefinition(IniFile& ini, const TypeIniContext& c) {
  const TMeasurementDefinition& d = gMeasurementDefinition;
  ini.WriteInteger("MMS", "Igps", d.NmsGpsInterval);
  ini.WriteInteger("SI", "h", d.NmsSiH);
  ini.WriteInteger("SI", "m", d.NmsSiM);
  ini.WriteInteger("SI", "s", d.NmsSiS);
  ini.WriteInteger("SI", "g", d.NmsSiG);
  ini.WriteInteger("SI", "Primary", d.NmsSiPrimary);
  ini.WriteInteger("SI", "N", d.NmsSiN);
  if (c.altEncoder) {
    // Rows are the two alternating intervals, columns h, m, s and n, so alt[1][0] is written as
    // h2. The pointer table in ReadDefinition must keep the same column order.
    const uint16_t alt[2][4] = {{d.NmsMiH1, d.NmsMiM1, d.NmsMiS1, d.NmsMiN1},
                                {d.NmsMiH2, d.NmsMiM2, d.NmsMiS2, d.NmsMiN2}};
    for (int i = 0; i < 2; ++i) {
      ini.WriteInteger("MI", N("h", i + 1), alt[i][0]);
      ini.WriteInteger("MI", N("m", i + 1), alt[i][1]);
      ini.WriteInteger("MI", N("s", i + 1), alt[i][2]);
      ini.WriteInteger("MI", N("n", i + 1), alt[i][3]);
    }
  }
  if (c.powOnType) {
    for (int i = 1; i <= kIntervalTypes; ++i) {
      const TMeasIT& it = d.NmsMeasITs[std::size_t(i - 1)];
      ini.WriteInteger("MI", N("Dh", i), it.H);
      ini.WriteInteger("MI", N("Dm", i), it.M);
      ini.WriteInteger("MI", N("Ds", i), it.S);
      ini.WriteInteger("MI", N("Dn", i), it.N);
      ini.WriteInteger("MI", N("Dg", i), it.G);
      ini.WriteInteger("MI", N("Prim", i), d.NmsMeasPrim[std::size_t(i - 1)]);
    }
    for (int i = 1; i <= kIntervalSequenceSteps; ++i) ini.WriteInteger("MI", N("DIS", i), d.NmsIntSeq[std::size_t(i)]);
  }
  if (c.continuousSupported) {
    for (int i = 1; i <= kIntervalTypes; ++i)
      ini.WriteBool("MI", N("ContinuousMeasurement_", i),
                    d.NmsMeasITs[std::size_t(i - 1)].Settings.ContinuousMeasurement);
    ini.WriteBool("MI", "ContinuousMeasurement_Single", d.gContinuousSingle != 0);
    ini.WriteInteger("MI", "ContinuousMeasurement_Length", gContinuousPeriod);
  }
  if (c.saveBufferSupported)
    for (int i = 1; i <= kIntervalTypes; ++i)
      ini.WriteBool("MI", N("ECG_", i), d.NmsMeasITs[std::size_t(i - 1)].Settings.SaveBuff);
}

void WriteGps(IniFile& ini) {
  const TMeasurementDefinition& d = gMeasurementDefinition;
  ini.WriteInteger("GPS", "Good", d.NmsGpsGood);
  ini.WriteInteger("GPS", "AG", d.NmsGpsAG);
  ini.WriteInteger("GPS", "DoSI", d.NmsGpsDoSI);
  ini.WriteBool("GPS", "Prim", d.NmsGpsPrim);
  ini.WriteInteger("GPS", "Cor-H", d.gGpsCor.CorH);
  ini.WriteInteger("GPS", "Cor-M", d.gGpsCor.CorM);
  ini.WriteInteger("GPS", "Cor-N0", d.gGpsCor.CorN0);
  ini.WriteInteger("GPS", "Cor-N1", d.gGpsCor.CorN1);
  ini.WriteInteger("GPS-SI", "h", d.gGpsSi.h);
  ini.WriteInteger("GPS-SI", "m", d.gGpsSi.m);
  ini.WriteInteger("GPS-SI", "s", d.gGpsSi.s);
  ini.WriteInteger("GPS-SI", "n", d.gGpsSi.n);
  for (int i = 1; i <= kIntervalTypes; ++i) {
    const std::size_t k = std::size_t(i - 1);
    ini.WriteBool("MGPS", N("Prim", i), d.gMgpsPrim[k]);
    ini.WriteInteger("MGPS", N("SIDef", i), d.gMgpsSiDef[k]);
    ini.WriteInteger("MGPS", N("AG", i), d.gMgpsAG[k]);
    ini.WriteInteger("MGPS", N("Cor-H", i), d.gMgpsCor[k].CorH);
    ini.WriteInteger("MGPS", N("Cor-M", i), d.gMgpsCor[k].CorM);
    ini.WriteInteger("MGPS", N("Cor-N0", i), d.gMgpsCor[k].CorN0);
    ini.WriteInteger("MGPS", N("Cor-N1", i), d.gMgpsCor[k].CorN1);
  }
}

// Ties a key in [Formats] to the member it fills, so one table serves the writing loop, the
// reading loop and the defaults. A new format choice needs its field in FormatChoices and a row in
// the table.
struct FormatKey {
  const char* key;
  uint8_t FormatChoices::*field;
};

constexpr FormatKey kFormatKeys[] = {
    {"TU", &FormatChoices::TU},       {"TD", &FormatChoices::TD},     {"TiU", &FormatChoices::TiU},
    {"TiD", &FormatChoices::TiD},     {"PU", &FormatChoices::PU},     {"PD", &FormatChoices::PD},
    {"SD", &FormatChoices::SD},       {"CD2", &FormatChoices::CD2},   {"VD", &FormatChoices::VD},
    {"PuD", &FormatChoices::PuD},     {"Co2D", &FormatChoices::Co2D}, {"AD", &FormatChoices::AD},
    {"CU", &FormatChoices::CU},       {"CD", &FormatChoices::CD},     {"LU", &FormatChoices::LU},
    {"LD", &FormatChoices::LD},       {"DP", &FormatChoices::DP},     {"DF", &FormatChoices::DF},
    {"DS", &FormatChoices::DS},       {"TS", &FormatChoices::TS},     {"FS", &FormatChoices::FS},
    {"D&TT", &FormatChoices::DandTT},
};

// Finds the default by key text, comparing through string_view because comparing the char pointers
// would test addresses. PU is handled before the table since its default depends on model and
// edition. The others come from a default-constructed FormatChoices, so TU gives 0 and TD gives 2.
uint8_t FormatDefault(const char* key, const TypeIniContext& c) {
  static const FormatChoices defaults;
  if (std::string_view(key) == "PU") return DefaultPressureUnit(c);
  for (const FormatKey& k : kFormatKeys)
    if (std::string_view(k.key) == key) return defaults.*k.field;
  return 0;
}

void WriteRest(IniFile& ini, const TypeIniSettings& s, const TypeIniContext& c) {
  for (const FormatKey& k : kFormatKeys) ini.WriteInteger("Formats", k.key, s.formats.*k.field);
  ini.WriteBool("TSD", "Make", s.gTsdMake);
  ini.WriteBool("TSD", "IES", s.gTsdIES);
  ini.WriteInteger("TSD", "IS", s.gTsdIS);
  ini.WriteBool("ROC", "Make", s.gRocMake);
  ini.WriteBool("ROC", "m", s.gRocM);
  ini.WriteInteger("ROC", "TU", s.gRocTU);
  ini.WriteInteger("ROC", "Unit", s.gRocUnit);
  ini.WriteString("NMS", "LSdate", IniDateText(gMeasurementDefinition.NmsDefaultStartDate));
  ini.WriteString("NMS", "LStime", IniTimeText(gMeasurementDefinition.NmsDefaultStartTime));
  if (c.edition == atFennick) ini.WriteInteger("PU", "Limit", s.gPuLimit);
  ini.WriteBool("Reconv", "Copy", s.gReconvCopy);
  WriteRecentList(ini, "History", "LastRecorder", s.RecentRecorders, kRecentListMax);
  WriteRecentList(ini, "History", "Importfiles", s.RecentImportFiles, kRecentListMax);
}

// --- reading -----------------------------------------------------------------

// The conversion counts the levels a value exceeds from the largest down: levels typed into
// the file out of order or twice are put in order and kept once.
std::vector<double> ReadActivityCategory(const IniFile& ini, const TypeIniContext& c) {
  std::vector<std::string> parts;
  const std::string text = ini.ReadString("Conversion", "ActivityCategory", "");
  std::size_t start = 0;
  // The loop also runs when start equals the size, so the piece after the last semicolon is kept:
  // 20000;1000;5; gives three levels and an empty fourth part. Without a further semicolon, min
  // turns npos into the text's length, and end + 1 then ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  TActivityCategory levels;
  levels.AddFromStrings(parts, c.locale);
  // A text that yields no level, as a missing key can, falls back to the default set.
  if (levels.Count() == 0) levels.Default();
  return levels.Levels();
}

// Most keys have a fixed default here, so a key absent from the file overwrites the caller's value
// with that default. UserDataDirectory is the exception and keeps the caller's path.
void ReadHead(const IniFile& ini, TypeIniSettings& s, const TypeIniContext& c) {
  s.gActivityCategory = ReadActivityCategory(ini, c);
  s.gZeroNegativePressure = ini.ReadBool("Conversion", "ZeroNegativePressure", false);
  s.gZeroNegativeConductivity = ini.ReadBool("Conversion", "ZeroNegativeConductivity", true);
  s.gBatt100 = ini.ReadBool("Nms", "Batt100", false);
  s.NmsSimple = ini.ReadBool("Nms", "Simple", false);

  CommunicationSettings& k = s.communication;
  k.gComPortNr = NormalizePortSetting(ini.ReadString("Communication", "Port", "1"));
  k.gConnectRetries = ini.ReadByte("Communication", "Retrys", 3);
  k.gConnectRetryDelay = ini.ReadWord("Communication", "DelBRetrys", 100);
  k.gCommandTimeout = ini.ReadWord("Communication", "CommandTout", 2000);
  k.gPowerOnDelay = ini.ReadWord("Communication", "PowOn", 500);
  k.gMclrTime = ini.ReadWord("Communication", "Mclr", 500);
  k.gAfterMclrDelay = ini.ReadWord("Communication", "AMclr", 50);
  k.gCommandDelay = ini.ReadWord("Communication", "AF0D", 100);
  // The key holds a measured time in ms, and only the derived delay in seconds is kept: 3500 gives
  // 3. A missing key reads as 0 and yields the model's own delay.
  s.NmsExtraDelay = ExtraStartDelay(ini.ReadInteger("Communication", "NmsMeasDD", 0), c);

  if (auto path = ini.ReadString("Path", "UserDataDirectory", s.UserDataPath); !path.empty()) s.UserDataPath = path;
  // An empty entry leaves the identity as the caller set it, but a missing key replaces it with
  // the fixed text.
  if (auto id = ini.ReadString("Path", "UserDataDirIndentity", "Current user def."); !id.empty())
    s.UserPathIdentity = id;
  s.UserPathIndex = ini.ReadInteger("Path", "UserPathIndex", 0);

  s.UserDefOn = ini.ReadBool("Def", "UserDef", false);
  s.gUserSubDir = ini.ReadBool("Def", "UserSubDir", true);
  s.gAfterDR = ini.ReadBool("Def", "After DR", false);
  gMeasurementDefinition.NmsMultiInterval = ini.ReadBool("Def", "M-intervals", false);
  s.gAutoDataRetrieve = ini.ReadInteger("Def", "AutoDataRetrieve", 2);
  s.gAfterDRView = ini.ReadBool("Def", "After DR View", true);
  s.gAfterReconViewDAT = ini.ReadBool("Def", "After Recon View DAT", true);
  s.gAfterReconViewTSD = ini.ReadBool("Def", "After Recon View TSD", false);
  s.gAfterReconViewROC = ini.ReadBool("Def", "After Recon View ROC", false);
  s.gAfterSSView = ini.ReadBool("Def", "After SS View", true);
}

// Read back only on request; the single interval's h, m and s never are.
void ReadDefinition(const IniFile& ini, const TypeIniContext& c) {
  // Most defaults are the values already in the definition, so a missing key keeps what
  // ResetMeasurementDefinition left there; NmsMeasPrim falls back to 0 instead. The alternating
  // and numbered intervals are read whatever the context flags say, although WriteDefinition
  // writes them only for models that have them.
  TMeasurementDefinition& d = gMeasurementDefinition;
  d.NmsGpsInterval = ini.ReadWord("MMS", "Igps", d.NmsGpsInterval);
  d.NmsSiG = ini.ReadWord("SI", "g", d.NmsSiG);
  d.NmsSiPrimary = ini.ReadWord("SI", "Primary", d.NmsSiPrimary);
  d.NmsSiN = ini.ReadWord("SI", "N", d.NmsSiN);
  uint16_t* alt[2][4] = {{&d.NmsMiH1, &d.NmsMiM1, &d.NmsMiS1, &d.NmsMiN1},
                         {&d.NmsMiH2, &d.NmsMiM2, &d.NmsMiS2, &d.NmsMiN2}};
  for (int i = 0; i < 2; ++i) {
    *alt[i][0] = ini.ReadWord("MI", N("h", i + 1), *alt[i][0]);
    *alt[i][1] = ini.ReadWord("MI", N("m", i + 1), *alt[i][1]);
    *alt[i][2] = ini.ReadWord("MI", N("s", i + 1), *alt[i][2]);
    *alt[i][3] = ini.ReadWord("MI", N("n", i + 1), *alt[i][3]);
  }
  for (int i = 1; i <= kIntervalTypes; ++i) {
    TMeasIT& it = d.NmsMeasITs[std::size_t(i - 1)];
    it.H = ini.ReadWord("MI", N("Dh", i), it.H);
    it.M = ini.ReadWord("MI", N("Dm", i), it.M);
    it.S = ini.ReadWord("MI", N("Ds", i), it.S);
    it.N = ini.ReadWord("MI", N("Dn", i), it.N);
    it.G = ini.ReadWord("MI", N("Dg", i), it.G);
    d.NmsMeasPrim[std::size_t(i - 1)] = ini.ReadWord("MI", N("Prim", i), 0);
  }
  for (int i = 1; i <= kIntervalSequenceSteps; ++i)
    d.NmsIntSeq[std::size_t(i)] = ini.ReadByte("MI", N("DIS", i), d.NmsIntSeq[std::size_t(i)]);
  if (c.continuousSupported) {
    for (int i = 1; i <= kIntervalTypes; ++i) {
      bool& on = d.NmsMeasITs[std::size_t(i - 1)].Settings.ContinuousMeasurement;
      on = ini.ReadBool("MI", N("ContinuousMeasurement_", i), on);
    }
    d.gContinuousSingle = ini.ReadBool("MI", "ContinuousMeasurement_Single", d.gContinuousSingle != 0) ? 1 : 0;
    gContinuousPeriod = ini.ReadWord("MI", "ContinuousMeasurement_Length", gContinuousPeriod);
  } else {
    // Without support, the file's flags are ignored and continuous measurement is forced off with
    // a period of 1, so a file taken from another model cannot switch it on.
    for (TMeasIT& it : d.NmsMeasITs) it.Settings.ContinuousMeasurement = false;
    d.gContinuousSingle = 0;
    gContinuousPeriod = 1;
  }
  for (int i = 1; i <= kIntervalTypes; ++i) {
    bool& on = d.NmsMeasITs[std::size_t(i - 1)].Settings.SaveBuff;
    on = ini.ReadBool("MI", N("ECG_", i), on);
  }
}

void ReadGps(const IniFile& ini) {
  TMeasurementDefinition& d = gMeasurementDefinition;
  d.NmsGpsGood = ini.ReadWord("GPS", "Good", d.NmsGpsGood);
  d.NmsGpsAG = ini.ReadWord("GPS", "AG", d.NmsGpsAG);
  d.NmsGpsDoSI = ini.ReadWord("GPS", "DoSI", d.NmsGpsDoSI);
  d.NmsGpsPrim = ini.ReadBool("GPS", "Prim", d.NmsGpsPrim);
  d.gGpsCor.CorH = ini.ReadWord("GPS", "Cor-H", d.gGpsCor.CorH);
  d.gGpsCor.CorM = ini.ReadWord("GPS", "Cor-M", d.gGpsCor.CorM);
  d.gGpsCor.CorN0 = ini.ReadWord("GPS", "Cor-N0", d.gGpsCor.CorN0);
  d.gGpsCor.CorN1 = ini.ReadWord("GPS", "Cor-N1", d.gGpsCor.CorN1);
  d.gGpsSi.h = ini.ReadWord("GPS-SI", "h", d.gGpsSi.h);
  d.gGpsSi.m = ini.ReadWord("GPS-SI", "m", d.gGpsSi.m);
  d.gGpsSi.s = ini.ReadWord("GPS-SI", "s", d.gGpsSi.s);
  d.gGpsSi.n = ini.ReadWord("GPS-SI", "n", d.gGpsSi.n);
  for (int i = 1; i <= kIntervalTypes; ++i) {
    const std::size_t k = std::size_t(i - 1);
    // The values per interval type have fixed defaults, true for Prim and 0 for the rest, unlike
    // the [GPS] and [GPS-SI] keys above, which keep the current value when missing.
    d.gMgpsPrim[k] = ini.ReadBool("MGPS", N("Prim", i), true);
    d.gMgpsSiDef[k] = ini.ReadByte("MGPS", N("SIDef", i), 0);
    d.gMgpsAG[k] = ini.ReadByte("MGPS", N("AG", i), 0);
    d.gMgpsCor[k].CorH = ini.ReadWord("MGPS", N("Cor-H", i), 0);
    d.gMgpsCor[k].CorM = ini.ReadWord("MGPS", N("Cor-M", i), 0);
    d.gMgpsCor[k].CorN0 = ini.ReadWord("MGPS", N("Cor-N0", i), 0);
    d.gMgpsCor[k].CorN1 = ini.ReadWord("MGPS", N("Cor-N1", i), 0);
  }
}

void ReadTypeTail(const IniFile& ini, TypeIniSettings& s, const TypeIniContext& c) {
  for (const FormatKey& k : kFormatKeys) s.formats.*k.field = ini.ReadByte("Formats", k.key, FormatDefault(k.key, c));
  // Comes after the loop so that it also changes stored values: units 1 and 2 become 0 in this
  // edition, while a stored 3 is kept.
  if (c.edition == atFennick && (s.formats.PU == 1 || s.formats.PU == 2)) s.formats.PU = 0;
  if (s.formats.FS == 1) s.formats.DandTT = 1;  // a field separator that needs separate columns

  s.gTsdMake = ini.ReadBool("TSD", "Make", false);
  s.gTsdIES = ini.ReadBool("TSD", "IES", false);
  s.gTsdIS = ini.ReadByte("TSD", "IS", 0);
  s.gRocMake = ini.ReadBool("ROC", "Make", false);
  s.gRocM = ini.ReadBool("ROC", "m", true);
  s.gRocTU = ini.ReadByte("ROC", "TU", 0);
  s.gRocUnit = ini.ReadWord("ROC", "Unit", 1);
  // With gRocM set, the TU just read is replaced by 0 and the factor is 1000; otherwise TU stays
  // as read and the factor is 1. The factor has no key of its own, so code that changes gRocM must
  // set it too.
  if (s.gRocM) {
    s.gRocTU = 0;
    s.gRocFactor = 1000;
  } else {
    s.gRocFactor = 1;
  }
  if (c.edition == atFennick) {
    s.gPuLimit = ini.ReadWord("PU", "Limit", 60);
    s.gPuTempRefText = std::to_string(s.gPuLimit);
  }
  s.gReconvCopy = ini.ReadBool("Reconv", "Copy", true);
  s.RecentRecorders = ReadRecentList(ini, "History", "LastRecorder", kRecentListMax);
  s.RecentImportFiles = ReadRecentList(ini, "History", "ImportFiles", kRecentListMax);
}

}  // namespace

// Whole seconds are cut off, not rounded: 1999 gives 1 and 50000 gives 50. A 0 gives the model's
// delay. For other values, such as 500, 60000 or a negative one, a model that takes the firmware
// start delay gets 5 with an old serial, tested first, or 1 with fwAbove12; the remaining cases
// get the model's delay.
int32_t ExtraStartDelay(int32_t measuredMs, const TypeIniContext& context) {
  if (measuredMs >= 1000 && measuredMs <= 50000) return measuredMs / 1000;
  if (measuredMs == 0) return context.modelStartDelay;
  if (TakesFirmwareStartDelay(context.model) && context.type0OldSerial) return 5;
  if (TakesFirmwareStartDelay(context.model) && context.fwAbove12) return 1;
  return context.modelStartDelay;
}

void WriteTypeIni(IniFile& ini, const TypeIniSettings& settings, const TypeIniContext& context) {
  WriteConversion(ini, settings, context);
  WriteCommunication(ini, settings, context);
  WritePathAndDef(ini, settings);
  WriteDefinition(ini, context);
  if (IsGpsModel(context.model)) WriteGps(ini);
  WriteRest(ini, settings, context);
}

void ReadTypeIni(const IniFile& ini, TypeIniSettings& settings, const TypeIniContext& context,
                 bool readMeasurementDefinition) {
  ReadHead(ini, settings, context);
  // The reset must come before both definition readers, because they use current values as
  // defaults; without it a missing key would keep a value from the model read before. It runs even
  // when the definition is not requested, and a GPS model's keys are still read then.
  ResetMeasurementDefinition();
  if (readMeasurementDefinition) ReadDefinition(ini, context);
  if (IsGpsModel(context.model)) ReadGps(ini);
  ReadTypeTail(ini, settings, context);
}

void ReadTypeIniFile(const std::string& fileName, TypeIniSettings& settings, const TypeIniContext& context,
                     bool readMeasurementDefinition) {
  platform::UpdateIniFile(fileName,
                          [&](IniFile& ini) { ReadTypeIni(ini, settings, context, readMeasurementDefinition); });
}

void WriteTypeIniFile(const std::string& fileName, const TypeIniSettings& settings, const TypeIniContext& context) {
  // This updates the file instead of building a new one, so keys that WriteTypeIni skips for this
  // model, such as NmsMeasDD without a measurement, keep their loaded values.
  platform::UpdateIniFile(fileName, [&](IniFile& ini) { WriteTypeIni(ini, settings, context); });
}

}  // namespace velmora
