#include "setup/calc_parameters.h"

#include <algorithm>
#include <initializer_list>
#include <span>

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

int32_t gDremoTemperature = 25;

namespace {

void SetSize(int32_t& size, std::initializer_list<int32_t> bytes, int c) {
  if (c >= 0 && c < int(bytes.size())) size = bytes.begin()[c];
}

int32_t MaxData(int type) { return gTypeTable[std::size_t(type)].MaxData; }
int32_t Tmb(int type) { return gTypeMemoryBytes[std::size_t(type)]; }
uint8_t BigHr(int type) { return gBigHrBufferMinVersion[std::size_t(type)]; }
uint8_t Latest(int type) { return gLatestFwVersion[std::size_t(type)]; }

// The CT sub-type has its own check box instead.
bool TempOnlyPanelShown(const TCalcParamsGlobals& g, bool online) {
  const int t = g.type;
  return g.edition != atQuorra && !online &&
         ((gHasSubType[std::size_t(t)] && !IsCtSubTypeModel(t)) || ShowsTemperatureOnlyPanel(t));
}

void Hide(TCalcCheck& box) { box.shown = false, box.enabled = false; }
void Show(TCalcCheck& box, bool enabled, std::string caption = {}) {
  box.shown = true, box.enabled = enabled;
  if (!caption.empty()) box.caption = std::move(caption);
}

// The earlier choice, or the model's first choice when there was none.
int ItemOf(const TCalcParamsGlobals& g, const TCalcMemoryTable& table) {
  if (g.calcMemoryMode >= 0) return g.calcMemoryMode;
  return table.defaultItem < 0 ? int(table.memoryKb.size()) - 1 : table.defaultItem;
}

// The model's own controls of the full variant.
void PrepareModelControls(TCalcParamsView& v, const TCalcParamsGlobals& g) {
  const int t = g.type;
  const bool earlier = g.calcMemoryMode >= 0;
  const uint8_t fw = g.firmware;
  switch (t) {
    case 0:
      Show(v.burst, true, "High Res type"), v.burst.checked = g.type0Fw22;
      Hide(v.tempOnly);
      break;
    case 2:
      if (g.edition == atFennick) Show(v.burst, true, "High Temp. Batt."), v.burst.checked = fw > 20;
      break;
    case 3:
      v.tempOnlyPanel = true;
      if (g.edition == atQuorra) {
        Hide(v.tempOnly);
        Show(v.burst, false, "T16 type");
        if (g.type3Fw30Mode1) v.burst.checked = true, v.itemIndex = fw == 40 ? 2 : 1;
      } else {
        Show(v.tempOnly, true);
        Hide(v.burst);
      }
      break;
    case 4: Show(v.burst, true), v.burst.checked = fw > 13; break;
    case 5:
      v.ct.shown = true;
      v.ct.checked = g.subTypeActive;
      v.usagePanel = true;
      break;
    case 8: v.usagePanel = true; break;
    case 14:
      Show(v.burst, true), v.burst.checked = fw > 4;
      v.tempOnly.shown = false;
      break;
    case 16:
      Show(v.burst, true, "New Mag-chip(V8)"), v.burst.checked = g.type16Fw8;
      Hide(v.tempOnly);
      break;
    case 18: v.itemIndex = 0; break;
    case 19:
      v.tempOnlyPanel = true;
      Show(v.burst, false, "Long ECG option"), Hide(v.tempOnly);
      v.burst.checked = earlier ? g.calcMemoryMode == 2 : true;
      break;
    case 21:
      v.ct.shown = true;
      v.ct.checked = g.subTypeActive;
      v.usagePanel = true;
      break;
    case 22:
      v.tempOnlyPanel = true;
      Show(v.burst, false, "Long ECG option"), Hide(v.tempOnly);
      v.burst.checked = false;
      break;
    case 25:
    case 32:
    case 33:
    case 44:
      v.tempOnlyPanel = true;
      Show(v.burst, true, "Long ECG option"), Hide(v.tempOnly);
      v.burst.checked = earlier && fw == BigHr(t);
      break;
    case 34:
      v.tempOnlyPanel = false;
      Hide(v.burst), Hide(v.tempOnly);
      v.burst.checked = false;
      break;
    case 35:
      v.tempOnlyPanel = true;
      Show(v.burst, true, "Extended Burst"), v.burst.checked = g.type35NewFw;
      Show(v.tempOnly, true, "Recharge version<26"), v.tempOnly.checked = g.oldFwCharged;
      break;
    case 39:
      v.tempOnlyPanel = true;
      Show(v.tempOnly, true, "Recharge version<16"), v.tempOnly.checked = g.oldFwCharged;
      break;
    case 36:
    case 38:
    case 40:
    case 41:
    case 43: v.tempOnlyPanel = false; break;
    default: break;
  }
}

// The memory size and firmware of the chosen item, per model.
void ApplyMemoryChoice(const TCalcParamsView& v, TCalcParamsGlobals& g, int& c) {
  const int t = g.type;
  int32_t& m = g.calcMemorySize;
  uint8_t& f = g.firmware;
  const bool burst = v.burst.checked;
  const bool quorra = g.edition == atQuorra;
  const std::span<const int32_t> sizes = CalcMemorySizes(t);
  if (c >= 0 && c < int(sizes.size())) m = sizes[std::size_t(c)];
  switch (t) {
    case 0:
      g.type0Fw22 = burst;
      f = burst ? 23 : 17;
      SetSize(m, {130859, 261927, 524063, 786199, 1048335}, c);
      if (c == 0) f = 11, g.type0Fw22 = false;  // the two smallest memories came with older firmware
      if (c == 1) f = 14, g.type0Fw22 = false;
      break;
    case 2:
      if (g.edition == atFennick)
        m = 130751, f = burst ? 21 : 19;
      else
        SetSize(m, {65214, 130751, 261821}, c);
      break;
    case 3:
      if (quorra) {
        if (c == 0) m = 65215, f = 18, g.type3Fw30Mode1 = false;
        if (c == 1) m = 131070, f = 31, g.type3Fw30Mode1 = true;
        if (c == 2) m = 262144, f = 40, g.type3Fw30Mode1 = true;
        if (burst && c > 0) g.type3Fw30Mode1 = true;
      } else {
        SetSize(m, {65215, 130751, 262144}, c);
      }
      break;
    case 4: f = burst ? 14 : 12; break;
    case 5:
    case 8:
      g.subTypeActive = v.ct.checked;
      g.sensorMode = v.ct.checked ? 3 : 0;
      break;
    case 21:
      if (c == 0) g.usbTypeReg2 = false;
      if (c == 1) g.usbTypeReg2 = true;
      g.subTypeActive = v.ct.checked;
      g.sensorMode = v.ct.checked ? 4 : 0;
      break;
    case 12:
      if (c == 0) m = 1048064, f = 13;
      if (c == 1) m = 2096640, f = Latest(12);
      break;
    case 13: {
      const bool t13 = quorra || v.tempOnly.checked;
      if (c == 0) m = 16064, f = 8, g.type13Fw11 = false, g.sensorMode = quorra ? 1 : 0;
      if (c == 1)
        m = Tmb(13), g.type13Fw11 = false, g.sensorMode = t13 ? 1 : 0, f = uint8_t(9 + (t13 ? 1 : 0)),
        g.subTypeActive = t13;
      if (c == 2 && t13) m = 130749, g.type13Fw11 = true, g.sensorMode = 1, f = 11, g.subTypeActive = true;
      break;
    }
    case 14:
      if (c == 0) m = 261575;
      if (c == 1) m = 392379;
      f = burst ? 5 : 4;
      break;
    case 16:
      if (c == 0) m = 261575, f = 4, g.oldFwType16 = true;
      if (c == 1) m = 392379, g.oldFwType16 = false, g.type16Fw8 = burst, f = burst ? 8 : 5;
      break;
    case 19:
      if (c == 0) m = MaxData(19), f = 16, g.type19Fw30 = false;
      if (c == 1) m = Tmb(19), f = 17, g.type19Fw30 = false;
      if (c == 2) m = 262144, f = 30, g.type19Fw30 = true;
      break;
    case 22:
      if (c == 0) m = MaxData(22);
      if (c == 1) m = Tmb(22);
      if (burst)
        f = BigHr(22), c = 1, m = Tmb(22);
      else
        f = Latest(22);
      break;
    case 25:
      if (c == 0) m = 65535, f = 4;
      if (c == 1) m = MaxData(25), f = 5;
      if (c == 2) m = Tmb(25), f = 7;
      if (burst) f = BigHr(25), c = 2, m = Tmb(25);
      break;
    case 27:
    case 35:
    case 39:
    case 42:
      if (c == 0) g.usbTypeReg2 = false;
      if (c == 1) g.usbTypeReg2 = true;
      if (t == 35 && v.tempOnlyPanel) g.type35NewFw = burst, g.oldFwCharged = v.tempOnly.checked;
      if (t == 39 && v.tempOnlyPanel) g.oldFwCharged = v.tempOnly.checked;
      break;
    case 29:
      if (c == 0) m = MaxData(29);
      break;
    case 32:
    case 33:
    case 44:
      m = MaxData(t);
      f = burst ? BigHr(t) : Latest(t);
      break;
    case 37:
      if (c == 0) m = MaxData(37);
      g.dremoTemperature = v.dremoTemperature;
      g.sensorMode = v.tempOnly.checked ? 1 : 0;
      g.subTypeActive = v.tempOnly.checked;
      break;
    case 41:
      if (c == 0)
        f = 36, m = MaxData(41), g.type41Fw37 = false;
      else
        f = 37, m = Tmb(41), g.type41Fw37 = true;
      break;
    default:  // the sizes of the model's row, else the model's whole memory
      if (!KeepsChosenMemorySize(t)) m = MaxData(t);
      break;
  }
}

}  // namespace

TCalcMemoryTable CalcMemoryTableFor(int type, TApplicationType edition) {
  const TCalcMemoryRow row = CalcMemoryRowOf(type, edition);
  const auto n = std::ptrdiff_t(CalcMemoryItemCount(row));
  return {{row.memoryKb.begin(), row.memoryKb.begin() + n},
          {row.kmeas.begin(), row.kmeas.begin() + n},
          {row.kmeasTempOnly.begin(), row.kmeasTempOnly.begin() + n},
          row.defaultItem};
}

TCalcParamsGlobals ReadCalcParamsGlobals() {
  TCalcParamsGlobals g;
  const TCurrentLogger& logger = CurrentLogger();
  g.type = int(logger.TypeNr());
  g.edition = gApplicationType;
  g.firmware = logger.RecVersion();
  g.tempOnly = logger.TempOnly;
  g.subTypeActive = logger.SubTypeActive();
  g.sensorMode = gSensorMode;
  g.calcMemoryMode = gCalcMemoryMode;
  g.calcMemorySize = gCalcMemorySize;
  g.ngps = gCalcSetup.NGPS;
  g.ltp = gCalcSetup.LTP;
  g.dremoTemperature = gDremoTemperature;
  g.type0Fw22 = gType0Fw22, g.type3Fw30Mode1 = gType3Fw30Mode1, g.type13Fw11 = gType13Fw11;
  g.type16Fw8 = gType16Fw8, g.oldFwType16 = gOldFwType16, g.type19Fw30 = gType19Fw30;
  g.usbTypeReg2 = gUsbTypeReg2, g.type35NewFw = gType35NewFw, g.oldFwCharged = gOldFwCharged;
  g.type41Fw37 = gType41Fw37;
  return g;
}

void WriteCalcParamsGlobals(const TCalcParamsGlobals& g) {
  TCurrentLogger& logger = CurrentLogger();
  logger.SetRecVersion(g.firmware);
  logger.TempOnly = g.tempOnly;
  logger.SetSubTypeActive(g.subTypeActive);
  gSensorMode = g.sensorMode;
  gCalcMemoryMode = g.calcMemoryMode;
  gCalcMemorySize = g.calcMemorySize;
  gCalcSetup.NGPS = g.ngps;
  gCalcSetup.LTP = g.ltp;
  gDremoTemperature = g.dremoTemperature;
  gType0Fw22 = g.type0Fw22, gType3Fw30Mode1 = g.type3Fw30Mode1, gType13Fw11 = g.type13Fw11;
  gType16Fw8 = g.type16Fw8, gOldFwType16 = g.oldFwType16, gType19Fw30 = g.type19Fw30;
  gUsbTypeReg2 = g.usbTypeReg2, gType35NewFw = g.type35NewFw, gOldFwCharged = g.oldFwCharged;
  gType41Fw37 = g.type41Fw37;
}

TCalcParamsView PrepareCalcParams(const TCalcParamsGlobals& g, bool online) {
  TCalcParamsView v;
  const int t = g.type;
  v.shortVariant = online;
  v.tempOnlyPanel = TempOnlyPanelShown(g, online);
  v.tempOnly.shown = v.tempOnly.enabled = true;
  v.tempOnly.checked = g.tempOnly || g.subTypeActive;
  v.ngps = g.ngps;
  v.nlogic = g.ltp;
  v.dremoTemperature = g.dremoTemperature;
  if (online) {
    v.usagePanel = true;
    v.gpsShown = IsGpsModel(t);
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
  if (!v.table.memoryKb.empty()) v.itemIndex = std::min(v.itemIndex, int(v.table.memoryKb.size()) - 1);
  return v;
}

std::vector<std::string> CalcMemoryItems(const TCalcParamsView& v, int type) {
  const TCalcMemoryTable& table = v.table;
  const bool tempOnlyList = v.tempOnly.checked || v.ct.checked || (HasWideTemperatureFirmware(type) && v.burst.checked);
  const std::vector<int>& kmeas = tempOnlyList ? table.kmeasTempOnly : table.kmeas;
  std::vector<std::string> items;
  for (std::size_t i = 0; i < table.memoryKb.size(); ++i) {
    std::string item = std::to_string(table.memoryKb[i]) + " kB / " + std::to_string(kmeas[i]) + " kmeas";
    if (HasG2Firmware(type) && i == 2) item += " (G2)";
    if (HasDremoFirmware(type) && i == 1) item += " (Dremo)";
    items.push_back(std::move(item));
  }
  return items;
}

void CalcMemoryItemClicked(TCalcParamsView& v, const TCalcParamsGlobals& g) {
  if (g.edition != atQuorra) return;
  if (HasSixteenBitModeFirmware(g.type)) v.burst.checked = v.itemIndex != 0, v.burst.enabled = false;
  if (HasG2Firmware(g.type)) v.burst.checked = v.itemIndex > 1, v.burst.enabled = false;
}

void ApplyCalcParams(const TCalcParamsView& v, TCalcParamsGlobals& g) {
  const int t = g.type;
  if (v.shortVariant) {
    if (IsGpsModel(t))
      g.ngps = uint16_t(v.ngps);
    else
      g.ltp = uint8_t(v.nlogic);
    return;
  }
  if (IsGpsModel(t)) g.ngps = uint16_t(v.ngps);
  if (IsLogicModel(t)) g.ltp = uint8_t(v.nlogic);
  int c = std::max(v.itemIndex, 0);
  ApplyMemoryChoice(v, g, c);
  g.calcMemoryMode = c;
  if (v.tempOnlyPanel) {
    g.tempOnly = v.tempOnly.checked;
    g.sensorMode = 1;
    if (ChoosesFirmwareByTemperatureOnly(t)) {
      g.sensorMode = g.tempOnly ? 1 : 0;
      g.firmware = g.tempOnly ? (c == 2 ? 11 : 10) : 9;
    }
  }
}

}  // namespace velmora
