#pragma once
// "Set NMS Batt. Calc.  parameters ": what the battery and memory report assumes of a
// recorder it cannot read. With no recorder selected the user picks the memory variant,
// the firmware generation or hardware option and the temperature-only variant; for the
// GPS and logic models also their one usage figure, which alone is asked when a
// recorder is selected or connected. The rules live here without a window: the dialog
// shows a TCalcParamsView and hands it back as the user left it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/application_type.h"
#include "core/recorder_session.h"

namespace velmora {

// Temperature in °C the report assumes for the Dremo model (37); only the calculator
// parameters set it.
extern int32_t gDremoTemperature;

// The memory variants of a model: sizes in kB, capacities in thousands of measurements,
// and the capacities of the temperature-only (or conductivity, or high-resolution) variant.
struct TCalcMemoryTable {
  std::vector<int> memoryKb, kmeas, kmeasTempOnly;
  int defaultItem = 0;  // the item chosen before any choice; -1: the last one
};
TCalcMemoryTable CalcMemoryTableFor(int type, TApplicationType edition);

// The program's values the dialog starts from and writes on OK.
struct TCalcParamsGlobals {
  int type = 0;
  TApplicationType edition = atVelmora;
  uint8_t firmware = 1;  // the current recorder's RecVersion
  bool tempOnly = false, subTypeActive = false;
  uint8_t sensorMode = 0;
  int32_t calcMemoryMode = -1, calcMemorySize = 87236;
  uint16_t ngps = 100;
  uint8_t ltp = 60;
  int32_t dremoTemperature = 25;
  bool type0Fw22 = false, type3Fw30Mode1 = false, type13Fw11 = false, type16Fw8 = false, oldFwType16 = false;
  bool type19Fw30 = false, usbTypeReg2 = false, type35NewFw = false, oldFwCharged = false, type41Fw37 = false;
};
TCalcParamsGlobals ReadCalcParamsGlobals(const RecorderSession& session);
void WriteCalcParamsGlobals(const TCalcParamsGlobals& g, RecorderSession& session);

// A check box as the dialog shows it.
struct TCalcCheck {
  bool shown = false, enabled = false, checked = false;
  std::string caption;
};

// Everything the dialog shows; the dialog writes the user's choices back into it.
struct TCalcParamsView {
  bool shortVariant = false;
  bool memoryPanel = false;  // the "Memory size" group
  bool usagePanel = false;   // the group of the usage figure and "CT Type"
  bool gpsShown = false, logicShown = false;
  TCalcCheck ct{false, true, false, "CT Type"};
  bool tempOnlyPanel = false;
  TCalcCheck tempOnly{false, false, false, "Temp. only"};
  TCalcCheck burst{false, false, false, "Burst Option"};
  bool dremoShown = false;
  int dremoTemperature = 25;  // -50..200
  int ngps = 100;             // 0..9999
  int nlogic = 60;            // 0..100
  TCalcMemoryTable table;
  int itemIndex = -1;  // -1: no item
};

// The dialog prepared from the program's values; `online` asks only the usage figure.
TCalcParamsView PrepareCalcParams(const TCalcParamsGlobals& g, bool online);
// The memory items as the check boxes choose their capacities, e.g. "130 kB / 87 kmeas".
std::vector<std::string> CalcMemoryItems(const TCalcParamsView& v, int type);
// A click on a memory item: in the Quorra edition the item decides the T16 and Long ECG boxes.
void CalcMemoryItemClicked(TCalcParamsView& v, const TCalcParamsGlobals& g);
// OK: the user's choices into the program's values.
void ApplyCalcParams(const TCalcParamsView& v, TCalcParamsGlobals& g);

}  // namespace velmora
