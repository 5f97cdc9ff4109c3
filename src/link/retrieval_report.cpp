/*
 * Writes the text report of one retrieval. WriteRetrievalReport fixes the order of the blocks and
 * takes its data from the session, the MID image inside it and the transfer results handed in by
 * the caller. The helpers append their lines to the same ReportFile, so the order of the calls is
 * the order of the text. Blocks that suit only some recorders depend on a type test, a session
 * flag or both.
 */
#include "link/retrieval_report.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "link/com_error.h"
#include "link/info_report.h"
#include "link/report_file.h"
#include "link/report_status_text.h"
#include "link/report_rows.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

// Separates the larger blocks; the heading has a longer rule of its own, 52 dashes.
const std::string kRule46 = "\t" + std::string(46, '-');

// Starts from the type's table text and the capacities of GetRecorderCapacity, then lets an active
// sub type replace them. Of the two capacities only the measurement count is replaced: in mode 3
// it becomes 65374, while the byte count stays as it was given.
void Identity(ReportFile& r, const RecorderSession& session, const TCurrentLogger& l, uint32_t baud) {
  const TLoggerType t = l.TypeNr();
  r.line("\tRecorder type             : " + l.LoggerTypeName(session) + RecorderTypeSuffix(l, session));
  r.line("\tRecorder number           : " + l.RecorderName);
  r.line("\tRecorder version          : " + RecorderVersionText(l, baud, session));
  int32_t capacityMeas = 0, capacityBytes = 0;
  GetRecorderCapacity(capacityMeas, capacityBytes, session);
  std::string measures(gTypeReportText[t]);
  // Mode 2 and the default change the text alone. A mode without a case of its own is reported as
  // temperature only.
  if (gHasSubType[t] && l.SubTypeActive(session)) {
    switch (session.gSensorMode) {
      case 3:
        measures = "Temperature and Conductivity";
        capacityMeas = 65374;
        break;
      case 4:
        measures = "Temperature and Conductivity";
        capacityMeas = session.gType21Reg2 ? 16777216 : 8388608;
        break;
      case 2: measures = "Pressure only"; break;
      default: measures = "Temperature only"; break;
    }
  }
  r.line("\tRecorder measures         : " + measures);
  r.line("\tMemory capacity(Meas/Byte): " + std::to_string(capacityMeas) + " / " + std::to_string(capacityBytes));
  r.line("\tMeasurement seq. number   : " + session.gSequenceNrText);
  r.line(kRule46);
  r.line();
}

void Communication(ReportFile& r, const RecorderSession& session, const RetrievalReportInputs& in) {
  const TRetrievalStats& s = in.stats;
  r.line("\tCommunication statistics");
  r.line("\t\tRequested bytes  : " + std::to_string(session.gRetrieveByteCount));
  r.line("\t\tReceived bytes   : " + session.gNrDataRetrievedText);
  // The optional is tested, not its value, so a RAM count of 0 is still printed, while a dump that
  // could not be read leaves the line out.
  if (IsSatelliteTagModel(CurrentLogger(session).TypeNr()) && in.bytesInRam)
    r.line("\t\tBytes in RAM     : " + std::to_string(*in.bytesInRam));
  r.line("\t\tRequested packs  : " + std::to_string(s.gPacketCount));
  r.line("\t\tReceived packs   : " + std::to_string(s.gLastGoodPacket));
  r.line("\t\tRe-sent packs    : " + std::to_string(s.gResendTotal));
  r.line("\t\tEmpty packs      : " + std::to_string(s.gEmptyPackets));
  r.line("\t\tNumber of errors : " + std::to_string(s.gPacketErrors));
  // A stop by the user also arrives as an error code but is worded as a stop, without an error
  // name. With ceOk neither line is written.
  if (in.comError == ceEscActivation)
    r.line("\t\tRetrieval of data stopped by user");
  else if (in.comError != ceOk)
    r.line("\t\tError message    : " + std::string(ComErrorName(in.comError)));
}

// Falls back to the bare number when ReportStatusLine returns an empty text, so the value still
// shows in the report: an empty answer for 9 would give "Status 9" and "Unknown".
std::string RetrievalStatusLine(uint8_t status) {
  const std::string line = ReportStatusLine(status, 25);
  return line.empty() ? "\tStatus " + std::to_string(status) + "               : Unknown" : line;
}

void Mode(ReportFile& r, const RecorderSession& session, const std::string& initText) {
  for (const std::string& line : ReportModeLines(session.gMidImage.at(kRegPssm), initText, 25)) r.line(line);
}

void MemoryAndBattery(ReportFile& r, const ReportContext& ctx) {
  const RecorderSession& session = *ctx.session;
  const TMBC_RES& e = session.gConnectEstimate;
  r.line();
  AddMemoryUse(r, session);
  r.line();
  r.line("\tEstimated battery life calculations");
  r.line("\t       At initiation time (%) : " + BatteryPercent(ctx, e.BSP));
  r.line("\t     At connection time (%) : " + BatteryPercent(ctx, e.BCP));
  r.line("\t            Remaining now (%) : " + BatteryPercent(ctx, e.BNP));
  // With the CRC test on there is no mismatch line. With it off, gRitFlag decides the second line:
  // set, it gives the count in gCompareErrors, even when that is 0; clear, it says that the MDD
  // file was not found.
  if (session.gCrcTestOnRid) {
    r.line("\tCRC test on MID          : Enabled");
  } else {
    r.line("\tCRC test on MID          : Disabled");
    r.line(session.gRitFlag ? "\tMID v.s. MDD mismatches  : " + std::to_string(session.gCompareErrors)
                            : "\t                         : MDD file not found");
  }
}

// Prints each limit as its bin value and as metres converted from that same value, so both columns
// come from one reading. The caller checks TFeatureLogicLevel::Supported first.
void LogicLimit(ReportFile& r, const RecorderSession& session, const TCurrentLogger& l) {
  const uint16_t used = TFeatureLogicLevel::GetWorkingSettingBin(session.gMidImage);
  const uint16_t factory = TFeatureLogicLevel::GetFactorySettingBin(l, session.gMidImage);
  r.line();
  r.line("\tPressure logic limit:   (bin) / (m)");
  r.line("\t                Used:     " + std::to_string(used) + " / " +
         std::to_string(TFeatureLogicLevel::BinToMeters(used, session)));
  r.line("\t             Factory:     " + std::to_string(factory) + " / " +
         std::to_string(TFeatureLogicLevel::BinToMeters(factory, session)));
}

}  // namespace

bool WriteRetrievalReport(const ReportContext& ctx, const RetrievalReportInputs& in) {
  const RecorderSession& session = *ctx.session;
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const RegisterImage& mid = session.gMidImage;
  ReportFile r(session.gSequenceFileBase + ".MIT");
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tDate & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line("\t" + std::string(52, '-'));
  Identity(r, session, l, in.baudRate);
  r.line(session.gRetrieveByUserDefinition && in.userCountApplicable
             ? "\tRetrieved according to    : User definition"
             : "\tRetrieved according to    : Recorder definition");
  if (l.IsHeartType() && gHeartOption) AddHeartCounts(r, session);
  Communication(r, session, in);
  AddPowerDowns(r, session, mid, t, kMitPowerDownTexts);
  r.line(kRule46);
  r.line();
  // Filled by the call below, which returns the initiation time. Both times are used again for the
  // measurement settings further down, so they have to be decoded first.
  TDateTime start = 0;
  const TDateTime init = DecodeInitiationAndStartTime(mid, false, start, session);
  const std::string initText = FormatDateTime("ddddd tt", init, ctx.formats);
  r.line("\tRecorder initiation time : " + initText);
  r.line("\tMeasurement start time   : " + TUtc::DateTimeToString(start, t, ctx.formats));
  r.line("\tPC connection time       : " + session.gPcConnectionTime);
  r.line("\tData retrieval time      : " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line(RetrievalStatusLine(mid.at(47)));
  Mode(r, session, initText);
  std::string sat;
  WriteSatelliteTagSettings(sat, session.gSatTagSettings, 25, ctx.formats, session);
  AddTextLines(r, sat);
  AddMeasurementCounts(r, session, l, mid, {.thirdRowForNewTilt = true});
  MemoryAndBattery(r, ctx);
  // The type and the session's flag must both agree. The number is a word at 33; the date is three
  // single bytes from 35, printed without padding, so 5, 3 and 24 give 5:3:24.
  if (l.IsReChargeableType() && session.gRechargeable) {
    r.line();
    r.line("\tRecharge number:  " + std::to_string(mid.wordAt(33)));
    r.line("\tRecharge date:    " + std::to_string(mid.at(35)) + ":" + std::to_string(mid.at(36)) + ":" +
           std::to_string(mid.at(37)));
  }
  r.line(kRule46);
  r.line();
  // Calling an empty std::function throws, so groupLines is tested as well as the type.
  if (l.IsRFType() && in.groupLines) {
    std::string group;
    in.groupLines(group);
    AddTextLines(r, group);
  }
  std::string settings;
  WriteMeasurementSettingsReport(settings, mid, "MIT", false, false, start, init, ctx.transmissionTime, ctx.formats,
                                 session.gConnected, *ctx.session);
  AddTextLines(r, settings);
  if (IsGpsModel(t)) AddGpsReceiveCode(r, l, mid);
  if (TFeatureLogicLevel::Supported(l)) LogicLimit(r, session, l);
  // The worker's ReportLine turns this result into the OK or Fault shown in the window.
  return r.save();
}

}  // namespace velmora
