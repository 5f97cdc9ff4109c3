#include "link/info_report.h"

#include <algorithm>
#include <sstream>

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/settings_report.h"
#include "core/sequence_timing.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/text_pad.h"
#include "link/connect_state.h"
#include "link/report_file.h"

namespace velmora {

std::function<void(std::string& text)> gRitGroupLines;
bool gHeartOption = false;
std::string gRidFilePcTime;
uint16_t gCompareErrors = 0;

namespace {

constexpr int kRegPssm = 45;
const std::string kRule54 = "\t" + std::string(54, '-');

bool In(int t, std::initializer_list<int> models) { return std::find(models.begin(), models.end(), t) != models.end(); }

std::string TypeSuffix(const TCurrentLogger& l) {
  const TLoggerType t = l.TypeNr();
  if (t == QBXWiskNr && gType3Fw30Mode1) return "16";
  if (t == QbxWiskHRTNr && gType19Fw30) return " (G2)";
  if (t == QbxUlvoHrtActG2Nr && gType41Fw37) return " (Dremo)";
  if (l.IsReChargeableType() && gRechargeable) return " recharge";
  if (t == QbxWiskRfHrtNr && gType19Fw30) return " (G2)";
  return "";
}

std::string VersionText(const TCurrentLogger& l, uint32_t baud) {
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  std::string s = gRecVersionText;
  s += fw >= gCapacityMinVersion[t] ? "  DM/" : "  ";
  s += fw >= gTypeDataFormat[t] ? "CRC16/" : "CRC8/";
  s += std::to_string(baud);
  if (fw >= gMsoMinVersion[t]) s += "/MSO";
  if (fw >= gRstMinVersion[t]) s += "/RST";
  if (t == TarvikZellNr && gType0Fw22)
    s += "/HighRes";
  else if (t == QBXWiskNr && gType3Fw30Mode1)
    s += "/16bit";
  return s;
}

std::string TableRow(const std::string& name, int64_t count, int64_t percent) {
  return "\t" + PadRightSpaces(23, name) + PadLeftSpaces(7, std::to_string(count)) + std::string(8, ' ') +
         PadLeftSpaces(7, std::to_string(percent));
}

void MeasurementTable(ReportFile& r, const TCurrentLogger& l) {
  const TMBC_RES& e = gConnectEstimate;
  const TLoggerType t = l.TypeNr();
  if (t == QBXGPSNr) {
    r.line("\tNumber of TD measurements     : " +
           std::to_string(gRidImage[191] | gRidImage[192] << 8 | gRidImage[193] << 16));
    r.line("\tNumber of GPS measurements    : " + std::to_string(gRidImage.wordAt(161)));
    r.line("\tNumber of GOOD GPS meas.      : " + std::to_string(gRidImage.wordAt(163)));
    r.line("\tMeasurements           Number    Mem.used(%)");
    r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
    r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
    return;
  }
  if (In(t, {QBXLogicNr, QBXLogicCTDNr, QBXLogicPRNr})) {
    r.line("\tNumber of measurements taken  : " + std::to_string(e.Total_Meas));
    r.line("\tNumber of measurements saved  : " + std::to_string(gLastUplNrData));
    r.line("\tPressure limit (decimal)      : " + std::to_string(TFeatureLogicLevel::GetWorkingSettingBin(gRidImage)));
    return;
  }
  r.line("\tMeasurements           Number    Mem.used(%)");
  r.line("\t" + std::string(46, '-'));
  if (gConnectIntervalMode >= 1) r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
  if (gConnectIntervalMode == 2) {
    r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
    if (In(t, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr})) r.line(TableRow(e.P3St, e.P3_Meas, e.P3_MUP));
  }
  const bool bigAcc = In(t, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr});
  if (l.IsHeartType()) r.line(TableRow("ECG data", e.HR_Buff_Cnt, bigAcc ? e.P5_MUP : e.P3_MUP));
  if (TFeatureContinuous.Supported(l) && gProductionMode) r.line(TableRow("Continuous buffer", e.P4_Meas, e.P4_MUP));
  if (In(t, {QbxVessaActNr, QbxVessaHrtActNr, QbxWiskActNr, QbxUlvoHrtActG2Nr, QbxUlvoActG2Nr}))
    r.line(TableRow("Acc data", e.Acc_Buff_Cnt, bigAcc ? e.P4_MUP : e.P3_MUP));
}

std::string StatusLine(uint8_t status) {
  switch (status) {
    case 0: return "\tStatus (0)                    : Initiated without starting";
    case 1: return "\tStatus (1)                    : Started but no meas. taken";
    case 2: return "\tStatus (2)                    : Data memory full";
    case 7: return "\tStatus (7)                    : Measuring OK";
    case 8: return "\tStatus (8)                    : Fatal address write error";
    case 9: return "\tStatus (9)                    : Initiation fault in SNMS";
    case 10: return "\tStatus (10)                   : Restart fault: CLK error";
    case 11: return "\tStatus (11)                   : POR before start measuring";
    default: return "\tStatus (" + std::to_string(status) + ")     : Unknown";
  }
}

void Lines(ReportFile& r, const std::string& text) {
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.line(line);
  }
}

}  // namespace

bool WriteRecorderInfoReport(const ReportContext& ctx, bool fromRidFile, uint32_t baudRate) {
  const auto& l = CurrentLogger();
  const TLoggerType t = l.TypeNr();
  const TMBC_RES& e = gConnectEstimate;
  const RegisterImage& rid = gRidImage;
  const uint8_t pssm = rid.at(kRegPssm);
  ReportFile r(gRecorderFileBase + ".RIT");
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line(kRule54);
  r.line("\tRecorder type              : " + l.LoggerTypeName() + TypeSuffix(l));
  r.line("\tRecorder number            : " + l.RecorderName);
  r.line("\tRecorder version           : " + VersionText(l, baudRate));
  int32_t capacityMeas = 0, capacityBytes = 0;
  GetRecorderCapacity(capacityMeas, capacityBytes);
  std::string measures(gTypeReportText[t]);
  if (gHasSubType[t] && l.SubTypeActive()) {
    if (t == QBXCTDNr && gSensorMode == 3) {
      measures = "Temperature and Conductivity";
      capacityMeas = 65374;
    } else {
      measures = gSensorMode == 2 ? "Pressure only" : gSensorMode == 1 ? "Temperature only" : "------";
    }
  }
  r.line("\tRecorder measures          : " + measures);
  r.line("\tMemory capacity (Meas/Byte): " + std::to_string(capacityMeas) + " / " + std::to_string(capacityBytes));
  r.line("\tMeasurement sequence number: " + gSequenceNrText);
  if (l.IsHeartType())
    r.line(rid.at(1) == 2 ? "\tHeart measurement type     : High Amp." : "\tHeart measurement type     : Normal");
  r.line();
  r.line(kRule54);
  TDateTime start = 0;
  const TDateTime init = DecodeInitiationAndStartTime(rid, true, start);
  const std::string initText = FormatDateTime("ddddd tt", init, ctx.formats);
  r.line("\tRecorder was started from PC  : " + initText);
  r.line("\tPC Connection Time            : " + (fromRidFile ? gRidFilePcTime : gPcConnectionTime));
  if (pssm == 1) {
    r.line("\tRecorder was last in          : Power saving sleep mode");
    r.line("\tRecorder was put to sleep     : " + initText);
  } else {
    switch (pssm) {
      case 2:
        r.line("\tRecorder mode                 : Sleep mode");
        r.line("\t                              : Data already retrieved");
        break;
      case 3:
        r.line("\tRecorder mode                 : Sleep mode");
        r.line("\t                              : Data NOT retrieved");
        break;
      case 0: r.line("\tRecorder mode                 : Measurement mode"); break;
      default: r.line("\tRecorder mode                 : Undefined mode"); break;
    }
    r.line(StatusLine(rid.at(47)));
    if (fromRidFile) {
      r.line();
      r.line("\t                Last known settings                   ");
      r.line(kRule54);
      r.line(kRule54);
      gSequenceNr = uint16_t(rid.at(44) * 256 + rid.at(43));
      gSequenceNrText = std::to_string(gSequenceNr);
    }
    r.line("\tMeasurement time (days:hours) : " + std::to_string(e.MeasDays) + ":" + std::to_string(e.MeasHours));
    r.line("\tMemory used Byte / (%)        : " + std::to_string(e.Total_Byte) + "  /  " + std::to_string(e.Total_MUP));
    if (gMeasBytesCorrected) r.line("\tMemory address was corrupt, changed to maximum memory");
    std::string sat;
    WriteSatelliteTagSettings(sat, gSatTagSettings, 31, ctx.formats);
    Lines(r, sat);
    r.line();
    MeasurementTable(r, l);
  }
  if (l.IsHeartType() && gHeartOption) {
    r.line("\tBad measurement count    : " + std::to_string(rid.wordAt(12)));
    r.line("\tExtra measurements taken : " + std::to_string(rid.wordAt(14)));
  }
  if (l.IsHeartType() ||
      In(t, {QBXUlvoHrtActivityNr, QBXUlvoActivityNr, QbxVessaActNr, QbxVessaHrtActNr, QbxWiskActNr,
             QbxUlvoHrtActG2Nr, QbxUlvoActG2Nr}) ||
      (t == QBXWiskNr && gType3Fw30Mode1))
    r.line("\t" + PadRightSpaces(23, "Library Number") + PadLeftSpaces(7, std::to_string(rid.at(32))));
  r.line();
  r.line("\tEstimated battery life calculations");
  auto percent = [&](uint16_t tenths) { return FloatToStrWidth(5, 1, ctx.datDecimalPoint, tenths / 10.0); };
  r.line("\t       At initiation time (%) : " + percent(e.BSP));
  if (fromRidFile) r.line("\t       At connection time (%) : " + percent(e.BCP));
  r.line("\t            Remaining now (%) : " + percent(e.BNP));
  const uint8_t downs = rid.at(57);
  if (downs != 0) {
    r.line("\tPower-down count     : " + std::to_string(downs));
    r.line(downs == 1             ? "\tPossibly caused by   : Expired battery"
           : gPowOnTypes[t]       ? "\tPossibly caused by   : Bad battery connection"
                                  : "\tPossibly caused by   : Bad cable connection");
  } else if (gPowerDownRegistered) {
    r.line("\tPower-down occured   : RAM detection");
  }
  if (gPowOnTypes[t] && rid.at(39) != 0) {
    r.line("\tPower-down when connecting to PC");
    r.line("\t   Possibly caused by   : Expired battery");
  }
  if (gCrcTestOnRid) {
    r.line("\tCRC test on RID          : Enabled");
    if (gCrcPassedOnCompare) r.line("\tCRC fault, passed on compare 2xRID");
  } else {
    r.line("\tCRC test on RID          : Disabled");
    r.line(gRitFlag ? "\tRID v.s. MDD mismatches  : " + std::to_string(gCompareErrors)
                    : "\t                         : MDD file not found");
  }
  if (l.IsReChargeableType() && gRechargeable) {
    r.line();
    r.line("\tRecharge number:         " + std::to_string(rid.wordAt(33)));
    r.line("\tRecharge date(dd:mm:yy): " + std::to_string(rid.at(35)) + ":" + std::to_string(rid.at(36)) + ":" +
           std::to_string(rid.at(37)));
  }
  if (l.IsRFType() && gRitGroupLines) {
    std::string group;
    gRitGroupLines(group);
    Lines(r, group);
  }
  if (t == TarvikZellNr && gType0OldSerial && pssm == 1) return r.save();
  r.line();
  std::string settings;
  WriteMeasurementSettingsReport(settings, rid, "RIT", false, false, start, init, ctx.formats);
  Lines(r, settings);
  if (t == QBXGPSNr) {
    const uint8_t good = rid.at(59);
    r.line(std::string("\tGood definition: ") +
           (good & 2 ? "Three equal codes" : good & 1 ? "Two equal codes" : "Sync and parity OK"));
    const uint8_t code = rid.at(29);
    const std::string ns = rid.at(25) ? "N" : "S", ew = rid.at(26) ? "E" : "W";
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
      if (code == 2) {
        r.line("\tSector:");
        r.line("\t   Latitude         : " + std::to_string(rid.at(27)));
        r.line("\t   Longitude        : " + std::to_string(rid.at(28)));
      }
    } else if (code == 3) {
      r.line("\tPrim. receive code: Fixed FPS-ID code");
    }
  }
  return r.save();
}

}  // namespace velmora
