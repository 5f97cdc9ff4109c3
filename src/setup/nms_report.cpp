/*
 * Writes the .NMS battery and memory report: runs the simulation, lays its figures out as text
 * lines and replaces the old file with them. WriteProgramNmsCalcReport gathers the program's
 * globals and the session into inputs and an encoding callback; WriteNmsCalcReport then deletes
 * the old file, simulates, encodes a copy of the settings image and hands the results to
 * NmsReportText. Order matters: the stored last result is cleared first and filled again only once
 * the file has been written, and the session's retransmission count is set before the text is
 * built.
 */
#include "setup/nms_report.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/calculator_inputs.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/dialog_model_rows.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "core/settings_report.h"
#include "setup/calc_parameters.h"
#include "setup/definition_ini.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

const std::string kSeparator = "\t" + std::string(52, '-');

// The checks run in order of precedence, so sensor mode 3 gives 3 bytes even where a 2-byte
// condition holds too. The value only turns the memory size into a number of measurements for the
// report: 87236 bytes at 1.5 bytes each print as 58157.
double BytesPerMeasurement(const TCalcRecorder& r) {
  if (r.subTypeActive) {
    if (r.sensorMode == 3) return 3.0;
    if ((HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1) || HasTdWordSubType(r.type)) return 2.0;
    return 1.5;
  }
  if (HasWideTemperatureFirmware(r.type) && r.type0Fw22) return 2.0;
  return r.modelBytesPerMeasurement();
}

// The per-model text holds only while no subtype is active; with one active, a sensor mode other
// than 2 or 3 counts as temperature only.
std::string MeasuresText(const TCalcRecorder& r) {
  if (!r.subTypeActive) return std::string(gTypeReportText[r.type]);
  if (r.sensorMode == 3) return "Temperature and Conductivity";
  if (r.sensorMode == 2) return "Pressure only";
  return "Temperature only";
}

// The suffixes add up, as each test stands alone: version 20 of a model with minimums 15 and 18
// reads 20/MSO/RST.
std::string VersionText(const TCalcRecorder& r) {
  std::string text = std::to_string(r.recVersion);
  if (r.recVersion >= gMsoMinVersion[r.type]) text += "/MSO";
  if (r.recVersion >= gRstMinVersion[r.type]) text += "/RST";
  if (HasWideTemperatureFirmware(r.type) && r.type0Fw22) text += " /HighRes";
  return text;
}

// Completes the heading the caller has just pushed: the time goes onto the last line of out, so
// out must not be empty, and the details follow as lines of their own.
void EventLines(TextLines& out, const TCalcReportContext& c, TDateTime time, int32_t days, int hours, int32_t cycle,
                int step, int interval, int32_t measurement) {
  out.back() += D(c, time);
  out.push_back("\t    After (days:hours)     : " + std::to_string(days) + ":" + std::to_string(hours));
  out.push_back("\t    In Cycle               : " + std::to_string(cycle));
  out.push_back("\t    In sequence            : " + std::to_string(step));
  out.push_back("\t    In Interval            : " + std::to_string(interval));
  out.push_back("\t    In measurement         : " + std::to_string(measurement));
}

}  // namespace

TextLines NmsReportText(const TCalcReportContext& c, const TNmsCalcInputs& inputs, const TNmsSimulation& sim,
                        const RegisterImage& image, const std::string& fileName) {
  const TCalcRecorder& r = c.recorder;
  const TCD_SET setup = ReportSetup(r, inputs.setup);
  const double life = ReportBatteryLife(r);
  TextLines out;
  out.push_back("\tFilename: " + fileName);
  out.push_back("\t" + c.appTitle);
  out.push_back("\tFile creation Date & Time  : " + FormatDateTime("ddddd tt", c.now, c.fs));
  out.push_back(kSeparator);
  out.push_back("\tRecorder type              : " + r.typeName + TypeSuffix(r));
  out.push_back("\tRecorder version           : " + VersionText(r));
  out.push_back("\tRecorder number            : " + r.recorderName);
  out.push_back("\tRecorder measures          : " + MeasuresText(r));
  out.push_back("\tRecorder memory(Meas./Byte): " + std::to_string(Round(sim.totMem / BytesPerMeasurement(r))) + " / " +
                std::to_string(sim.totMem));
  std::string section;
  if (IsSatelliteTagModel(r.type)) WriteSatelliteTagSettings(section, c.satTagSetup, 28, c.fs, c.recorderSession());
  // The report describes a definition not yet started: no start delay, and
  // the filter chosen for it.
  WriteMeasurementSettingsReport(section, image, "NMS", true, true, setup.SDT, c.now, c.transmissionTime, c.fs,
                                 c.recorderSession().gConnected, c.recorderSession());
  AppendCrLfText(out, section);
  if (IsGpsModel(r.type)) {
    out.push_back("\tGPS mesurements scheduled  : " + std::to_string(setup.NGPS));
    out.push_back("\tSI Scheduled               : " + std::to_string(setup.NSI));
  }
  // LTP is the share of time out of the water, so 30 prints as 70.
  if (r.isLogicType()) out.push_back("\tScheduled time (%) in water: " + std::to_string(100 - setup.LTP));
  out.push_back(kSeparator);
  out.emplace_back();
  out.push_back("\tEstimated time duration and battery usage for NMS");
  out.push_back(kSeparator);
  out.push_back("\tMeasurement starts         : " + D(c, setup.SDT));
  out.push_back("\tBattery energy at initiation (%): " + R1(c, setup.BEL_Ini / life * 100));
  // Unlike BEL_Ini above, sim.bel is already less the energy slept away between now and the start.
  out.push_back("\tBattery energy at start meas.(%): " + R1(c, sim.bel / life * 100));
  out.push_back(kSeparator);
  out.emplace_back();
  WriteCycleTable(out, c, sim.result, inputs.intervals, inputs.sequence, setup, false);

  const TNmsCalcResult& res = sim.result;
  // Not an either-or: one measurement can both empty the battery and fill the memory, and then
  // both blocks are printed.
  if (res.BatteryEmpty) {
    out.push_back("\tBattery ran out            : ");
    EventLines(out, c, res.BatteryEmptyTime, res.BatteryEmptyDays, res.BatteryEmptyHours, res.BatteryEmptyCycle,
               res.BatteryEmptyStep, res.BatteryEmptyInterval, res.BatteryEmptyMeasurement);
    // The battery snapshot has MemoryLeft filled in and EnergyLeft still 0, the memory-full
    // snapshot the reverse; the two flags at the end are swapped to match.
    WriteNmsSnapshotLines(out, c, res.BatteryEmptySnapshot, setup, sim.totMem, false, true);
    out.emplace_back();
  }
  if (res.MemoryFull) {
    out.push_back("\tMemory full                : ");
    EventLines(out, c, res.MemoryFullTime, res.MemoryFullDays, res.MemoryFullHours, res.MemoryFullCycle,
               res.MemoryFullStep, res.MemoryFullInterval, res.MemoryFullMeasurement);
    WriteNmsSnapshotLines(out, c, res.MemoryFullSnapshot, setup, sim.totMem, true, false);
    if (r.isLogicType()) out.push_back("\t    Total meas. saved      : " + std::to_string(res.SavedCount));
  }
  auto extraBlock = [&](const char* what, int32_t count) {
    out.emplace_back();
    out.push_back("\tBattery empty              : " + D(c, sim.extraEmptyTime));
    out.push_back("\t  Extra measurements taken : " + std::to_string(sim.extraMeasurements));
    out.push_back(std::string("\t  Extra ") + what + " transmissions   : " + std::to_string(count));
    out.emplace_back();
  };
  if (r.isRfType() && sim.extraRf > 0) extraBlock("RF", sim.extraRf);
  // The simulation adds to extraAt for acoustic models and to extraRf for the others, so one run
  // prints at most one of the two blocks.
  if (HasAcousticTransmitter(r.type) && sim.extraAt > 0) extraBlock("AT", sim.extraAt);
  // Left out when the run ended before calcDays had passed.
  if (sim.periodReached) {
    out.emplace_back();
    const std::string days = std::to_string(inputs.calcDays);
    if (IsSatelliteTagModel(r.type)) {
      out.push_back("\tTag popped up after " + days + " days. Date : " + D(c, sim.periodTime));
      WriteNmsSnapshotLines(out, c, sim.periodSnapshot, setup, sim.totMem, true, true);
      // The packages grow with the days alone: 30 days give 60 light, 180 stat and 2160 bulk
      // packages, 2400 together.
      const uint16_t light = uint16_t(inputs.calcDays * 2), stat = uint16_t(inputs.calcDays * 6),
                     bulk = uint16_t(inputs.calcDays * 72);
      out.push_back("            Light packages created : " + std::to_string(light));
      out.push_back("            Stat packages created  : " + std::to_string(stat));
      out.push_back("            Bulk packages created  : " + std::to_string(bulk));
      // Each package is charged 803.468 of the remaining energy, so 2000000 left allows 2489
      // packages.
      const int64_t transmittable = Round(sim.periodSnapshot.EnergyLeft / 803.468);
      out.push_back("            Transmittable packages : " + std::to_string(transmittable));
      const int created = light + stat + bulk;
      // The remainder is told only when more packages can be sent than were created. With 2489
      // against 2400, the 2400 use 1928323.2, and the 71676.8 left over is printed as a percentage
      // of life.
      if (transmittable > created)
        out.push_back("            Battery after transmission (%): " +
                      R1(c, (sim.periodSnapshot.EnergyLeft - created * 803.468) * 100 / life));
    } else {
      out.push_back("\tExperiment period (" + days + " days) ended : " + D(c, sim.periodTime));
      WriteNmsSnapshotLines(out, c, sim.periodSnapshot, setup, sim.totMem, true, true);
    }
  }
  return out;
}

// One static value for the whole program, created on the first call and returned by reference, so
// that the report writer can clear and refill what the summary reads.
std::optional<TNmsSimulation>& NmsCalcResult() {
  static std::optional<TNmsSimulation> result;
  return result;
}

// On return either simulation or error is set, not both: each early exit fills error and leaves
// simulation empty.
TNmsReport WriteNmsCalcReport(const TCalcReportContext& c, const TNmsCalcInputs& inputs, const std::string& folder,
                              const RegisterImage& settingsImage, const std::function<void(RegisterImage&)>& encode,
                              RecorderSession& session) {
  const TCalcRecorder& r = c.recorder;
  TNmsReport report;
  const std::string name = r.notSelected ? std::string(gTypeFileNames[r.type]) : r.recorderName;
  report.fileName = (std::filesystem::path(folder) / (name + ".NMS")).string();
  NmsCalcResult().reset();  // a report that fails leaves no earlier figures behind

  std::error_code ec;
  // A file that does not exist is no error for remove, so a first report passes; the exists check
  // catches a file that is still there although the removal reported nothing.
  std::filesystem::remove(report.fileName, ec);
  if (ec || std::filesystem::exists(report.fileName)) {
    report.error = report.fileName + " is beeing used (by another program)\rTerminating Calculation";
    ShowMessageBox("File handle error", *report.error, MB_ICONERROR | MB_SETFOREGROUND, true);
    return report;
  }
  TNmsSimulation sim = SimulateNms(r, inputs);
  if (sim.unsupported) {
    WriteReportFile(report.fileName, {});
    report.error = *sim.unsupported;
    ShowMessageBox("Batt. calc. Error", *sim.unsupported, MB_ICONERROR | MB_SETFOREGROUND, true);
    return report;
  }
  // The settings lines below tell the retransmissions the run counted.
  if (sim.calcBlocks) session.gCalcBlocks = *sim.calcBlocks;
  RegisterImage image = settingsImage;  // the report's own copy
  // An empty callback is allowed and leaves the image as passed. The call has to come before
  // NmsReportText, which takes the settings lines from this image.
  if (encode) encode(image);
  const TextLines lines = NmsReportText(c, inputs, sim, image, report.fileName);
  // No box here, unlike the two failures above: the caller learns of it from error, and
  // NmsCalcResult stays empty.
  if (!WriteReportFile(report.fileName, lines)) {
    report.error = report.fileName + " could not be written";
    return report;
  }
  report.simulation = sim;
  NmsCalcResult() = sim;
  return report;
}

TNmsReport WriteProgramNmsCalcReport(TDateTime now, const std::filesystem::path& programDir,
                                     const UserSettings& settings, RecorderSession& session) {
  const std::filesystem::path& folder = GetProgramDefinitionFiles().nmsFolder;
  if (folder.empty()) throw std::logic_error("The NMS folder has not been set");
  TNmsCalcInputs inputs = NmsCalcInputsFrom(gMeasurementDefinition, session.gCalcSetup, now);
  // NmsCalcInputsFrom leaves these three at their defaults (5 s, 87236 bytes, 25 °C), so the
  // program's own values must be set after it.
  inputs.continuousPeriod = gContinuousPeriod;
  inputs.calcMemorySize = session.gCalcMemorySize;
  inputs.dremoTemperature = settings.sensorOptions.gDremoTemperature;
  // The captured references stay valid because the callback runs only inside WriteNmsCalcReport
  // below. The heart filter is chosen before the setup is encoded, so that the image is built with
  // that choice.
  const auto encode = [&session, &programDir](RegisterImage& image) {
    const TCurrentLogger& logger = CurrentLogger(session);
    const uint8_t calcType = gMeasurementDefinition.gNmsCalcType;
    ChooseCorrectionHeartFilter(
        logger, calcType, [&] { return LoadCorrectionHeartFilter(programDir, logger, calcType, session); }, session);
    EncodeMeasurementSetup(image, gMeasurementDefinition, CurrentLogger(session), ProgramEncoderContext(session));
  };
  // An exception from the encoding passes straight through. By then the old file has been deleted
  // and NmsCalcResult cleared, while TotMEM and BEL in the session keep their earlier values.
  TNmsReport report = WriteNmsCalcReport(ProgramReportContext(now, settings, session), inputs, folder.string(),
                                         session.gSettingsImage, encode, session);
  // The summary written after the start tells the battery at the start of measuring and the
  // memory the run counted with, as this report does.
  if (report.simulation) {
    // From here on BEL is net of the sleep before the start. A run from the same setup would take
    // that sleep off once more, so each report expects freshly prepared inputs.
    session.gCalcSetup.TotMEM = report.simulation->totMem;
    session.gCalcSetup.BEL = report.simulation->bel;
  }
  return report;
}

}  // namespace velmora
