#include "conversion/conversion_kind.h"
#include "core/conversion_model_rows.h"

#include "core/recorder_families.h"

#include <algorithm>
#include <array>

#include "core/per_model_tables.h"

namespace velmora {
namespace {

struct KindRule {
  bool (*matches)(const KindInputs&);
  uint8_t kind;
};

bool SubTypeIn(const KindInputs& in, uint8_t mode) {
  return IsLoggerTypeOrdinal(in.typeNr) && gHasSubType[static_cast<size_t>(in.typeNr)] && in.subTypeActive &&
         in.sensorMode == mode;
}

// In the order they are tried; the last rule catches every other type.
constexpr std::array<KindRule, 28> kRules{{
    {[](const KindInputs& in) { return in.typeNr == 0 && in.type0Fw22; }, ckTdEquivalent},
    {[](const KindInputs& in) { return in.typeNr == 37 && in.subTypeActive && in.sensorMode == 1; }, ckTdEquivalent},
    {[](const KindInputs& in) { return HasTwoTemperatureRecords(in.typeNr); }, ckBasic},
    {[](const KindInputs& in) { return SubTypeIn(in, 1); }, ckBasic},
    {[](const KindInputs& in) { return SubTypeIn(in, 2); }, ckSubType2},
    {[](const KindInputs& in) { return in.typeNr == 5 && in.subTypeActive; }, ckCtdSubType},
    {[](const KindInputs& in) { return IsQbxConductivityModel(in.typeNr); }, ckCtd},
    {[](const KindInputs& in) { return IsPitchRollModel(in.typeNr); }, ckPitchRoll},
    {[](const KindInputs& in) { return in.typeNr == 10; }, ckCompass},
    {[](const KindInputs& in) { return IsQbxTiltModel(in.typeNr); }, ckTiltCompass},
    {[](const KindInputs& in) { return in.typeNr == 18; }, ckBird},
    {[](const KindInputs& in) { return in.typeNr == 1 && in.recVersion == 1; }, ckTiVersion1},
    {[](const KindInputs& in) { return in.typeNr == 21; }, ckTarvikCtd},
    {[](const KindInputs& in) { return in.typeNr == 19 && in.recVersion < 5; }, ckHeartOld},
    {[](const KindInputs& in) { return IsHeartRateOnlyModel(in.typeNr); }, ckHeart},
    {[](const KindInputs& in) { return IsInnerTemperatureModel(in.typeNr); }, ckTiCorrected},
    {[](const KindInputs& in) { return in.typeNr == 27; }, ckTarvikTD},
    {[](const KindInputs& in) { return in.typeNr == 28; }, ckPTHessal},
    {[](const KindInputs& in) { return in.typeNr == 31; }, ckLoadCell},
    {[](const KindInputs& in) { return in.typeNr == 32; }, ckHeartActivity},
    {[](const KindInputs& in) { return in.typeNr == 34; }, ckActivity},
    {[](const KindInputs& in) { return in.typeNr == 35; }, ckTarvikTilt},
    {[](const KindInputs& in) { return HasActivityG2Records(in.typeNr); }, ckActivityG2},
    {[](const KindInputs& in) { return IsMeasurementModeModel(in.typeNr); }, ckHeartActivityG2},
    {[](const KindInputs& in) { return in.typeNr == 39; }, ckTarvikCompass},
    {[](const KindInputs& in) { return in.typeNr == 40; }, ckWiskActivity},
    {[](const KindInputs& in) { return in.typeNr == 42; }, ckTarvikZellUsb},
    {[](const KindInputs&) { return true; }, ckDefault},
}};

}  // namespace

uint8_t DeriveConversionKind(const KindInputs& in) {
  for (const KindRule& rule : kRules)
    if (rule.matches(in)) return rule.kind;
  return ckDefault;
}

std::vector<uint8_t> ConversionKinds() {
  std::vector<uint8_t> kinds;
  for (const KindRule& rule : kRules)
    if (std::find(kinds.begin(), kinds.end(), rule.kind) == kinds.end()) kinds.push_back(rule.kind);
  return kinds;
}

}  // namespace velmora
