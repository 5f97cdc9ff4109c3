// The interval slots of every recorder outside the two-interval family:
// seven slots of 7 bytes at registers 66..114 in one of three layouts, the
// 14-step sequence at 115..128 and the per-model registers around them.
#include "core/current_logger.h"
#include "core/dialog_model_rows.h"
#include "core/features.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/setup_model_rows.h"
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

// The orders PutSlot can give to bytes 1..4 of a slot. Byte 0 with the options and bytes 5..6 with
// the count stay where they are in all three, so a new layout needs a branch in LayoutOf and a
// case in PutSlot.
enum class SlotLayout { New, Mso, Old };

// The thresholds are tested from New down: a firmware version that meets both gets New, and one
// below both gets Old.
SlotLayout LayoutOf(const TCurrentLogger& logger) {
  const uint8_t fw = logger.RecVersion();
  if (fw >= gLayoutMinVersion.at(logger.TypeNr())) return SlotLayout::New;
  if (fw >= gMsoMinVersion.at(logger.TypeNr())) return SlotLayout::Mso;
  return SlotLayout::Old;
}

// k counts from 1, which is why the base is 59 and not 66: slot 1 starts at 66 and slot 7 at 108,
// so its last byte is 114, just before the sequence at 115.
std::size_t SlotRegister(int k) { return std::size_t(59 + 7 * k); }

// Seconds, minutes or hours: bits 0x01, 0x02, 0x04; MSO firmware counts
// hours as minutes.
uint8_t BaseItc(uint16_t h, uint16_t m, uint16_t s, bool mso) {
  // Seconds win over the rest: with s > 0 the hour and minute bits are left out. Without seconds,
  // 1 h 30 min gives 0x06, or 0x02 on MSO firmware, and an all-zero interval gives 0.
  if (s > 0) return 0x01;
  uint8_t itc = 0;
  if (m > 0) itc |= 0x02;
  if (h > 0) itc |= mso ? 0x02 : 0x04;
  return itc;
}

// Type 35: 6 for the depth-and-tilt bursts of the newer firmware, 4 for the
// tilt-only bursts of the older, else 7.
uint8_t Type35SensorCode(uint8_t burst, bool newFw) {
  // The thresholds differ by firmware: burst index 3 gives 7 on the newer firmware but 4 on the
  // older.
  if (newFw && burst > 3) return 6;
  if (!newFw && burst > 2) return 4;
  return 7;
}

// Picks the code by the rule in the type's table row. `c` is the primary/secondary choice and
// `single` is true only from EncodeSingleInterval, so a SingleOnly type gets 0 in each slot of a
// multiple-interval setup.
uint8_t SensorCode(TLoggerType type, uint16_t c, bool single, uint8_t burst, bool type35NewFw) {
  const TSensorCodeRow row = SensorCodeRowOf(type);
  switch (row.rule) {
    case TSensorCodeRule::None: return 0;
    case TSensorCodeRule::Fixed: return row.code;
    case TSensorCodeRule::SingleOnly: return single ? row.code : 0;
    case TSensorCodeRule::ActivityHeart: return (c == 1 || c == 2) ? 52 : 0;
    case TSensorCodeRule::Activity: return c == 1 ? 65 : c == 2 ? 20 : 0;
    case TSensorCodeRule::Dremo: return c == 1 ? 129 : c == 2 ? 24 : 0;
    // Unlike the other rules that look at `c`, this one has a code for 0 as well: 0, 1 and 2 give
    // 7, 3 and 5, and a higher choice gives 0.
    case TSensorCodeRule::MeasurementModes: return c == 0 ? 7 : c == 1 ? 3 : c == 2 ? 5 : 0;
    case TSensorCodeRule::TarvikTilt: return Type35SensorCode(burst, type35NewFw);
  }
  return 0;
}

// One slot's values before they take a layout. Hours, minutes and seconds stay apart here because
// the layouts join them differently.
struct SlotValues {
  uint8_t itc;
  uint16_t h, m, s, n, g;
  uint8_t sensorCode;
  bool gAllowed;  // MSO and old layouts write G only where it counts
};

// Writes the 7 bytes of slot k. The values go through PutByte and PutWord, so one too large for
// its field throws and leaves the bytes before it already written.
void PutSlot(RegisterImage& image, int k, SlotLayout layout, const SlotValues& v) {
  const std::size_t r = SlotRegister(k);
  // Used by the MSO and old layouts only; the new layout writes v.g whatever gAllowed says.
  const uint16_t g = v.gAllowed ? v.g : 0;
  PutByte(image, r, v.itc);
  switch (layout) {
    case SlotLayout::New:
      // One word holds the whole time, in minutes if hours or minutes are set, else in seconds: 1
      // h 30 min is stored as 90, and 45 s as 45. The unit bits in the options byte tell the two
      // apart. The largest time in minutes that fits is 65535, or 1092 h 15 min.
      PutWord(image, r + 1, (v.h > 0 || v.m > 0) ? int64_t(v.h) * 60 + v.m : int64_t(v.s));
      PutByte(image, r + 3, v.sensorCode);
      PutByte(image, r + 4, v.g);
      break;
    case SlotLayout::Mso:
      // Hours and minutes share a word, while the seconds have a byte of their own at r + 4 and
      // must stay within 255.
      PutWord(image, r + 1, int64_t(v.h) * 60 + v.m);
      PutByte(image, r + 3, g);
      PutByte(image, r + 4, v.s);
      break;
    case SlotLayout::Old:
      // Hours, minutes and seconds each have a single byte, so 300 minutes, which fit the other
      // layouts, raise an error here.
      PutByte(image, r + 1, v.h);
      PutByte(image, r + 2, g);
      PutByte(image, r + 3, v.m);
      PutByte(image, r + 4, v.s);
      break;
  }
  PutWord(image, r + 5, v.n);
}

// Lookup tables built at compile time from the model predicates and indexed by logger type in
// EncodePrologue and EncodeTail.
constexpr auto kActivityTypes = ModelsWhere(IsActivityModel);
constexpr auto kTiltCompassTypes = ModelsWhere(IsQbxAttitudeModel);
constexpr auto kRfTypes = ModelsWhere(IsRadioModel);
constexpr auto kLogicTypes = ModelsWhere(IsLogicModel);

// doSi 1 sets 0x10 and 0x80 together, and a higher value sets 0x10 alone; ag values other than 1
// and 2 set nothing. For example, prim with doSi 1 and ag 2 gives 0x08 + 0x90 + 0x20 = 0xB8.
uint8_t GpsItc(bool prim, uint16_t doSi, uint16_t ag) {
  uint8_t itc = 0;
  if (prim) itc |= 0x08;
  if (doSi > 0) itc |= 0x10;
  if (doSi == 1) itc |= 0x80;
  if (ag == 1) itc |= 0x40;
  if (ag == 2) itc |= 0x20;
  return itc;
}

// The options-byte bits of the optional features the recorder supports and
// the definition switches on.
uint8_t FeatureItc(bool supported, const TFeatureITCV& feature, bool on) {
  return (supported && on) ? uint8_t(feature.GetItcv()) : 0;
}

// A single blink switch serves three features; the bits of those the recorder supports are joined.
uint8_t BlinkItc(const RecorderFeatures& f, bool on) {
  return FeatureItc(f.blink, TFeatureBlink, on) | FeatureItc(f.blinkOnTx, TFeatureBlinkOnTx, on) |
         FeatureItc(f.blinkOnHrt, TFeatureBlinkOnHrt, on);
}

// Writes the registers that do not depend on the interval mode. Some are written more than once
// and the last write wins: the measurement shift replaces the 0 in register 40, and the GPS
// setting replaces the encode flag in register 60.
void EncodePrologue(RegisterImage& image, TMeasurementDefinition& def, TLoggerType type,
                    const EncoderContext& context) {
  // Changes the caller's definition, and must happen before the slots are encoded, because they
  // take their G from this field.
  if (IsTelemetryTransmitterModel(type)) def.NmsSiG = 0;
  if (kActivityTypes[type]) {
    PutByte(image, 40, 0);
    PutByte(image, 41, 4);
  }
  if (HasSixteenBitModeFirmware(type) && context.type3Fw30Mode1) PutByte(image, 40, def.NmsMeasShift);
  ZeroRegisters(image, 51, 54);
  if (WritesEncodeFlag(type)) PutByte(image, 60, context.encodeFlag ? 1 : 0);
  if (IsGpsModel(type)) {
    PutByte(image, 59, def.NmsGpsGood);
    PutByte(image, 60, def.NmsMiSetting10);
  }
  if (HasMountingOrientation(type)) PutByte(image, 38, def.NmsOrientation ? 70 : 76);
}

// Encodes one interval by writing the same slot seven times and a sequence of ones. The options
// byte is gathered bit by bit first, and several bits are shared: 0x10 and 0x20, for instance, are
// set for different options depending on the recorder type.
void EncodeSingleInterval(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                          const EncoderContext& context, SlotLayout layout) {
  const TLoggerType type = logger.TypeNr();
  const RecorderFeatures& f = context.features;
  uint8_t itc = BaseItc(def.NmsSiH, def.NmsSiM, def.NmsSiS, logger.IsMsoType());
  if (IsGpsModel(type)) {
    itc |= GpsItc(def.NmsGpsPrim, def.NmsGpsDoSI, def.NmsGpsAG);
    EncodeGpsSingleSchedule(image, def);
  }
  if (f.primarySecondary && def.NmsSiPrimary > 0) {
    itc |= 0x08;
    const bool type3or37Plain = MarksSecondaryInPlainLayout(type) && !logger.SubTypeActive(context.recorderSession());
    // Choice 1 sets 0x08 alone. Choice 2 adds 0x10, giving 0x18, but in the new layout only for
    // the types that mark it there and only while their subtype is inactive.
    if (def.NmsSiPrimary == 2 && (type3or37Plain || layout != SlotLayout::New)) itc |= 0x10;
  }
  if (logger.IsHeartType()) {
    if (def.NmsSaveEcg) itc |= 0x10;
    if ((IsHeartRadioModel(type) && def.NmsHeartRf) || (logger.IsATType() && def.NmsAcousticOn)) itc |= 0x20;
    if (def.NmsExtraMeasurements) itc |= 0x40;
  }
  if (OffersUnfilteredAcceleration(type, context.oldFwType16) && def.NmsUnfilteredAcc) itc |= 0x20;
  // Recorders with burstAct get the burst index in registers 172..178 below, not in the options
  // byte.
  if (!f.burstAct) itc |= uint8_t(logger.GetBurstITC(def.gBurstIndex, context.recorderSession()));
  if (HoldsNewTiltFirmwareFlag(type) && !context.type35NewFw && def.gBurstIndex > 2) itc |= 0x04;
  itc |= FeatureItc(f.continuous, TFeatureContinuous, def.gContinuousSingle != 0);
  itc |= FeatureItc(f.noAccelerationFilter, TFeatureNoAccelerationFilter, def.NmsUnfilteredAcc);
  itc |= BlinkItc(f, def.gBlinkOn);
  itc |= FeatureItc(f.bigHrBuffer, TFeatureBigHrBuffer, def.gLongEcg);

  const bool gAllowed = KeepsIntervalCounter(type) || f.primarySecondary;
  const SlotValues v{itc,
                     def.NmsSiH,
                     def.NmsSiM,
                     def.NmsSiS,
                     def.NmsSiN,
                     def.NmsSiG,
                     SensorCode(type, def.NmsSiPrimary, true, def.gBurstIndex, context.type35NewFw),
                     gAllowed};
  // All seven slots are equal, so each type number a step could name leads to the same interval.
  for (int k = 1; k <= 7; ++k) PutSlot(image, k, layout, v);
  for (std::size_t reg = 115; reg <= 128; ++reg) PutByte(image, reg, 1);
  // Bit 0x80 is the save option and the burst index sits below it: index 3 with saving on gives
  // 0x83.
  if (f.burstAct)
    for (std::size_t reg = 172; reg <= 178; ++reg)
      PutByte(image, reg, (def.NmsSaveActBuffer ? 0x80 : 0) | def.gBurstIndex);
}

// Encodes seven separate interval types, each with its own options, and then the stored sequence.
// Option bits are chosen by layout: the new one takes the heart and acoustic bits, the other two
// the GPS and accelerometer bits, so 0x20 and 0x40 must be read together with the layout.
void EncodeMultipleIntervals(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                             const EncoderContext& context, SlotLayout layout) {
  const TLoggerType type = logger.TypeNr();
  const RecorderFeatures& f = context.features;
  for (int k = 1; k <= 7; ++k) {
    const TMeasIT& t = def.NmsMeasITs[std::size_t(k - 1)];
    const TCustomSettings& o = t.Settings;
    const uint16_t prim = def.NmsMeasPrim[std::size_t(k - 1)];
    uint8_t itc = BaseItc(t.H, t.M, t.S, logger.IsMsoType());
    itc |= uint8_t(logger.GetBurstITC(o.BurstIndex, context.recorderSession()));
    if (HoldsNewTiltFirmwareFlag(type) && !context.type35NewFw && o.BurstIndex > 2) itc |= 0x04;
    itc |= FeatureItc(f.continuous, TFeatureContinuous, o.ContinuousMeasurement);
    itc |= BlinkItc(f, o.Blink);
    itc |= FeatureItc(f.bigHrBuffer, TFeatureBigHrBuffer, o.BigHrBufferOn);
    if (layout == SlotLayout::New) {
      if (f.primarySecondary && prim > 0) itc |= 0x08;
      if (logger.IsHeartType()) {
        if (o.SaveBuff) itc |= 0x10;
        if (def.NmsExtraMeasurements) itc |= 0x40;
      }
      // Either the setting for the whole definition or the one of this interval type is enough to
      // set the bit.
      if (IsHeartRadioModel(type) && (def.NmsHeartRf || o.RF)) itc |= 0x20;
      if (logger.IsATType() && def.NmsAcousticOn) itc |= 0x20;
      if (MarksSecondaryInMultipleIntervals(type) && prim == 2) itc |= 0x10;
    } else {
      const std::size_t i = std::size_t(k - 1);
      if (IsGpsModel(type)) itc |= GpsItc(def.gMgpsPrim[i], def.gMgpsSiDef[i], def.gMgpsAG[i]);
      if (f.primarySecondary) {
        if (prim > 0) itc |= 0x08;
        if (prim == 2) itc |= 0x10;
      }
      const bool accType = OffersUnfilteredAcceleration(type, context.oldFwType16) ||
                           OffersAccelerometerSwitch(type, logger.RecVersion());
      if (accType && o.AccON) itc |= 0x20;
    }
    // Decided per slot here: outside the GPS models, a slot without a primary choice stores G as 0
    // in the MSO and old layouts.
    const bool gAllowed = IsGpsModel(type) || (f.primarySecondary && prim > 0);
    PutSlot(image, k, layout,
            {itc, t.H, t.M, t.S, t.N, t.G, SensorCode(type, prim, false, o.BurstIndex, context.type35NewFw), gAllowed});
    if (f.burstAct) PutByte(image, std::size_t(171 + k), (o.SaveActBuffer ? 0x80 : 0) | o.BurstIndex);
  }
  if (IsGpsModel(type)) EncodeGpsMultiSchedule(image, def);
  // The steps count from 1 in the definition too, so step 1 goes to register 115 and step 14 to
  // 128.
  for (std::size_t step = 1; step <= 14; ++step) PutByte(image, 114 + step, def.NmsIntSeq[step]);
}

// Fills registers 59 and 60 from the chosen source, then clears register 32 whatever the source
// was.
void EncodeLogicLevel(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                      const EncoderContext& context) {
  switch (def.gLogicSource) {
    case lsFactory: TFeatureLogicLevel::SetFactoryToWorking(logger, image); break;
    case lsLast:
      // Tested before ridImage is dereferenced. By the time this throws, the prologue and the
      // slots are already in the image, so the image is only partly encoded.
      if (!context.ridImage) throw std::logic_error("No recorder image for the last logic level");
      PutByte(image, 59, context.ridImage->at(59));
      PutByte(image, 60, context.ridImage->at(60));
      break;
    case lsUser: {
      // A bin of 300 (0x012C) stores 1 in register 59 and 44 in register 60. PutWord would swap
      // them, hence the two single writes.
      const uint16_t bin = TFeatureLogicLevel::MetersToBin(def.gLogicMValue, context.recorderSession());
      PutByte(image, 59, bin >> 8);  // the logic level is stored high byte first
      PutByte(image, 60, bin & 0xFF);
      break;
    }
    case lsDisabled:
      PutByte(image, 59, 0);
      PutByte(image, 60, 0);
      break;
  }
  PutByte(image, 32, 0);
}

// Runs after the slots and sets the registers that depend on the model alone or on the logic
// level. The fixed pairs for 59 and 60 exclude each other and are tested in this order; a pair
// written here replaces what was in these registers before.
void EncodeTail(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  if (kLogicTypes[type]) EncodeLogicLevel(image, def, logger, context);
  if (kTiltCompassTypes[type]) {
    PutByte(image, 59, 250);
    PutByte(image, 60, 1);
  } else if (IsBirdModel(type)) {
    PutByte(image, 59, 0);
    PutByte(image, 60, 80);
  } else if (kRfTypes[type]) {
    PutByte(image, 59, 20);
    PutByte(image, 60, 0);
  }
  if (HasAcousticTransmitter(type)) {
    PutByte(image, 196, def.NmsAtOffset);
    PutByte(image, 197, def.NmsReTransmitInterval);
  }
  EncodeHeartFilter(image, def, logger, context);
}

}  // namespace

// The prologue must come first because it may clear a field of `def` that the slots read. That is
// also why `def` is not const: the caller's definition can differ after the call.
void EncodeIntervalSetup(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                         const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  EncodePrologue(image, def, type, context);
  const SlotLayout layout = LayoutOf(logger);
  if (def.NmsMultiInterval)
    EncodeMultipleIntervals(image, def, logger, context, layout);
  else
    EncodeSingleInterval(image, def, logger, context, layout);
  EncodeTail(image, def, logger, context);
}

}  // namespace velmora
