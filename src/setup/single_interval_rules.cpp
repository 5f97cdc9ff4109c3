/*
 * Decides which controls a single-interval dialog shows for a recorder, corrects the interval the
 * user typed and stores the choices in the measurement definition. SingleIntervalLayoutFor comes
 * first, because its visibility flags also steer the check and the storing: a hidden seconds or
 * burst control is stored as 0. The burst choice is kept as an index, so the item texts must stay
 * in the order of the logger's burst list.
 */
#include "setup/single_interval_rules.h"

#include <array>

#include "core/current_logger.h"
#include "core/dialog_model_rows.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/recorder_families.h"
#include "core/register_operations.h"
#include "setup/measurement_definition.h"

namespace velmora {

namespace {

constexpr auto kActivityRateTypes = ModelsWhere(IsAccelerometerBurstModel);
constexpr auto kNarrowFormTypes = ModelsWhere(IsRechargeableModel);

constexpr std::array<const char*, 16> kActivityRates = {" 0.03 (2spm)", " 0.07 (4spm)", " 0.1  (6spm)", " 0.2 (12spm)",
                                                        " 0.5 (30spm)", " 1   (60spm)", " 2  (120spm)", " 4  (240spm)",
                                                        " 5  (300spm)", "10  (600spm)", "16  (960spm)", "20 (1200spm)",
                                                        "24 (1440spm)", "30 (1800spm)", "40 (2400spm)", "50 (3000spm)"};
constexpr std::array<const char*, 5> kTiltOld = {"TD-tilt 5Hz", "TD-tilt 10Hz", "Tilt 20Hz", "Tilt 50Hz", "Tilt 100Hz"};
constexpr std::array<const char*, 5> kTiltNew = {"TD-tilt 5Hz", "TD-tilt 10Hz", "TD-Tilt 20Hz", "D-Tilt 50Hz",
                                                 "D-Tilt 100Hz"};

// An index past the end of the table falls back to the given text, so a longer burst list still
// gets an item for each entry.
template <std::size_t N>
std::string Nth(const std::array<const char*, N>& texts, std::size_t j, const std::string& otherwise) {
  return j < N ? std::string(texts[j]) : otherwise;
}

}  // namespace

RecorderState ProgramRecorderState(const RecorderSession& session) {
  return {session.gConnected,     session.gRechargeable,      session.gProductionMode,
          session.gType3Fw30Mode1, session.gType35NewFw, session.gSensorMode};
}

std::vector<std::string> BurstItemTexts(const TCurrentLogger& logger, std::span<const uint8_t> list, bool type35NewFw,
                                        bool multipleDialog) {
  const TLoggerType t = logger.TypeNr();
  const bool activity = TFeatureBurstACT::Supported(logger);
  const bool rates = kActivityRateTypes.at(t);
  std::vector<std::string> items;
  if (list.empty()) return items;
  // Item 0 is built apart from the loop: only accelerometer bursts give the first entry a rate or
  // number, while for the others it means no burst.
  if (activity)
    items.push_back(rates ? std::string(kActivityRates[0]) : std::to_string(list[0]));
  else
    items.push_back("No");
  for (std::size_t j = 1; j < list.size(); ++j) {
    const std::string value = std::to_string(list[j]);
    if (t == 35) {
      // The tilt tables have no entry for item 0, hence j - 1: item 1 is "TD-tilt 5Hz", and from
      // item 6 on the list value with " Hz" is used.
      std::string text = Nth(type35NewFw ? kTiltNew : kTiltOld, j - 1, value + " Hz");
      if (multipleDialog && j == 1) text = "TD-tilt  5Hz";
      items.push_back(text);
    } else if (rates) {
      items.push_back(Nth(kActivityRates, j, value));
    } else if (activity) {
      items.push_back(value);
    } else {
      items.push_back(value + " Hz");
    }
  }
  return items;
}

SingleIntervalLayout SingleIntervalLayoutFor(const TCurrentLogger& logger, const RecorderState& state,
                                             const RecorderSession& session) {
  const TLoggerType t = logger.TypeNr();
  SingleIntervalLayout l;
  l.shiftVisible = state.productionMode && t == 3 && state.type3Fw30Mode1;
  l.burstVisible = logger.SupportsBurst() && t != 39;
  if (l.burstVisible) {
    if (TFeatureBurstACT::Supported(logger)) {
      l.burstCaption = "Acc[Hz]";
      l.saveActVisible = true;
      l.saveActCaption = "Save Acc";
      l.secondsVisible = IsMeasurementModeModel(t);
      l.burstHint = true;
    }
    const std::vector<uint8_t> list = logger.GetBurstCountList(session);
    l.burstItems = BurstItemTexts(logger, list, state.type35NewFw);
  }
  l.blinkVisible = TFeatureBlink.Supported(logger, session);
  if (kNarrowFormTypes.at(t)) {
    l.formWidth = 300;
    l.otherGroupWidth = 150;
    if (IsTarvikTiltModel(t)) l.burstComboWidth = 97;
  }
  l.orientationVisible = t == 39;
  l.fullyChargedVisible = state.connected && logger.IsReChargeableType() && state.rechargeable;
  return l;
}

// Hidden seconds are cleared without a message. Then 1 h 0 min 30 s becomes 1 h, and an interval
// of zero becomes 10 s, or 1 min where seconds are hidden. The first correction leaves hours or
// minutes above zero, so the second cannot follow it and overwrite its message.
SingleIntervalCheck CheckSingleInterval(SingleInterval typed, bool secondsVisible) {
  SingleIntervalCheck check{typed, std::nullopt};
  SingleInterval& v = check.corrected;
  if (!secondsVisible) v.s = 0;
  if (v.s > 0 && (v.h > 0 || v.m > 0)) {
    v.s = 0;
    check.message = IntervalMessage{"Interval correction",
                                    "Only the combinations hour, min, sec or hour-min is allowed", "Sec. was cleared"};
  }
  if (v.h == 0 && v.m == 0 && v.s == 0) {
    if (secondsVisible) {
      v.s = 10;
      check.message =
          IntervalMessage{"Interval correction", "All interval parameters where nill", "Sec. was changed to 10"};
    } else {
      v.m = 1;
      check.message =
          IntervalMessage{"Interval correction", "All interval parameters where nill", "Min. was changed to 1"};
    }
  }
  return check;
}

// Where choice 10 is lacking, 11 is stored instead. A negative index, as a combo box without a
// selection gives, becomes 0. The flag is only ever set here, so the caller must start it as
// false.
uint8_t CorrectedBurstIndex(const TCurrentLogger& logger, int index, bool& changed) {
  if (LacksBurstChoice10(logger.TypeNr(), logger.RecVersion()) && index == 10) {
    changed = true;
    return 11;
  }
  return uint8_t(index < 0 ? 0 : index);
}

bool StoreSingleIntervalSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                 const SingleIntervalLayout& layout, const SingleIntervalChoices& c) {
  def.NmsMeasShift = c.shift;
  def.NmsSiH = c.interval.h;
  def.NmsSiM = c.interval.m;
  def.NmsSiS = layout.secondsVisible ? c.interval.s : 0;
  bool burstChanged = false;
  def.gBurstIndex = layout.burstVisible ? CorrectedBurstIndex(logger, c.burstItem, burstChanged) : 0;
  // Unlike the burst index, these two keep their previous value in the definition when their
  // control is hidden.
  if (layout.saveActVisible) def.NmsSaveActBuffer = c.saveAct;
  if (layout.blinkVisible) def.gBlinkOn = c.blink;
  def.NmsSiN = gDefaultN;
  // Every layer of a single interval: template copy, seven equal calculator
  // records and the all-ones sequences.
  StoreSingleIntervalLayers(def);
  def.NmsIntervalPrimary = 0;
  def.NmsIntervalSecondary = 0;
  def.NmsIntervalPrim = {};
  def.gRechargeChk = layout.fullyChargedVisible && c.fullyCharged;
  // Copies the start already held by the definition, so the start has to be stored before this
  // function runs.
  def.NmsDefaultStartDate = def.NmsStartDate;
  def.NmsDefaultStartTime = def.NmsStartTime;
  if (HasMountingOrientation(logger.TypeNr())) def.NmsOrientation = c.vertical;
  return burstChanged;
}

}  // namespace velmora
