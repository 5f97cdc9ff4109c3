/*
 * Finds the current recorder of a session and works out what its model and firmware imply:
 * register counts, capabilities, burst settings, names and file paths. Most answers start from a
 * per-model table indexed by FTypeNr and are then narrowed by FRecVersion, the sub-type, or the
 * flags and RID image of the session passed in. The burst methods share one table, in which the
 * position in a list is the setting. Paths built on RecorderName show a new model or serial only
 * after SetRecorderName has run again.
 */
#include "core/current_logger.h"
#include "core/conversion_model_rows.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/core_model_rows.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {


namespace {
// A const unique_ptr still yields a non-const object, so this one check serves all three
// overloads; the const one adds its const on return.
TCurrentLogger& Existing(const std::unique_ptr<TCurrentLogger>& logger) {
  if (!logger) throw std::logic_error("The current recorder does not exist before start-up");
  return *logger;
}
}  // namespace

TCurrentLogger& CurrentLogger() { return Existing(gProgramSession.gCurrentLogger); }
TCurrentLogger& CurrentLogger(RecorderSession& session) { return Existing(session.gCurrentLogger); }
const TCurrentLogger& CurrentLogger(const RecorderSession& session) { return Existing(session.gCurrentLogger); }

void TakeProgramLoggerCopy(RecorderSession& session) {
  // Without this return the program's recorder would be replaced by its own copy, and references
  // handed out by CurrentLogger() would dangle.
  if (&session == &gProgramSession) return;
  // The copy includes EventSink, so a worker's SetUserDefOn reports to the same place. A recorder
  // the session held before is destroyed here.
  session.gCurrentLogger = std::make_unique<TCurrentLogger>(CurrentLogger());
}

// A flag counts only together with its own model: oldFwType5 gives 475 registers for QBXCTDNr and
// changes nothing for another type.
uint16_t MaxIndSize(TLoggerType type, const OldFirmwareFlags& old) {
  if (type == QBXCTDNr && old.oldFwType5) return gMaxIndOldType5;
  if (type == QbxMagneticNr && old.oldFwType16) return gMaxIndOldType16;
  if (type == QbxWiskHRTNr && old.oldFwType19) return gMaxIndOldType19;
  if (type == TarvikGTnr && old.oldFwType1) return gMaxIndOldType1;
  return gTypeTable.at(type).MaxInd;
}

uint16_t MaxIndSize(TLoggerType type, const RecorderSession& session) {
  return MaxIndSize(type, OldFirmwareFlags{.oldFwType1 = session.gOldFwType1,
                                           .oldFwType5 = session.gOldFwType5,
                                           .oldFwType16 = session.gOldFwType16,
                                           .oldFwType19 = session.gOldFwType19});
}

// An empty list is accepted here; it shows at the first SetTypeNr, which then throws.
TCurrentLogger::TCurrentLogger(RArrayOfLoggerType validLoggerTypes) : FValidLoggerTypes(std::move(validLoggerTypes)) {
  // Changes of the user folder go to the program's event log.
  EventSink = [](const std::string& text) { RegisterEvent(text); };
}

// ---- model and list ------------------------------------------------------

void TCurrentLogger::SetTypeNr(TLoggerType value) {
  if (IsValidType(value)) {
    FTypeNr = value;
    return;
  }
  // An invalid type is replaced without notice, so a caller that must know asks IsValidType first
  // or compares TypeNr() afterwards. When this throws, the former model stays.
  if (FValidLoggerTypes.empty()) throw std::out_of_range("No valid recorder type");
  FTypeNr = FValidLoggerTypes.front();
}

TLoggerType TCurrentLogger::GetValidType(int i) const {
  if (i < 0 || i >= ValidTypeCount()) throw std::out_of_range("Recorder type index out of range");
  return FValidLoggerTypes[std::size_t(i)];
}

bool TCurrentLogger::IsValidType(TLoggerType type) const {
  return std::find(FValidLoggerTypes.begin(), FValidLoggerTypes.end(), type) != FValidLoggerTypes.end();
}

bool TCurrentLogger::SubTypeActive(const RecorderSession& session) const {
  // The order matters: a model without a sub-type answers false whatever SetSubTypeActive stored.
  if (!gHasSubType[FTypeNr]) return false;
  if (RecorderNotSelected && !session.gConnected && TempOnly) return true;
  // In this edition the firmware decides from version 17 on, so the stored flag cannot switch the
  // sub-type off.
  if (gApplicationType == atQuorra && FTypeNr == QBXWiskNr && FRecVersion >= 17) return true;
  return FSubTypeActive;
}

void TCurrentLogger::SetUserDefOn(bool value) {
  // Only a real change is reported. The flag is set before the sink runs, so a sink that reads
  // UserDefOn() sees the new value.
  if (value == FUserDefOn) return;
  FUserDefOn = value;
  if (EventSink) EventSink(value ? "Enabled user directory definition" : "Disabled user directory definition");
}

// ---- sizes -----------------------------------------------------------------

uint16_t TCurrentLogger::GetHIndSize() const { return gTypeTable[FTypeNr].HInd; }
uint16_t TCurrentLogger::GetRAMSize() const { return gTypeTable[FTypeNr].MaxRam; }

TLoggerTypeExtended TCurrentLogger::GetExtendedType(const RecorderSession& session) const {
  // The old serial number takes precedence over the sub-type, but only row "0" has a variant for
  // it; for other models the flag has no effect.
  return ExtendedTypeOf(FTypeNr, SubTypeActive(session), session.gType0OldSerial);
}

// ---- capabilities ------------------------------------------------------------

bool TCurrentLogger::HasTiSensor() const { return HasTiSensorModel(FTypeNr); }
bool TCurrentLogger::IsTiltCompType() const { return IsQbxTiltModel(FTypeNr); }
bool TCurrentLogger::IsBatteryReplaceable() const { return FTypeNr == TarvikZellNr || IsUsbLineModel(FTypeNr); }
bool TCurrentLogger::IsReChargeableType() const { return IsRechargeableModel(FTypeNr); }
bool TCurrentLogger::IsHeartType() const { return IsHeartRateModel(FTypeNr); }
bool TCurrentLogger::IsRFType() const { return IsRadioModel(FTypeNr); }
bool TCurrentLogger::IsSalinityType() const { return IsConductivityModel(FTypeNr); }
bool TCurrentLogger::IsPuType() const { return FTypeNr == QBXVessaNr && gApplicationType == atFennick; }
bool TCurrentLogger::IsMsoType() const { return FRecVersion >= gMsoMinVersion[FTypeNr]; }
bool TCurrentLogger::IsRstType() const { return FRecVersion >= gRstMinVersion[FTypeNr]; }
bool TCurrentLogger::SupportsNullInterval() const { return FRecVersion >= gNullIntervalMinVersion[FTypeNr]; }
bool TCurrentLogger::IsTarvikZellFreeze(const RecorderSession& session) const {
  return FTypeNr == TarvikZellNr && session.gRidImage.at(1) == 16;
}

// ---- bursts --------------------------------------------------------------------

namespace {

// The firmware numbers are inclusive lower limits; the NoSubType conditions also need the sub-type
// inactive.
enum class BurstCondition { Always, Fw14NoSubType, Fw15NoSubType, Fw5, ProductionMode, NotProductionMode };

// The same index in both lists means one setting: in the row of "14", index 1 is 5 measurements
// and pattern 64. The lists can differ in length, so each reader checks the index against its own
// list.
struct BurstRow {
  PerModel<bool> models;
  BurstCondition countCondition;  // when the counts apply; the patterns always do
  std::vector<uint8_t> counts;
  std::vector<uint8_t> patterns;
};

const std::vector<BurstRow>& BurstTable() {
  static const std::vector<BurstRow> table = {
      {ModelsIn("4"), BurstCondition::Fw14NoSubType, {0, 10}, {0, 32}},
      {ModelsIn("12"), BurstCondition::Fw15NoSubType, {0, 10}, {0, 32, 64}},
      {ModelsIn("14"), BurstCondition::Fw5, {0, 5}, {0, 64}},
      {ModelsIn("27, 42"), BurstCondition::Always, {0, 5, 10, 20}, {0, 16, 32, 48}},
      {ModelsWhere(IsTarvikTiltModel), BurstCondition::Always, {0, 5, 10, 20, 50, 100}, {0, 16, 32, 48, 64, 80}},
      {ModelsWhere(IsAccelerometerBurstModel),
       BurstCondition::ProductionMode,
       {2, 4, 6, 12, 30, 60, 120, 240, 30, 60, 96, 120, 144, 180, 240, 30},
       {}},
      {ModelsWhere(IsAccelerometerBurstModel),
       BurstCondition::NotProductionMode,
       {2, 4, 6, 12, 30, 60, 120, 240, 30, 60},
       {}},
  };
  return table;
}

}  // namespace

// A row whose condition fails does not end the search, which is how the second accelerometer row
// is reached. That row repeats the first ten of the sixteen production counts, so an index below
// 10 means the same in both modes. Counts such as 30 occur more than once, so a count does not
// identify its index.
std::vector<uint8_t> TCurrentLogger::GetBurstCountList(const RecorderSession& session) const {
  for (const BurstRow& row : BurstTable()) {
    if (!row.models[FTypeNr]) continue;
    bool applies = false;
    switch (row.countCondition) {
      case BurstCondition::Always: applies = true; break;
      case BurstCondition::Fw14NoSubType: applies = FRecVersion >= 14 && !SubTypeActive(session); break;
      case BurstCondition::Fw15NoSubType: applies = FRecVersion >= 15 && !SubTypeActive(session); break;
      case BurstCondition::Fw5: applies = FRecVersion >= 5; break;
      case BurstCondition::ProductionMode: applies = session.gProductionMode; break;
      case BurstCondition::NotProductionMode: applies = !session.gProductionMode; break;
    }
    if (applies) return row.counts;
  }
  // An empty list makes SupportsBurst false, as it asks for more than one count.
  return {};
}

// No condition is tested here, so patterns come back even when the firmware is too old for bursts;
// the callers below ask SupportsBurst first.
std::vector<uint8_t> TCurrentLogger::GetBurstITCList() const {
  for (const BurstRow& row : BurstTable())
    if (row.models[FTypeNr]) return row.patterns;
  return {};
}

uint8_t TCurrentLogger::GetBurstIndexToMeasurements(uint8_t index, const RecorderSession& session) const {
  const auto counts = GetBurstCountList(session);
  return index < counts.size() ? counts[index] : 0;
}

uint16_t TCurrentLogger::GetBurstITC(uint8_t index, const RecorderSession& session) const {
  if (!SupportsBurst(session)) return 0;
  const auto patterns = GetBurstITCList();
  return index < patterns.size() ? patterns[index] : 0;
}

uint8_t TCurrentLogger::GetBurstIndexFromITCV(uint8_t itcv, const RecorderSession& session) const {
  if (!SupportsBurst(session)) return 0;
  const auto patterns = GetBurstITCList();
  // The last match wins, so a pattern that contains the bits of others must stand after them. With
  // {0, 16, 32, 48}, an itcv of 48 matches every entry and gives 3, while 33 matches 0 and 32 and
  // gives 2. Pattern 0 always matches, and bits outside the patterns are ignored.
  uint8_t result = 0;
  for (std::size_t i = 0; i < patterns.size(); ++i)
    if ((itcv & patterns[i]) == patterns[i]) result = uint8_t(i);
  return result;
}

// ---- names -----------------------------------------------------------------------

std::string TCurrentLogger::GetRecorderLetter(TLoggerType type, uint16_t serial) {
  // The first heart-rate recorders were delivered under the letter V.
  if (type == QbxWiskHRTNr && serial < 108) return "V";
  return std::string(gTypeTable.at(type).Letter);
}

std::string TCurrentLogger::GetRecorderSerial(uint16_t serial) {
  char text[16];
  // Pads to at least four digits: 7 becomes "0007", 12345 stays as it is.
  std::snprintf(text, sizeof text, "%.4u", unsigned(serial));
  return text;
}

std::string TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType type, uint16_t serial) {
  return GetRecorderLetter(type, serial) + GetRecorderSerial(serial);
}

std::string TCurrentLogger::ApplicationTypeName(TLoggerType type, bool subtype) {
  std::string name(gTypeTable.at(type).Name);
  if (gApplicationType == atQuorra && gHasSubType[type] && subtype) name += "-T";
  return name;
}

// The letter depends on the serial too: a QbxWiskHRTNr with serial 107 gives "V0107.INI", while
// from 108 on the letter comes from the type table.
std::string TCurrentLogger::RecIniFileName(TLoggerType type, uint16_t serial) {
  return (std::filesystem::path(gTypeDir) / (GetRecorderLetterAndSerial(type, serial) + ".INI")).string();
}

std::string TCurrentLogger::RecIniFileName() const {
  return (std::filesystem::path(gTypeDir) / (RecorderName + ".INI")).string();
}

std::string TCurrentLogger::ProductionNumber() const {
  if (FSerialNr < 10000) return SerialNrString();
  char text[16];
  // From 10000 on, the thousands become one letter to keep four characters: 10000 gives "A000",
  // 12345 gives 12 + 55 = 67, so "C345". The letters A to Z reach up to 35999.
  std::snprintf(text, sizeof text, "%c%.3d", char(FSerialNr / 1000 + 55), int(FSerialNr % 1000));
  return text;
}

std::string TCurrentLogger::LoggerTypeName(const RecorderSession& s) const {
  std::string name(gTypeTable[FTypeNr].Name);
  if (SubTypeActive(s)) {
    const std::string_view suffix = s.gSensorMode < gSubTypeSuffixes.size() ? gSubTypeSuffixes[s.gSensorMode] : "";
    // At the model's own CT mode the suffix is the whole name and replaces the one from the table.
    // The additions below must therefore come after this step, or they would be lost.
    if (CtSensorMode(FTypeNr) != 0 && s.gSensorMode == CtSensorMode(FTypeNr))
      name = suffix;
    else
      name += suffix;
  }
  if ((FTypeNr == QBXUlvoNr && s.gType4Reg11) || (FTypeNr == QBXVessaNr && s.gType2Reg11) ||
      (FTypeNr == TarvikCTDnr && s.gType21Reg2) || (s.gUsbTypeReg2 && FTypeNr != TarvikCompassNr))
    name += "-ex";
  if (FTypeNr == TarvikZellNr) {
    if (s.gType0Reg15or23 || s.gType0Reg31) name += "-ex";
    // Both values read as freeze in the name, whereas IsTarvikZellFreeze holds for 16 only.
    const uint8_t variant = s.gRidImage.at(1);
    if (variant == 16 || variant == 32) name += " freeze";
  }
  return name;
}

std::string TCurrentLogger::RecorderFilePath(std::string_view dataPath, std::string_view extension) const {
  return std::string(dataPath) + RecorderName + "." + std::string(extension);
}

std::string TCurrentLogger::SequenceFilePath(std::string_view dataPath, std::string_view extension,
                                             const RecorderSession& session) const {
  // The number comes from the RID image, not from SequenceNumber(): 1 in register 44 and 2 in
  // register 43 give 258, written without padding.
  const unsigned sequence = unsigned(session.gRidImage.at(44)) << 8 | session.gRidImage.at(43);
  return std::string(dataPath) + std::to_string(sequence) + RecorderName + "." + std::string(extension);
}

}  // namespace velmora
