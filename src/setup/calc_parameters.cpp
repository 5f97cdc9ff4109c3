#include "setup/calc_parameters.h"

#include <algorithm>
#include <initializer_list>

#include "core/conversion_model_rows.h"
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

bool In(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

struct MemoryRow {
  std::initializer_list<int> types;
  TCalcMemoryTable table;
};

// Memory variants per model; model 2 and 3 differ by edition and are chosen in CalcMemoryTableFor.
const MemoryRow kMemoryRows[] = {
    {{0}, {{130, 260, 525, 790, 1050}, {87, 175, 349, 524, 700}, {87, 175, 260, 393, 525}, 2}},
    {{4}, {{130, 260, 390, 790}, {43, 87, 130, 262}, {86, 174, 260, 524}, 1}},
    {{5, 8}, {{200, 390}, {43, 87}, {86, 174}, 1}},
    {{6}, {{130, 260}, {30, 54}, {60, 108}, 1}},
    {{7}, {{390, 790}, {125, 251}, {250, 502}, 1}},
    {{9, 11}, {{260, 525}, {43, 87}, {86, 174}, 1}},
    {{10}, {{260, 525}, {43, 87}, {86, 174}, 0}},
    {{12}, {{1050, 2100}, {350, 700}, {700, 1400}, 1}},
    {{13}, {{16, 65, 131}, {5, 21, 43}, {10, 43, 87}, 1}},
    {{14}, {{260, 390}, {29, 43}, {87, 130}, 1}},
    {{16}, {{260, 390}, {17, 26}, {87, 130}, 1}},
    {{18}, {{65}, {26}, {52}, 0}},
    {{19}, {{65, 130, 262}, {21, 43, 87}, {43, 86, 174}, 2}},
    {{21}, {{33000, 66000}, {5590, 11185}, {4125, 8250}, 1}},
    {{22}, {{65, 130}, {43, 86}, {43, 86}, 1}},
    {{25}, {{65, 130, 2048}, {21, 43, 699}, {43, 86, 1398}, -1}},
    {{27}, {{33000, 66000}, {8389, 16777}, {8389, 16777}, 0}},
    {{29, 37}, {{131}, {32}, {65}, 0}},
    {{32, 33, 34, 44}, {{2048}, {699}, {1398}, 0}},
    {{35}, {{33000, 66000}, {3355, 6710}, {6710, 6710}, 0}},
    {{36, 43}, {{2048}, {105}, {1398}, 0}},
    {{38, 41}, {{2048, 16777}, {100, 799}, {1398, 1398}, 0}},
    {{39}, {{33000, 66000}, {1118, 2236}, {1118, 2236}, 1}},
    {{40}, {{1048}, {52}, {524}, 0}},
    {{42}, {{33000, 66000}, {16777, 33556}, {8389, 16777}, 0}},
};

// Memory size in bytes per chosen item; a choice beyond the list leaves the size as it was.
struct SizeRow {
  std::initializer_list<int> types;
  std::initializer_list<int32_t> bytes;
};
const SizeRow kSizeRows[] = {
    {{4}, {130746, 261821, 392874, 786101}},
    {{5, 8}, {195864, 392478}},
    {{6}, {130749, 261741}},
    {{7}, {392874, 786101}},
    {{9, 10, 11}, {261561, 523705}},
    {{18}, {65215}},
    {{21, 27, 35, 39, 42}, {33554432, 67108864}},
};

void SetSize(int32_t& size, std::initializer_list<int32_t> bytes, int c) {
  if (c >= 0 && c < int(bytes.size())) size = bytes.begin()[c];
}

int32_t MaxData(int type) { return gTypeTable[std::size_t(type)].MaxData; }
int32_t Tmb(int type) { return gTypeMemoryBytes[std::size_t(type)]; }
uint8_t BigHr(int type) { return gBigHrBufferMinVersion[std::size_t(type)]; }
uint8_t Latest(int type) { return gLatestFwVersion[std::size_t(type)]; }

bool TempOnlyPanelShown(const TCalcParamsGlobals& g, bool online) {
  const int t = g.type;
  return g.edition != atQuorra && !online && t != 21 &&
         ((gHasSubType[std::size_t(t)] && t != 5) || ShowsTemperatureOnlyPanel(t));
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
  for (const SizeRow& row : kSizeRows)
    if (In(t, row.types)) SetSize(m, row.bytes, c);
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
    default:  // the sizes of kSizeRows, else the model's whole memory
      if (!KeepsChosenMemorySize(t)) m = MaxData(t);
      break;
  }
}

}  // namespace

TCalcMemoryTable CalcMemoryTableFor(int type, TApplicationType edition) {
  if (type == 2)
    return edition == atFennick ? TCalcMemoryTable{{130}, {43}, {86}, 0}
                                : TCalcMemoryTable{{65, 130, 260}, {22, 43, 87}, {44, 86, 174}, 0};
  if (type == 3)
    return edition == atQuorra ? TCalcMemoryTable{{65, 131, 262}, {21, 65, 131}, {43, 65, 131}, 0}
                               : TCalcMemoryTable{{65, 130}, {21, 43}, {43, 87}, 0};
  for (const MemoryRow& row : kMemoryRows)
    if (In(type, row.types)) return row.table;
  return {};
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
    v.gpsShown = t == 6;
    v.logicShown = t != 6;
    return v;
  }
  v.memoryPanel = true;
  v.gpsShown = t == 6;
  v.logicShown = IsLogicModel(t);
  v.usagePanel = v.gpsShown || v.logicShown;
  v.dremoShown = t == 37;
  v.table = CalcMemoryTableFor(t, g.edition);
  v.itemIndex = v.table.memoryKb.empty() ? -1 : ItemOf(g, v.table);
  PrepareModelControls(v, g);
  if (!v.table.memoryKb.empty()) v.itemIndex = std::min(v.itemIndex, int(v.table.memoryKb.size()) - 1);
  return v;
}

std::vector<std::string> CalcMemoryItems(const TCalcParamsView& v, int type) {
  const TCalcMemoryTable& table = v.table;
  const bool tempOnlyList = v.tempOnly.checked || v.ct.checked || (type == 0 && v.burst.checked);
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
  if (g.type == 3) v.burst.checked = v.itemIndex != 0, v.burst.enabled = false;
  if (g.type == 19) v.burst.checked = v.itemIndex > 1, v.burst.enabled = false;
}

void ApplyCalcParams(const TCalcParamsView& v, TCalcParamsGlobals& g) {
  const int t = g.type;
  if (v.shortVariant) {
    if (t == 6)
      g.ngps = uint16_t(v.ngps);
    else
      g.ltp = uint8_t(v.nlogic);
    return;
  }
  if (t == 6) g.ngps = uint16_t(v.ngps);
  if (IsLogicModel(t)) g.ltp = uint8_t(v.nlogic);
  int c = std::max(v.itemIndex, 0);
  ApplyMemoryChoice(v, g, c);
  g.calcMemoryMode = c;
  if (v.tempOnlyPanel) {
    g.tempOnly = v.tempOnly.checked;
    g.sensorMode = 1;
    if (t == 13) {
      g.sensorMode = g.tempOnly ? 1 : 0;
      g.firmware = g.tempOnly ? (c == 2 ? 11 : 10) : 9;
    }
  }
}

}  // namespace velmora
