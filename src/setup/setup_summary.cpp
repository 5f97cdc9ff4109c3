/*
 * Builds the text summary of a measurement setup from the register image, the calculator's results
 * and the last simulation, and writes it to a file. ProgramSummaryInputs collects the program's
 * state, SetupSummaryText turns it into lines from the recorder's identity down to the battery or
 * memory event, and WriteSetupSummaryFile replaces the old file with them. The small register
 * readers at the top decode the image for the other helpers. Building the text can also open
 * message boxes, for an impossible start date and, with an .MDT name, for the battery.
 */
#include "setup/setup_summary.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/setup_model_rows.h"
#include "core/calculator_inputs.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "core/settings_report.h"
#include "core/text_pad.h"
#include "setup/nms_report.h"

namespace velmora {

namespace {

const std::string kS46 = "\t" + std::string(46, '-');
const std::string kS52 = "\t" + std::string(52, '-');
const std::string kS54 = "\t" + std::string(54, '-');

// A register the image does not contain reads as 0, so a shorter image yields zeros in the summary
// instead of an access outside it. The other readers are built on this one and inherit the rule.
uint8_t SummaryReg(const RegisterImage& image, std::size_t r) { return image.contains(r) ? image[r] : 0; }
// The low byte comes first: registers holding 0x34 and 0x12 give 0x1234, which is 4660.
uint32_t SummaryWord(const RegisterImage& image, std::size_t r) { return SummaryReg(image, r) | (SummaryReg(image, r + 1) << 8); }
// The same two bytes read as a signed number, so 0xFFFF is shown as -1 and not as 65535.
int16_t SignedWord(const RegisterImage& image, std::size_t r) { return int16_t(uint16_t(SummaryWord(image, r))); }
// Joins two words, low word first, and reinterprets the 32 bits as a float without any numeric
// conversion. The bytes 0, 0, 128, 63 form 0x3F800000, which is 1.0.
float Single(const RegisterImage& image, std::size_t r) {
  const uint32_t bits = SummaryWord(image, r) | (SummaryWord(image, r + 2) << 16);
  return std::bit_cast<float>(bits);
}

// The order of the tests decides the size: without an active subtype only the firmware or the
// model counts, and a sensor mode of 3 or more takes 3 bytes before the 16-bit cases are looked
// at. The result divides the memory size, so 30000 bytes at 1.5 bytes each are shown as 20000
// measurements.
double SummaryBytesPerMeasurement(const TCalcRecorder& r) {
  if (!r.subTypeActive) return HasWideTemperatureFirmware(r.type) && r.type0Fw22 ? 2.0 : r.modelBytesPerMeasurement();
  if (r.sensorMode >= 3) return 3.0;
  if ((HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1) || HasTdWordSubType(r.type)) return 2.0;
  return 1.5;
}

std::string SummaryMeasuresText(const TCalcRecorder& r) {
  if (!r.subTypeActive) return std::string(gTypeReportText[r.type]);
  if (r.sensorMode >= 3) return "Temperature and Conductivity";
  return r.sensorMode == 2 ? "Pressure only" : "Temperature only";
}

// Each part is appended when the recorder's version reaches the matching minimum, and the last two
// suffixes exclude each other. A version that reaches all four minimums, at 4800 baud and without
// either firmware flag, adds "  DM/CRC16/4800/MSO/RST" to the version text.
std::string SummaryVersionText(const TCalcRecorder& r, const TSetupSummaryInputs& in) {
  std::string text = in.recVersionText;
  text += r.recVersion >= in.capacityMinVersion ? "  DM/" : "  ";
  text += r.recVersion >= in.crc16MinVersion ? "CRC16/" : "CRC8/";
  text += std::to_string(in.baudRate);
  if (r.recVersion >= gMsoMinVersion[r.type]) text += "/MSO";
  if (r.recVersion >= gRstMinVersion[r.type]) text += "/RST";
  if (HasWideTemperatureFirmware(r.type) && r.type0Fw22)
    text += "/HighRes";
  else if (HasSixteenBitModeFirmware(r.type) && r.type3Fw30Mode1)
    text += "/16bit";
  return text;
}

// The start the sequence wrote into registers 18..23, with impossible parts
// replaced; a date or time that still cannot be built is reported.
TDateTime RecorderStart(const RegisterImage& image) {
  int day = SummaryReg(image, 18), month = SummaryReg(image, 19);
  const int year = 2000 + SummaryReg(image, 20);
  int second = SummaryReg(image, 21), minute = SummaryReg(image, 22), hour = SummaryReg(image, 23);
  // The month is repaired before the day because the February test depends on it. 30 or 31
  // February becomes the 28th, while 31 April, or 29 February outside a leap year, passes these
  // lines and is caught by IsValidDate.
  if (month == 0 || month > 12) month = 1;
  if (day == 0 || day > 31) day = 1;
  if (month == 2 && day >= 30) day = 28;
  TDateTime date = 0;
  if (IsValidDate(year, month, day)) {
    date = EncodeDate(year, month, day);
  } else {
    ShowMessageBox("DateTime error", "Error in recorder start date", MB_ICONERROR, true);
    // The summary is still written after the message, with 1 January 2000 as the date; the time of
    // day from the registers is added to it all the same.
    date = EncodeDate(2000, 1, 1);
  }
  // Each time part is reset on its own, so 25:30:10 becomes 00:30:10 and EncodeTime gets only
  // parts within range.
  if (hour > 23) hour = 0;
  if (minute > 59) minute = 0;
  if (second > 59) second = 0;
  return date + EncodeTime(hour, minute, second, 0);
}

// Prints a satellite tag's limits, position, orbit data and radio firmware from fixed register
// positions. The labels carry their own padding, so a changed label must keep its width for the
// values to stay in one column.
void SatelliteTagLines(TextLines& out, const TCalcReportContext& c, const TSetupSummaryInputs& in,
                       const RegisterImage& image) {
  out.emplace_back();
  out.push_back("\tLimits def.:");
  out.push_back(kS54);
  const std::pair<const char*, std::size_t> limits[] = {
      {"\tTilt-limit:               ", 175}, {"\tWet-dry limit:            ", 177},
      {"\tConst depth margin:       ", 179}, {"\tConst depth time limit:   ", 181},
      {"\tSurface depth margin:     ", 183}, {"\tSurface depth time limit: ", 185}};
  for (const auto& [label, r] : limits) out.push_back(label + std::to_string(SummaryWord(image, r)));
  if (in.productionMode && SummaryReg(image, 1) == 8) {
    out.emplace_back();
    out.push_back("\tReg[1]=8 => Tout replaced by Ti");
  }
  // The deployment position is stored as two single-precision degrees,
  // negative south and west.
  out.emplace_back();
  out.push_back("\tLogger location:");
  out.push_back(kS54);
  out.push_back("\tLatitude: " + FloatToStrWidth(0, 4, c.decimalMode, Single(image, 187)));
  out.push_back("\tLongitude: " + FloatToStrWidth(0, 4, c.decimalMode, Single(image, 191)));

  std::array<std::string, 2> names;
  for (int k = 0; k < 2; ++k) {
    // Each satellite takes 38 registers: 2 for the name, 6 words (12) and 6 floats (24). The first
    // block starts at 195 and the second at 233, which is why the words below start at 197 and 235
    // and the floats at 209 and 247.
    const std::size_t base = 195 + 38 * std::size_t(k);
    const char a = char(SummaryReg(image, base)), b = char(SummaryReg(image, base + 1));
    const std::string name{a, b};
    // Bytes that do not form printable text, as in an unset block, would otherwise put control
    // characters into the report.
    names[k] = IsPrintableText(name) ? name : "NA";
  }
  out.emplace_back();
  out.push_back("\tOrbital:");
  out.push_back(kS54);
  auto pair = [&](const char* label, const std::string& one, const std::string& two) {
    out.push_back(label + PadLeftSpaces(5, one) + PadLeftSpaces(5, two));
  };
  pair("\tSatellite: ", names[0], names[1]);
  const char* wordLabels[] = {
      "\tYear:      ", "\tMonth:     ", "\tDay:       ", "\tHour:      ", "\tMinute:    ", "\tSecond:    "};
  for (int f = 0; f < 6; ++f)
    pair(wordLabels[f], std::to_string(SignedWord(image, 197 + 2 * f)), std::to_string(SignedWord(image, 235 + 2 * f)));
  const char* realLabels[] = {
      "\tdga:       ", "\tinc:       ", "\tlon_asc:   ", "\td_noeud:   ", "\tts:        ", "\tdgap:      "};
  for (int f = 0; f < 6; ++f)
    pair(realLabels[f], RealWidth5(Single(image, 209 + 4 * f)), RealWidth5(Single(image, 247 + 4 * f)));

  out.emplace_back();
  out.push_back("\tArtic:");
  out.push_back(kS54);
  out.push_back("\tVersion: " + std::to_string(SummaryReg(image, 317)) + "." + std::to_string(SummaryReg(image, 318)));
  // The start stores the radio checksums as the release notes give them, most significant
  // byte first; they are shown so, to be compared with the notes.
  auto three = [&](std::size_t r) {
    // The byte order is the reverse of SummaryWord, so the two must not be exchanged: the
    // registers 1, 2, 3 give 65536 + 512 + 3 = 66051. The sizes printed below are ordinary words
    // with the low byte first.
    return std::to_string(SummaryReg(image, r) << 16 | SummaryReg(image, r + 1) << 8 | SummaryReg(image, r + 2));
  };
  out.push_back("\tCRC-P: " + three(291));
  out.push_back("\tCRC-X: " + three(294));
  out.push_back("\tCRC-Y: " + three(297));
  out.push_back("\tSize-P: " + std::to_string(SummaryWord(image, 285)));
  out.push_back("\tSize-X: " + std::to_string(SummaryWord(image, 287)));
  out.push_back("\tSize-Y: " + std::to_string(SummaryWord(image, 289)));
}

void GpsLines(TextLines& out, const TSetupSummaryInputs& in, const RegisterImage& image) {
  out.push_back("\tDigital filter : " + PadLeftSpaces(2, std::to_string(SummaryReg(image, 60))));
  const uint8_t good = SummaryReg(image, 59);
  // Bit 1 is tested before bit 0, so a register value of 3 is shown as three equal codes.
  out.push_back(std::string("\tGood definition: ") + ((good & 2)   ? "Three equal codes"
                                                      : (good & 1) ? "Two equal codes"
                                                                   : "Sync and parity OK"));
  // For serial numbers below 646 register 29 is not consulted; they get the global position text
  // and leave before the switch. From 646 on the register selects the text, and a code above 3
  // adds no line.
  const uint8_t code = in.serialNumber < 646 ? 0 : SummaryReg(image, 29);
  if (in.serialNumber < 646) {
    out.push_back("\tPrim. receive code: Global position");
    out.push_back("\tResolution approx.: 1220 (m)");
    return;
  }
  // Hemisphere flags as the definition stores them: 1 north, 1 east.
  auto hemispheres = [&] {
    out.push_back(std::string("\tLatitude hemisphere : ") + (SummaryReg(image, 25) != 0 ? "N" : "S"));
    out.push_back(std::string("\tLongitude hemisphere: ") + (SummaryReg(image, 26) != 0 ? "E" : "W"));
  };
  switch (code) {
    case 0:
      out.push_back("\tPrim. receive code: Global position");
      out.push_back("\tResolution approx.: 1220(m)");
      break;
    case 1:
      out.push_back("\tPrim. receive code  : FPS-1. Known N/S and E/W");
      out.push_back("\tResolution approx.  : 610(m)");
      hemispheres();
      break;
    case 2:
      out.push_back("\tPrim. receive code  : FPS-2. Known N/S, E/W and sector");
      out.push_back("\tResolution approx.  : 70(m)");
      hemispheres();
      out.push_back("\tSector:");
      out.push_back("\t   Latitude         : " + std::to_string(SummaryReg(image, 27)));
      out.push_back("\t   Longitude        : " + std::to_string(SummaryReg(image, 28)));
      break;
    case 3: out.push_back("\tPrim. receive code: Fixed FPS-ID code"); break;
    default: break;
  }
}

// Gives the battery energy as a percentage of the battery life, after dropping the energy's
// fraction: 450.9 of 1000 becomes 45.0. A life of 0 is replaced by 1 to avoid dividing by zero.
// Results above 100 and NaN become 100, while a negative energy stays negative.
double Pct(const TCalcRecorder& r, double energy) {
  const double life = r.batteryLife == 0 ? 1.0 : double(r.batteryLife);
  const float p = float(std::trunc(energy) * 100 / life);
  return std::isnan(p) || p > 100 ? 100.0 : double(p);
}

// Shared by the battery and the memory event, so both show their place in the schedule in the same
// layout. The label must bring its own tab and padding.
void EventBlock(TextLines& out, const TCalcReportContext& c, const char* label, TDateTime time, int32_t days, int hours,
                int32_t cycle, int step, int interval, int32_t measurement) {
  out.push_back(std::string(label) + D(c, time));
  out.push_back("\t    After (days:hours)     : " + std::to_string(days) + ":" + std::to_string(hours));
  out.push_back("\t    In Cycle               : " + std::to_string(cycle));
  out.push_back("\t    In sequence            : " + std::to_string(step));
  out.push_back("\t    In Interval            : " + std::to_string(interval));
  out.push_back("\t    In measurement         : " + std::to_string(measurement));
}

// The logic models' pressure limit as the new settings hold it, and the salinity switch of
// the conductivity logic model.
void LogicLimitLines(TextLines& out, const RegisterImage& image, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  // The limit in use comes from the image alone, while the factory limit also needs the logger;
  // both go through the same conversion to metres so that they can be compared.
  const uint16_t used = TFeatureLogicLevel::GetWorkingSettingBin(image);
  const uint16_t factory = TFeatureLogicLevel::GetFactorySettingBin(logger, image);
  out.push_back("\tPressure logic limit:   (bin) / (m)");
  out.push_back("\t                Used:     " + std::to_string(used) + " / " +
                std::to_string(TFeatureLogicLevel::BinToMeters(used, session)));
  out.push_back("\t             Factory:     " + std::to_string(factory) + " / " +
                std::to_string(TFeatureLogicLevel::BinToMeters(factory, session)));
  if (IsLogicModel(logger.TypeNr()) && IsConductivityModel(logger.TypeNr()))
    out.push_back(std::string("\tSalinity Switch   : ") + (SalinitySwitchOn(image, session) ? "ON" : "OFF"));
}

}  // namespace

TSetupSummaryInputs ProgramSummaryInputs(uint32_t baudRate, int32_t newSequenceNumber, TDateTime now,
                                         const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const TLoggerType type = logger.TypeNr();
  const TMeasurementDefinition& def = gMeasurementDefinition;
  TSetupSummaryInputs in;
  in.intervals = def.NmsIntervals;
  in.sequence = def.NmsCalcIntSeq;
  in.setup = session.gCalcSetup;
  const std::optional<TNmsSimulation>& nms = NmsCalcResult();
  // This borrows the simulation and does not copy it, so the inputs must be used while that result
  // still exists. Without a result the pointer is null and the summary ends before the cycle
  // table.
  in.nms = nms ? &*nms : nullptr;
  in.recVersionText = session.gRecVersionText;
  in.baudRate = baudRate;
  in.capacityMinVersion = gCapacityMinVersion[type];
  // Packets carry the CRC-16 from the model's data format on.
  in.crc16MinVersion = gTypeDataFormat[type];
  in.newSequenceNumber = newSequenceNumber;
  in.serialNumber = logger.SerialNumber();
  in.multiInterval = def.NmsMultiInterval;
  in.intervalText = def.gIntervalText;
  in.productionMode = session.gProductionMode;
  in.batteryFullyCharged = session.MBCalcResult.get().BatteryFullyCharged;
  try {
    in.recorderAgeDays = RecorderAgeInDays(session.gRidImage, now);
  } catch (const std::exception&) {
    // An age of 0 keeps the summary going and stays below the limit of the battery age warning, so
    // an unreadable date never raises it.
    in.recorderAgeDays = 0;
  }
  return in;
}

// Writes one digit before the point, one after it and a four-digit exponent, with a blank in place
// of a plus sign: -0.25 gives "-2.5E-0001". Infinity and NaN are handled first because the
// logarithm below needs a finite value.
std::string RealWidth5(double value) {
  if (!std::isfinite(value)) return value != value ? "Nan" : (value > 0 ? "+Inf" : "-Inf");
  char mantissa[16];
  int exponent = 0;
  double a = std::fabs(value);
  // Zero has no logarithm, so it takes its own branch and keeps the exponent 0.
  if (a != 0) {
    exponent = int(std::floor(std::log10(a)));
    double m = a / std::pow(10.0, exponent);
    // Rounding to one decimal can carry into a second digit before the point. For 9.96 the
    // mantissa would print as 10.0, so the exponent goes up to 1, the mantissa becomes 0.996, and
    // the text is " 1.0E+0001".
    if (std::round(m * 10) >= 100) {
      ++exponent;
      m /= 10;
    }
    std::snprintf(mantissa, sizeof mantissa, "%.1f", m);
  } else {
    std::snprintf(mantissa, sizeof mantissa, "0.0");
  }
  char text[32];
  std::snprintf(text, sizeof text, "%c%sE%c%04d", value < 0 ? '-' : ' ', mantissa, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text;
}

// Appends the lines in their final order, so moving a block changes the file's layout. Model tests
// choose the optional blocks, and the image supplies the values read back from registers. The file
// name is printed in the first line, and its extension also decides whether battery warnings
// appear.
TextLines SetupSummaryText(const TCalcReportContext& c, const TSetupSummaryInputs& in, const RegisterImage& image,
                           const std::string& fileName) {
  const TCalcRecorder& r = c.recorder;
  const int type = r.type;
  TextLines out;
  out.push_back("\tFilename: " + fileName);
  out.push_back("\t" + c.appTitle);
  out.push_back(kS46);
  out.push_back("\tRecorder type               : " + r.typeName + TypeSuffix(r));
  out.push_back("\tRecorder number             : " + r.recorderName);
  out.push_back("\tRecorder version            : " + SummaryVersionText(r, in));
  out.push_back("\tRecorder measures           : " + SummaryMeasuresText(r));
  // TotMEM is in bytes; the first figure is that size divided by the bytes per measurement and
  // rounded.
  out.push_back("\tRecorder memory(Meas/Byte)  : " + std::to_string(Round(in.setup.TotMEM / SummaryBytesPerMeasurement(r))) +
                " / " + std::to_string(in.setup.TotMEM));
  out.push_back("\tMeasurement sequence number : " + std::to_string(in.newSequenceNumber));
  if (IsSatelliteTagModel(type)) {
    std::string section;
    WriteSatelliteTagSettings(section, c.satTagSetup, 28, c.fs, c.recorderSession());
    AppendCrLfText(out, section);
    SatelliteTagLines(out, c, in, image);
  }
  // Decoded once and used twice, in the line below and as the reference for the start delay, so a
  // bad date raises its message only once.
  const TDateTime start = RecorderStart(image);
  out.push_back("\tRecorder started from PC    : " + FormatDateTime("ddddd tt", start, c.fs));
  out.push_back(kS46);
  out.emplace_back();
  out.push_back(in.multiInterval ? "\tMeasurement interval def.   : Multiple intervals"
                                 : "\tMeasurement interval def.   : Single interval = " + in.intervalText);
  out.emplace_back();
  // The start delay runs from the start from the PC to the measurement start.
  std::string section;
  WriteMeasurementSettingsReport(section, image, "RDT", true, false, in.setup.SDT, start, c.transmissionTime, c.fs,
                                 c.recorderSession().gConnected, c.recorderSession());
  AppendCrLfText(out, section);
  if (IsGpsModel(type)) GpsLines(out, in, image);
  if (ReportsErasedMemory(type)) {
    out.push_back("\tErased data memory in recorder:");
    if (ReportsErasedPages(type)) out.push_back("\t     Pages:   " + std::to_string(in.erasePages));
    out.push_back("\t     Sectors: " + std::to_string(in.eraseSectors));
  }
  if (r.isLogicType()) {
    out.emplace_back();
    LogicLimitLines(out, image, c.recorderSession());
  }
  out.emplace_back();
  out.push_back("\tEstimated time duration and battery usage for NMS");
  out.push_back(kS52);
  if (IsGpsModel(type)) {
    out.push_back("\tGPS mesurements scheduled  : " + std::to_string(in.setup.NGPS));
    out.push_back("\tSI Scheduled               : " + std::to_string(in.setup.NSI));
  }
  // LTP is subtracted from 100 to give the share of time in water: an LTP of 30 prints 70.
  if (r.isLogicType()) out.push_back("\tScheduled time (%) in water: " + std::to_string(100 - in.setup.LTP));
  out.emplace_back();
  // The callback is optional; calling an empty std::function would throw, hence the second test.
  if (r.isRfType() && in.groupLines) in.groupLines(out);

  const bool mdt = [&] {
    std::string ext = std::filesystem::path(fileName).extension().string();
    // The extension is compared in upper case, so ".mdt" counts too. The cast is needed because
    // toupper is undefined for negative char values.
    for (char& ch : ext) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return ext == ".MDT";
  }();
  const double atInit = Pct(r, in.setup.BEL_Ini), atStart = Pct(r, in.setup.BEL);
  if (mdt) {
    // At most one battery message appears. The percentage at the measurement start decides, not
    // the one at initiation, and exactly 20 is not low. A rechargeable logger marked as fully
    // charged skips this warning and goes on to the age test.
    if (atStart < 20 && !(r.isRechargeableType() && r.rechargeable && in.batteryFullyCharged)) {
      ShowMessageBox("Low battery", "Warning the logger has " + R1(c, atStart) + "% battery life left", MB_ICONWARNING,
                     true);
    } else {
      const bool ageMatters = r.edition == atQuorra || (r.edition == atVelmora && WarnsOfBatteryAge(type));
      // 1826 days are five years of 365 days plus one leap day.
      if (ageMatters && in.recorderAgeDays >= 1826)
        ShowMessageBox("Battery warning",
                       "This logger is more than 5 years old and battery estimation has become unreliable",
                       MB_ICONWARNING, true);
    }
  }
  out.push_back("\tBattery energy at initiation time(%)   : " + R1(c, atInit));
  out.push_back("\tBattery energy at measurement start (%): " + R1(c, atStart));
  out.push_back(kS52);
  out.emplace_back();
  if (r.isRechargeableType() && r.rechargeable) {
    out.emplace_back();
    out.push_back("\tRecharge number:  " + std::to_string(SummaryWord(image, 33)));
    out.push_back("\tRecharge date:    " + std::to_string(SummaryReg(image, 35)) + ":" + std::to_string(SummaryReg(image, 36)) + ":" +
                  std::to_string(SummaryReg(image, 37)));
  }
  out.emplace_back();
  if (!in.nms) return out;  // no report of this start: no figures to show

  const TNmsSimulation& sim = *in.nms;
  const TNmsCalcResult& res = sim.result;
  WriteCycleTable(out, c, res, in.intervals, in.sequence, ReportSetup(r, in.setup), true);
  // Only one event is reported: an empty battery takes precedence, and the memory-full figures are
  // shown only when the simulation did not run the battery down.
  if (res.BatteryEmpty) {
    EventBlock(out, c, "\tBattery runs out           : ", res.BatteryEmptyTime, res.BatteryEmptyDays,
               res.BatteryEmptyHours, res.BatteryEmptyCycle, res.BatteryEmptyStep, res.BatteryEmptyInterval,
               res.BatteryEmptyMeasurement);
    WriteNmsSnapshotLines(out, c, res.BatteryEmptySnapshot, in.setup, sim.totMem, false, true);
    out.emplace_back();
  } else {
    EventBlock(out, c, "\tMemory full                : ", res.MemoryFullTime, res.MemoryFullDays, res.MemoryFullHours,
               res.MemoryFullCycle, res.MemoryFullStep, res.MemoryFullInterval, res.MemoryFullMeasurement);
    WriteNmsSnapshotLines(out, c, res.MemoryFullSnapshot, in.setup, sim.totMem, true, false);
  }
  if (r.isLogicType()) out.push_back("\t    Total meas. saved      : " + std::to_string(res.SavedCount));
  return out;
}

bool WriteSetupSummaryFile(const std::string& fileName, const TCalcReportContext& c, const TSetupSummaryInputs& in,
                           const RegisterImage& image) {
  std::error_code ec;
  // Removing a file that does not exist sets no error, so a first summary passes. The old file
  // goes before the text is built, so no message box appears when removal fails, but a later write
  // failure leaves neither the old nor a new summary.
  std::filesystem::remove(fileName, ec);
  if (ec || std::filesystem::exists(fileName)) return false;
  return WriteReportFile(fileName, SetupSummaryText(c, in, image, fileName));
}

}  // namespace velmora
