/*
 * Writes the .RIT text of one recorder from the session's register image, battery estimate and
 * recorder tables. Identity and capacity come first, then the start mode, memory use, battery,
 * power-downs and recharge data, with the measurement settings last. The same code serves a
 * recorder on line and a saved file: fromRidFile picks the connection time, adds the
 * last-known-settings heading and the battery share at connection, and renews the session's
 * sequence number. Both ways out return what ReportFile's save reports.
 */
#include "link/info_report.h"

#include "core/current_logger.h"
#include "core/conversion_model_rows.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/link_variant_model_rows.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/retrieval_model_rows.h"
#include "core/settings_report.h"
#include "core/sequence_timing.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "core/text_pad.h"
#include "link/report_file.h"
#include "link/report_status_text.h"
#include "link/report_rows.h"
#include "link/recorder_commands.h"

namespace velmora {

// Holds no function until one is assigned, so the report tests it before the call; calling an
// empty std::function throws.
std::function<void(std::string& text)> gRitGroupLines;

namespace {

const std::string kRule54 = "\t" + std::string(54, '-');

// The retrieval report's suffix, and " (G2)" for the radio heart Wisk too.
std::string TypeSuffix(const TCurrentLogger& l, const RecorderSession& session) {
  std::string suffix = RecorderTypeSuffix(l, session);
  // Added only when RecorderTypeSuffix gives nothing, so a type name never carries two suffixes.
  if (suffix.empty() && NamesG2InRetrievalReport(l.TypeNr()) && session.gType19Fw30) suffix = " (G2)";
  return suffix;
}

// A status that has no text still gets a line with its number, so the reader can look the value
// up.
std::string StatusLine(uint8_t status) {
  const std::string line = ReportStatusLine(status, 30);
  return line.empty() ? "\tStatus (" + std::to_string(status) + ")     : Unknown" : line;
}

}  // namespace

bool WriteRecorderInfoReport(const ReportContext& ctx, bool fromRidFile, uint32_t baudRate) {
  RecorderSession& session = *ctx.session;
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const TMBC_RES& e = session.gConnectEstimate;
  const RegisterImage& rid = session.gRidImage;
  // The value 1 leaves out the status, memory use and measurement counts below, and on old serial
  // firmware also the settings.
  const uint8_t pssm = rid.at(kRegPssm);
  // A report made from a file tells that file's sequence, not one an earlier recorder left.
  if (fromRidFile) {
    // Register 44 is the high byte: 44 = 1 and 43 = 2 give 258. The text must be renewed with the
    // number, because the report prints the text. Both stay changed in the session afterwards.
    session.gSequenceNr = uint16_t(rid.at(44) * 256 + rid.at(43));
    session.gSequenceNrText = std::to_string(session.gSequenceNr);
  }
  ReportFile r(session.gRecorderFileBase + ".RIT");
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line(kRule54);
  r.line("\tRecorder type              : " + l.LoggerTypeName(session) + TypeSuffix(l, session));
  r.line("\tRecorder number            : " + l.RecorderName);
  r.line("\tRecorder version           : " + RecorderVersionText(l, baudRate, session));
  int32_t capacityMeas = 0, capacityBytes = 0;
  // Must run before the sensor mode is looked at, since that step may replace the measurement
  // capacity set here.
  GetRecorderCapacity(capacityMeas, capacityBytes, session);
  std::string measures(gTypeReportText[t]);
  if (gHasSubType[t] && l.SubTypeActive(session)) {
    // Sensor mode 3 on such a model replaces both the description and the measurement capacity;
    // the byte capacity stays as it was read.
    if (HasConductivitySubType(t) && session.gSensorMode == 3) {
      measures = "Temperature and Conductivity";
      capacityMeas = 65374;
    } else {
      // Modes 2 and 1 have a name; another mode, including 3 on a model without the conductivity
      // sub-type, prints dashes.
      measures = session.gSensorMode == 2 ? "Pressure only" : session.gSensorMode == 1 ? "Temperature only" : "------";
    }
  }
  r.line("\tRecorder measures          : " + measures);
  r.line("\tMemory capacity (Meas/Byte): " + std::to_string(capacityMeas) + " / " + std::to_string(capacityBytes));
  r.line("\tMeasurement sequence number: " + session.gSequenceNrText);
  if (l.IsHeartType())
    r.line(rid.at(1) == 2 ? "\tHeart measurement type     : High Amp." : "\tHeart measurement type     : Normal");
  r.line();
  r.line(kRule54);
  TDateTime start = 0;
  // Gives the initiation time as its result and the start time through the start argument. Both
  // are needed again by the settings report at the end.
  const TDateTime init = DecodeInitiationAndStartTime(rid, true, start, session);
  const std::string initText = FormatDateTime("ddddd tt", init, ctx.formats);
  r.line("\tRecorder was started from PC  : " + initText);
  r.line("\tPC Connection Time            : " + (fromRidFile ? session.gRidFilePcTime : session.gPcConnectionTime));
  for (const std::string& line : ReportModeLines(pssm, initText, 30)) r.line(line);
  if (pssm != 1) {
    r.line(StatusLine(rid.at(47)));
    if (fromRidFile) {
      r.line();
      r.line("\t                Last known settings                   ");
      r.line(kRule54);
      r.line(kRule54);
    }
    AddMemoryUse(r, session);
    // The settings are first gathered as one text, which AddTextLines then adds to the report; the
    // group lines and measurement settings below go the same way.
    std::string sat;
    WriteSatelliteTagSettings(sat, session.gSatTagSettings, 31, ctx.formats, session);
    AddTextLines(r, sat);
    r.line();
    AddMeasurementCounts(r, session, l, rid, {});
  }
  if (l.IsHeartType() && gHeartOption) AddHeartCounts(r, session);
  if (l.IsHeartType() || IsActivityModel(t) || (HasSixteenBitModeFirmware(t) && session.gType3Fw30Mode1))
    r.line("\t" + PadRightSpaces(23, "Library Number") + PadLeftSpaces(7, std::to_string(rid.at(32))));
  r.line();
  r.line("\tEstimated battery life calculations");
  r.line("\t       At initiation time (%) : " + BatteryPercent(ctx, e.BSP));
  if (fromRidFile) r.line("\t       At connection time (%) : " + BatteryPercent(ctx, e.BCP));
  r.line("\t            Remaining now (%) : " + BatteryPercent(ctx, e.BNP));
  AddPowerDowns(r, session, rid, t, kRitPowerDownTexts);
  // The two checks exclude each other: with the CRC test on, the mismatch count is not printed.
  // With it off, gRitFlag decides between the count and the note that there was no MDD file to
  // compare with.
  if (session.gCrcTestOnRid) {
    r.line("\tCRC test on RID          : Enabled");
    if (session.gCrcPassedOnCompare) r.line("\tCRC fault, passed on compare 2xRID");
  } else {
    r.line("\tCRC test on RID          : Disabled");
    r.line(session.gRitFlag ? "\tRID v.s. MDD mismatches  : " + std::to_string(session.gCompareErrors)
                            : "\t                         : MDD file not found");
  }
  if (l.IsReChargeableType() && session.gRechargeable) {
    r.line();
    r.line("\tRecharge number:         " + std::to_string(rid.wordAt(33)));
    // The numbers are not padded: registers 5, 3 and 21 print as 5:3:21.
    r.line("\tRecharge date(dd:mm:yy): " + std::to_string(rid.at(35)) + ":" + std::to_string(rid.at(36)) + ":" +
           std::to_string(rid.at(37)));
  }
  if (l.IsRFType() && gRitGroupLines) {
    std::string group;
    gRitGroupLines(group);
    AddTextLines(r, group);
  }
  // Ends without settings or GPS code, but still has to save what was gathered so far.
  if (HasOldSerialFirmware(t) && session.gType0OldSerial && pssm == 1) return r.save();
  r.line();
  std::string settings;
  // The connection makes this report while the recorder is on line; one remade from a file is not.
  WriteMeasurementSettingsReport(settings, rid, "RIT", false, false, start, init, ctx.transmissionTime, ctx.formats,
                                 !fromRidFile || session.gConnected, *ctx.session);
  AddTextLines(r, settings);
  if (IsGpsModel(t)) AddGpsReceiveCode(r, l, rid);
  return r.save();
}

}  // namespace velmora
