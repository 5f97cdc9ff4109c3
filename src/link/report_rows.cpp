/*
 * Appends rows to a ReportFile in the order they are to appear, combining the register image
 * passed in with the session's gConnectEstimate and variant flags. AddMeasurementCounts chooses
 * one of three layouts by model, and AddPowerDowns takes its wording and pointer source from a
 * PowerDownTexts. The caller must therefore have filled the estimate and flags for the same
 * recorder the image came from. Two functions return text for the caller to place: the type suffix
 * and the version text; BatteryPercent does the same for a percentage.
 */
#include "link/report_rows.h"

#include <algorithm>
#include <sstream>

#include "core/model_set.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/retrieval_model_rows.h"
#include "core/setup_model_rows.h"
#include "core/text_pad.h"

namespace velmora {

namespace {

// The fixed field widths, 23, 7, 8 and 7, keep the numbers under the table heading; a wider name
// or count would shift the columns after it.
std::string TableRow(const std::string& name, int64_t count, int64_t percent) {
  return "\t" + PadRightSpaces(23, name) + PadLeftSpaces(7, std::to_string(count)) + std::string(8, ' ') +
         PadLeftSpaces(7, std::to_string(percent));
}

void GpsCounts(ReportFile& r, const RecorderSession& session, const RegisterImage& image) {
  const TMBC_RES& e = session.gConnectEstimate;
  // A 24-bit count with its low byte in register 191: bytes 16, 2 and 1 give 16 + 512 + 65536 =
  // 66064.
  r.line("\tNumber of TD measurements     : " +
         std::to_string(image.at(191) | image.at(192) << 8 | image.at(193) << 16));
  r.line("\tNumber of GPS measurements    : " + std::to_string(image.wordAt(161)));
  r.line("\tNumber of GOOD GPS meas.      : " + std::to_string(image.wordAt(163)));
  r.line("\tMeasurements           Number    Mem.used(%)");
  r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
  r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
}

void LogicCounts(ReportFile& r, const RecorderSession& session, TLoggerType t, const RegisterImage& image) {
  const TMBC_RES& e = session.gConnectEstimate;
  r.line("\tNumber of measurements taken  : " + std::to_string(e.Total_Meas));
  r.line("\tNumber of measurements saved  : " + std::to_string(session.gLastUplNrData));
  r.line("\tPressure limit (decimal)      : " + std::to_string(TFeatureLogicLevel::GetWorkingSettingBin(image)));
  if (IsLogicModel(t) && IsConductivityModel(t))
    r.line(SalinitySwitchOn(image, session) ? "\tSalinity Switch               : ON" : "\tSalinity Switch               : OFF");
}

// Interval mode 1 gives row P1, mode 2 gives P1, P2 and sometimes P3; any other mode leaves the
// heading without interval rows. Buffer rows follow regardless of the mode.
void IntervalTable(ReportFile& r, const RecorderSession& session, const TCurrentLogger& l, bool thirdRowForNewTilt) {
  const TMBC_RES& e = session.gConnectEstimate;
  const TLoggerType t = l.TypeNr();
  r.line("\tMeasurements           Number    Mem.used(%)");
  r.line("\t" + std::string(46, '-'));
  if (session.gConnectIntervalMode == 1 || session.gConnectIntervalMode == 2)
    r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
  if (session.gConnectIntervalMode == 2) {
    r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
    // Measurement-mode models show P3 in either report, the tilt model only when the calling
    // report asks for it and the newer firmware flag is set.
    if (IsMeasurementModeModel(t) || (thirdRowForNewTilt && HoldsNewTiltFirmwareFlag(t) && session.gType35NewFw))
      r.line(TableRow(e.P3St, e.P3_Meas, e.P3_MUP));
  }
  // On measurement-mode models P3 is an interval row, so the ECG share is taken from P5; other
  // models have it in P3. The acceleration row in AddMeasurementCounts makes the same distinction
  // with P4.
  const bool bigAcc = IsMeasurementModeModel(t);
  if (l.IsHeartType()) r.line(TableRow("ECG data", e.HR_Buff_Cnt, bigAcc ? e.P5_MUP : e.P3_MUP));
  if (TFeatureContinuous.Supported(l, session) && session.gProductionMode)
    r.line(TableRow("Continuous buffer", e.P4_Meas, e.P4_MUP));
}

}  // namespace

// Empty lines inside the text are kept, but a final line end adds none: "a\r\n\r\nb\r\n" gives
// "a", an empty line and "b". Empty text adds nothing.
void AddTextLines(ReportFile& r, const std::string& text) {
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.line(line);
  }
}

// The first match wins, so a recorder with the G2 flag that is also rechargeable shows only "
// (G2)". "16" has no leading space and joins the model name directly.
std::string RecorderTypeSuffix(const TCurrentLogger& l, const RecorderSession& session) {
  const TLoggerType t = l.TypeNr();
  if (HasSixteenBitModeFirmware(t) && session.gType3Fw30Mode1) return "16";
  if (HasG2Firmware(t) && session.gType19Fw30) return " (G2)";
  if (HasDremoFirmware(t) && session.gType41Fw37) return " (Dremo)";
  if (l.IsReChargeableType() && session.gRechargeable) return " recharge";
  return "";
}

std::string RecorderVersionText(const TCurrentLogger& l, uint32_t baud, const RecorderSession& session) {
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  std::string s = session.gRecVersionText;
  // Each mark compares the firmware with its own per-model minimum. A recorder that reaches all of
  // them at 9600 baud gets "  DM/CRC16/9600/MSO/RST" after its version text.
  s += fw >= gCapacityMinVersion[t] ? "  DM/" : "  ";
  s += fw >= gTypeDataFormat[t] ? "CRC16/" : "CRC8/";
  s += std::to_string(baud);
  if (fw >= gMsoMinVersion[t]) s += "/MSO";
  if (fw >= gRstMinVersion[t]) s += "/RST";
  if (HasWideTemperatureFirmware(t) && session.gType0Fw22)
    s += "/HighRes";
  else if (HasSixteenBitModeFirmware(t) && session.gType3Fw30Mode1)
    s += "/16bit";
  return s;
}

// Dividing by 10.0 instead of 10 keeps the tenth: 873 becomes 87.3.
std::string BatteryPercent(const ReportContext& ctx, uint16_t tenths) {
  return FloatToStrWidth(5, 1, ctx.datDecimalPoint, tenths / 10.0);
}

void AddHeartCounts(ReportFile& r, const RecorderSession& session) {
  r.line("\tBad measurement count    : " + std::to_string(session.gRidImage.wordAt(12)));
  r.line("\tExtra measurements taken : " + std::to_string(session.gRidImage.wordAt(14)));
}

void AddMemoryUse(ReportFile& r, const RecorderSession& session) {
  const TMBC_RES& e = session.gConnectEstimate;
  r.line("\tMeasurement time (days:hours) : " + std::to_string(e.MeasDays) + ":" + std::to_string(e.MeasHours));
  r.line("\tMemory used Byte / (%)        : " + std::to_string(e.Total_Byte) + "  /  " + std::to_string(e.Total_MUP));
  if (session.gMeasBytesCorrected) r.line("\tMemory address was corrupt, changed to maximum memory");
}

// The values follow the field order of PowerDownTexts: cause label, pointer source, single, first,
// last. Reordering the struct's text fields would swap wordings without a compile error.
const PowerDownTexts kRitPowerDownTexts{"\tPossibly caused by   : ", 1, "\tOccured after measurement nr: ",
                                        "\tOccured first after meas. nr: ", "\tOccured last after meas. nr : "};
const PowerDownTexts kMitPowerDownTexts{"\t Possibly caused by   : ", 2, "\t\tOccured before measurement nr: ",
                                        "\t\tOccured first before meas. nr: ", "\t\tOccured last before meas. nr.: "};

namespace {

// Where the recorder noted its power-downs in its memory pointers: the first, and the last.
void AddPowerDownPointers(ReportFile& r, const RecorderSession& session, TLoggerType t, uint8_t downs,
                          const PowerDownTexts& texts) {
  // For recorders without these pointers the report keeps just the count and the cause.
  if (!KeepsPowerDownPointers(t, CurrentLogger(session).RecVersion())) return;
  const std::string first = MemoryUsedFromPointer(texts.pointerSource, 1, session);
  // With a single power-down only pointer 1 is read; the caller has already ruled out a count of
  // 0.
  if (downs == 1) {
    r.line(std::string(texts.onlyOne) + first);
    return;
  }
  r.line(std::string(texts.first) + first);
  r.line(std::string(texts.last) + MemoryUsedFromPointer(texts.pointerSource, 2, session));
}

}  // namespace

void AddPowerDowns(ReportFile& r, const RecorderSession& session, const RegisterImage& image, TLoggerType t,
                   const PowerDownTexts& texts) {
  const uint8_t downs = image.at(57);
  // The session's RAM detection is reported only when register 57 counts no power-down, so the two
  // kinds of row never appear together.
  if (downs != 0) {
    r.line("\tPower-down count     : " + std::to_string(downs));
    // One power-down is put down to the battery, several to a poor connection, whose wording
    // depends on whether the type is in gPowOnTypes.
    const std::string_view cause = downs == 1       ? "Expired battery"
                                   : gPowOnTypes[t] ? "Bad battery connection"
                                                    : "Bad cable connection";
    r.line(std::string(texts.causeLabel) + std::string(cause));
    AddPowerDownPointers(r, session, t, downs, texts);
  } else if (session.gPowerDownRegistered) {
    r.line("\tPower-down occured   : RAM detection");
  }
  // Independent of the count above, so these rows can follow either branch or stand alone.
  if (gPowOnTypes[t] && image.at(39) != 0) {
    r.line("\tPower-down when connecting to PC");
    r.line("\t   Possibly caused by   : Expired battery");
  }
}

void AddMeasurementCounts(ReportFile& r, const RecorderSession& session, const TCurrentLogger& l,
                          const RegisterImage& image, const MeasurementCountRows& rows) {
  const TMBC_RES& e = session.gConnectEstimate;
  const TLoggerType t = l.TypeNr();
  if (IsGpsModel(t))
    GpsCounts(r, session, image);
  else if (IsLogicModel(t))
    LogicCounts(r, session, t, image);
  else
    IntervalTable(r, session, l, rows.thirdRowForNewTilt);
  // Comes after whichever layout was chosen, so a burst model gets this row in addition to its
  // other counts.
  if (IsAccelerometerBurstModel(t)) {
    const bool bigAcc = IsMeasurementModeModel(t);
    r.line(TableRow("Acc data", e.Acc_Buff_Cnt, bigAcc ? e.P4_MUP : e.P3_MUP));
  }
}

void AddGpsReceiveCode(ReportFile& r, const TCurrentLogger& l, const RegisterImage& image) {
  const uint8_t good = image.at(59);
  // Bit 1 is tested before bit 0, so a value of 3 reads as three equal codes.
  r.line(std::string("\tGood definition: ") + (good & 2   ? "Three equal codes"
                                               : good & 1 ? "Two equal codes"
                                                          : "Sync and parity OK"));
  const uint8_t code = image.at(29);
  const std::string ns = image.at(25) ? "N" : "S", ew = image.at(26) ? "E" : "W";
  // Serial numbers below 646 are reported as global position whatever register 29 holds. From 646
  // on the code decides, and a code above 3 adds no rows after the good definition.
  if (l.SerialNumber() < 646) {
    r.line("\tPrim. receive code: Global position");
    r.line("\tResolution approx.: 1220 (m)");
  } else if (code == 0) {
    r.line("\tPrim. receive code: Global position");
    r.line("\tResolution approx.: 1220(m)");
  } else if (code == 1 || code == 2) {
    r.line(code == 1 ? "\tPrim. receive code  : FPS-1. Known N/S and E/W"
                     : "\tPrim. receive code  : FPS-2. Known N/S, E/W and sector");
    r.line(code == 1 ? "\tResolution approx.  : 610(m)" : "\tResolution approx.  : 70(m)");
    r.line("\tLatitude hemisphere : " + ns);
    r.line("\tLongitude hemisphere: " + ew);
    // Only code 2 has a known sector; code 1 stops at the hemispheres, which are N and E for any
    // nonzero register.
    if (code == 2) {
      r.line("\tSector:");
      r.line("\t   Latitude         : " + std::to_string(image.at(27)));
      r.line("\t   Longitude        : " + std::to_string(image.at(28)));
    }
  } else if (code == 3) {
    r.line("\tPrim. receive code: Fixed FPS-ID code");
  }
}

}  // namespace velmora
