/*
 * Fills the session's gCalcSetup, the inputs of the battery and memory calculator, from the
 * current recorder's type, its register images and the last estimate. InitCalculatorInputs scales
 * the battery life by that estimate unless a full battery applies. ResetCalculatorInputs first
 * chooses the sub-type and sensor mode, then hands over to ResetCalculatorFigures, which puts in
 * the starting figures. EstimatedMeasurementCount works the other way and turns the estimate's
 * text into a number.
 */
#include "core/dialog_model_rows.h"
#include "core/calculator_inputs.h"

#include <stdexcept>
#include <string>

#include "core/battery_life.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/rounding.h"

namespace velmora {

namespace {

// A level counts only from 1 up to the type's gTypeCalLevel. With a limit of 3, a 7 in gRidImage
// is refused; a 2 in gRbdImage is then taken if gUseRbd is set, otherwise the level is 1.
uint8_t calibrationLevel(TLoggerType t, const RecorderSession& session) {
  const size_t reg = gTypeTable[t].PSensAdr;
  const auto usable = [t](uint8_t v) { return v != 0 && v <= gTypeCalLevel[t]; };
  uint8_t level = session.gRidImage.at(reg);
  if (!usable(level)) level = (session.gUseRbd && usable(session.gRbdImage.at(reg))) ? session.gRbdImage.at(reg) : 1;
  return level == 0 ? 1 : level;
}

// The first matching test wins, so the order matters for a model that several tests accept. A
// branch that does not set P3St, or a model without a branch, keeps what c already held.
void columnLabels(TLoggerType t, TCD_SET& c) {
  const bool fennick = gApplicationType == atFennick;
  if (IsQbxTemperatureDepthModel(t)) {
    c.P1St = "  Temp.";
    c.P2St = fennick ? "  Press" : "  Depth";
  } else if (IsBirdModel(t)) {
    c.P1St = "  Temp.";
    c.P2St = "  Light";
  } else if (IsHeartRateOnlyModel(t)) {
    c.P1St = "  Temp.";
    c.P2St = "  HR   ";
  } else if (IsPitchRollModel(t)) {
    c.P1St = "     TD";
    c.P2St = "    P&R";
  } else if (t == 10) {
    c.P1St = "     TD";
    c.P2St = "Compass";
  } else if (IsQbxTiltModel(t)) {
    static constexpr const char* kTilt[] = {"   Tilt", "CompTilt", "Magnetic", "Geomag "};
    c.P1St = "     TD";
    // The four texts belong to types 14 to 17; a tilt model outside them would index past the
    // table.
    c.P2St = kTilt[t - 14];
  } else if (t == 35) {
    c.P1St = "     TD";
    c.P2St = "   Tilt";
    c.P3St = " D-only";
  } else if (IsGpsModel(t)) {
    c.P1St = "     TD";
    c.P2St = "    GPS";
  } else if (IsActivityOnlyModel(t)) {
    c.P1St = "Temp.  ";
    c.P2St = "Accel. ";
  } else if (t == 32) {
    c.P1St = "Temp+HR";
    c.P2St = "Accel. ";
  } else if (IsMeasurementModeModel(t)) {
    c.P1St = " Temp. ";
    c.P2St = " HR    ";
    c.P3St = " ACT   ";
  }
}

}  // namespace

void InitCalculatorInputs(TDateTime startTime, bool fullyCharged, const UserSettings& settings,
                          RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  TCD_SET& c = session.gCalcSetup;
  c.TotMEM = GetMaxDataBytes(session);
  session.gCalMinVersion = calibrationLevel(t, session);
  const int32_t life = GetBatteryLife(session);
  if (session.gConnected && l.IsReChargeableType() && session.gRechargeable && fullyCharged)
    c.BEL = life;
  else if ((!session.gConnected || session.gBatteryLifeSet) && (l.RecorderNotSelected || settings.calculator.gBatt100))
    c.BEL = life;
  else {
    // One locked copy keeps BLN_H and BLN_L from the same estimate. Together they are a 16-bit
    // fraction of the full life: 128 and 0 give 32768 / 65535, so a life of 1000 becomes 500.
    const TMBC_RES estimate = session.MBCalcResult.get();
    c.BEL = static_cast<int32_t>(
        Round(static_cast<long double>(life) * (estimate.BLN_H * 256 + estimate.BLN_L) / 65535.0L));
  }
  c.BEL_Ini = c.BEL;
  c.TLife = life;
  c.SDT = startTime;
  c.SAR = gTypeTable[t].RSACN;
  // P1St is read here before columnLabels replaces it, so moving that call up would change the
  // header.
  c.Header = l.SubTypeActive(session) ? c.P1St : gCalcHeaderTexts[t];
  c.ST = (l.SubTypeActive(session) && session.gSensorMode > 0) ? session.gSensorMode : 0;
  columnLabels(t, c);
}

void ResetCalculatorFigures(TDateTime now, RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  TCD_SET& c = session.gCalcSetup;
  c.TotMEM = GetMaxDataBytes(session);
  // No estimate is consulted here: both figures start from the full battery life.
  c.BEL = c.BEL_Ini = GetBatteryLife(session);
  c.SDT = now;
  c.SAR = gTypeTable[t].RSACN;
  c.LTP = 60;
  c.NGPS = 100;
  c.NSI = 100;
  c.Header = gCalcHeaderTexts[t];
  c.ST = (l.SubTypeActive(session) && session.gSensorMode > 0) ? session.gSensorMode : 0;
  c.P1St = "  Temp.";
  c.P2St = gApplicationType == atFennick ? "  Press" : "  Depth";
  c.P3St = "  -----";
}

void ResetCalculatorInputs(TDateTime now, RecorderSession& session) {
  TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const bool tempOnly =
      (gApplicationType == atQuorra && IsQbxDepthModel(t)) || (t == QBXTiskNr && l.RecVersion() >= 10);
  l.TempOnly = tempOnly;
  l.SetSubTypeActive(tempOnly);
  session.gSensorMode = tempOnly ? 1 : 0;
  // Has to follow the assignments above, because the figures derive ST from the sub-type and the
  // sensor mode.
  ResetCalculatorFigures(now, session);
}

int32_t EstimatedMeasurementCount(const RecorderSession& session) {
  const std::string text = session.MBCalcResult.get().MF10St;
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  // The whole text must be digits as stoll reads them: "12 " fails because only two of three
  // characters are used. The empty test is needed since used and size are then both 0. 3000000000
  // parses but exceeds 32 bits, so it is refused too.
  if (text.empty() || used != text.size() || v < INT32_MIN || v > INT32_MAX)
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return static_cast<int32_t>(v);
}

}  // namespace velmora
