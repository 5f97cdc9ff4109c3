/*
 * Estimates the battery left and the memory filled by decoding a register image into intervals, a
 * sequence and totals, then replaying the sequence step by step until the bytes stored reach the
 * bytes reported as used. The outer functions build a TEstimateSource from the session,
 * PrepareEstimation turns it into the input, intervals and sequence of a TBatteryEstimate, and
 * EstimateReplay works on that same object through references. The order matters: the image is
 * applied to the session before the recorder is described, and the input is prepared before the
 * replay is constructed. The result goes back into the session, where the next estimate takes it
 * as its previous values.
 */
#include "setup/battery_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/setup_model_rows.h"
#include "core/register_operations.h"
#include "core/rounding.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "link/apply_image.h"
#include "setup/estimate_replay.h"

namespace velmora {

namespace {

// Register r of the image, 0 beyond it: a short image never reads outside.
uint8_t Reg(const RegisterImage& image, std::size_t r) { return image.contains(r) ? image[r] : 0; }
// Low byte first: 0x10 followed by 0x27 gives 10000. Each byte goes through Reg, so a word that
// straddles the end of the image keeps its low byte and gets 0 for the high one.
uint32_t Word(const RegisterImage& image, std::size_t r) { return Reg(image, r) | (Reg(image, r + 1) << 8); }
uint32_t Bytes3(const RegisterImage& image, std::size_t r) { return Word(image, r) | (Reg(image, r + 2) << 16); }

// Keeps two measures of one interval: Seconds is its length, HmsSum the bare sum of the three
// numbers, by which run() charges AWake. 1 h 30 min 0 s gives Seconds 5400 and HmsSum 31.
void SetTiming(TCalcInterval& t, uint32_t h, uint32_t m, uint32_t s) {
  t.HmsSum = uint16_t(h + m + s);
  t.Seconds = int32_t(h * 3600 + m * 60 + s);
}

// Reads two blocks of eight registers, at 67 and 75: hours as a word, minutes, seconds, then the
// count as a word. Settings, Kind and G keep the values they had.
void DecodeTwoIntervals(const RegisterImage& image, TCalcIntervals& intervals, TIntSeq& sequence) {
  for (int i = 0; i < 2; ++i) {
    const std::size_t b = 67 + 8 * std::size_t(i);
    TCalcInterval& t = intervals[i];
    // With hours capped at 60000 the sum is at most 60000 + 255 + 255 = 60510, which still fits
    // the 16 bits of HmsSum.
    SetTiming(t, std::min<uint32_t>(Word(image, b), 60000), Reg(image, b + 2), Reg(image, b + 3));
    const uint32_t n = std::min<uint32_t>(Word(image, b + 4), 60000);
    t.N = n == 0 ? 1000 : int32_t(n);
  }
  // Odd steps use interval 1 and even steps interval 2; advanceStep wraps after step 2 for these
  // models, so the later entries just repeat the pattern.
  for (int j = 1; j <= 14; ++j) sequence[j] = j % 2 == 1 ? 1 : 2;
}

}  // namespace

// The first source that applies wins: a fixed count for the model, the count in the type table,
// then the image register whose number the table gives in RSACA. In that last case a type outside
// the table gives 0.
uint16_t GetRsacCount(const RegisterImage& image, int type) {
  if (const int fixed = FixedRsacCount(type); fixed != 0) return uint16_t(fixed);
  if (TakesRsacCountFromTable(type)) return gTypeTable[std::size_t(type)].RSACN;
  return type >= 0 && type < int(kLoggerTypeCount) ? Reg(image, gTypeTable[type].RSACA) : 0;
}

// Each interval has seven registers, from 66 for the first to 108 for the seventh, with the count
// in the last two. The time in between is stored in one of three ways, chosen by comparing the
// firmware with the model's two version limits.
bool DecodeIntervals(const RegisterImage& image, const TCalcRecorder& r, const TEstimateSource& source,
                     TCalcIntervals& intervals, TIntSeq& sequence) {
  if (gAltEncoderTypes[r.type]) {
    DecodeTwoIntervals(image, intervals, sequence);
    return false;
  }
  bool primSecUsed = false;
  const uint8_t fw = r.recVersion;
  for (int i = 0; i < 7; ++i) {
    const std::size_t b = 66 + 7 * std::size_t(i);
    TCalcInterval& t = intervals[i];
    t.N = int32_t(Word(image, b + 5));
    uint32_t h = 0, m = 0, s = 0;
    if (fw < gLayoutMinVersion[r.type] && fw < gMsoMinVersion[r.type]) {
      h = Reg(image, b + 1);
      m = Reg(image, b + 3);
      s = Reg(image, b + 4);
    } else if (fw < gLayoutMinVersion[r.type]) {
      // The middle layout stores hours and minutes as one number of minutes: 135 becomes 2 h 15
      // min. Splitting it matters because HmsSum depends on the split, not just on the length.
      const uint32_t minutes = Word(image, b + 1);
      h = minutes / 60;
      m = minutes - 60 * h;
      s = Reg(image, b + 4);
    } else {
      // The newest layout stores one number and flags its unit: bit 0 seconds, bit 1 minutes, bit
      // 2 hours. The lowest set bit wins, and with none set the interval has length 0. Flags 2
      // with 90 gives 1 h 30 min.
      const uint8_t flags = Reg(image, b);
      const uint32_t v = Word(image, b + 1);
      if (flags & 1)
        s = v;
      else if (flags & 2) {
        h = v / 60;
        m = v % 60;
      } else if (flags & 4)
        h = v;
    }
    SetTiming(t, h, m, s);
    t.Settings = source.settingsFromItcv ? source.settingsFromItcv(Reg(image, b)) : TCustomSettings{};
    if (IsAccelerometerBurstModel(r.type)) t.Settings.ApplyFromNewActArea(Reg(image, 172 + std::size_t(i)));
    if (IsGpsModel(r.type)) {
      t.G = Reg(image, b + 2);
      // Kind is 0 for no secondary setting, otherwise 1 or 2 by bit 3 of the settings byte. A G of
      // 0 switches it off whatever the bit says.
      t.Kind = (Reg(image, b) & 0x08) ? 2 : 1;
      if (t.G == 0)
        t.Kind = 0;
      else
        primSecUsed = true;
    } else if (source.supportsPrimarySecondary) {
      const TIntervalSlot& slot = source.intervalSlots[i];
      t.G = slot.Extra;
      t.Kind = !slot.Enabled ? 0 : slot.Primary ? 1 : 2;
    } else {
      t.Kind = 0;
      t.G = 0;
    }
  }
  // GPS models find out from their own intervals whether the settings are in use; for the others
  // the source has already decided it from the sequence.
  if (!IsGpsModel(r.type) && source.supportsPrimarySecondary) primSecUsed = source.usesPrimarySecondary;
  // Steps 1 to 14 are registers 115 to 128. The cap at 7 keeps each entry within the seven
  // interval types; 0 stays and marks a null step.
  for (int j = 1; j <= 14; ++j) sequence[j] = std::min<uint8_t>(Reg(image, 114 + std::size_t(j)), 7);
  return primSecUsed;
}

// Fills the input in layers, where later assignments replace earlier ones, so the order of the
// statements decides which value holds, above all for TextKind.
void PrepareEstimation(const TCalcRecorder& r, const TEstimateSource& source, TBatteryEstimate& est,
                       RecorderSession& session) {
  // Stands in for a null image, so that every register reads as 0 instead of needing a check at
  // each use.
  static const RegisterImage kEmpty;
  const RegisterImage& image = source.image ? *source.image : kEmpty;
  TMBCalcInput& in = est.input;
  in = TMBCalcInput{};
  in.BatteryLife = r.batteryLife;
  in.BatteryAtInit = in.BatteryLife;
  in.InitTime = in.StartTime = source.now;
  in.RsacCount = r.rsacn;
  in.TextKind = r.isLogicType() ? 1 : 2;
  if (IsSatelliteTagModel(r.type)) {
    // A value other than these three leaves the run mode of an earlier estimate in the session.
    switch (Reg(image, 37)) {
      case 1: session.gSatTagRunMode = 0; break;
      case 16: session.gSatTagRunMode = 1; break;
      case 32: session.gSatTagRunMode = 2; break;
      default: break;
    }
  }
  // Registers 17 (high) and 16 (low) hold the charge at initiation as a share of 65535: 102 in
  // both is 26214, or 40 % of BatteryLife. computeResults writes BLN_H and BLN_L on the same
  // scale.
  in.BatteryAtInit = (Reg(image, 17) * 256.0L + Reg(image, 16)) / 65535.0L * in.BatteryLife;

  int64_t used = source.memoryUsed;
  if (HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1) {
    // Takes one byte off the count, or two once it is above the limit. With firmware 39 the limit
    // is 65536, so 65536 and 65537 both become 65535. A count of 0 stays 0.
    const int64_t twoAbove = r.recVersion > 39 ? 0x20000 : 0x10000;
    if (used > twoAbove)
      used -= 2;
    else if (used > 0)
      used -= 1;
  }
  in.MemoryUsed = int32_t(used);
  in.InitTime = source.initTime;
  in.StartTime = source.startTime;
  in.RsacCount = GetRsacCount(image, r.type);

  if (r.isLogicType()) {
    in.LogCount = int32_t(Bytes3(image, 27));
    // Code size is counted in half bytes, so three of them for 101 records give 303 / 2 = 151
    // bytes. The product is formed in 64 bits before halving, and the bytes left over count as
    // logic data.
    const int64_t codeBytes = int64_t(LogicCodeHalfBytes(r.type)) * in.LogCount / 2;
    in.LogicBytes = int32_t(std::llabs(in.MemoryUsed - codeBytes));
  } else if (IsGpsModel(r.type)) {
    in.LogCount = int32_t(Bytes3(image, 191));
    in.GpsFixes = int32_t(Word(image, 161));
    in.GpsShortCount = int32_t(Word(image, 163));
  }
  if (IsGpsModel(r.type)) in.TextKind = 3;
  if (HasPlainEstimateText(r.type)) in.TextKind = 1;
  if (r.subTypeActive) in.TextKind = 1;

  // Must come before the TextKind choice below, which reads PrimSecUsed.
  in.PrimSecUsed = DecodeIntervals(image, r, source, est.intervals, est.sequence);
  in.MemorySize = r.maxDataBytes;
  if (r.subTypeActive && r.sensorMode != 0) {
    in.SensorMode = r.sensorMode;
    in.TextKind = 1;
  } else {
    in.SensorMode = 0;
    // Overrides the kinds set above, including 3 for a GPS model whose intervals use
    // primary/secondary settings.
    if ((source.supportsPrimarySecondary && in.PrimSecUsed) || HasChannelEstimateText(r.type)) in.TextKind = 2;
  }
}

// ---- the replay --------------------------------------------------------

EstimateReplay::EstimateReplay(const TCalcRecorder& recorder, const TEstimateSource& source, TBatteryEstimate& estimate,
                               uint8_t satTagRunMode)
    : r_(recorder), src_(source), est_(estimate), in_(estimate.input), satTagRunMode_(satTagRunMode) {}

namespace {

// TDateTime counts days, so the whole and the fractional part are each multiplied by 24: a
// difference of 1.5 gives 36 hours.
double HoursBetween(double from, double to) {
  const double d = to - from;
  return std::trunc(d) * 24 + Frac(d) * 24;
}

}  // namespace

// Under 3 bytes used counts as an empty memory, and the clock starts at initiation with no energy
// before it. Otherwise it starts at the measurement start, and the wait since initiation is
// charged as sleep current per hour plus AWake per minute: 10 hours cost 10 sleepCurrent + 600
// AWake.
void EstimateReplay::startPoint() {
  if (in_.MemoryUsed < 3) {
    time_ = in_.InitTime;
    preStart_ = 0;
  } else {
    time_ = in_.StartTime;
    const double h = HoursBetween(in_.InitTime, in_.StartTime);
    preStart_ = h * r_.sleepCurrent() + h * 60 * r_.AWake;
  }
}

// Moves to the next step once the current interval has had its N measurements; until then it
// changes nothing.
void EstimateReplay::advanceStep() {
  if (inInterval_ < t_->N) return;
  // The later generation saves no extra record at the end of a step.
  if (!IsLaterGenerationModel(r_.type)) energy_ += C(6);
  inInterval_ = 0;
  secondary_ = 0;
  const int wrapAfter = gAltEncoderTypes[r_.type] ? 2 : 14;
  auto next = [&] { step_ = step_ >= wrapAfter ? 1 : step_ + 1; };
  next();
  current_ = est_.sequence[step_];
  // Skips null steps where the model supports them. The search also ends at step 1, so a sequence
  // of zeros cannot loop forever; a 0 still left is then replayed as interval type 1.
  if (current_ == 0 && r_.supportsNullInterval) {
    do {
      next();
    } while (est_.sequence[step_] == 0 && step_ != 1);
    current_ = est_.sequence[step_];
  }
  if (current_ == 0) current_ = 1;
}

// Turns the replay's totals into the published result. The order counts: BEUsed gives BELeft,
// BELeft gives BELeftNow, and the shares at the end are taken from those.
void EstimateReplay::computeResults() {
  TMBC_RES& res = est_.result;
  // Logic models add the cost of their bytes and records here from the totals, on top of the
  // energy gathered so far.
  if (r_.isLogicType()) {
    if (IsLogicPitchRollModel(r_.type))
      energy_ =
          C(0) * limitCount_ + energy_ + (C(7) + C(5)) * in_.LogicBytes + (C(6) + C(3) + C(1) + C(4)) * in_.LogCount;
    else
      energy_ = C(0) * limitCount_ + energy_ + (C(4) + C(7)) * in_.LogicBytes + (C(6) + C(3)) * in_.LogCount;
  }
  // An unknown size of 0 becomes 1 to avoid dividing by zero. The percentages are rounded to whole
  // numbers and limited to 16 bits, not to 100: 2048 of 131072 bytes is 1.56 and gives 2.
  const double size = in_.MemorySize == 0 ? 1.0 : double(in_.MemorySize);
  auto pct = [&](double bytes) { return uint16_t(std::clamp<int64_t>(Trunc(bytes / size * 100 + 0.5), 0, 65535)); };
  // With an empty memory these fields keep what EstimateBattery put there: zeros for P1 to P3, the
  // previous result for P4 and P5.
  if (in_.MemoryUsed > 2) {
    res.Total_Meas = taken_;
    res.Total_Byte = in_.MemoryUsed;
    res.TotalSaved_Meas = 0;
    res.Total_MUP = pct(res.Total_Byte);
    int32_t* meas[] = {&res.P1_Meas, &res.P2_Meas, &res.P3_Meas, &res.P4_Meas, &res.P5_Meas};
    int32_t* bytes[] = {&res.P1_Byte, &res.P2_Byte, &res.P3_Byte, &res.P4_Byte, &res.P5_Byte};
    uint16_t* mup[] = {&res.P1_MUP, &res.P2_MUP, &res.P3_MUP, &res.P4_MUP, &res.P5_MUP};
    for (int k = 1; k <= 5; ++k) {
      *meas[k - 1] = ch_[k];
      *bytes[k - 1] = int32_t(Trunc(chBytes_[k]));
      *mup[k - 1] = pct(*bytes[k - 1]);
    }
    res.HR_Buff_Cnt = hrBuffers_;
    res.Acc_Buff_Cnt = accBuffers_;
  }
  res.EndDT = time_;
  if (in_.MemoryUsed < 3) {
    res.MeasDays = 0;
    res.MeasHours = 0;
    res.BEUsed = 0;
  } else {
    // Splits the replayed time into whole days and whole hours: 2.75 days gives 2 and 18.
    res.MeasDays = int32_t(Trunc(res.EndDT - in_.StartTime));
    res.MeasHours = uint16_t(Trunc(Frac(res.EndDT - in_.StartTime) * 24));
    res.BEUsed = energy_ + preStart_;
  }
  // Adds a fixed amount and one share per count in the three words, provided the last word is not
  // 0. Counts 1, 2 and 3 add 110368.249 + 6 * 803.468 = 115189.057. It applies to an empty memory
  // too, since BEUsed is set before.
  if (IsSatelliteTagModel(r_.type) && src_.image && Word(*src_.image, 315) != 0) {
    const RegisterImage& image = *src_.image;
    res.BEUsed += 110368.249L + 803.468L * (Word(image, 311) + Word(image, 313) + Word(image, 315));
  }
  res.BELeft = in_.BatteryAtInit - res.BEUsed;
  // After the replayed end the recorder is taken to sleep until now, so that drain comes off as
  // well. If the end lies in the future, both figures are equal.
  if (src_.now >= res.EndDT) {
    const double current = (HasSixteenBitModeFirmware(r_.type) && r_.type3Fw30Mode1) ? 0.57 : r_.sleepCurrent();
    res.BELeftNow = res.BELeft - HoursBetween(res.EndDT, src_.now) * current;
  } else {
    res.BELeftNow = res.BELeft;
  }
  const long double life = in_.BatteryLife == 0 ? 1.0L : in_.BatteryLife;
  // Shares are in tenths of a percent, from 0 to 1000: half the battery life gives 500. Negative
  // energy gives 0.
  auto tenths = [&](long double energy) {
    return energy < 0 ? uint16_t(0) : uint16_t(std::min<int64_t>(Round(energy / life * 1000), 1000));
  };
  res.BSP = tenths(in_.BatteryAtInit);
  res.BCP = tenths(res.BELeft);
  res.BNP = tenths(res.BELeftNow);
  if (res.BELeftNow > 0) {
    // 40 % left is 26214 of 65535, stored as 102 and 102.
    const int64_t v = std::clamp<int64_t>(Round(res.BELeftNow / life * 65535), 0, 65535);
    res.BLN_H = uint8_t(v / 256);
    res.BLN_L = uint8_t(v % 256);
  } else {
    res.BLN_H = res.BLN_L = 0;
  }
}

// Picks the labels in order of priority: the sensor mode first, then TextKind. The count in MF10St
// uses Total_Meas for most models, so computeResults has to run first.
void EstimateReplay::setTexts() {
  TMBC_RES& res = est_.result;
  res.P1St.clear();
  res.P2St.clear();
  res.P3St.clear();
  if (r_.isLogicType())
    res.MF10St = std::to_string(in_.LogCount);
  else if (IsGpsModel(r_.type))
    res.MF10St = std::to_string(int64_t(in_.LogCount) + in_.GpsFixes);
  else
    res.MF10St = std::to_string(res.Total_Meas);
  switch (in_.SensorMode) {
    case 0: break;
    case 1: res.P1St = "Temperature"; return;
    case 2: res.P1St = "Pressure"; return;
    case 3:
    case 4: res.P1St = "Temp. & Salinity"; return;
    // An unknown sensor mode leaves all three labels empty.
    default: return;
  }
  if (in_.TextKind == 3) {
    res.P1St = "Temp. & Pressure ";
    res.P2St = "GPS auscultations";
    return;
  }
  if (in_.TextKind == 1) {
    if (HasCondTempPressText(r_.type)) {
      res.P1St = "Cond-Temp-Press";
    } else {
      res.P1St = "\tMeasurements taken: ";
      res.P2St = "\tMemory used (%)   : ";
    }
    return;
  }
  if (in_.TextKind != 2) return;
  const TEstimateLabels l = EstimateLabels(r_.type);
  res.P1St = l.p1;
  res.P2St = l.p2;
  res.P3St = l.p3;
}

// Each pass replays one step rule, tests whether the used bytes are reached, and advances the
// sequence. The per-interval figures are worked out beforehand because the loop may pass through
// the same interval many times.
void EstimateReplay::run() {
  const RegisterImage* image = src_.image;
  double hrWord = 0;
  if (r_.isHeartType() && image) {
    const bool late = HasHeartFilterAt140(r_.type);
    hrWord = Word(*image, late ? 141 : 201);
  }
  charges_ = CalcCharges(r_, hrWord);
  if (r_.isLogicType()) limitCount_ = Trunc(8.0 * in_.LogicBytes);
  rsac_ = in_.RsacCount;
  sar_ = src_.calcSar;
  startPoint();
  memory_ = ChargesMemoryWrites(r_.type) ? 1.0 : 0.0;
  step_ = 1;
  current_ = est_.sequence[1] == 0 ? 1 : est_.sequence[1];
  // A whole cycle of the sequence that stores nothing never reaches the
  // bytes used: the replay stops there (the logic models have their limit).
  const bool guarded = !r_.isLogicType();
  // No stored amount equals -1, so the first wrap only records the memory and cannot end the
  // replay.
  double cycleMemory = -1;
  // The sleep energy, length and burst of each interval type, once.
  std::array<double, 7> sleep{}, length{};
  std::array<int, 7> bursts{};
  for (int i = 0; i < 7; ++i) {
    const TCalcInterval& t = est_.intervals[i];
    // Uses fixed currents in this mode: a one-hour interval has Seconds 3600 and HmsSum 1 and
    // costs 0.57 + 0.00342 = 0.57342.
    sleep[i] = (HasSixteenBitModeFirmware(r_.type) && r_.type3Fw30Mode1)
                   ? 0.57 * t.Seconds / 3600 + 0.00342 * t.HmsSum
                   : r_.sleepCurrent() * t.Seconds / 3600 + r_.AWake * t.HmsSum;
    length[i] = t.Seconds / 86400.0;
    const uint8_t burstIndex = t.Settings.BurstIndex;
    bursts[i] = r_.supportsBurst() && burstIndex != 0 ? r_.burstMeasurements(burstIndex) : 0;
  }
  while (true) {
    // Tested at the top, so the texts are written one pass after computeResults, when the totals
    // they show are ready.
    if (stop_) {
      setTexts();
      return;
    }
    // The clamp keeps the index within the seven intervals, whatever the sequence holds.
    const int index = std::clamp<int>(current_, 1, 7) - 1;
    t_ = &est_.intervals[index];
    S_ = sleep[index];
    dT_ = length[index];
    burst_ = bursts[index];
    stepRule();
    // Tested after the step, so even an empty memory replays one step before the results are
    // computed.
    if (!(memory_ < in_.MemoryUsed && !limit_)) {
      stop_ = true;
      computeResults();
    }
    const uint8_t stepBefore = step_;
    advanceStep();
    if (guarded && step_ < stepBefore) {  // the sequence begins again
      // Setting limit_ does not end the loop here; the next pass replays one more step, then sees
      // it and stops.
      if (memory_ == cycleMemory) limit_ = true;
      cycleMemory = memory_;
    }
  }
}

TBatteryEstimate EstimateBattery(const TCalcRecorder& recorder, const TEstimateSource& source, RecorderSession& session,
                                 const TMBC_RES& previous) {
  TBatteryEstimate est;
  PrepareEstimation(recorder, source, est, session);
  TMBC_RES& res = est.result;
  // The previous result is copied first and the resets follow; the other way round they would be
  // lost.
  res = previous;
  res.EndDT = est.input.StartTime;
  res.MeasDays = 0;
  res.MeasHours = 0;
  res.BEUsed = 0;
  res.BELeft = est.input.BatteryAtInit;
  res.Total_Meas = res.Total_Byte = 0;
  res.Total_MUP = 0;
  res.TotalSaved_Meas = 0;
  res.P1_Meas = res.P2_Meas = res.P3_Meas = 0;
  res.P1_Byte = res.P2_Byte = res.P3_Byte = 0;
  res.P1_MUP = res.P2_MUP = res.P3_MUP = 0;
  // Full battery until the replay says otherwise: 1000 is 100.0 %, and 255 in both bytes is 65535.
  // A model without an estimate returns with these values.
  res.BSP = res.BCP = res.BNP = 1000;
  res.BLN_H = res.BLN_L = 255;
  res.HR_Buff_Cnt = res.Acc_Buff_Cnt = 0;
  const int type = recorder.type;
  if (!HasBatteryEstimate(type)) {
    est.unsupported = "This is not supported in battery calculation\rTerminating battery calculation";
    return est;
  }
  // The replay holds references to recorder, source and est, and writes its result straight into
  // est. The run mode is passed after PrepareEstimation has refreshed it from the image.
  EstimateReplay replay(recorder, source, est, session.gSatTagRunMode);
  replay.run();
  return est;
}

TBatteryEstimate EstimateBatteryAndMemory(const TCalcRecorder& recorder, const TEstimateSource& source,
                                          RecorderSession& session) {
  TBatteryEstimate est = EstimateBattery(recorder, source, session, session.MBCalcResult.get());
  // Published before the message box, so the session already holds the reset values while the box
  // is shown.
  session.MBCalcResult.publish(est.result);
  // Each estimate tells its own recorder's count: one that does not transmit leaves no earlier figure.
  session.gCalcBlocks2 = est.calcBlocks2;
  // The reports' measurement tables show the channel rows of the estimate's text kind.
  session.gConnectIntervalMode = est.input.TextKind;
  if (est.unsupported) ShowMessageBox("Batt. calc. Error", *est.unsupported, MB_ICONERROR | MB_SETFOREGROUND, true);
  return est;
}

namespace {

// The inputs from the image of `mode` around the bytes-used count the session holds.
TEstimateSource SourceAroundBytesUsed(uint8_t mode, TDateTime now, RecorderSession& session) {
  // Any mode other than 2 is treated as the RID.
  const bool rid = mode != 2;
  const RegisterImage& image = rid ? session.gRidImage : session.gMidImage;
  TEstimateSource s;
  // The source points at the session's image and its settings callback captures the session, so it
  // must not outlive the session.
  s.image = &image;
  s.mode = rid ? 1 : 2;
  s.now = now;
  s.memoryUsed = session.gLastUplNrByte;
  s.initTime = DecodeInitiationAndStartTime(image, false, s.startTime, session);
  // The image is applied before the questions below, which are answered from the session's current
  // recorder.
  if (rid)
    ApplyRidImage(session);
  else
    ApplyMidImage(session);
  s.supportsPrimarySecondary = SupportsPrimarySecondary(session);
  if (s.supportsPrimarySecondary) {
    TIntSeq sequence;
    for (std::size_t j = 1; j <= 14; ++j) sequence[j] = std::min<uint8_t>(Reg(image, 114 + j), 7);
    s.usesPrimarySecondary = UsesPrimarySecondary(image, sequence, session);
    s.intervalSlots = session.gIntervalSlots;
  }
  s.settingsFromItcv = [&session](uint8_t itcv) { return CustomSettingsFromItcv(CurrentLogger(session), itcv, session); };
  s.continuousPeriod = gContinuousPeriod;
  s.hrSetting = session.gHrSetting;
  // The count of the recorder estimated, as the calculator inputs take it at a start: the
  // program-wide inputs may still hold the model of a recorder connected earlier.
  const int type = CurrentLogger(session).TypeNr();
  s.calcSar = type >= 0 && type < int(kLoggerTypeCount) ? gTypeTable[type].RSACN : 0;
  s.retransmitMinutes = session.gRidByte197;
  s.acousticOn = (Reg(session.gRidImage, 66) & 0x20) != 0;
  return s;
}

}  // namespace

TEstimateSource ProgramEstimateSource(uint8_t mode, bool report, TDateTime now, RecorderSession& session) {
  const bool rid = mode != 2;
  // Leaves the checked count in the session, where SourceAroundBytesUsed picks it up, so it has to
  // run first.
  ComputeMemoryUsed(rid ? session.gRidImage : session.gMidImage, report, rid, session);
  return SourceAroundBytesUsed(mode, now, session);
}

TEstimateSource ConnectionEstimateSource(TDateTime now, RecorderSession& session) {
  return SourceAroundBytesUsed(1, now, session);
}

TBatteryEstimate EstimateBatteryAndMemory(uint8_t mode, bool report, TDateTime now, RecorderSession& session) {
  // Built before CurrentCalcRecorder is called, because building it applies the image that
  // describes the recorder.
  const TEstimateSource source = ProgramEstimateSource(mode, report, now, session);
  return EstimateBatteryAndMemory(CurrentCalcRecorder(session), source, session);
}

TBatteryEstimate EstimateBatteryAndMemoryAtConnection(TDateTime now, RecorderSession& session) {
  const TEstimateSource source = ConnectionEstimateSource(now, session);
  return EstimateBatteryAndMemory(CurrentCalcRecorder(session), source, session);
}

TBatteryEstimate EstimateBatteryAndMemoryOfConnected(bool report, TDateTime now, RecorderSession& session) {
  // Earlier models can rely on the pointer in the RID, so they take the ordinary path with its
  // used-bytes check.
  if (!IsLaterGenerationModel(CurrentLogger(session).TypeNr())) return EstimateBatteryAndMemory(1, report, now, session);
  // The bytes the connection's estimate replayed: the count it read from the memory and checked
  // (0 for under 3 bytes, which the estimate counts as an empty memory either way).
  session.gLastUplNrByte = session.gConnectEstimate.Total_Byte;
  const TEstimateSource source = SourceAroundBytesUsed(1, now, session);
  return EstimateBatteryAndMemory(CurrentCalcRecorder(session), source, session);
}

}  // namespace velmora
