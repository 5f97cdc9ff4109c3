/*
 * Saves measurement definitions as INI files and loads templates back from them.
 * DefinitionFileName picks the file from the kind, and ReadNmsIni and WriteNmsIni move the fields
 * between that file and a TMeasurementDefinition. Which sections are used depends on the
 * recorder's model and firmware and on the context's continuous flag, so both directions must
 * apply the same conditions and key names. The program-wide folder has to be set through
 * SetProgramDefinitionFiles before ProgramDefinitionFileContext can build a context from it.
 */
#include "setup/definition_ini.h"

#include <stdexcept>

#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "core/features.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/rounding.h"
#include "platform/ini_file.h"
#include "setup/measurement_definition.h"

namespace velmora {

using platform::IniFile;

namespace {

std::string Num(std::size_t i) { return std::to_string(i); }

// The name becomes a file name inside the NMS folder, so path separators, "." and ".." are refused
// because they could lead out of it. An embedded NUL is refused too, since system calls that take
// C strings would cut the name short there.
void CheckTemplateName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos)
    throw std::invalid_argument("Invalid template name \"" + name + "\"");
}

// ---- reading ----

void ReadIntervalTypes(const IniFile& ini, TMeasurementDefinition& d) {
  // Keys count from 1 while the arrays count from 0, so "Dh1" fills element 0. A missing key gives
  // the default, here an interval of 2 minutes with N 60.
  for (std::size_t i = 1; i <= 7; ++i) {
    TMeasIT& it = d.NmsTemplateMeasITs[i - 1];
    it.H = ini.ReadWord("MI", "Dh" + Num(i), 0);
    it.M = ini.ReadWord("MI", "Dm" + Num(i), 2);
    it.S = ini.ReadWord("MI", "Ds" + Num(i), 0);
    it.N = ini.ReadWord("MI", "Dn" + Num(i), 60);
    it.G = ini.ReadWord("MI", "Dg" + Num(i), 0);
    d.NmsIntervalPrim[i - 1] = ini.ReadWord("MI", "Prim" + Num(i), 0);
    it.Settings.SaveBuff = ini.ReadBool("MI", "Dsb" + Num(i), false);
    it.Settings.RF = ini.ReadBool("MI", "Drf" + Num(i), false);
    it.Settings.Blink = ini.ReadBool("MI", "Dbl" + Num(i), false);
    it.Settings.AccON = ini.ReadBool("MI", "Dacc" + Num(i), false);
    // The default is the value already in d, so a file without this key leaves the burst index as
    // it was, unlike the fields above, which are reset.
    it.Settings.BurstIndex = ini.ReadByte("MI", "BurstIndex_" + Num(i), it.Settings.BurstIndex);
  }
  // This sequence is indexed from 1 in memory as well: "DIS1" goes to element 1, with no shift,
  // and element 0 is left alone.
  for (std::size_t k = 1; k <= 14; ++k) d.NmsTemplateIntSeq[k] = ini.ReadByte("MI", "DIS" + Num(k), 1);
}

void ReadGps(const IniFile& ini, TMeasurementDefinition& d) {
  d.NmsGpsGoodTpl = ini.ReadWord("GPS", "Good", 0);
  d.NmsGpsAGTpl = ini.ReadWord("GPS", "AG", 0);
  d.NmsGpsDoSITpl = ini.ReadWord("GPS", "DoSI", 0);
  d.NmsTemplateGpsPrim = ini.ReadBool("GPS", "Prim", true);
  // The correction fields fall back on the definition's own gGpsCor instead of constants, so that
  // must hold its values before the file is read.
  d.NmsTemplateGpsCor.CorH = ini.ReadWord("GPS", "Cor-H", d.gGpsCor.CorH);
  d.NmsTemplateGpsCor.CorM = ini.ReadWord("GPS", "Cor-M", d.gGpsCor.CorM);
  d.NmsTemplateGpsCor.CorN0 = ini.ReadWord("GPS", "Cor-N0", d.gGpsCor.CorN0);
  d.NmsTemplateGpsCor.CorN1 = ini.ReadWord("GPS", "Cor-N1", d.gGpsCor.CorN1);
  d.NmsTemplateGpsSi.h = ini.ReadWord("GPS-SI", "h", 0);
  d.NmsTemplateGpsSi.m = ini.ReadWord("GPS-SI", "m", 1);
  d.NmsTemplateGpsSi.s = ini.ReadWord("GPS-SI", "s", 0);
  d.NmsTemplateGpsSi.n = ini.ReadWord("GPS-SI", "n", 1);
  d.NmsTemplateGpsFps.NS = ini.ReadByte("GPS-FPS", "NS", 1);
  d.NmsTemplateGpsFps.EW = ini.ReadByte("GPS-FPS", "EW", 0);
  d.NmsTemplateGpsFps.BK = ini.ReadByte("GPS-FPS", "BK", 60);
  d.NmsTemplateGpsFps.LK = ini.ReadByte("GPS-FPS", "LK", 20);
  d.NmsTemplateGpsFps.PRC = ini.ReadByte("GPS-FPS", "PRC", 3);
  for (std::size_t i = 1; i <= 7; ++i) {
    d.NmsTemplateMgpsPrim[i - 1] = ini.ReadBool("MGPS", "Prim" + Num(i), false);
    d.NmsTemplateMgpsSiDef[i - 1] = ini.ReadByte("MGPS", "SIDef" + Num(i), 0);
    d.NmsTemplateMgpsAG[i - 1] = ini.ReadByte("MGPS", "AG" + Num(i), 0);
  }
}

// ---- writing ----

void WriteIntervalTypes(IniFile& ini, const TMeasurementDefinition& d) {
  // The key names must match those in ReadIntervalTypes letter for letter; a key that differs
  // would not fail but come back as its default.
  for (std::size_t i = 1; i <= 7; ++i) {
    const TMeasIT& it = d.NmsTemplateMeasITs[i - 1];
    ini.WriteInteger("MI", "Dh" + Num(i), it.H);
    ini.WriteInteger("MI", "Dm" + Num(i), it.M);
    ini.WriteInteger("MI", "Ds" + Num(i), it.S);
    ini.WriteInteger("MI", "Dn" + Num(i), it.N);
    ini.WriteInteger("MI", "Dg" + Num(i), it.G);
    ini.WriteInteger("MI", "Prim" + Num(i), d.NmsIntervalPrim[i - 1]);
    ini.WriteBool("MI", "Dsb" + Num(i), it.Settings.SaveBuff);
    ini.WriteBool("MI", "Drf" + Num(i), it.Settings.RF);
    ini.WriteBool("MI", "Dbl" + Num(i), it.Settings.Blink);
    ini.WriteBool("MI", "Dacc" + Num(i), it.Settings.AccON);
    ini.WriteInteger("MI", "BurstIndex_" + Num(i), it.Settings.BurstIndex);
  }
  for (std::size_t k = 1; k <= 14; ++k) ini.WriteInteger("MI", "DIS" + Num(k), d.NmsTemplateIntSeq[k]);
}

// Writes the template fields that ReadGps fills. The gGpsCor fallback is not written, only the
// resulting NmsTemplateGpsCor.
void WriteGps(IniFile& ini, const TMeasurementDefinition& d) {
  ini.WriteInteger("GPS", "Good", d.NmsGpsGoodTpl);
  ini.WriteInteger("GPS", "AG", d.NmsGpsAGTpl);
  ini.WriteInteger("GPS", "DoSI", d.NmsGpsDoSITpl);
  ini.WriteBool("GPS", "Prim", d.NmsTemplateGpsPrim);
  ini.WriteInteger("GPS", "Cor-H", d.NmsTemplateGpsCor.CorH);
  ini.WriteInteger("GPS", "Cor-M", d.NmsTemplateGpsCor.CorM);
  ini.WriteInteger("GPS", "Cor-N0", d.NmsTemplateGpsCor.CorN0);
  ini.WriteInteger("GPS", "Cor-N1", d.NmsTemplateGpsCor.CorN1);
  ini.WriteInteger("GPS-SI", "h", d.NmsTemplateGpsSi.h);
  ini.WriteInteger("GPS-SI", "m", d.NmsTemplateGpsSi.m);
  ini.WriteInteger("GPS-SI", "s", d.NmsTemplateGpsSi.s);
  ini.WriteInteger("GPS-SI", "n", d.NmsTemplateGpsSi.n);
  ini.WriteInteger("GPS-FPS", "NS", d.NmsTemplateGpsFps.NS);
  ini.WriteInteger("GPS-FPS", "EW", d.NmsTemplateGpsFps.EW);
  ini.WriteInteger("GPS-FPS", "BK", d.NmsTemplateGpsFps.BK);
  ini.WriteInteger("GPS-FPS", "LK", d.NmsTemplateGpsFps.LK);
  ini.WriteInteger("GPS-FPS", "PRC", d.NmsTemplateGpsFps.PRC);
  for (std::size_t i = 1; i <= 7; ++i) {
    ini.WriteBool("MGPS", "Prim" + Num(i), d.NmsTemplateMgpsPrim[i - 1]);
    ini.WriteInteger("MGPS", "SIDef" + Num(i), d.NmsTemplateMgpsSiDef[i - 1]);
    ini.WriteInteger("MGPS", "AG" + Num(i), d.NmsTemplateMgpsAG[i - 1]);
  }
}

}  // namespace

// Either condition is enough: a model marked in gPowOnTypes qualifies with any firmware, the
// others from their minimum version on. Reader and writer both ask here, so a change affects the
// two together.
bool DefinitionHasIntervalTypes(const TCurrentLogger& logger) {
  const TLoggerType type = logger.TypeNr();
  return gPowOnTypes.at(type) || logger.RecVersion() >= gLayoutMinVersion.at(type);
}

std::filesystem::path DefinitionFileName(const TMeasurementDefinition& def, TNmsIniKind kind,
                                         const std::filesystem::path& nmsFolder) {
  switch (kind) {
    // Only templates are named by the user, so only this kind is checked. The other kinds have one
    // fixed file each, which the next save of that kind updates.
    case nmsTemplate: CheckTemplateName(def.NmsTemplateName); return nmsFolder / (def.NmsTemplateName + ".INI");
    case nmsRid: return nmsFolder / "MS-RID.INI";
    case nmsMid: return nmsFolder / "MS-MID.INI";
    case nmsOnline: return nmsFolder / "MS-ONL.INI";
  }
  // Reached only when kind holds a value outside the four enumerators handled above.
  throw std::invalid_argument("Unknown definition file kind");
}

namespace {
// The definition folders of the run, set once at start-up.
ProgramDefinitionFiles gProgramDefinitionFiles;
}

// Replaces the whole setting. Since GetProgramDefinitionFiles returns a reference to the same
// object, a holder of that reference sees the new folders too.
void SetProgramDefinitionFiles(ProgramDefinitionFiles files) { gProgramDefinitionFiles = std::move(files); }

const ProgramDefinitionFiles& GetProgramDefinitionFiles() { return gProgramDefinitionFiles; }

DefinitionFileContext ProgramDefinitionFileContext(const RecorderSession& session) {
  // An empty folder would make the definition paths relative to the working directory, so a call
  // made before start-up has set it stops here.
  if (gProgramDefinitionFiles.nmsFolder.empty()) throw std::logic_error("The NMS folder has not been set");
  return {gProgramDefinitionFiles.nmsFolder, TFeatureContinuous.Supported(CurrentLogger(session), session)};
}

// Loads the template named by d.NmsTemplateName into d and returns the start time, which is not
// stored in d. Absent keys take defaults, several of which depend on the recorder or on what d
// already holds. Sections that do not apply to the model leave their fields in d untouched.
TDateTime ReadNmsIni(TMeasurementDefinition& d, const TCurrentLogger& logger, const DefinitionFileContext& ctx,
                     TDateTime today) {
  // Only read: a name without a file must not leave an empty file behind.
  const IniFile ini(DefinitionFileName(d, nmsTemplate, ctx.nmsFolder));
  const TLoggerType type = logger.TypeNr();
  d.NmsDescription = ini.ReadString("Gen", "Desc", "Default");
  d.NmsTemplateType = ini.ReadString("Gen", "PT", gTypeTable.at(type).Name);
  // The file counts models from 1 and the program from 0: type 5 is stored as 6. The default adds
  // 1 so that a missing key gives the recorder's own type after the subtraction.
  d.NmsTemplateTypeNr = ini.ReadInteger("Gen", "PTNr", int32_t(type) + 1) - 1;
  d.NmsGenIM = ini.ReadWord("Gen", "IM", d.NmsMultiInterval ? 1 : 0);

  const int32_t date = ini.ReadInteger("Start", "SDate", int32_t(DatePart(today)));
  const uint16_t hour = ini.ReadWord("Start", "SHour", 23);
  const uint16_t minute = ini.ReadWord("Start", "SMin", 50);
  // The general fields of d have already been replaced when this throws, so a caller that must
  // keep the old definition should pass a copy.
  if (hour >= 24 || minute >= 60)
    throw std::invalid_argument("Invalid start time " + std::to_string(hour) + ":" + std::to_string(minute));
  // The date is a whole number of days and the time a fraction of one: the default 23:50 gives
  // 1430 / 1440, about 0.993.
  const TDateTime start = date + (hour * 60.0 + minute) / 1440.0;

  d.NmsIntervalH = ini.ReadWord("I", "h", 0);
  d.NmsIntervalM = ini.ReadWord("I", "m", 2);
  d.NmsIntervalS = ini.ReadWord("I", "s", 0);
  d.NmsIntervalPrimary = ini.ReadWord("I", "Primary", 0);
  d.NmsIntervalSecondary = ini.ReadWord("I", "Secondary", 0);
  if (gAltEncoderTypes.at(type)) {
    d.NmsI1H = ini.ReadWord("I1", "h1", 0);
    d.NmsI1M = ini.ReadWord("I1", "m1", 1);
    d.NmsI1S = ini.ReadWord("I1", "s1", 0);
    d.NmsI1N = ini.ReadWord("I1", "n1", gDefaultN);
    d.NmsI2H = ini.ReadWord("I2", "h2", 0);
    d.NmsI2M = ini.ReadWord("I2", "m2", 1);
    d.NmsI2S = ini.ReadWord("I2", "s2", 0);
    d.NmsI2N = ini.ReadWord("I2", "n2", gDefaultN);
  }
  if (DefinitionHasIntervalTypes(logger)) ReadIntervalTypes(ini, d);
  // Kept apart from ReadIntervalTypes because it depends on the context and not on the firmware
  // layout. Without support the flags in d stay as they were; with it, a missing key clears them.
  if (ctx.continuousSupported)
    for (std::size_t i = 1; i <= 7; ++i)
      d.NmsTemplateMeasITs[i - 1].Settings.ContinuousMeasurement =
          ini.ReadBool("MI", "ContinuousMeasurement_" + Num(i), false);
  if (IsGpsModel(type)) ReadGps(ini, d);
  return start;
}

void WriteNmsIni(TMeasurementDefinition& d, const TCurrentLogger& logger, TNmsIniKind kind, TDateTime start,
                 const DefinitionFileContext& ctx) {
  // The name is worked out before d is touched, so a refused template name leaves the definition
  // unchanged.
  const auto fileName = DefinitionFileName(d, kind, ctx.nmsFolder);
  // The three kinds made from a recorder get a generated description, which also replaces the one
  // in the caller's d. A template keeps the text it came with.
  switch (kind) {
    case nmsRid: d.NmsDescription = "Selected Recorder " + logger.RecorderName + " MS-definition"; break;
    case nmsMid:
      d.NmsDescription = "Selected measurement sequence nr. " + std::to_string(logger.SequenceNumber()) +
                         " for Recoder " + logger.RecorderName;
      break;
    case nmsOnline: d.NmsDescription = "On line Recorder " + logger.RecorderName + " MS-definition"; break;
    case nmsTemplate: break;
  }
  const TLoggerType type = logger.TypeNr();
  // Type name and number are taken from the recorder, not from what d held. NmsTemplateTypeNr in d
  // is not updated, only the file's PTNr.
  d.NmsTemplateType = std::string(gTypeTable.at(type).Name);
  platform::UpdateIniFile(fileName, [&](IniFile& ini) {
    ini.WriteString("Gen", "Desc", d.NmsDescription);
    ini.WriteString("Gen", "PT", d.NmsTemplateType);
    ini.WriteInteger("Gen", "PTNr", int32_t(type) + 1);
    ini.WriteInteger("Gen", "IM", d.NmsGenIM);
    // Seconds are not kept; the hour and minute come from the same decoding
    // as the day, so 23:59:59.9999 does not split across two days.
    DateParts dp;
    TimeParts tp;
    DecodeDateTime(start, dp, tp);
    // The day goes out as a whole number and the time as hour and minute, the form ReadNmsIni puts
    // together again: a start at 14:30:45 comes back as 14:30:00.
    ini.WriteInteger("Start", "SDate", EncodeDateDays(dp.year, dp.month, dp.day));
    ini.WriteInteger("Start", "SHour", tp.hour);
    ini.WriteInteger("Start", "SMin", tp.minute);
    ini.WriteInteger("I", "h", d.NmsIntervalH);
    ini.WriteInteger("I", "m", d.NmsIntervalM);
    ini.WriteInteger("I", "s", d.NmsIntervalS);
    ini.WriteInteger("I", "Primary", d.NmsIntervalPrimary);
    ini.WriteInteger("I", "Secondary", d.NmsIntervalSecondary);
    // The same table decides in ReadNmsIni whether I1 and I2 are read; for other models the two
    // sections are not written here.
    if (gAltEncoderTypes.at(type)) {
      ini.WriteInteger("I1", "h1", d.NmsI1H);
      ini.WriteInteger("I1", "m1", d.NmsI1M);
      ini.WriteInteger("I1", "s1", d.NmsI1S);
      ini.WriteInteger("I1", "n1", d.NmsI1N);
      ini.WriteInteger("I2", "h2", d.NmsI2H);
      ini.WriteInteger("I2", "m2", d.NmsI2M);
      ini.WriteInteger("I2", "s2", d.NmsI2S);
      ini.WriteInteger("I2", "n2", d.NmsI2N);
    }
    // The same condition as the reader's, so every model that reads interval
    // types back also keeps them.
    if (DefinitionHasIntervalTypes(logger)) WriteIntervalTypes(ini, d);
    // Must stay under the same flag as in the reader. It can apply even to a recorder without
    // interval types, and the MI section then gets only these keys from this call.
    if (ctx.continuousSupported)
      for (std::size_t i = 1; i <= 7; ++i)
        ini.WriteBool("MI", "ContinuousMeasurement_" + Num(i),
                      d.NmsTemplateMeasITs[i - 1].Settings.ContinuousMeasurement);
    if (IsGpsModel(type)) WriteGps(ini, d);
  });
}

}  // namespace velmora
