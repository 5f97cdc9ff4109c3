/*
 * Carries the calculator parameters from the program into a dialog view and the user's answers
 * back again. ReadCalcParamsGlobals copies the values into one struct, PrepareCalcParams builds
 * the view from it, and CalcMemoryItems and CalcMemoryItemClicked serve the view while it is
 * edited. ApplyCalcParams then turns the view into new values in the struct, and
 * WriteCalcParamsGlobals stores them. Differences between models come from table rows looked up by
 * type and edition, which the helpers here interpret. Session, settings and current logger are
 * touched only when reading and writing, so the steps between can run on any values.
 */
#include "setup/calc_parameters.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "core/calc_parameters_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/setup_model_rows.h"
#include "core/recorder_families.h"
#include "core/dialog_model_rows.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "link/recorder_identity.h"

namespace velmora {

namespace {

// These lookups index the model tables without a range check, so the type must be a valid model
// number.
int32_t MaxData(int type) { return gTypeTable[std::size_t(type)].MaxData; }
int32_t Tmb(int type) { return gTypeMemoryBytes[std::size_t(type)]; }
uint8_t BigHr(int type) { return gBigHrBufferMinVersion[std::size_t(type)]; }
uint8_t Latest(int type) { return gLatestFwVersion[std::size_t(type)]; }

// The CT sub-type has its own check box instead.
bool TempOnlyPanelShown(const TCalcParamsGlobals& g, bool online) {
  // This is a first answer only: in the full variant PrepareModelControls can replace it through
  // the row's tempOnlyPanel.
  const int t = g.type;
  return g.edition != atQuorra && !online &&
         ((gHasSubType[std::size_t(t)] && !IsCtSubTypeModel(t)) || ShowsTemperatureOnlyPanel(t));
}

// The tick and the caption stay as they are, so a hidden box still has a state that
// ApplyCalcParams reads.
void Hide(TCalcCheck& box) { box.shown = false, box.enabled = false; }
// An empty caption keeps the one the box already has.
void Show(TCalcCheck& box, bool enabled, std::string caption = {}) {
  box.shown = true, box.enabled = enabled;
  if (!caption.empty()) box.caption = std::move(caption);
}

// The earlier choice, or the model's first choice when there was none.
int ItemOf(const TCalcParamsGlobals& g, const TCalcMemoryTable& table) {
  // A negative mode means no choice yet. A default of -1 picks the last item, so three sizes give
  // item 2. An earlier choice is returned unbounded; PrepareCalcParams limits it to the table
  // afterwards.
  if (g.calcMemoryMode >= 0) return g.calcMemoryMode;
  return table.defaultItem < 0 ? int(table.memoryKb.size()) - 1 : table.defaultItem;
}

// The stored variant flags, in the order of CalcVariantFlag (None: no flag).
constexpr std::array<bool TCalcParamsGlobals::*, 11> kVariantFlags = {
    nullptr,
    &TCalcParamsGlobals::type0Fw22,
    &TCalcParamsGlobals::type3Fw30Mode1,
    &TCalcParamsGlobals::type13Fw11,
    &TCalcParamsGlobals::type16Fw8,
    &TCalcParamsGlobals::oldFwType16,
    &TCalcParamsGlobals::type19Fw30,
    &TCalcParamsGlobals::usbTypeReg2,
    &TCalcParamsGlobals::type35NewFw,
    &TCalcParamsGlobals::oldFwCharged,
    &TCalcParamsGlobals::type41Fw37,
};
// This compares only the number of entries with the enum. Their order has to be kept in step by
// hand, or a row would read and set another model's flag.
static_assert(kVariantFlags.size() == std::size_t(CalcVariantFlag::Dremo) + 1);
// None maps to the null entry and reads as false.
bool FlagOf(const TCalcParamsGlobals& g, CalcVariantFlag flag) {
  const auto member = kVariantFlags[std::size_t(flag)];
  return member != nullptr && g.*member;
}
// Setting None does nothing, so rows without a flag can be applied without a test in the caller.
void SetFlag(TCalcParamsGlobals& g, CalcVariantFlag flag, bool value) {
  if (const auto member = kVariantFlags[std::size_t(flag)]) g.*member = value;
}

// Hidden also disables the box, while Unshown leaves its enabled state alone. The caption matters
// only for Enabled and Disabled, and the tick is not changed by any of them.
void ApplyBox(TCalcCheck& box, CalcBox how, std::string_view caption) {
  switch (how) {
    case CalcBox::Keep: break;
    case CalcBox::Hidden: Hide(box); break;
    case CalcBox::Unshown: box.shown = false; break;
    case CalcBox::Enabled: Show(box, true, std::string(caption)); break;
    case CalcBox::Disabled: Show(box, false, std::string(caption)); break;
  }
}

// Returns the new tick from the row's rule; `ticked` is the present state, handed back when the
// row has no say.
bool BurstTicked(const TCalcControlsRow& row, const TCalcParamsGlobals& g, bool ticked) {
  const bool earlier = g.calcMemoryMode >= 0;
  switch (row.burstTick) {
    case CalcBurstTick::Keep: return ticked;
    case CalcBurstTick::Off: return false;
    case CalcBurstTick::AboveFirmware: return g.firmware > row.burstAboveFirmware;
    case CalcBurstTick::StoredFlag: return FlagOf(g, row.burstFlag);
    // Without an earlier choice the box starts ticked; after one it is ticked only if that choice
    // was the row's burst item.
    case CalcBurstTick::NewOrEarlierItem: return earlier ? g.calcMemoryMode == row.burstItem : true;
    // Needs both an earlier choice and a firmware exactly equal to the model's long-buffer
    // version.
    case CalcBurstTick::LongBufferFirmware: return earlier && g.firmware == BigHr(g.type);
  }
  return ticked;
}

// The model's own controls of the full variant.
void PrepareModelControls(TCalcParamsView& v, const TCalcParamsGlobals& g) {
  // The row overrides the defaults PrepareCalcParams has just set, so this must run after them.
  const TCalcControlsRow row = CalcControlsRowOf(g.type, g.edition);
  if (row.tempOnlyPanel != CalcPanel::Keep) v.tempOnlyPanel = row.tempOnlyPanel == CalcPanel::Shown;
  ApplyBox(v.burst, row.burst, row.burstCaption);
  v.burst.checked = BurstTicked(row, g, v.burst.checked);
  ApplyBox(v.tempOnly, row.tempOnly, row.tempOnlyCaption);
  if (row.tempOnlyFlag != CalcVariantFlag::None) v.tempOnly.checked = FlagOf(g, row.tempOnlyFlag);
  if (row.ctFromSubType) v.ct.shown = true, v.ct.checked = g.subTypeActive;
  if (row.usagePanel) v.usagePanel = true;
  // A fixed item replaces the remembered one, and the flagged firmware below comes later so that
  // it wins over both. With the flag set, an exact firmware match selects item 2 and a different
  // firmware item 1.
  if (row.itemIndex >= 0) v.itemIndex = row.itemIndex;
  if (row.flaggedItemFirmware != 0 && FlagOf(g, row.burstFlag))
    v.itemIndex = g.firmware == row.flaggedItemFirmware ? 2 : 1;
}

// Keep returns the current size, so the caller can assign the result unconditionally.
int32_t SizeFrom(const TCalcSize& size, int type, int32_t current) {
  switch (size.from) {
    case CalcSizeFrom::Keep: return current;
    case CalcSizeFrom::Bytes: return size.bytes;
    case CalcSizeFrom::ModelData: return MaxData(type);
    case CalcSizeFrom::WholeMemory: return Tmb(type);
  }
  return current;
}
uint8_t FirmwareFrom(const TCalcFirmware& firmware, int type, uint8_t current) {
  switch (firmware.from) {
    case CalcFirmwareFrom::Keep: return current;
    case CalcFirmwareFrom::Version: return firmware.version;
    case CalcFirmwareFrom::Latest: return Latest(type);
    case CalcFirmwareFrom::LongBuffer: return BigHr(type);
  }
  return current;
}

// Layers one choice onto the values. Settings marked Keep or negative leave the present value
// alone, so several choices can be applied in turn and the later one wins where both speak.
void ApplyItemChoice(const TCalcItemChoice& choice, const TCalcChoiceRow& row, bool burst, TCalcParamsGlobals& g) {
  const int t = g.type;
  g.calcMemorySize = SizeFrom(choice.size, t, g.calcMemorySize);
  // The burst firmware counts only when the box is ticked and the choice names one; otherwise the
  // ordinary firmware rule applies.
  const bool burstFirmware = burst && choice.burstFirmware.from != CalcFirmwareFrom::Keep;
  g.firmware = FirmwareFrom(burstFirmware ? choice.burstFirmware : choice.firmware, t, g.firmware);
  // Three states: negative leaves the flag, 0 clears it and a positive value sets it.
  if (choice.flag >= 0) SetFlag(g, row.itemFlag, choice.flag != 0);
  if (choice.burstFlag) SetFlag(g, row.burstFlag, burst);
  // The Quorra edition falls back to the common sensor mode when it has no value of its own; if
  // that is negative too, the mode stays unchanged.
  const int8_t mode =
      g.edition == atQuorra && choice.quorraSensorMode >= 0 ? choice.quorraSensorMode : choice.sensorMode;
  if (mode >= 0) g.sensorMode = uint8_t(mode);
  if (choice.subType >= 0) g.subTypeActive = choice.subType != 0;
}

// The choice of item `c` in the row (none for an item the row leaves alone).
TCalcItemChoice ItemChoiceOf(const TCalcChoiceRow& row, const TCalcParamsView& v, const TCalcParamsGlobals& g, int c) {
  // Where the row has a temperature-only variant, the Quorra edition uses its items whatever the
  // box says.
  const bool tempOnly = row.tempOnlyVariant && (g.edition == atQuorra || v.tempOnly.checked);
  const TCalcItemChoices& items = tempOnly ? row.tempOnlyItems : row.items;
  // From this item on, one entry serves the rest: with sameFromItem 1, items 1, 2 and 3 all take
  // entry 1.
  if (row.sameFromItem >= 0 && c >= row.sameFromItem) return items[std::size_t(row.sameFromItem)];
  return c >= 0 && c < int(items.size()) ? items[std::size_t(c)] : TCalcItemChoice{};
}

// The memory size and firmware of the chosen item, per model.
void ApplyMemoryChoice(const TCalcParamsView& v, TCalcParamsGlobals& g, int& c) {
  // `c` is a reference because a row may force another item when burst is ticked, and the caller
  // stores the result as the memory mode.
  const int t = g.type;
  const bool burst = v.burst.checked;
  const std::span<const int32_t> sizes = CalcMemorySizes(t);
  // A provisional size, which the row's choices below may replace.
  if (c >= 0 && c < int(sizes.size())) g.calcMemorySize = sizes[std::size_t(c)];
  const TCalcChoiceRow row = CalcChoiceRowOf(t, g.edition);
  if (row == TCalcChoiceRow{}) {  // no row of its own: the whole memory, unless the model keeps the chosen size
    if (!KeepsChosenMemorySize(t)) g.calcMemorySize = MaxData(t);
    // Leaving here means that firmware, flags, sensor mode and sub-type are not changed for such a
    // model.
    return;
  }
  // The settings common to the model's items go first so that the chosen item can override them.
  ApplyItemChoice(row.always, row, burst, g);
  ApplyItemChoice(ItemChoiceOf(row, v, g, c), row, burst, g);
  // This follows the item's choice, which may have cleared the flag, and precedes the next line,
  // which may change `c`: the test is meant for the item the user picked.
  if (burst && row.burstSetsItemFlagFrom >= 0 && c >= row.burstSetsItemFlagFrom) SetFlag(g, row.itemFlag, true);
  if (burst && row.burstItem >= 0) c = row.burstItem, ApplyItemChoice(row.burstChoice, row, burst, g);
  // The CT box decides both values together; without the tick the sensor mode returns to 0.
  if (row.ctSensorMode != 0) g.subTypeActive = v.ct.checked, g.sensorMode = v.ct.checked ? row.ctSensorMode : 0;
  if (v.tempOnlyPanel) {
    if (row.panelBurstFlag != CalcVariantFlag::None) SetFlag(g, row.panelBurstFlag, burst);
    if (row.panelTempOnlyFlag != CalcVariantFlag::None) SetFlag(g, row.panelTempOnlyFlag, v.tempOnly.checked);
  }
  // Comes last, so the temperature-only box overrides any sensor mode or sub-type set above.
  if (row.dremoTemperature) {
    g.dremoTemperature = v.dremoTemperature;
    g.sensorMode = v.tempOnly.checked ? 1 : 0;
    g.subTypeActive = v.tempOnly.checked;
  }
}

}  // namespace

// Copies just the used part of the row's arrays. The three lists get the same length, which
// CalcMemoryItems relies on when it indexes them together.
TCalcMemoryTable CalcMemoryTableFor(int type, TApplicationType edition) {
  const TCalcMemoryRow row = CalcMemoryRowOf(type, edition);
  const auto n = std::ptrdiff_t(CalcMemoryItemCount(row));
  return {{row.memoryKb.begin(), row.memoryKb.begin() + n},
          {row.kmeas.begin(), row.kmeas.begin() + n},
          {row.kmeasTempOnly.begin(), row.kmeasTempOnly.begin() + n},
          row.defaultItem};
}

// Takes copies, so nothing in the program changes until WriteCalcParamsGlobals is called.
TCalcParamsGlobals ReadCalcParamsGlobals(const UserSettings& settings, const RecorderSession& session) {
  TCalcParamsGlobals g;
  const TCurrentLogger& logger = CurrentLogger();
  g.type = int(logger.TypeNr());
  g.edition = gApplicationType;
  g.firmware = logger.RecVersion();
  g.tempOnly = logger.TempOnly;
  g.subTypeActive = logger.SubTypeActive();
  g.sensorMode = session.gSensorMode;
  g.calcMemoryMode = session.gCalcMemoryMode;
  g.calcMemorySize = session.gCalcMemorySize;
  g.ngps = session.gCalcSetup.NGPS;
  g.ltp = session.gCalcSetup.LTP;
  g.dremoTemperature = settings.sensorOptions.gDremoTemperature;
  g.type0Fw22 = session.gType0Fw22, g.type3Fw30Mode1 = session.gType3Fw30Mode1, g.type13Fw11 = session.gType13Fw11;
  g.type16Fw8 = session.gType16Fw8, g.oldFwType16 = session.gOldFwType16, g.type19Fw30 = session.gType19Fw30;
  g.usbTypeReg2 = session.gUsbTypeReg2, g.type35NewFw = session.gType35NewFw, g.oldFwCharged = session.gOldFwCharged;
  g.type41Fw37 = session.gType41Fw37;
  return g;
}

// Mirrors ReadCalcParamsGlobals except for type and edition, which the dialog does not change. A
// new field has to be added to both, or the user's choice is lost.
void WriteCalcParamsGlobals(const TCalcParamsGlobals& g, UserSettings& settings, RecorderSession& session) {
  TCurrentLogger& logger = CurrentLogger();
  logger.SetRecVersion(g.firmware);
  logger.TempOnly = g.tempOnly;
  logger.SetSubTypeActive(g.subTypeActive);
  session.gSensorMode = g.sensorMode;
  session.gCalcMemoryMode = g.calcMemoryMode;
  session.gCalcMemorySize = g.calcMemorySize;
  session.gCalcSetup.NGPS = g.ngps;
  session.gCalcSetup.LTP = g.ltp;
  settings.sensorOptions.gDremoTemperature = g.dremoTemperature;
  session.gType0Fw22 = g.type0Fw22, session.gType3Fw30Mode1 = g.type3Fw30Mode1, session.gType13Fw11 = g.type13Fw11;
  session.gType16Fw8 = g.type16Fw8, session.gOldFwType16 = g.oldFwType16, session.gType19Fw30 = g.type19Fw30;
  session.gUsbTypeReg2 = g.usbTypeReg2, session.gType35NewFw = g.type35NewFw, session.gOldFwCharged = g.oldFwCharged;
  session.gType41Fw37 = g.type41Fw37;
}

TCalcParamsView PrepareCalcParams(const TCalcParamsGlobals& g, bool online) {
  TCalcParamsView v;
  const int t = g.type;
  v.shortVariant = online;
  v.tempOnlyPanel = TempOnlyPanelShown(g, online);
  v.tempOnly.shown = v.tempOnly.enabled = true;
  // The one box stands for either state, as models differ in which of the two they use.
  v.tempOnly.checked = g.tempOnly || g.subTypeActive;
  v.ngps = g.ngps;
  v.nlogic = g.ltp;
  v.dremoTemperature = g.dremoTemperature;
  if (online) {
    v.usagePanel = true;
    v.gpsShown = IsGpsModel(t);
    // Here a model without GPS gets the logic figure even if it is not a logic model; the full
    // variant below is stricter.
    v.logicShown = !IsGpsModel(t);
    return v;
  }
  v.memoryPanel = true;
  v.gpsShown = IsGpsModel(t);
  v.logicShown = IsLogicModel(t);
  v.usagePanel = v.gpsShown || v.logicShown;
  v.dremoShown = HasTemperatureDependentSleep(t);
  v.table = CalcMemoryTableFor(t, g.edition);
  v.itemIndex = v.table.memoryKb.empty() ? -1 : ItemOf(g, v.table);
  PrepareModelControls(v, g);
  // The limit comes after the model's controls because they may set the item too. A remembered
  // item 3 in a table of two becomes item 1. An empty table is skipped, as it has no last item.
  if (!v.table.memoryKb.empty()) v.itemIndex = std::min(v.itemIndex, int(v.table.memoryKb.size()) - 1);
  return v;
}

std::vector<std::string> CalcMemoryItems(const TCalcParamsView& v, int type) {
  const TCalcMemoryTable& table = v.table;
  // Any one of these boxes switches the whole list to the second set of capacities.
  const bool tempOnlyList = v.tempOnly.checked || v.ct.checked || (HasWideTemperatureFirmware(type) && v.burst.checked);
  const std::vector<int>& kmeas = tempOnlyList ? table.kmeasTempOnly : table.kmeas;
  std::vector<std::string> items;
  for (std::size_t i = 0; i < table.memoryKb.size(); ++i) {
    std::string item = std::to_string(table.memoryKb[i]) + " kB / " + std::to_string(kmeas[i]) + " kmeas";
    // The suffixes go by position, so the order of the sizes in the model's row must not change.
    if (HasG2Firmware(type) && i == 2) item += " (G2)";
    if (HasDremoFirmware(type) && i == 1) item += " (Dremo)";
    items.push_back(std::move(item));
  }
  return items;
}

void CalcMemoryItemClicked(TCalcParamsView& v, const TCalcParamsGlobals& g) {
  if (g.edition != atQuorra) return;
  // The box is derived from the item and locked so that the two cannot disagree. Here every item
  // but the first ticks it; for the G2 models item 1 leaves it clear and item 2 ticks it.
  if (HasSixteenBitModeFirmware(g.type)) v.burst.checked = v.itemIndex != 0, v.burst.enabled = false;
  if (HasG2Firmware(g.type)) v.burst.checked = v.itemIndex > 1, v.burst.enabled = false;
}

void ApplyCalcParams(const TCalcParamsView& v, TCalcParamsGlobals& g) {
  const int t = g.type;
  // The short variant stores the one usage figure and returns, leaving memory mode, firmware and
  // flags untouched.
  if (v.shortVariant) {
    if (IsGpsModel(t))
      g.ngps = uint16_t(v.ngps);
    else
      g.ltp = uint8_t(v.nlogic);
    return;
  }
  if (IsGpsModel(t)) g.ngps = uint16_t(v.ngps);
  if (IsLogicModel(t)) g.ltp = uint8_t(v.nlogic);
  // No item (-1) counts as the first, so a negative mode is not stored and the next opening finds
  // an earlier choice.
  int c = std::max(v.itemIndex, 0);
  ApplyMemoryChoice(v, g, c);
  // Stored only now because ApplyMemoryChoice may have moved `c` to the burst item.
  g.calcMemoryMode = c;
  if (v.tempOnlyPanel) {
    g.tempOnly = v.tempOnly.checked;
    // Replaces whatever sensor mode the memory choice set, with or without the tick, unless the
    // branch below decides otherwise.
    g.sensorMode = 1;
    if (ChoosesFirmwareByTemperatureOnly(t)) {
      g.sensorMode = g.tempOnly ? 1 : 0;
      // Overrides the firmware from the item's row: ticked, item 2 gives 11 and the others 10;
      // unticked, it is 9 for each item.
      g.firmware = g.tempOnly ? (c == 2 ? 11 : 10) : 9;
    }
  }
}

}  // namespace velmora
