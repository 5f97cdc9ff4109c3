/*
 * Decodes the seven interval slots of a register image into the session and tells whether a
 * sequence uses primary/secondary handling. Model and firmware of the current recorder decide
 * which bits and registers count. The slots must be loaded before a sequence is checked against
 * them.
 */
#include "core/dialog_model_rows.h"
#include "core/interval_slots.h"

#include "core/current_logger.h"
#include "core/features.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {

bool SupportsPrimarySecondary(const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  if (!gSetupKindTypes[t]) return false;
  // This route for depth models is closed while a sub-type is active; the families below do not
  // depend on it.
  if (!l.SubTypeActive(session) && DepthModelOffersPrimarySecondary(t, fw)) return true;
  return (IsTwoAxisModel(t) && !IsLogicModel(t)) || IsBirdModel(t) || IsHeartOrActivityModel(t) || IsQbxTiltModel(t);
}

void ClearPrimarySecondarySettings(RecorderSession& session) { session.gIntervalSlots = {}; }

void LoadPrimarySecondarySettings(const RegisterImage& image, RecorderSession& session) {
  // Primary, Secondary and Extra are set only for enabled slots, so without clearing they would
  // keep values from an earlier image.
  ClearPrimarySecondarySettings(session);
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  // Register of Extra for slot 1, whose options byte is 66. Slots lie 7 registers apart: with base
  // 70, slot 2 reads register 77.
  const int extraBase = fw >= gLayoutMinVersion[t] ? 70 : fw >= gMsoMinVersion[t] ? 69 : 68;
  for (int k = 1; k <= 7; ++k) {
    TIntervalSlot& slot = session.gIntervalSlots[static_cast<size_t>(k - 1)];
    const size_t s = static_cast<size_t>(IntervalSlotRegister(k));
    const uint8_t itcv = image.at(s);
    const uint8_t r = image.at(s + 3);
    slot.Enabled = (itcv & 0x08) != 0;
    slot.Value = r;
    if (slot.Enabled) {
      if ((IsActivityModel(t) && !IsMeasurementModeModel(t)) || t == QbxDremiNr) {
        slot.Primary = (r & 0x01) != 0;
        slot.Secondary = (r & 0x04) != 0;
      } else if (IsMeasurementModeModel(t)) {
        slot.Primary = (r & 0x02) != 0;
        slot.Secondary = (r & 0x04) != 0;
      } else if (IsHeartRateOnlyModel(t)) {
        slot.Primary = true;
      } else {
        // Here one options bit decides, so exactly one of the two is set; the bit tests on `r`
        // above can set both or neither.
        slot.Secondary = (itcv & 0x10) != 0;
        slot.Primary = !slot.Secondary;
      }
      slot.Extra = image.at(static_cast<size_t>(extraBase + 7 * (k - 1)));
    }
    // These options are decoded even when primary/secondary handling is off.
    slot.BurstIndex = l.GetBurstIndexFromITCV(itcv, session);
    slot.BurstOn = slot.BurstIndex != 0;
    slot.Continuous = TFeatureContinuous.IsSupportedAndActive(l, itcv, session);
    slot.SaveBuff = TFeatureSaveBuffer.IsSupportedAndActive(l, itcv, session);
    slot.RF = TFeatureRF.IsSupportedAndActive(l, itcv, session);
    slot.NoAccFilter = TFeatureNoAccelerationFilter.IsSupportedAndActive(l, itcv, session);
    slot.Blink = TFeatureBlink.IsSupportedAndActive(l, itcv, session) ||
                 TFeatureBlinkOnTx.IsSupportedAndActive(l, itcv, session) ||
                 TFeatureBlinkOnHrt.IsSupportedAndActive(l, itcv, session);
    slot.BigHrBuffer = TFeatureBigHrBuffer.IsSupportedAndActive(l, itcv, session);
  }
  session.gSaveBuffInFirstSlot = session.gIntervalSlots[0].SaveBuff;
}

// Steps are 1-based slot numbers; others are skipped.
bool SequenceUsesPrimarySecondary(const TIntSeq& sequence, const RecorderSession& session) {
  for (uint8_t step : sequence.steps)
    if (step >= 1 && step <= 7 && session.gIntervalSlots[static_cast<size_t>(step - 1)].Enabled) return true;
  return false;
}

// For an unsupported recorder this returns before loading, so the session keeps its previous
// slots.
bool UsesPrimarySecondary(const RegisterImage& image, const TIntSeq& sequence, RecorderSession& session) {
  if (!SupportsPrimarySecondary(session)) return false;
  LoadPrimarySecondarySettings(image, session);
  return SequenceUsesPrimarySecondary(sequence, session);
}

}  // namespace velmora
