/*
 * Describes optional recorder functions as table entries, each pairing an ITCV bit mask with a
 * column header and a test of whether the recorder and session offer it. CustomSettingsFromItcv
 * turns an ITCV byte into settings through these entries, and the Append functions print such
 * entries as table columns. Further parts handle the continuous-measurement period, held in
 * gContinuousPeriod, and the logic limits kept as two-byte values in the register image.
 */
#include "core/dialog_model_rows.h"
#include "core/features.h"

#include <algorithm>
#include <cstdio>

#include "core/calibration_ranges.h"
#include "core/core_model_rows.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_session.h"
#include "core/rounding.h"

namespace velmora {

// Shared by the index functions and the column sub header; it counts seconds, since values
// divisible by 60 print as minutes.
uint16_t gContinuousPeriod = 5;

namespace {

int fw(const TCurrentLogger& l) { return l.RecVersion(); }

bool saveBufferSupported(const TCurrentLogger& l, const RecorderSession&) { return IsHeartRateModel(l.TypeNr()); }
bool noAccFilterSupported(const TCurrentLogger& l, const RecorderSession&) { return l.TypeNr() == 14 && fw(l) > 4; }
bool blinkSupported(const TCurrentLogger& l, const RecorderSession& session) {
  // Type 3 needs firmware 18 here as well as the minimum from gRstMinVersion, and none of these
  // models offers blinking outside production mode.
  const bool model = IsActivityOnlyModel(l.TypeNr()) || l.TypeNr() == QbxDremiNr || (l.TypeNr() == 3 && fw(l) >= 18) ||
                     IsLaterGenerationModel(l.TypeNr()) || l.TypeNr() == KrestTxNr;
  return fw(l) >= gRstMinVersion[l.TypeNr()] && model && session.gProductionMode;
}
bool blinkOnTxSupported(const TCurrentLogger& l, const RecorderSession&) { return BlinksOnTransmit(l.TypeNr()); }
bool blinkOnHrtSupported(const TCurrentLogger& l, const RecorderSession& session) {
  return (IsHeartRateModel(l.TypeNr()) && !IsRadioModel(l.TypeNr())) && session.gProductionMode;
}
bool rfSupported(const TCurrentLogger& l, const RecorderSession&) { return l.TypeNr() == 22; }
bool bigHrBufferSupported(const TCurrentLogger& l, const RecorderSession&) {
  return fw(l) >= gBigHrBufferMinVersion[l.TypeNr()];
}
bool continuousSupported(const TCurrentLogger& l, const RecorderSession& session) {
  // From gContinuousMinVersion upwards this mode is refused; TFeatureBurstACT::Supported accepts
  // activity models from that same version, so the two never overlap.
  if (!session.gProductionMode || fw(l) >= gContinuousMinVersion[l.TypeNr()]) return false;
  return OffersContinuousMeasurement(l.TypeNr(), fw(l));
}

// For periods of up to four digits the result is 12 characters, the width of the Cont.-Meas.
// header, so columns stay aligned: 90 shows as 90 sec, 120 as 2 min.
std::string continuousSubHeader() {
  if (gMeasurementDefinition.gContinuousSingle == 0) return std::string(12, ' ');
  const unsigned s = gContinuousPeriod;
  char buf[16];
  if (s % 60 != 0)
    std::snprintf(buf, sizeof buf, "%4u", s);
  else
    std::snprintf(buf, sizeof buf, "%4u", s / 60);
  return std::string("  ") + buf + (s % 60 != 0 ? " sec  " : " min  ");
}

}  // namespace

const TFeatureITCV TFeatureSaveBuffer{0x10, " Save-ECG ", saveBufferSupported};
// Masks repeat between entries: 0x20 serves this one and RF, 0x80 all three blink entries. A set
// bit therefore means something only together with the Supported test for the recorder.
const TFeatureITCV TFeatureNoAccelerationFilter{0x20, " NoAccFilter", noAccFilterSupported};
const TFeatureITCV TFeatureBlink{0x80, " Blink", blinkSupported};
const TFeatureITCV TFeatureBlinkOnTx{0x80, " Blink on TX", blinkOnTxSupported};
const TFeatureITCV TFeatureBlinkOnHrt{0x80, " Blink on HR", blinkOnHrtSupported};
const TFeatureITCV TFeatureRF{0x20, " RF", rfSupported};
const TFeatureITCV TFeatureBigHrBuffer{0x40, " Long-ECG", bigHrBufferSupported};
const TFeatureITCV TFeatureContinuous{0x05, " Cont.-Meas.", continuousSupported, continuousSubHeader};

const std::array<const TFeatureITCV* const, 8> gItcvFeatures = {
    &TFeatureSaveBuffer, &TFeatureNoAccelerationFilter, &TFeatureBlink,       &TFeatureBlinkOnTx, &TFeatureBlinkOnHrt,
    &TFeatureRF,         &TFeatureContinuous,           &TFeatureBigHrBuffer,
};

std::string TFeatureITCV::SubHeader() const { return subHeader ? subHeader() : std::string(header.size(), ' '); }

bool TFeatureITCV::IsSupportedAndActive(const TCurrentLogger& logger, uint8_t value,
                                        const RecorderSession& session) const {
  // Every bit of the mask must be set: for continuous measurement (0x05) a value of 0x04 leaves
  // 0x04, not 0x05, so it is inactive.
  return Supported(logger, session) && (value & itcv) == itcv;
}

TCustomSettings CustomSettingsFromItcv(const TCurrentLogger& logger, uint8_t itcv, const RecorderSession& session) {
  TCustomSettings s;
  s.BurstIndex = logger.GetBurstIndexFromITCV(itcv, session);
  s.ContinuousMeasurement = TFeatureContinuous.IsSupportedAndActive(logger, itcv, session);
  s.SaveBuff = TFeatureSaveBuffer.IsSupportedAndActive(logger, itcv, session);
  s.RF = TFeatureRF.IsSupportedAndActive(logger, itcv, session);
  // AccON follows the NoAccFilter bit. With 0x20 set, type 14 above firmware 4 sets AccON, while
  // type 22 sets RF instead.
  s.AccON = TFeatureNoAccelerationFilter.IsSupportedAndActive(logger, itcv, session);
  s.Blink = TFeatureBlink.IsSupportedAndActive(logger, itcv, session) ||
            TFeatureBlinkOnTx.IsSupportedAndActive(logger, itcv, session) ||
            TFeatureBlinkOnHrt.IsSupportedAndActive(logger, itcv, session);
  s.BigHrBufferOn = TFeatureBigHrBuffer.IsSupportedAndActive(logger, itcv, session);
  return s;
}

std::string TFeatureITCV::IsActiveString(const TCurrentLogger& logger, uint8_t value,
                                         const RecorderSession& session) const {
  std::string s(header.size(), ' ');
  if (IsSupportedAndActive(logger, value, session)) s[header.size() / 2] = 'x';
  return s;
}

uint16_t TFeatureITCV::GetItcvIfSupportedAndActive(const TCurrentLogger& logger, bool active,
                                                   const RecorderSession& session) const {
  return active && Supported(logger, session) ? itcv : 0;
}

int TFeatureContinuousOps::GetContinuousIndex() {
  for (size_t i = 0; i < kPeriods.size(); ++i)
    if (kPeriods[i] == gContinuousPeriod) return static_cast<int>(i);
  // A period missing from kPeriods reports the first entry, the same one SetContinuousIndex falls
  // back to for an index out of range.
  return 0;
}

void TFeatureContinuousOps::SetContinuousIndex(int index) {
  gContinuousPeriod =
      (index >= 0 && index < static_cast<int>(kPeriods.size())) ? kPeriods[static_cast<size_t>(index)] : kPeriods[0];
}

uint16_t TFeatureContinuousOps::SamplingFrequencyToContinuousSetting(uint16_t hz) {
  struct Row {
    uint16_t hz, value;
  };
  static constexpr Row kRows[] = {{80, 1240}, {100, 988}, {125, 789}, {150, 656}, {200, 488}, {300, 323},
                                  {400, 239}, {500, 189}, {600, 156}, {700, 132}, {800, 115}, {1000, 90}};
  // Exact matches only, with no interpolation: 125 gives 789, while 90 gives 0.
  for (const auto& r : kRows)
    if (r.hz == hz) return r.value;
  return 0;
}

// Pressure logic limit.

bool TFeatureLogicLevel::Supported(const TCurrentLogger& l) { return IsLogicModel(l.TypeNr()); }

bool TFeatureLogicLevel::GetFactoryIndex(const TCurrentLogger& l, int& index) {
  const int factoryIndex = LogicLevelFactoryIndex(l.TypeNr());
  // Zero marks a model without factory registers; the caller's index is then left unchanged.
  if (factoryIndex == 0) return false;
  index = factoryIndex;
  return true;
}

uint16_t TFeatureLogicLevel::GetFactorySettingBin(const TCurrentLogger& l, const RegisterImage& image) {
  int i = 0;
  if (!GetFactoryIndex(l, i)) return 0;
  // High byte first: 2 and 88 give 2 * 256 + 88 = 600.
  return static_cast<uint16_t>(image.at(static_cast<size_t>(i)) * 256 + image.at(static_cast<size_t>(i) + 1));
}

uint16_t TFeatureLogicLevel::GetFactorySettingMeters(const TCurrentLogger& l, const RegisterImage& image) {
  const int m = BinToMeters(GetFactorySettingBin(l, image));
  // A factory value below Bin1 can come out negative, which the unsigned result cannot carry, so
  // it becomes 0; the working variant returns the negative number.
  return m < 0 ? 0 : static_cast<uint16_t>(m);
}

uint16_t TFeatureLogicLevel::GetWorkingSettingBin(const RegisterImage& image) {
  return static_cast<uint16_t>(image.at(59) * 256 + image.at(60));
}

int TFeatureLogicLevel::GetWorkingSettingMeters(const RegisterImage& image) {
  return BinToMeters(GetWorkingSettingBin(image));
}

int TFeatureLogicLevel::BinToMeters(uint16_t value, const RecorderSession& session) {
  const int diff = static_cast<int>(value) - static_cast<int>(session.gPressRangeBins.Bin1);
  // With factor 50 and Bin1 100, value 300 gives 50 * 200 / 1000 + 0.5 = 10.5, cut to 10 metres.
  return static_cast<int>(Trunc(static_cast<long double>(session.gMsFactor) * diff / 1000 + 0.5L));
}

uint16_t TFeatureLogicLevel::MetersToBin(int value, const RecorderSession& session) {
  // The inverse of BinToMeters: with factor 50 and Bin1 100, 10 metres give 200.5, cut to 200,
  // plus 100 = 300. The factor must not be zero. The 64-bit result leaves room for the range
  // checks below.
  const int64_t bin =
      Trunc(static_cast<long double>(value) * 1000 / session.gMsFactor + 0.5L) + session.gPressRangeBins.Bin1;
  if (bin < 0) return 0;
  // A depth beyond what the registers hold is the deepest limit they hold, never a shallow one.
  return static_cast<uint16_t>(std::min<int64_t>(bin, 0xFFFF));
}

void TFeatureLogicLevel::SetWorking(uint16_t value, RegisterImage& image) {
  image.at(59) = static_cast<uint8_t>(value >> 8);
  image.at(60) = static_cast<uint8_t>(value & 0xFF);
}

void TFeatureLogicLevel::SetFactory(const TCurrentLogger& l, uint16_t value, RegisterImage& image) {
  int i = 0;
  if (!GetFactoryIndex(l, i)) return;
  image.at(static_cast<size_t>(i) + 1);  // both registers fit before either is written
  image.at(static_cast<size_t>(i)) = static_cast<uint8_t>(value >> 8);
  image.at(static_cast<size_t>(i) + 1) = static_cast<uint8_t>(value & 0xFF);
}

void TFeatureLogicLevel::SetFactoryToWorking(const TCurrentLogger& l, RegisterImage& image) {
  int i = 0;
  // Without this check the 0 that GetFactorySettingBin returns for such models would overwrite the
  // working limit.
  if (!GetFactoryIndex(l, i)) return;
  SetWorking(GetFactorySettingBin(l, image), image);
}

bool TFeatureBurstACT::Supported(const TCurrentLogger& l) {
  return IsActivityModel(l.TypeNr()) && fw(l) >= gContinuousMinVersion[l.TypeNr()];
}

bool TConductivityLogicLimit::Supported(const TCurrentLogger& l) { return l.TypeNr() == 8 && fw(l) > 6; }

void TConductivityLogicLimit::SetFlag(const TCurrentLogger& l, uint8_t& flag, bool active) {
  // This only ever sets the bit; with active false a bit set earlier stays, so clearing is up to
  // the caller.
  if (active && Supported(l)) flag |= kFlag;
}

namespace {
void padToSame(std::string& a, std::string& b) {
  if (a.size() < b.size()) a.append(b.size() - a.size(), ' ');
  if (b.size() < a.size()) b.append(a.size() - b.size(), ' ');
}
}  // namespace

void AppendFeatureHeaders(std::span<const TFeatureITCV* const> features, std::string& h1, std::string& h2,
                          const RecorderSession& session) {
  // Levels both lines first, so that the first new column starts at the same position in each.
  padToSame(h1, h2);
  const TCurrentLogger& l = CurrentLogger(session);
  for (const TFeatureITCV* f : features) {
    if (!f->Supported(l, session)) continue;
    h1 += f->Header();
    h2 += f->SubHeader();
    padToSame(h1, h2);
  }
}

void AppendFeatureValues(std::span<const TFeatureITCV* const> features, uint8_t itcv, std::string& text,
                         const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  // Pass the same features and session as to AppendFeatureHeaders: both skip unsupported entries,
  // so the columns match only then. Each cell is as wide as its header, so a sub header must not
  // be wider.
  for (const TFeatureITCV* f : features)
    if (f->Supported(l, session)) text += f->IsActiveString(l, itcv, session);
}

}  // namespace velmora
