/*
 * Writes the text parts of the battery and memory report: the table of cycles, the totals of a
 * snapshot and the finished file. ProgramReportContext collects the recorder, formats and settings
 * once, and the writers append lines to a TextLines that the caller owns. ReportSetup supplies the
 * column names they print. WriteReportFile finally joins the lines and encodes them for the disk.
 */
#include "setup/calc_report_text.h"

#include <algorithm>
#include <fstream>

#include "core/core_model_rows.h"
#include "core/setup_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/calculator_inputs.h"
#include "core/dat_format.h"
#include "core/measurement_definition.h"
#include "core/number_text.h"
#include "core/startup.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "platform/text_codec.h"

using velmora::platform::ToCrLf;
using velmora::platform::Utf8ToCp1252;
#include "setup/settings_encoder.h"

namespace velmora {

// Models whose counts are printed per channel; the others, and any recorder with an active
// sub-type, get a single total of measurements.
const PerModel<bool> gChannelCountTypes = ModelsIn("2-4, 6, 9, 10, 12-19, 22, 25, 29, 30, 32-38, 40, 41, 43, 44");

TCalcReportContext ProgramReportContext(TDateTime now, const UserSettings& settings, const RecorderSession& session) {
  TCalcReportContext c;
  c.recorder = CurrentCalcRecorder(session);
  // Only the address is kept, so the session must outlive the context.
  c.session = &session;
  c.fs = FormatSettings::FromUserLocale();
  c.decimalMode = settings.datFormat.gDatDecimalPoint;
  c.appTitle = applicationTitle();
  c.now = now;
  c.nmsSimple = settings.calculator.NmsSimple;
  c.satTagSetup = session.gSatTagSetup;
  // What the encoder writes from the definition is printed as it is written.
  const TSatTagSettings& tag = gMeasurementDefinition.NmsSatTagSettings;
  c.satTagSetup.RunMode = tag.RunMode;
  c.satTagSetup.ReleaseTime = tag.ReleaseTime;
  c.satTagSetup.StartBySaltwater = tag.SaltWaterSwitch;
  c.transmissionTime = gMeasurementDefinition.gTransmissionDateTime;
  return c;
}

// Works on a copy, so the caller's setup keeps its header.
TCD_SET ReportSetup(const TCalcRecorder& r, const TCD_SET& setup) {
  TCD_SET shown = setup;
  if (r.subTypeActive && r.sensorMode == 3) shown.Header = "    CT    ";
  return shown;
}

// The first match wins. "16" has no leading space and so joins directly onto the text before it,
// unlike the other suffixes.
std::string TypeSuffix(const TCalcRecorder& r) {
  if (HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1) return "16";
  if (HasG2Firmware(r.type) && r.type19Fw30) return " (G2)";
  if (HasDremoFirmware(r.type) && r.type41Fw37) return " (Dremo)";
  if (r.isRechargeableType() && r.rechargeable) return " recharge";
  return "";
}

std::string R1(const TCalcReportContext& c, double value) { return FloatToStrWidth(5, 1, c.decimalMode, value); }

std::string D(const TCalcReportContext& c, TDateTime t) { return TUtc::DateTimeToString(t, c.recorder.type, c.fs); }

// An unknown life of 0 becomes 1 so that the percentages can divide by it.
double ReportBatteryLife(const TCalcRecorder& r) { return r.batteryLife == 0 ? 1.0 : double(r.batteryLife); }

namespace {

// Satellite tags number their rows in fourteens only in the summary, and FourteenStepCycles leaves
// them out, so the two tests are not interchangeable.
bool FourteenStepRows(int type, bool summary) {
  if (gPowOnTypes[type]) return true;
  return IsUsbLineModel(type) || (summary && IsSatelliteTagModel(type));
}

bool FourteenStepCycles(int type) { return gPowOnTypes[type] || IsUsbLineModel(type); }

struct IntervalTexts {
  std::string label, counter;
};

// The label and counter of an interval; false for a kind that has none.
bool IntervalColumns(const TCalcRecorder& r, const TCalcInterval& t, bool nullLayout, bool summary,
                     IntervalTexts& out) {
  const int type = r.type;
  const bool heartAct = IsMeasurementModeModel(type);
  // The label literals are each seven characters wide, blanks included, which keeps the counter
  // column aligned.
  switch (t.Kind) {
    case 0:
      out.label = r.continuousSupported && t.Settings.ContinuousMeasurement ? "Contin." : " Normal";
      out.counter = "0";
      break;
    case 1: {
      static constexpr PerModel<bool> kTempNull = ModelsIn("2-4, 12, 13, 19, 22, 25, 33, 34, 36, 40, 43, 44");
      static constexpr PerModel<bool> kTempFixed = ModelsIn("2-4, 12, 13, 19, 20, 22, 23, 25, 33, 34, 44");
      // The second list applies only to a summary in the fixed layout; the detailed table and the
      // null layout use the first.
      const bool temp = summary ? (nullLayout ? kTempNull[type] : kTempFixed[type]) : kTempNull[type];
      if (temp)
        out.label = " Temp. ";
      else if (IsFirstActivityHeartModel(type))
        out.label = "  ACT  ";
      else if (heartAct && (nullLayout || !summary))
        out.label = " T+HR  ";
      else
        out.label = "  TD   ";
      out.counter = std::to_string(t.G);
      break;
    }
    case 2:
      // The order of these tests matters, as the first match names the interval. The table of
      // labels is asked only after the special cases, and a model without an entry gets blanks.
      if (!summary && !nullLayout && HasPasteurisationVariant(type) && r.edition == atFennick)
        out.label = " Press ";
      else if (IsQbxDepthModel(type))
        out.label = " Depth ";
      else if (IsFirstActivityOnlyModel(type) || (!summary && IsAccelerometerOnlyModel(type)))
        out.label = " ACT   ";
      else if (heartAct && (nullLayout || !summary))
        out.label = " T+ACT ";
      else if (const std::string_view label = SecondKindLabel(type); !label.empty())
        out.label = label;
      else
        out.label = "       ";
      out.counter = std::to_string(t.G);
      break;
    default: return false;
  }
  // In this layout the measurement-mode models print no counter, not even the "0" of a normal
  // interval.
  if (nullLayout && heartAct) out.counter.clear();
  return true;
}

}  // namespace

void WriteCycleTable(TextLines& out, const TCalcReportContext& c, const TNmsCalcResult& result,
                     const TCalcIntervals& intervals, const TIntSeq& sequence, const TCD_SET& setup, bool summary) {
  if (c.nmsSimple || result.RowCount == 0) return;
  const TCalcRecorder& r = c.recorder;
  const int type = r.type;
  const bool alt = gAltEncoderTypes[type];
  const bool hide = alt || r.subTypeActive || (summary && IsSatelliteTagModel(type));
  const std::string I = hide ? "" : "   Interval Def.";
  const std::string J = hide || IsMeasurementModeModel(type) ? "" : "   Primary   Sec-CNT";
  auto heading = [&](int cycle) {
    out.push_back("\tCycle " + std::to_string(cycle) + std::string(52, ' ') + "Meas.taken" + I);
    out.push_back("\tSeq/Inr      Date&Time      Batt.used(%)  Mem.used(%)   " + setup.Header + J);
  };

  uint8_t nonZero = 0;
  // CountSequenceSteps fills `nonZero`, so it has to stand before the test of that count. A
  // sequence without any active step falls back to the fixed layouts.
  const bool nullLayout = r.supportsNullInterval && CountSequenceSteps(sequence, nonZero) && nonZero != 0;
  // Rows count from 1, so -1 never matches and the table keeps its single heading. Otherwise each
  // start is one past a full cycle: 4 active steps give rows 5, 9 and 13, fourteen steps give 15,
  // 29 and 43.
  std::array<int, 3> cycleStarts{-1, -1, -1};
  if (nullLayout)
    cycleStarts = {nonZero + 1, 2 * nonZero + 1, 3 * nonZero + 1};
  else if (FourteenStepCycles(type))
    cycleStarts = {15, 29, 43};
  else if (alt)
    cycleStarts = {3, 5, 7};

  // Interval numbers start at 1 and the array at 0. The clamp makes a number of 0 read the first
  // interval and anything above 7 the seventh.
  auto intervalOf = [&](int number) -> const TCalcInterval& { return intervals[std::clamp(number, 1, 7) - 1]; };
  heading(1);
  // Lives outside the loop so that a row whose interval kind has no label repeats the texts of the
  // row before.
  IntervalTexts texts;
  // The row count is capped at the capacity of the result's row array.
  for (int i = 1; i <= std::min<int>(result.RowCount, kNmsCalcMaxRows); ++i) {
    const TNmsCalcRow& row = result.Rows[i - 1];
    for (int k = 0; k < 3; ++k) {
      // The first entry starts cycle 2, hence k + 2; cycle 1 got its heading before the loop.
      if (i == cycleStarts[k]) {
        out.emplace_back();
        heading(k + 2);
      }
    }
    std::string seqInr;
    bool columns = true;
    int number = 1;
    if (nullLayout) {
      seqInr = IntToStrWidth(2, row.Step) + "/" + IntToStrWidth(1, row.IntervalType);
      number = row.IntervalType;
    } else if (FourteenStepRows(type, summary)) {
      // Wraps the row into its cycle: row 14 is step 14 and row 15 is step 1 again. The sequence
      // is read from index 1.
      const int s = ((i - 1) % 14) + 1;
      seqInr = IntToStrWidth(2, s) + "/" + IntToStrWidth(1, sequence[s]);
      number = sequence[s];
    } else {
      // Rows simply alternate between two steps here, and no interval texts are looked up.
      seqInr = i % 2 == 1 ? "1/1" : "2/2";
      columns = false;
    }
    if (columns) {
      IntervalTexts next;
      if (IntervalColumns(r, intervalOf(number), nullLayout, summary, next)) texts = next;
    } else {
      texts = {};
    }
    std::string line = "\t " + seqInr + "   " + PadLeftSpaces(19, D(c, row.Time)) + "     " +
                       IntToStrWidth(3, row.BatteryUsedPct) + "         " + IntToStrWidth(3, row.MemoryUsedPct);
    // The three forms differ in the number of counts and their widths, so a change here must be
    // matched in the headings above.
    if (!gChannelCountTypes[type] || r.subTypeActive)
      line += "         " + IntToStrWidth(7, row.MeasTaken);
    else if (nullLayout && IsMeasurementModeModel(type))
      line += "      " + IntToStrWidth(5, row.Count1) + " " + IntToStrWidth(5, row.Count2) + " " +
              IntToStrWidth(5, row.Count3);
    else
      line += "      " + IntToStrWidth(7, row.Count1) + "  " + IntToStrWidth(7, row.Count2);
    if (!r.subTypeActive) line += "   " + texts.label + "    " + texts.counter;
    out.push_back(line);
  }
  out.emplace_back();
}

void WriteNmsSnapshotLines(TextLines& out, const TCalcReportContext& c, const TNmsCalcSnapshot& s, const TCD_SET& setup,
                           int32_t totMem, bool withRemaining, bool withMemory) {
  const TCalcRecorder& r = c.recorder;
  const int type = r.type;
  // The same split as in WriteCycleTable, so that totals and table rows show the same kind of
  // count.
  if (!gChannelCountTypes[type] || r.subTypeActive) {
    out.push_back("\t    Total meas. taken      : " + std::to_string(s.MeasTaken));
    if (r.isRfType()) out.push_back("\t    Total RF-transmissions : " + std::to_string(s.RfCount));
  } else {
    out.push_back("\t    Total " + setup.P1St + " taken    : " + std::to_string(s.Count1));
    out.push_back("\t    Total " + setup.P2St + " taken    : " + std::to_string(s.Count2));
    if (HoldsNewTiltFirmwareFlag(type) && r.type35NewFw)
      out.push_back("\t    Total " + setup.P3St + " taken    : " + std::to_string(s.Count3));
    if (IsAccelerometerOnlyModel(type)) out.push_back("\t    Total Acc buffer data  : " + std::to_string(s.Count3));
    if (IsMeasurementModeModel(type)) {
      out.push_back("\t    Total " + setup.P3St + " taken    : " + std::to_string(s.Count3));
      out.push_back("\t    Total Acc buffer data  : " + std::to_string(s.Count4));
    }
    if (r.isHeartType()) {
      if (r.isRfType()) out.push_back("\t    Total RF-transmissions : " + std::to_string(s.RfCount));
      if (HasAcousticTransmitter(type)) out.push_back("\t    Total AT-transmissions : " + std::to_string(s.AtCount));
      // Measurement-mode models have already printed Count3 and Count4 under other names; their
      // ECG figure is held in RfCount.
      out.push_back("\t    Total ECG data         : " +
                    std::to_string(IsMeasurementModeModel(type) ? s.RfCount : s.Count3));
      if (r.continuousSupported) out.push_back("\t    Total continuous       : " + std::to_string(s.Count4));
    }
  }
  const double life = ReportBatteryLife(r);
  out.push_back("\t    Battery used (%)       : " + R1(c, s.EnergyUsed * 100 / life));
  if (withRemaining) out.push_back("\t    Battery remaining (%)  : " + R1(c, s.EnergyLeft * 100 / life));
  if (withMemory) {
    // A total of 0 prints 0 instead of dividing by it, and the clamp keeps an overfull memory from
    // showing a negative share: 30000 left of 120000 gives 25, -500 left gives 0.
    const double p = totMem == 0 ? 0.0 : std::clamp(double(s.MemoryLeft) * 100 / totMem, 0.0, 100.0);
    out.push_back("\t    Memory left (%)        : " + R1(c, p));
  }
}

// Splits at each CR LF. An empty line in the middle is kept, but a final line end adds no extra
// line: "a", CR LF gives just "a". Empty text adds nothing.
void AppendCrLfText(TextLines& out, std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    out.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
}

bool WriteReportFile(const std::string& path, const TextLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Binary mode, because ToCrLf supplies the line ends and text mode on Windows would add a second
  // CR. An existing file is emptied on opening.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string bytes = Utf8ToCp1252(ToCrLf(text));
  file.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so the state is tested only afterwards; a full disk may not show
  // up before that.
  file.close();
  return !file.fail();
}

}  // namespace velmora
