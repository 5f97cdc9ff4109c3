/*
 * Maps a recorder's type number, firmware flags, record version and sensor mode to the one decoder
 * kind a conversion pass uses. The choice is a table of predicate and kind pairs scanned from the
 * top, so where two predicates overlap, the row order decides. The same table yields the list of
 * kinds that can come out, which keeps the two functions in step when a row changes. Nothing here
 * holds state between calls.
 */
#include "conversion/conversion_kind.h"
#include "core/conversion_model_rows.h"

#include "core/recorder_families.h"

#include <algorithm>
#include <array>

#include "core/per_model_tables.h"

namespace velmora {
namespace {

struct KindRule {
  // A plain function pointer keeps the table constexpr; the lambdas convert to it only while they
  // capture nothing, so a rule can depend on its KindInputs argument but not on captured values.
  bool (*matches)(const KindInputs&);
  uint8_t kind;
};

// The ordinal test must stay first, because it guards the index into gHasSubType. With an active
// sub-type, mode 1 gives ckBasic and mode 2 gives ckSubType2, unless an earlier rule matched; mode
// 3 falls through to the later rules.
bool SubTypeIn(const KindInputs& in, uint8_t mode) {
  return IsLoggerTypeOrdinal(in.typeNr) && gHasSubType[static_cast<size_t>(in.typeNr)] && in.subTypeActive &&
         in.sensorMode == mode;
}

// In the order they are tried; the last rule catches every other type.
constexpr std::array<KindRule, 27> kRules{{
    {[](const KindInputs& in) { return RecordsTdEquivalent(in.typeNr, in.type0Fw22, in.subTypeActive, in.sensorMode); },
     ckTdEquivalent},
    {[](const KindInputs& in) { return HasTwoTemperatureRecords(in.typeNr); }, ckBasic},
    {[](const KindInputs& in) { return SubTypeIn(in, 1); }, ckBasic},
    {[](const KindInputs& in) { return SubTypeIn(in, 2); }, ckSubType2},
    {[](const KindInputs& in) {
       // Has to precede the plain ckCtd rule, whose wider test would otherwise take these
       // recorders too.
       return IsQbxConductivityModel(in.typeNr) && IsCtSubTypeModel(in.typeNr) && in.subTypeActive;
     },
     ckCtdSubType},
    {[](const KindInputs& in) { return IsQbxConductivityModel(in.typeNr); }, ckCtd},
    {[](const KindInputs& in) { return IsPitchRollModel(in.typeNr); }, ckPitchRoll},
    {[](const KindInputs& in) { return IsTwoAxisModel(in.typeNr) && IsCompassModel(in.typeNr); }, ckCompass},
    {[](const KindInputs& in) { return IsQbxTiltModel(in.typeNr); }, ckTiltCompass},
    {[](const KindInputs& in) { return IsBirdModel(in.typeNr); }, ckBird},
    {[](const KindInputs& in) { return HasFirstFirmwareTiRecords(in.typeNr, in.recVersion); }, ckTiVersion1},
    {[](const KindInputs& in) { return IsConductivityModel(in.typeNr) && IsUsbLineModel(in.typeNr); }, ckTarvikCtd},
    {[](const KindInputs& in) { return HasOldHeartRecords(in.typeNr, in.recVersion); }, ckHeartOld},
    {[](const KindInputs& in) { return IsHeartRateOnlyModel(in.typeNr); }, ckHeart},
    {[](const KindInputs& in) { return IsInnerTemperatureModel(in.typeNr); }, ckTiCorrected},
    {[](const KindInputs& in) { return HasTarvikTdRecords(in.typeNr); }, ckTarvikTD},
    {[](const KindInputs& in) { return IsSatelliteTagModel(in.typeNr); }, ckPTHessal},
    {[](const KindInputs& in) { return IsLoadModel(in.typeNr); }, ckLoadCell},
    {[](const KindInputs& in) { return IsFirstActivityModel(in.typeNr) && IsHeartRateModel(in.typeNr); },
     ckHeartActivity},
    {[](const KindInputs& in) { return IsFirstActivityModel(in.typeNr) && !IsHeartRateModel(in.typeNr); }, ckActivity},
    {[](const KindInputs& in) { return IsTarvikTiltModel(in.typeNr) && !IsCompassModel(in.typeNr); }, ckTarvikTilt},
    {[](const KindInputs& in) { return HasActivityG2Records(in.typeNr); }, ckActivityG2},
    {[](const KindInputs& in) { return IsMeasurementModeModel(in.typeNr); }, ckHeartActivityG2},
    {[](const KindInputs& in) { return IsTarvikTiltModel(in.typeNr) && IsCompassModel(in.typeNr); }, ckTarvikCompass},
    {[](const KindInputs& in) { return IsAccelerometerOnlyModel(in.typeNr) && !HasActivityG2Records(in.typeNr); },
     ckWiskActivity},
    {[](const KindInputs& in) { return HasZellUsbRecords(in.typeNr); }, ckTarvikZellUsb},
    {[](const KindInputs&) { return true; }, ckDefault},
}};

}  // namespace

uint8_t DeriveConversionKind(const KindInputs& in) {
  // The first match wins, so a new narrow rule belongs above the broader ones it overlaps.
  for (const KindRule& rule : kRules)
    if (rule.matches(in)) return rule.kind;
  return ckDefault;
}

// The linear search keeps first-appearance order: ckBasic stands in two rules but is listed once,
// so 27 rules give 26 kinds, starting 15, 1, 2, 3.
std::vector<uint8_t> ConversionKinds() {
  std::vector<uint8_t> kinds;
  for (const KindRule& rule : kRules)
    if (std::find(kinds.begin(), kinds.end(), rule.kind) == kinds.end()) kinds.push_back(rule.kind);
  return kinds;
}

}  // namespace velmora
