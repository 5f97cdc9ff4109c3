#include "link/retrieval_report.h"

#include <algorithm>
#include <sstream>

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "link/com_error.h"
#include "link/connect_state.h"
#include "link/info_report.h"
#include "link/report_file.h"
#include "link/retrieval_state.h"

namespace velmora {

namespace {

constexpr int kRegPssm = 45;
const std::string kRule46 = "\t" + std::string(46, '-');

bool In(int t, std::initializer_list<int> models) { return std::find(models.begin(), models.end(), t) != models.end(); }

void Lines(ReportFile& r, const std::string& text) {
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.line(line);
  }
}

std::string TypeSuffix(const TCurrentLogger& l) {
  const TLoggerType t = l.TypeNr();
  if (t == QBXWiskNr && gType3Fw30Mode1) return "16";
  if (t == QbxWiskHRTNr && gType19Fw30) return " (G2)";
  if (t == QbxUlvoHrtActG2Nr && gType41Fw37) return " (Dremo)";
  if (l.IsReChargeableType() && gRechargeable) return " recharge";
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

void Identity(ReportFile& r, const TCurrentLogger& l, uint32_t baud) {
  const TLoggerType t = l.TypeNr();
  r.line("\tRecorder type             : " + l.LoggerTypeName() + TypeSuffix(l));
  r.line("\tRecorder number           : " + l.RecorderName);
  r.line("\tRecorder version          : " + VersionText(l, baud));
  int32_t capacityMeas = 0, capacityBytes = 0;
  GetRecorderCapacity(capacityMeas, capacityBytes);
  std::string measures(gTypeReportText[t]);
  if (gHasSubType[t] && l.SubTypeActive()) {
    switch (gSensorMode) {
      case 3:
        measures = "Temperature and Conductivity";
        capacityMeas = 65374;
        break;
      case 4:
        measures = "Temperature and Conductivity";
        capacityMeas = gType21Reg2 ? 16777216 : 8388608;
        break;
      case 2: measures = "Pressure only"; break;
      default: measures = "Temperature only"; break;
    }
  }
  r.line("\tRecorder measures         : " + measures);
  r.line("\tMemory capacity(Meas/Byte): " + std::to_string(capacityMeas) + " / " + std::to_string(capacityBytes));
  r.line("\tMeasurement seq. number   : " + gSequenceNrText);
  r.line(kRule46);
  r.line();
}

void Communication(ReportFile& r, const RetrievalReportInputs& in) {
  const TRetrievalStats& s = in.stats;
  r.line("\tCommunication statistics");
  r.line("\t\tRequested bytes  : " + std::to_string(gRetrieveByteCount));
  r.line("\t\tReceived bytes   : " + gNrDataRetrievedText);
  if (CurrentLogger().TypeNr() == PTHessalNr && in.bytesInRam)
    r.line("\t\tBytes in RAM     : " + std::to_string(*in.bytesInRam));
  r.line("\t\tRequested packs  : " + std::to_string(s.gPacketCount));
  r.line("\t\tReceived packs   : " + std::to_string(s.gLastGoodPacket));
  r.line("\t\tRe-sent packs    : " + std::to_string(s.gResendTotal));
  r.line("\t\tEmpty packs      : " + std::to_string(s.gEmptyPackets));
  r.line("\t\tNumber of errors : " + std::to_string(s.gPacketErrors));
  if (in.comError == ceEscActivation)
    r.line("\t\tRetrieval of data stopped by user");
  else if (in.comError != ceOk)
    r.line("\t\tError message    : " + std::string(ComErrorName(in.comError)));
}

void PowerDowns(ReportFile& r, TLoggerType t) {
  const uint8_t downs = gMidImage.at(57);
  if (downs != 0) {
    r.line("\tPower-down count     : " + std::to_string(downs));
    r.line(downs == 1         ? "\t Possibly caused by   : Expired battery"
           : gPowOnTypes[t]   ? "\t Possibly caused by   : Bad battery connection"
                              : "\t Possibly caused by   : Bad cable connection");
  } else if (gPowerDownRegistered) {
    r.line("\tPower-down occured   : RAM detection");
  }
  if (gPowOnTypes[t] && gMidImage.at(39) != 0) {
    r.line("\tPower-down when connecting to PC");
    r.line("\t   Possibly caused by   : Expired battery");
  }
}

std::string StatusLine(uint8_t status) {
  switch (status) {
    case 0: return "\tStatus (0)               : Initiated without starting";
    case 1: return "\tStatus (1)               : Started but no meas. taken";
    case 2: return "\tStatus (2)               : Data memory full";
    case 7: return "\tStatus (7)               : Measuring OK";
    case 8: return "\tStatus (8)               : Fatal address write error";
    case 9: return "\tStatus (9)               : Initiation fault in SNMS";
    case 10: return "\tStatus (10)              : Restart fault: CLK error";
    case 11: return "\tStatus (11)              : POR before start measuring";
    default: return "\tStatus " + std::to_string(status) + "               : Unknown";
  }
}

void Mode(ReportFile& r, const std::string& initText) {
  switch (gMidImage.at(kRegPssm)) {
    case 1:
      r.line("\tRecorder was last in     : Power saving sleep mode");
      r.line("\tRecorder was put to sleep: " + initText);
      break;
    case 2:
      r.line("\tRecorder mode            : Sleep mode");
      r.line("\t                         : Data already retrieved");
      break;
    case 3:
      r.line("\tRecorder mode            : Sleep mode");
      r.line("\t                         : Data NOT retrieved");
      break;
    case 0: r.line("\tRecorder mode            : Measurement mode"); break;
    default: r.line("\tRecorder mode            : Undefined mode"); break;
  }
}

std::string TableRow(const std::string& name, int64_t count, int64_t percent) {
  return "\t" + PadRightSpaces(23, name) + PadLeftSpaces(7, std::to_string(count)) + std::string(8, ' ') +
         PadLeftSpaces(7, std::to_string(percent));
}

void MeasurementCounts(ReportFile& r, const TCurrentLogger& l) {
  const TMBC_RES& e = gConnectEstimate;
  const TLoggerType t = l.TypeNr();
  const RegisterImage& mid = gMidImage;
  if (t == QBXGPSNr) {
    r.line("\tNumber of TD measurements     : " +
           std::to_string(mid.at(191) | mid.at(192) << 8 | mid.at(193) << 16));
    r.line("\tNumber of GPS measurements    : " + std::to_string(mid.wordAt(161)));
    r.line("\tNumber of GOOD GPS meas.      : " + std::to_string(mid.wordAt(163)));
    r.line("\tMeasurements           Number    Mem.used(%)");
    r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
    r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
  } else if (In(t, {QBXLogicNr, QBXLogicCTDNr, QBXLogicPRNr})) {
    r.line("\tNumber of measurements taken  : " + std::to_string(e.Total_Meas));
    r.line("\tNumber of measurements saved  : " + std::to_string(gLastUplNrData));
    r.line("\tPressure limit (decimal)      : " + std::to_string(TFeatureLogicLevel::GetWorkingSettingBin(mid)));
    if (t == QBXLogicCTDNr)
      r.line(SalinitySwitchOn(mid) ? "\tSalinity Switch               : ON" : "\tSalinity Switch               : OFF");
  } else {
    r.line("\tMeasurements           Number    Mem.used(%)");
    r.line(kRule46);
    if (gConnectIntervalMode == 1) r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
    if (gConnectIntervalMode == 2) {
      r.line(TableRow(e.P1St, e.P1_Meas, e.P1_MUP));
      r.line(TableRow(e.P2St, e.P2_Meas, e.P2_MUP));
      if (In(t, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr}) || (t == TarvikTiltNr && gType35NewFw))
        r.line(TableRow(e.P3St, e.P3_Meas, e.P3_MUP));
    }
    const bool bigAcc = In(t, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr});
    if (l.IsHeartType()) r.line(TableRow("ECG data", e.HR_Buff_Cnt, bigAcc ? e.P5_MUP : e.P3_MUP));
    if (TFeatureContinuous.Supported(l) && gProductionMode)
      r.line(TableRow("Continuous buffer", e.P4_Meas, e.P4_MUP));
  }
  if (In(t, {QbxVessaActNr, QbxVessaHrtActNr, QbxWiskActNr, QbxUlvoHrtActG2Nr, QbxUlvoActG2Nr})) {
    const bool bigAcc = In(t, {QbxVessaHrtActNr, QbxUlvoHrtActG2Nr});
    r.line(TableRow("Acc data", e.Acc_Buff_Cnt, bigAcc ? e.P4_MUP : e.P3_MUP));
  }
}

void MemoryAndBattery(ReportFile& r, const ReportContext& ctx) {
  const TMBC_RES& e = gConnectEstimate;
  r.line();
  r.line("\tMeasurement time (days:hours) : " + std::to_string(e.MeasDays) + ":" + std::to_string(e.MeasHours));
  r.line("\tMemory used Byte / (%)        : " + std::to_string(e.Total_Byte) + "  /  " + std::to_string(e.Total_MUP));
  if (gMeasBytesCorrected) r.line("\tMemory address was corrupt, changed to maximum memory");
  auto percent = [&](uint16_t tenths) { return FloatToStrWidth(5, 1, ctx.datDecimalPoint, tenths / 10.0); };
  r.line();
  r.line("\tEstimated battery life calculations");
  r.line("\t       At initiation time (%) : " + percent(e.BSP));
  r.line("\t     At connection time (%) : " + percent(e.BCP));
  r.line("\t            Remaining now (%) : " + percent(e.BNP));
  if (gCrcTestOnRid) {
    r.line("\tCRC test on MID          : Enabled");
  } else {
    r.line("\tCRC test on MID          : Disabled");
    r.line(gRitFlag ? "\tMID v.s. MDD mismatches  : " + std::to_string(gCompareErrors)
                    : "\t                         : MDD file not found");
  }
}

void GpsReceiveCode(ReportFile& r, const TCurrentLogger& l) {
  const RegisterImage& mid = gMidImage;
  const uint8_t good = mid.at(59);
  r.line(std::string("\tGood definition: ") +
         (good & 2 ? "Three equal codes" : good & 1 ? "Two equal codes" : "Sync and parity OK"));
  const uint8_t code = mid.at(29);
  const std::string ns = mid.at(25) ? "N" : "S", ew = mid.at(26) ? "E" : "W";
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
      r.line("\t   Latitude         : " + std::to_string(mid.at(27)));
      r.line("\t   Longitude        : " + std::to_string(mid.at(28)));
    }
  } else if (code == 3) {
    r.line("\tPrim. receive code: Fixed FPS-ID code");
  }
}

void LogicLimit(ReportFile& r, const TCurrentLogger& l) {
  const uint16_t used = TFeatureLogicLevel::GetWorkingSettingBin(gMidImage);
  const uint16_t factory = TFeatureLogicLevel::GetFactorySettingBin(l, gMidImage);
  r.line();
  r.line("\tPressure logic limit:   (bin) / (m)");
  r.line("\t                Used:     " + std::to_string(used) + " / " +
         std::to_string(TFeatureLogicLevel::BinToMeters(used)));
  r.line("\t             Factory:     " + std::to_string(factory) + " / " +
         std::to_string(TFeatureLogicLevel::BinToMeters(factory)));
}

}  // namespace

bool WriteRetrievalReport(const ReportContext& ctx, const RetrievalReportInputs& in) {
  const auto& l = CurrentLogger();
  const TLoggerType t = l.TypeNr();
  const RegisterImage& mid = gMidImage;
  ReportFile r(gSequenceFileBase + ".MIT");
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tDate & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line("\t" + std::string(52, '-'));
  Identity(r, l, in.baudRate);
  r.line(gRetrieveByUserDefinition ? "\tRetrieved according to    : User definition"
                                   : "\tRetrieved according to    : Recorder definition");
  if (l.IsHeartType() && gHeartOption) {
    r.line("\tBad measurement count    : " + std::to_string(gRidImage.wordAt(12)));
    r.line("\tExtra measurements taken : " + std::to_string(gRidImage.wordAt(14)));
  }
  Communication(r, in);
  PowerDowns(r, t);
  r.line(kRule46);
  r.line();
  TDateTime start = 0;
  const TDateTime init = DecodeInitiationAndStartTime(mid, false, start);
  const std::string initText = FormatDateTime("ddddd tt", init, ctx.formats);
  r.line("\tRecorder initiation time : " + initText);
  r.line("\tMeasurement start time   : " + TUtc::DateTimeToString(start, t, ctx.formats));
  r.line("\tPC connection time       : " + gPcConnectionTime);
  r.line("\tData retrieval time      : " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line(StatusLine(mid.at(47)));
  Mode(r, initText);
  std::string sat;
  WriteSatelliteTagSettings(sat, gSatTagSettings, 25, ctx.formats);
  Lines(r, sat);
  MeasurementCounts(r, l);
  MemoryAndBattery(r, ctx);
  if (l.IsReChargeableType() && gRechargeable) {
    r.line();
    r.line("\tRecharge number:  " + std::to_string(mid.wordAt(33)));
    r.line("\tRecharge date:    " + std::to_string(mid.at(35)) + ":" + std::to_string(mid.at(36)) + ":" +
           std::to_string(mid.at(37)));
  }
  r.line(kRule46);
  r.line();
  if (l.IsRFType() && in.groupLines) {
    std::string group;
    in.groupLines(group);
    Lines(r, group);
  }
  std::string settings;
  WriteMeasurementSettingsReport(settings, mid, "MIT", false, false, start, init, ctx.formats);
  Lines(r, settings);
  if (t == QBXGPSNr) GpsReceiveCode(r, l);
  if (TFeatureLogicLevel::Supported(l)) LogicLimit(r, l);
  return r.save();
}

}  // namespace velmora
