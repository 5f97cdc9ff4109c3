/*
 * Holds the logic behind the multiple-interval dialog: which columns a recorder gets, how stored
 * interval types become rows, and how edited rows get back into the definition. CheckIntervalTypes
 * comes first and writes corrected times and counts to the live interval types.
 * StoreMultipleIntervalSettings then adds sequence and options and copies the live values to the
 * template and calculator layers, so it relies on the check having run.
 */
#include "setup/multiple_interval_rules.h"

#include "core/current_logger.h"
#include "core/features.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "setup/measurement_definition.h"

namespace velmora {

namespace {

constexpr const char* kMultipleIntervalCombination = "Only the combinations hour, min, sec or hour-min is allowed";
constexpr const char* kMultipleIntervalRounding = "Sec times number must be multiples of 60";

// The burst read rule: a hidden burst column stores 0.
uint8_t BurstOf(const IntervalTypeRow& row, const MultipleIntervalLayout& layout) {
  return layout.burstVisible && row.burst >= 0 ? uint8_t(row.burst) : 0;
}

}  // namespace

MultipleIntervalLayout MultipleIntervalLayoutFor(const TCurrentLogger& logger, const RecorderState& state,
                                                 const RecorderSession& session) {
  const TLoggerType t = logger.TypeNr();
  MultipleIntervalLayout l;
  // A sequence step of 0 is allowed only with null-interval support; SequenceToShow applies the
  // same rule to stored steps.
  l.sequenceMinimum = logger.SupportsNullInterval() ? 0 : 1;
  const bool activity = TFeatureBurstACT::Supported(logger);
  // Type 39 shows the orientation choice below in place of the burst column.
  l.burstVisible = logger.SupportsBurst() && t != 39;
  if (l.burstVisible) {
    if (activity) l.burstCaption = logger.RecVersion() < gAccHzMinVersion[t] ? "ACC No" : "ACC[Hz]";
    const std::vector<uint8_t> list = logger.GetBurstCountList(session);
    l.burstItems = BurstItemTexts(logger, list, state.type35NewFw, true);
  }
  l.blinkVisible = TFeatureBlink.Supported(logger, session);
  l.blinkShowsBigHrBuffer = TFeatureBigHrBuffer.Supported(logger, session);
  l.saveAccVisible = activity;
  // Activity recorders have no seconds column; the check is told so through secondsVisible and
  // then takes the seconds as 0.
  l.secondsVisible = !activity;
  l.burstHint = IsAccelerometerOnlyModel(t);
  l.orientationVisible = t == 39;
  l.fullyChargedVisible = state.connected && logger.IsReChargeableType() && state.rechargeable;
  return l;
}

TIntSeq SequenceToShow(const TIntSeq& stored, const TCurrentLogger& logger) {
  TIntSeq seq = stored;
  if (!logger.SupportsNullInterval())
    for (uint8_t& step : seq.steps)
      if (step == 0) step = 1;
  return seq;
}

IntervalTypeRows RowsOf(const TMeasITs& its, const MultipleIntervalLayout& layout) {
  IntervalTypeRows rows;
  for (std::size_t i = 0; i < 7; ++i) {
    const TMeasIT& it = its[i];
    rows[i] = {it.H,
               it.M,
               it.S,
               it.N,
               it.Settings.BurstIndex,
               layout.blinkShowsBigHrBuffer ? it.Settings.BigHrBufferOn : it.Settings.Blink,
               it.Settings.SaveActBuffer};
  }
  return rows;
}

IntervalTypeRows RowsOfTemplate(const TMeasurementDefinition& def, const MultipleIntervalLayout& layout) {
  return RowsOf(def.NmsTemplateMeasITs, layout);
}

bool TemperatureOnlyCountRule(const TCurrentLogger& logger, const RecorderState& state) {
  // Needs a type that has subtypes with its subtype active, a sensor mode below 3, and a firmware
  // mode other than type3Fw30Mode1.
  return gHasSubType[logger.TypeNr()] && logger.SubTypeActive() && state.sensorMode < 3 && !state.type3Fw30Mode1;
}

// Corrects and stores each used type once, in the order the sequence first names it. Types the
// sequence does not use keep their old values, and the options are left alone.
MultipleIntervalCheck CheckIntervalTypes(TMeasurementDefinition& def, const TIntSeq& sequence,
                                         const IntervalTypeRows& rows, bool secondsVisible, bool evenCountRule) {
  MultipleIntervalCheck check;
  bool combination = false, zero = false, rounding = false, tOnly = false;
  // Starting with 0 and 8 in the set makes the loop skip these steps, as neither has a row. The
  // remaining steps must lie in 1..7, since t - 1 is used as the index.
  std::set<int> seen = {0, 8};
  for (std::size_t k = 1; k <= 14; ++k) {
    const int t = sequence[k];
    if (seen.count(t)) continue;
    seen.insert(t);
    check.usedTypes.insert(t);
    const IntervalTypeRow& row = rows[std::size_t(t - 1)];
    uint16_t h = row.h, m = row.m, s = secondsVisible ? row.s : 0;
    int n = row.n;
    // Hours and minutes win: 1 h 20 s becomes 1 h. With s now 0, the rounding below does not apply
    // to this type.
    if (s > 0 && (h > 0 || m > 0)) {
      combination = true;
      s = 0;
    }
    // With 7 s and a count of 10, the 70 s are not whole minutes, so the count is corrected; 6 s
    // and 10 give 60 and pass.
    if (s > 0 && (n * s) % 60 != 0) {
      n = RoundCountToWholeMinute(s, n);
      rounding = true;
    }
    // An all-zero interval is only reported; it is still stored as it is.
    if (h == 0 && m == 0 && s == 0) zero = true;
    // A temperature-only recorder stores its measurements in pairs; the
    // count stays within its Word.
    if (evenCountRule && n % 2 != 0) {
      // 59 becomes 60, but 65535 becomes 65534, because 65536 would wrap to 0 in the cast below.
      n = n < 65535 ? n + 1 : n - 1;
      tOnly = true;
    }
    TMeasIT& it = def.NmsMeasITs[std::size_t(t - 1)];
    it.H = h, it.M = m, it.S = s, it.N = uint16_t(n);
  }
  // One message covers all types, and the first match wins: a zero interval or an odd count goes
  // unmentioned when a combination or rounding was corrected as well.
  if (combination && rounding)
    check.message = IntervalMessage{"Interval correction", kMultipleIntervalCombination, kMultipleIntervalRounding};
  else if (combination)
    check.message = IntervalMessage{"Interval correction", kMultipleIntervalCombination, ""};
  else if (rounding)
    check.message = IntervalMessage{"Interval correction", "", kMultipleIntervalRounding};
  else if (zero)
    check.message = IntervalMessage{"Interval correction", "Not all time interval fields can be zero", ""};
  else if (tOnly)
    check.message = IntervalMessage{"Interval correction",
                                    "For a T-only logger the number of measurements must be an even number", ""};
  return check;
}

bool StoreMultipleIntervalSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                   const MultipleIntervalLayout& layout, const IntervalTypeRows& rows,
                                   const TIntSeq& sequence) {
  def.NmsIntSeq = sequence;
  bool burstChanged = false;
  for (std::size_t i = 0; i < 7; ++i) {
    TCustomSettings& o = def.NmsMeasITs[i].Settings;
    const uint8_t burst = BurstOf(rows[i], layout);
    // The burst index may be replaced by one that suits the recorder, and burstChanged carries
    // that to the caller.
    o.BurstIndex = CorrectedBurstIndex(logger, burst, burstChanged);
    if (!layout.burstVisible) def.gBurstIndex = 0;
    if (layout.blinkVisible) o.Blink = rows[i].blink;
    if (layout.saveAccVisible) o.SaveActBuffer = rows[i].saveAcc;
  }
  // Comes after the live options are set and before the loop below, so that the loop has the last
  // word on the template and calculator fields it resets.
  StoreMultipleIntervalLayers(def);
  // The template copy keeps the interval, count and the options a template
  // file holds; this dialog has no primary channels.
  for (std::size_t i = 0; i < 7; ++i) {
    const TMeasIT& live = def.NmsMeasITs[i];
    TMeasIT& tpl = def.NmsTemplateMeasITs[i];
    // Starts from empty options, so an option not copied in the next lines, such as SaveActBuffer,
    // stays at its default in the template.
    tpl = TMeasIT{live.H, live.M, live.S, live.N, 0, {}};
    tpl.Settings.BurstIndex = live.Settings.BurstIndex;
    tpl.Settings.ContinuousMeasurement = live.Settings.ContinuousMeasurement;
    tpl.Settings.Blink = live.Settings.Blink;
    TCalcInterval& calc = def.NmsIntervals[i];
    calc.Kind = 0;
    calc.G = 0;
    // Without the column the user could not see or clear this option, so none is kept in the
    // calculator record.
    if (!layout.saveAccVisible) calc.Settings.SaveActBuffer = false;
  }
  def.NmsIntervalPrim = {};
  def.NmsIntervalPrimary = 0;
  def.NmsIntervalSecondary = 0;
  def.NmsDefaultStartDate = def.NmsStartDate;
  def.NmsDefaultStartTime = def.NmsStartTime;
  return burstChanged;
}

}  // namespace velmora
