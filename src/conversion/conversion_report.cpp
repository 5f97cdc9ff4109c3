/*
 * Builds the plain-text information report of a conversion and stores it beside the data file with
 * the extension .CIT. ReportInputsFor copies the job and the result into one input structure, and
 * two further functions add what the connected recorder's session knows and the time texts.
 * ReportWriter then turns that structure into text section by section, leaving out what does not
 * apply to the model or its sensor mode. The times depend on the recorder type, so the recorder
 * part has to be filled before them. The text is built as UTF-8 and becomes single-byte CP1252
 * when the file is written.
 */
#include "conversion/conversion_report.h"
#include "core/conversion_model_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/model_set.h"
#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/tlc_coefficient.h"
#include "core/utc.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

constexpr std::string_view kLine46 = "\t----------------------------------------------";
constexpr std::string_view kLine28 = "\t----------------------------";
// Load coefficients by TLC type number, as fractions. Type 1 sits at index 0, and the report
// multiplies by 100, so type 1 prints as 0.22125.
constexpr std::array<long double, 8> kTlcByType{0.0022125L, 0.0022393L, 0.0022589L, 0.00235L,
                                                0.0024L,    0.0026109L, 0.0033932L, 0.0035888L};

std::string Plain(int64_t v) { return std::to_string(v); }

// A name from a small table; values outside it print as their number.
std::string Named(std::initializer_list<std::string_view> names, int value) {
  // The sign is tested before the cast, because a negative value would turn into a huge size_t.
  // With four names, 3 gives the last name and 4 gives "(4)".
  if (value >= 0 && static_cast<size_t>(value) < names.size()) return std::string(*(names.begin() + value));
  return "(" + std::to_string(value) + ")";
}

// Writes one report and is then spent, because Text moves the buffer out. It keeps references to
// the inputs and the statistics and copies neither, so both must outlive it. The sections append
// to text_ in the order in which Text calls them.
class ReportWriter {
 public:
  // Dereferences in.result straight away, so the pointer must not be null here; ConversionInfoText
  // puts an empty result in its place before it constructs the writer.
  ReportWriter(const ConversionReportInputs& in, TChannelStatistics& statistics)
      : in_(in), rec_(in.recorder), s_(in.settings), r_(*in.result), stats_(statistics) {}

  std::string Text() {
    // Has to come first: Identity prints the capacity, version and suffix worked out here, and
    // Statistics divides by the memory size.
    Prepare();
    Identity();
    Pasteurisation();
    Conversion();
    GpsCounters();
    DataFileSettings();
    Limits();
    Results();
    Statistics();
    return std::move(text_);
  }

 private:
  // Ends the line with an explicit CR LF, which is why the file is later opened in binary mode.
  void Line(std::string_view t) {
    text_ += t;
    text_ += "\r\n";
  }
  void Line(std::string_view label, std::string_view value) {
    text_ += label;
    text_ += value;
    text_ += "\r\n";
  }
  // Uses the decimal point the user chose for the data files, whereas General follows the system
  // format. The two can therefore show different decimal separators within one report.
  std::string Fix(int width, int decimals, long double v) const {
    return FloatToStrWidth(width, decimals, in_.choices.decimalPoint, static_cast<double>(v));
  }
  std::string General(long double v) const { return FloatToStr(static_cast<double>(v), in_.systemFormat); }
  // The fields of the duration are running totals, not remainders, so each larger unit is
  // subtracted from the next smaller one. With days 1, hours 26, minutes 1565 and seconds 93905
  // the text is "1:2:5:5". Parts are not padded with zeros.
  static std::string Duration(const TMeasDuration& d) {
    return Plain(d.days) + ":" + Plain(d.hours - 24 * d.days) + ":" + Plain(d.minutes - 60 * d.hours) + ":" +
           Plain(d.seconds - 60 * d.minutes);
  }
  // Register value (from 1) of the measurement image; 0 past its end.
  int Reg(int reg) const {
    // Register numbers start at 1 while the vector starts at 0. Checking the lower bound first
    // keeps register 0 from becoming a huge index after the subtraction, and an empty image reads
    // as 0 throughout.
    return reg >= 1 && static_cast<size_t>(reg) <= rec_.mid.size() ? rec_.mid[static_cast<size_t>(reg - 1)] : 0;
  }
  int Type() const { return rec_.typeNr; }
  bool SubTypeOn() const { return rec_.subTypeOn; }
  // The type number indexes the per-model table without a bounds check, so it must be a valid
  // model number. Prepare relies on the same condition for its own tables.
  bool PressureModel() const { return gPressureTypes[static_cast<size_t>(Type())]; }
  // Sensor mode 2 measures pressure only, so it hides the temperature lines. The mode counts here
  // only while the sub-type is on.
  bool TemperatureShown() const { return !(SubTypeOn() && rec_.sensorMode == 2); }
  // With the sub-type on, modes from 3 upwards hide the pressure lines, even for a model listed as
  // a pressure type.
  bool PressureShown() const { return PressureModel() && !(SubTypeOn() && rec_.sensorMode >= 3); }
  // A CtSensorMode of 0 means the model has no such mode. Without the first test, a recorder in
  // sensor mode 0 would match that 0 and be reported as measuring conductivity.
  bool CtdSubType() const { return CtSensorMode(Type()) != 0 && rec_.sensorMode == CtSensorMode(Type()); }

  // Works out the values that several sections share. The branches depend on the type number, the
  // firmware version and the session flags copied into the recorder inputs.
  void Prepare() {
    const int t = Type();
    // The recorder's own capacity is the starting value; the three cases below replace it, and at
    // most one of them applies. A conductivity sub-type of a USB-line model, for example, gets
    // 16777216 with type21Reg2 set and 8388608 without it.
    maxMeas_ = rec_.maxMeasurements;
    if (SubTypeOn() && CtdSubType() && IsQbxConductivityModel(t))
      maxMeas_ = 65374;
    else if (SubTypeOn() && CtdSubType() && IsUsbLineModel(t))
      maxMeas_ = rec_.type21Reg2 ? 16777216 : 8388608;
    else if (!SubTypeOn() && t == 2 && !rec_.encodeFlag)
      maxMeas_ = 10816;
    // The conductivity mode is tested before mode 2, so it wins should both match. With the
    // sub-type off, the text comes from the per-model table instead.
    if (SubTypeOn())
      measures_ = CtdSubType()           ? "Temperature and Conductivity"
                  : rec_.sensorMode == 2 ? "Pressure only"
                                         : "Temperature only";
    else
      measures_ = gTypeReportText[static_cast<size_t>(t)];
    // A recorder that reports no memory size falls back on the model table. Statistics uses this
    // value as the divisor for the memory percentage, and the result may still be 0.
    memorySize_ =
        rec_.memorySize != 0 ? rec_.memorySize : static_cast<int32_t>(gTypeTable[static_cast<size_t>(t)].MaxData);

    const size_t ti = static_cast<size_t>(t);
    const int fw = rec_.recVersion;
    // The version line grows from left to right, with each part depending on the firmware reaching
    // a per-model minimum. A recorder that meets every minimum reads as the clock text, then "
    // DM/CRC16/", the baud rate, "/MSO" and "/RST". The order of the statements is the order of
    // the text.
    version_ = rec_.clockText;
    version_ += fw >= gCapacityMinVersion[ti] ? "  DM/" : "  ";
    version_ += fw >= gTypeDataFormat[ti] ? "CRC16/" : "CRC8/";
    version_ += Plain(rec_.baudRate);
    if (fw >= gMsoMinVersion[ti]) version_ += "/MSO";
    if (fw >= gRstMinVersion[ti]) version_ += "/RST";
    if (HasWideTemperatureFirmware(t) && rec_.type0Fw22)
      version_ += "/HighRes";
    else if (HasSixteenBitModeFirmware(t) && rec_.type3Fw30Mode1)
      version_ += "/16bit";

    // The first match wins, so a rechargeable recorder shows " recharge" only when none of the
    // firmware variants above applies. The suffix is appended directly to the type name, which is
    // why most of the texts carry their own leading blank.
    if (HasSixteenBitModeFirmware(t) && rec_.type3Fw30Mode1)
      suffix_ = "16";
    else if (HasG2Firmware(t) && rec_.type19Fw30)
      suffix_ = " (G2)";
    else if (HasDremoFirmware(t) && rec_.type41Fw37)
      suffix_ = " (Dremo)";
    else if (rec_.rechargeable)
      suffix_ = " recharge";
  }

  void Identity() {
    Line("\tFilename: ", in_.fileName);
    Line("\t", in_.applicationName + " " + in_.versionText);
    Line("\tDescription: ", in_.reconComment);
    Line(kLine46);
    Line("\tRecorder type                  : ", rec_.typeName + suffix_);
    Line("\tRecorder number                : ", rec_.recorderName);
    Line("\tRecorder version               : ", version_);
    Line("\tRecorder measures              : ", measures_);
    Line("\tMemory capacity                : ", Plain(maxMeas_));
    Line("\tMemory capacity(Meas/Byte)     : ", Plain(maxMeas_) + " / " + Plain(rec_.maxDataBytes));
    Line("\tMeasurement sequence number    : ", rec_.sequenceNrText);
    Line("\tConvertion number              : ", Plain(rec_.seqReconNr));
    Line("\tRecorder initiation time       : ", in_.initiationText);
    Line("\tMeasurement start time         : ", in_.startText);
    Line("\tTime of conversion             : ", in_.conversionTimeText);
    Line(kLine46);
    Line("");
  }

  void Pasteurisation() {
    const ReportExtras& x = in_.extras;
    // Both conditions are needed: the edition that offers pasteurisation and a model that supports
    // it. Otherwise the section leaves no trace, not even a heading.
    if (!x.fennickEdition || !HasPasteurisationVariant(Type())) return;
    Line("\t#Pasteurisation data");
    Line("\t--------------------");
    Line("\tPasteurisation total value(PU)       :\t", x.puTotalText);
    Line("\tPasteurisation time above 60(°C)(min):\t", x.puTimeText);
    Line("\tPasteurisation Temperature Ref.(°C)  :\t", x.puTempRefText);
    Line(kLine46);
    Line("");
    // The CO2 block is left out while the sub-type is on; the pasteurisation block above it has
    // already been written by then.
    if (SubTypeOn()) return;
    Line("\t#Co2 data");
    Line("\t--------------------");
    Line("\tMax Co2 (g/l)                  : ", x.maxCo2Text);
    Line(kLine46);
    Line("");
  }

  void Conversion() {
    const ReportExtras& x = in_.extras;
    // Several later lines test isReconversion as well, because time correction and a user-defined
    // range are reported only for a reconversion.
    if (!in_.isReconversion) {
      Line("\tConversion type                : Upload conversion");
    } else {
      Line("\tConversion type                : ReConversion");
      Line("\tMeasurement intervals used     : ", in_.convNewData ? "MID-file" : "New Meas. Seq. Def.");
    }
    // Selector 2 stands for the backup image and 1 for the recorder's own; every other value is
    // reported as the measurement file.
    const uint8_t sel = in_.calibrationImageSelector;
    Line("\tCalibration constants used     : ", sel == 2   ? "from RBD-file"
                                                : sel == 1 ? "from RID-file"
                                                           : "from MID-file");
    // Logic models keep the number of saved measurements in three registers, lowest byte first.
    // Registers 29, 28 and 27 holding 1, 2 and 3 give 65536 + 512 + 3 = 66051. Other models use
    // the count text prepared by the caller.
    if (IsLogicModel(Type())) {
      Line("\tTD-equivalent nr. meas         : ", x.tdEquivalentText);
      Line("\tNumber of measurements saved   : ", Plain(Reg(29) * 65536 + Reg(28) * 256 + Reg(27)));
    } else {
      Line("\tNumber of measurements         : ", x.measurementCountText);
    }
    // gMeasDuration2 is the duration of the whole series; the converted part is in gMeasDuration1,
    // shown further down only when the user limited the range.
    Line("\tTotal mesurement time          : ", Duration(r_.gMeasDuration2));
    if (in_.isReconversion && x.timeLinearOn)
      Line("\tTime correction was performed  : ",
           Plain(x.timeLinearMinutes) + "min over " + Plain(x.timeLinearDays) + "days");
    // The from/to numbers mean something only when a reconversion was limited by the user, so a
    // reconversion of the full series omits them.
    if (in_.isReconversion && !in_.reconAllMeas) {
      Line("\tUser def. convert meas. from/to: ", Plain(x.lastReconStartNr) + " - " + Plain(x.lastReconEndNr));
      Line("\tConverted measurement time     : ", Duration(r_.gMeasDuration1));
    }
    Line("\tMeasurements read from DAD     : ", Plain(r_.gMeasReadCount));
    Line("\tConverted measurements         : ", Plain(r_.gMeasConvertedCount));
    for (const std::string& line : r_.rawRead.Lines()) Line("\t" + line);
  }

  // The GPS recorder's counters: the recorder's own, then what its converter counted.
  void GpsCounters() {
    if (!IsGpsModel(Type())) return;
    // Joins two registers, high byte first: 3 and 7 give 3 * 256 + 7 = 775.
    const auto pair = [this](int hi, int lo) { return Plain(Reg(hi) * 256 + Reg(lo)); };
    Line("");
    Line("\t--- Recorder (MID-file) counters ---");
    Line("\tNumber of TD measurements      :", Plain(Reg(193) * 65536 + Reg(192) * 256 + Reg(191)));
    Line("\tNumber of GPS measurements     : ", pair(162, 161));
    Line("\tNumber of LG-reads             : ", pair(190, 189));
    Line("\tNumber of GOOD GPS meas.       : ", pair(164, 163));
    Line("\t--- Conversion data ---------------");
    // The namespace is spelled out because the member function of the same name hides the type
    // inside this class; the bare name would not compile.
    const velmora::GpsCounters& g = r_.gps;
    const std::pair<std::string_view, long long> counts[] = {{"\tNumber of TD measurements      : ", g.tdMeasurements},
                                                             {"\tNumber of GPS meas. attempts   : ", g.attempts},
                                                             {"\tNumber of GPS sound detection  : ", g.soundDetections},
                                                             {"\tNumber of LG-reads             : ", g.lowGainReads},
                                                             {"\tNumber of GPS read positions   : ", g.readPositions},
                                                             {"\tNumber of GPS HG codes         : ", g.highGainCodes},
                                                             {"\tNumber of GPS LG codes         : ", g.lowGainCodes},
                                                             {"\tNumber of read LC Good codes   : ", g.goodCodes}};
    for (const auto& [label, count] : counts) Line(label, std::to_string(count));
    Line("\t" + in_.applicationName + " compiled Good codes    : ", std::to_string(g.compiledGoodCodes));
  }

  // Lists the settings used to write the data files. Helpers for angles and compass decide for
  // themselves whether the model needs them, while temperature and file format lines are written
  // for every model.
  void DataFileSettings() {
    Line("");
    Line("\tData file settings");
    Line(kLine46);
    TemperatureSettings();
    // The mode is tested here regardless of whether the sub-type is on, unlike in PressureShown:
    // mode 1 and modes from 3 upwards drop the pressure settings.
    if (PressureModel() && rec_.sensorMode < 3 && rec_.sensorMode != 1) PressureSettings();
    const ReportExtras& x = in_.extras;
    if (x.fennickEdition && HasPasteurisationVariant(Type())) {
      Line("\tPasteurisation unit            : PU");
      Line("\tPasteur. number of decimals    : ", Plain(x.puDecimals));
      Line("\tCo2 unit                       : g/l");
      Line("\tCo2 number of decimals         : ", Plain(x.co2Decimals));
    }
    if (IsConductivityModel(Type())) {
      Line("\tSalinity unit                  : (PSU)");
      Line("\tSalinity number of decimals    : ", Plain(s_.gUnitsS.FSalDecimals));
      Line("\tConductivity unit              : (mS/cm)");
      Line("\tConductivity numb. of decimals : ", Plain(s_.gUnitsS.FConDecimals));
      if (x.salNoTempCorr) Line("\tSalinity circuit temp. corr.   : Disabled");
    }
    Angles();
    Compass();
    FileFormats();
    References();
    Line("");
    Line("");
  }

  // The estimate counts come from the conversion result, while the switches that decide whether
  // they appear come from the inputs, so an enabled estimation that was not needed still prints
  // its count of 0.
  void TemperatureSettings() {
    const FormulaCounters& c = r_.counters;
    Line("\tTemperature unit               : ", s_.gUnitsT.FType == eFahrenheit ? "(°F) Fahrenheit" : "(°C) Celcius");
    Line("\tTemperature number of decimals : ", Plain(s_.gUnitsT.FDecimals));
    // The stored offset is shown with its sign reversed: an FValue of 0.25 appears as an
    // adjustment of -0.25. The pressure and conductivity offsets follow the same convention, but
    // the angle offsets print unchanged.
    if (in_.offsetAdjustT)
      Line("\tTemperature offset adjusted (°C): ", Fix(5, 3, -s_.gOffsetT.FValue));
    else
      Line("\tNo Temperature offset adjustment");
    if (s_.gEnabledTSD) {
      Line("\tTemperature Dive Shift applied");
      Line("\t\tPoints " + Plain(s_.gStartTSD) + " to " + Plain(s_.gEndTSD));
      Line("\t\tShifted " + Plain(s_.gShiftTSD) + " seconds");
    }
    if (in_.linearEstT) {
      Line("\tTemperature Linear Estimation Outside Calibration Range");
      Line("\tNumber of Linear Temperature Estimates: ", Plain(c.gLinEstCountT));
    }
    if (in_.linearEstTi) {
      Line("\tTemp. Inner Linear Estimation Outside Calibration Range");
      Line("\tNumber of Linear Temp. Inner Estimates: ", Plain(c.gLinEstCountTi));
    }
  }

  void PressureSettings() {
    const ReportExtras& x = in_.extras;
    const FormulaCounters& c = r_.counters;
    const TPressure unit = s_.gUnitsP.FType;
    Line("\tPressure unit                  : ", unit == eBar     ? "(bar) Pressure"
                                                : unit == eMeter ? "(m) Depth"
                                                : unit == eFthm  ? "(fthm) Depth"
                                                                 : "(psi) Pressure");
    // Gravity and water density matter only when pressure is shown as a depth, so bar and psi skip
    // these lines.
    if (unit == eMeter || unit == eFthm) {
      // The gravity for the latitude is used only in a reconversion with that option on; a first
      // conversion reports standard gravity even if the option is set.
      const long double g = in_.isReconversion && s_.gDepthByLatitude ? x.depthG : gStandardGravity;
      Line("\tGravitational Acceleration (g) : ", Fix(5, 3, g));
      Line(s_.gUseSWD ? "\tConversion = Seawater density  : 1,026" : "\tConversion=Fresh water density : 1,0");
    }
    if (in_.offsetAdjustP)
      Line("\tPressure offset adjusted (bar) : ", Fix(5, 3, -s_.gOffsetP.FValue));
    else
      Line("\tNo Pressure offset adjustment");
    if (x.pressDriftOn) {
      // The sign is dropped and the amount rounded to a whole number, halves away from zero, so
      // -12.5 prints as 13.
      Line("\tPressure linear correction (mBAR) : ", IntToStrWidth(5, std::llround(std::fabs(x.pressDriftAmount))));
      Line("\tPress linear corr. time-span(Days): ", IntToStrWidth(5, x.pressDriftDays));
    }
    if (s_.gOcrLinCalc) {
      Line("\tPressure Linear Estimation Outside Calibration Range");
      Line("\tNumber of Linear Pressure Estimates: ", Plain(c.gLinEstCountP));
    }
    if (s_.gTocrClamp) {
      Line("\tOutside Temp. Cal. Range Limit Temp. used");
      Line("\tNumber of Limit Temp. Corrections: ", Plain(c.gTocrClampCount));
    }
    Line("\tPressure number of decimals    : ", Plain(s_.gUnitsP.FDecimals));
    if (s_.gPressCurChk) Line("\tPressure Temp. correction      : Disabled");
    // The load correction of these models is reported as enabled or disabled, whereas the
    // pasteurisation variant further down adds a line only when it applies.
    if (HasTemperatureLoadCorrection(Type())) {
      Line("");
      if (s_.gWithPress) {
        Line("\tTLC (Temp. Load Correction)    : Enabled");
        // The coefficient is a fraction and is shown multiplied by 100, like the type's own
        // coefficient below, so that the two can be compared directly.
        if (s_.gWithPress2) Line("\tUser TLC definition  : ", General(s_.gTlcCoefficient * 100));
        Line("\tTLC  Type Number     : ", Plain(x.tlcTypeNumber));
        // A type number outside the table has no coefficient to show.
        const std::string typeTlc =
            x.tlcTypeNumber >= 1 && x.tlcTypeNumber <= 8 ? General(kTlcByType[x.tlcTypeNumber - 1] * 100) : "?";
        Line("\tType TLC definition  : ", typeTlc);
      } else {
        Line("\tTLC (Temp. Load Correction)    : Disabled");
      }
    }
    // The value is printed only if it could be read from the image, which tlcFromImage records.
    // The label follows useRbd, the same choice ReportInputsFor makes when it picks the image to
    // read.
    if (x.fennickEdition && HasPasteurisationTlc(Type(), rec_.recVersion) && !SubTypeOn() && s_.gType2Fw21Option &&
        x.tlcFromImage) {
      Line("\tTLC (Temp. Load Correction)    : Enabled");
      Line(in_.limits.useRbd ? "\tRBD TLC definition  : " : "\tRID TLC definition  : ", General(x.tlcImageValue));
    }
  }

  void Angles() {
    const ReportAngles& a = in_.angles;
    const int t = Type();
    // Tilt and activity models report three axes with angleDecimals; pitch and roll models report
    // two with prDecimals. Both groups take their offsets from the same fields, so xAdjust is the
    // X angle in one and the pitch in the other.
    if (IsQbxTiltModel(t) || IsActivityModel(t)) {
      Line("\tAngle unit: deg.(°)");
      Line("\tAngle numb. of decimals :\t", Plain(a.angleDecimals));
      if (a.tiltAdjust) {
        Line("\tX-angle offset adjusted (°) : ", Fix(5, 3, a.xAdjust));
        Line("\tY-angle offset adjusted (°) : ", Fix(5, 3, a.yAdjust));
        Line("\tZ-angle offset adjusted (°) : ", Fix(5, 3, a.zAdjust));
      } else {
        Line("\tNo Angle offset adjustment");
      }
    }
    if (IsPitchRollModel(t)) {
      Line("\tAngle unit: deg.(°)");
      Line("\tAngle numb. of decimals :\t", Plain(a.prDecimals));
      if (a.twoDAdjust) {
        Line("\tPitch-angle offset adjusted (°) : ", Fix(5, 3, a.xAdjust));
        Line("\tRoll-angle offset adjusted (°)  : ", Fix(5, 3, a.yAdjust));
      } else {
        Line("\tNo Angle offset adjustment");
      }
    }
    if (t == QbxMagneticNr) Line(a.swapXZ ? "\tX-Z swapping: true" : "\tX-Z swapping: false");
  }

  // Minimum, maximum and mid-point of a compass axis, each in four characters.
  void AxisLine(std::string_view label, const CompassAxisRange& r) {
    Line(label, IntToStrWidth(4, r.min) + " - " + IntToStrWidth(4, r.max) + " / " + IntToStrWidth(4, r.mid));
  }

  void Compass() {
    const ReportAngles& a = in_.angles;
    const int t = Type();
    // Separates the two layouts of this section: a two-axis compass labels its ranges X and Y,
    // while a tilt model labels them U, V and, with a magnetometer, W. Other models leave the
    // section before anything is written.
    const bool twoAxisCompass = IsTwoAxisModel(t) && IsCompassModel(t);
    if (!twoAxisCompass && !IsQbxTiltModel(t)) return;
    Line("\tCompass Heading unit           : deg.(°)");
    Line("\tHeading numb. of decimals      :\t", Plain(a.prDecimals));
    if (a.magneticAdjust)
      Line("\tCompass declination adjusted(°): ", Fix(3, 0, a.magneticAdjustValue));
    else
      Line("\tNo declination adjustment      :");
    const bool magnetometer = IsMagnetometerModel(t);
    if (magnetometer && a.magOption2) Line("\tLast heading used if tilt > 45°");
    if (magnetometer && a.magOption3) Line("\tLast heading used if gVector <>g+-20%");
    const CompassReportRanges& r = a.ranges;
    // A user-defined origin replaces the calibrated ranges. Its limits sit in one array for both
    // layouts, so index 0 is X or U depending on the model, while the calibrated limits have
    // separate arrays.
    if (a.newOrigin) {
      if (twoAxisCompass) {
        Line("\tNew (X,Y) decimal limits used:");
        AxisLine("\tX:      Min - Max / Midrange      : ", r.user[0]);
        AxisLine("\tY:      Min - Max / Midrange      : ", r.user[1]);
      } else {
        AxisLine("\tU:      Min - Max / Midrange      : ", r.user[0]);
        AxisLine("\tV:      Min - Max / Midrange      : ", r.user[1]);
      }
      if (magnetometer) AxisLine("\tW:      Min - Max / Midrange      : ", r.user[2]);
    } else if (twoAxisCompass) {
      Line("\t(X,Y) decimal limits used:");
      AxisLine("\tX:      Min - Max / Midrange      : ", r.calibrationXy[0]);
      AxisLine("\tY:      Min - Max / Midrange      : ", r.calibrationXy[1]);
    } else {
      Line(IsMagneticFieldModel(t) && !magnetometer ? "\t(U,V) decimal limits used:"
                                                    : "\t(U,V,W) decimal limits used:");
      AxisLine("\tU:      Min - Max / Midrange      : ", r.calibrationUvw[0]);
      AxisLine("\tV:      Min - Max / Midrange      : ", r.calibrationUvw[1]);
      if (magnetometer) AxisLine("\tW:      Min - Max / Midrange    : ", r.calibrationUvw[2]);
    }
  }

  void FileFormats() {
    // The choices are small numbers, and in each line the last text serves any value not tested.
    // For the date separator, 1 is a slash, 2 a dash and anything else a dot.
    const DataFileChoices& c = in_.choices;
    Line("\tDecimal point                  : ", c.decimalPoint == 1 ? ". (dot)" : ", (comma)");
    Line("\tDate format                    : ",
         c.dateFormat == 1 ? "[mdy] (month day year)" : "[dmy] (day month year)");
    Line("\tDate separation                : ", c.dateSepChoice == 1   ? "/ (slash)"
                                                : c.dateSepChoice == 2 ? "- (dash)"
                                                                       : ". (dot)");
    Line("\tTime separation                : ", c.timeSepChoice == 1 ? ". (dot)" : ": (colon)");
    Line("\tField separation               : ", c.fieldSepChoice == 1 ? "Space" : "Tab");
  }

  // Collects fixed references and conductivity corrections. The lines are independent of each
  // other, so none, some or several of them may appear.
  void References() {
    const ReportExtras& x = in_.extras;
    // This reference belongs to a recorder that measures pressure only: with no temperature
    // channel, the pressure formula needs a fixed temperature.
    if (SubTypeOn() && rec_.sensorMode == 2 && s_.gTempCorPonly)
      Line("\tTemperature Referance (°C)   : ", Fix(5, 3, s_.gJustPTref));
    if (PressureModel() && s_.gPressTcorOn) Line("\tFixed Temperature Ref.(°C)   : ", Fix(5, 3, s_.gPressTcorRef));
    if (IsCtSubTypeModel(Type()) && SubTypeOn()) Line("\tPressure Referance (m)         : ", Fix(5, 3, s_.gCTPref));
    if (x.condCorrFlag)
      Line("\tConductivity load corr. (measured):" + Fix(5, 3, x.condLoadMeasured) +
           " (real):" + Fix(5, 3, x.condLoadReal));
    if (in_.offsetAdjustCond && IsConductivityModel(Type()))
      Line("\tConductivity offset corr. (mS/cm)    : ", Fix(5, 3, -s_.gOffsetSal.FValue));
    if (x.condDriftOn && IsConductivityModel(Type())) {
      Line("\tConductivity linear correction (mPSU)    : ",
           IntToStrWidth(5, std::llround(std::fabs(x.condDriftAmount))));
      Line("\tConductivity linear corr. time-span(Days): ", Fix(5, 0, x.condDriftDays));
    }
  }

  // The first four entries hold one end of each limit set and the next four the other end, so set
  // 1 prints entries 1 and 5. The set must lie between 0 and 3.
  static std::string Limit(const DvLimits& l, int set) {
    return IntToStrWidth(4, l[static_cast<size_t>(set)]) + " - " + IntToStrWidth(4, l[static_cast<size_t>(set + 4)]);
  }

  // The calibration-limit lines of one limit set, each for the channels loaded from `source`.
  void CalibrationLimits(int set, uint8_t source, bool rbd) {
    const ReportLimits& l = in_.limits;
    const OorSettings& o = l.oor;
    const std::string p = rbd ? "\tRBD-file: " : "\tRID: ";
    // Prints a channel only if its limits came from the image being listed. A channel whose source
    // is 0 therefore appears in neither the RBD nor the RID block, and one report can mix channels
    // from both.
    const auto line = [&](uint8_t from, std::string_view rbdLabel, std::string_view ridLabel, const DvLimits& lim) {
      if (from == source) Line(p + std::string(rbd ? rbdLabel : ridLabel), Limit(lim, set));
    };
    line(l.tempSource, "Temperature Calibration limits: ", "Temperature Calibration limits: ", o.gOorDvTemp);
    if (PressureModel())
      line(l.pressSource, "Pressure Calibration limits  : ", "Pressure Calibration limits: ", o.gOorDvPress);
    if (rec_.hasTiSensor)
      line(l.tiSource, "Temp. inner Calibration limits: ", "Temp. inner Calibration limits: ", o.gOorDvTi);
    if (IsConductivityModel(Type()))
      line(l.condSource, "Conductivity Calibr. limits  : ", "Conductivity Calibr. limits: ", o.gOorDvCond);
    if (IsTwoAxisModel(Type())) {
      const bool compass = IsCompassModel(Type());
      line(l.angle1Source, compass ? "Compass-X angle limits  : " : "Pitch angle limits      : ",
           compass ? "Compass-X angle limits  : " : "Pitch angle limits      : ", o.gOorDvAngle[0]);
      line(l.angle2Source, compass ? "Compass-Y angle limits  : " : "Roll angle limits       : ",
           compass ? "Compass-Y angle limits  : " : "Roll angle limits       : ", o.gOorDvAngle[1]);
    }
  }

  void Limits() {
    const ReportLimits& l = in_.limits;
    const OorSettings& o = l.oor;
    Line("\tOut Of Range DV (Decimal Value) Limits");
    Line("\t--------------------------------------");
    // The numbering of sets and sources runs in opposite directions: the backup image is limit set
    // 1 but source 2, and the recorder's image is set 2 but source 1. Swapping the arguments would
    // print the wrong limits under a plausible label.
    if (l.useRbd) CalibrationLimits(1, 2, true);
    CalibrationLimits(2, 1, false);
    // Sets 1 and 2 are the image limits handled just above, so only the user definition (3) and
    // the full scale (0) need lines of their own. They are limited to the channels the sensor mode
    // really measures.
    if (l.appliedLimitSet == 3 || l.appliedLimitSet == 0) {
      const int set = l.appliedLimitSet;
      const bool user = set == 3;
      Line("");
      if (TemperatureShown())
        Line(user ? "\tTemperature User def. DV-limits: " : "\tTemperature Default def. DV-limits: ",
             Limit(o.gOorDvTemp, set));
      if (PressureShown())
        Line(user ? "\tPressure User def. DV-limits  : " : "\tPressure Default def. DV-limits  : ",
             Limit(o.gOorDvPress, set));
    }
    Line("");
    Line("\tOut Of Range UV (Unit Value) Limits (User Def.)");
    Line("\t-----------------------------------------------");
    if (TemperatureShown())
      Line("\tTemperature limits (°C)   : ", Plain(o.gOorUvTemp.Min) + " - " + Plain(o.gOorUvTemp.Max));
    if (PressureShown())
      Line("\tPressure/depth limits (m): ", Plain(o.gOorUvPress.Min) + " - " + Plain(o.gOorUvPress.Max));
    Line("");
    Line("\tOut Of Range settings and values");
    Line("\t---------------------------------");
    // The position in the list is the limit set number: 2 prints "RID values", and a number past
    // the list, such as 4, prints "(4)".
    Line("\tDV OOR detection method: ",
         Named({"Full Scale (1-4094)", "RBD values", "RID values", "User definition"}, l.appliedLimitSet));
    Line("\tDV correction method   : ",
         Named({"No correction", "Last value before", "Max/Min DV-limits"}, o.gOorDvMode));
    Line("\tUV correction method   : ",
         Named({"No correction", "Last value before", "Max/Min UV-limits"}, o.gOorUvMode));
  }

  // Expects the caller to have written the channel's heading, since the four lines do not name the
  // channel. DV counts concern raw decimal values and UV counts converted unit values.
  void Counters(const TOOR& o) {
    Line("\tDV-OORS detected :  ", Plain(o.DV.Sum));
    Line("\tDV-OORS corrected:  ", Plain(o.DV.CorrSum));
    Line("\tUV-OORS detected :  ", Plain(o.UV.Sum));
    Line("\tUV-OORS corrected:  ", Plain(o.UV.CorrSum));
  }

  void Results() {
    const ConversionOor& o = r_.oor;
    Line("");
    Line("\tOut Of Range Overall Results");
    Line(kLine28);
    if (TemperatureShown()) {
      Line("\tTemperature OORS");
      Counters(o.OOR_Temp);
    }
    if (PressureShown()) {
      Line("");
      Line("\tPressure OORS");
      Counters(o.OOR_Press);
    }
    if (IsConductivityModel(Type())) {
      Line("");
      Line("\tConductivity OORS");
      Counters(o.OOR_Cond);
    }
    // A two-axis model has the same pair of counters whether it is a compass or a pitch and roll
    // recorder; only the headings differ.
    if (IsTwoAxisModel(Type())) {
      const bool compass = IsCompassModel(Type());
      Line("");
      Line(compass ? "\tX-angle OORS" : "\tPitch-angle OORS");
      Counters(o.OOR_Angle[0]);
      Line(compass ? "\tY-angle OORS" : "\tRoll-angle OORS");
      Counters(o.OOR_Angle[1]);
    }
  }

  // A column title padded with blanks to 20 characters (counted as the file's single bytes).
  static std::string Title(const std::string& utf8) {
    std::string t = utf8;
    size_t chars = 0;
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted. "°C" takes three
    // bytes but counts as two characters, so it gets 18 blanks and the column stays aligned after
    // the conversion to CP1252.
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    if (chars < 20) t.append(20 - chars, ' ');
    return t;
  }

  // Prints two tables over the same columns, first unit values and then raw decimal values. It
  // also stores the computed memory percentage in the caller's statistics, which is why they are
  // passed in as a non-const reference.
  void Statistics() {
    // The series count is clamped so that a count that is negative or too large cannot drive the
    // loops outside the statistics arrays.
    const int columns = std::clamp(r_.titles.gConvSeriesCount, 0, TChannelStatistics::kColumns);
    const std::string dashes90 = "\t" + std::string(90, '-');
    Line("");
    Line("");
    Line("\t    Statistical Data");
    Line(kLine28);
    Line("");
    Line("\tUnit value statistics");
    Line("\tParameter             Nr.Meas.       Mem.used(%)      Min        Max    Average     Middle");
    Line(dashes90);
    // Columns are numbered from 1; slot 0 of the arrays is not printed. A column that used 5000
    // bytes of a 20000-byte memory gets 25 percent.
    for (size_t i = 1; i <= static_cast<size_t>(columns); ++i) {
      // A model without a memory size (none has one yet) shows 0 rather than dividing by zero.
      stats_.gStatMemUsed[i] =
          memorySize_ == 0 ? 0.0f
                           : static_cast<float>(static_cast<long double>(stats_.gStatBytesUsed[i]) * 100 / memorySize_);
      // A column that counted nothing has no minimum or maximum: it shows 0, not the values its
      // search started from.
      const bool counted = stats_.gStatCount[i] > 0;
      const auto value = [counted](long double v) { return counted ? v : 0.0L; };
      // The minimum comes from gStatUvTable2 and the maximum from gStatUvTable1, so the tables are
      // read out of numeric order to match the Min and Max headings.
      Line("\t" + Title(r_.titles.gColumnTitles[i]) + "   " + IntToStrWidth(7, stats_.gStatCount[i]) + "   " +
           Fix(10, 2, stats_.gStatMemUsed[i]) + "      " + Fix(8, 1, value(stats_.gStatUvTable2[i])) + "   " +
           Fix(8, 1, value(stats_.gStatUvTable1[i])) + "   " + Fix(8, 1, stats_.gStatUvTable3[i]) + "   " +
           Fix(8, 1, stats_.gStatUvTable4[i]));
    }
    Line("");
    Line("\tDecimal value statistics");
    Line("\tParameter             Nr.Points      Bytes used       Min        Max    Average     Middle");
    Line(dashes90);
    // The widths of this table match the column headings above it, not those of the first table,
    // because whole numbers replace the percentage and the decimals.
    for (size_t i = 1; i <= static_cast<size_t>(columns); ++i)
      Line("\t" + Title(r_.titles.gBinColumnTitles[i]) + "   " + IntToStrWidth(7, stats_.gStatCount[i]) + "   " +
           IntToStrWidth(10, stats_.gStatBytesUsed[i]) + "      " +
           IntToStrWidth(8, stats_.gStatCount[i] > 0 ? stats_.gStatDvMin[i] : 0) + "   " +
           IntToStrWidth(8, stats_.gStatDvMax[i]) + "   " + IntToStrWidth(8, stats_.gStatDvAverage[i]) + "   " +
           IntToStrWidth(8, stats_.gStatDvMiddle[i]));
  }

  const ConversionReportInputs& in_;
  const ReportRecorder& rec_;
  const ConversionSettings& s_;
  const ConversionResult& r_;
  // Not const, since Statistics writes gStatMemUsed back through it.
  TChannelStatistics& stats_;
  std::string text_;
  // From here on, the members are filled by Prepare and only read by the sections.
  int32_t maxMeas_ = 0;
  int32_t memorySize_ = 0;
  std::string measures_, version_, suffix_;
};

}  // namespace

// Replaces only the last extension and keeps the folder, so "x/run.DAD" becomes "x/run.CIT". A
// name without an extension gets .CIT appended.
std::string ConversionInfoPath(const std::string& fileName) {
  return std::filesystem::path(fileName).replace_extension(".CIT").string();
}

// Gathers what the job and its result know. The type name, capacities, time texts, application
// name and measurement count text are not set here, so the caller must supply them before writing
// the report.
ConversionReportInputs ReportInputsFor(const ConversionJob& job, const ConversionResult& result) {
  ConversionReportInputs in;
  in.fileName = job.path;
  in.isReconversion = job.isReconvert;
  in.offsetAdjustT = job.offsetAdjustTemp;
  in.offsetAdjustP = job.offsetAdjustPress;
  in.offsetAdjustCond = job.offsetAdjustCond;
  in.linearEstT = job.linearCorrectionT;
  in.linearEstTi = job.linearCorrectionTi;
  in.calibrationImageSelector = job.calibrationImageSelector;
  in.convNewData = job.gConvNewData;
  in.reconAllMeas = job.range.gReconAllMeas;
  // The user's range is copied even when all measurements were converted; the report then leaves
  // it out because reconAllMeas is set.
  in.extras.lastReconStartNr = job.range.gConvertFromNr;
  in.extras.lastReconEndNr = job.range.gConvertToNr;
  in.extras.timeLinearOn = job.clock.gTimeLinearOn;
  in.extras.timeLinearMinutes = job.timeLinearMinutes;
  in.extras.timeLinearDays = job.headerCorrections.timeLinearDays;
  in.reconComment = job.reconComment;
  const ConversionRecorder& r = job.recorder;
  in.recorder.typeNr = r.typeNr;
  in.recorder.recVersion = r.recVersion;
  in.recorder.recorderName = r.recorderName;
  in.recorder.sequenceNrText = r.sequenceNrText;
  // The model table has to allow a sub-type as well, so a stray active flag on a model without one
  // has no effect. The type number indexes that table directly and must be a valid model number.
  in.recorder.subTypeOn = gHasSubType[static_cast<size_t>(r.typeNr)] && r.subTypeActive;
  in.recorder.sensorMode = r.sensorMode;
  in.recorder.type0Fw22 = r.type0Fw22;
  in.recorder.type3Fw30Mode1 = r.type3Fw30Mode1;
  in.recorder.mid = r.mid;
  in.settings = job.settings;
  in.choices = job.choices;
  in.systemFormat = job.systemFormat;
  // After at least one pass, the report shows the limits that pass really tested with; the job's
  // own settings serve only when no pass ran.
  in.limits.oor = result.passes > 0 ? result.appliedOor : job.oor;  // as the pass tested
  in.limits.appliedLimitSet = result.gOorLimitSet;
  in.limits.useRbd = job.gUseRbd;
  in.limits.tempSource = result.ranges.temperature;
  in.limits.pressSource = result.ranges.pressure;
  in.limits.tiSource = result.ranges.innerTemperature;
  in.limits.condSource = result.ranges.conductivity;
  in.limits.angle1Source = result.ranges.angle1;
  in.limits.angle2Source = result.ranges.angle2;
  // The corrections the conversion applied, as the user defined them.
  in.extras.tlcTypeNumber = job.recorder.sensorLevel;
  // The pasteurisation model's load coefficient as the image in use keeps it: the backup's when
  // the backup serves, else the recorder's own.
  in.extras.tlcFromImage =
      ReadTlcCoefficient(job.gUseRbd ? job.recorder.rbd : job.recorder.rid, in.extras.tlcImageValue);
  // Copied whether or not depth by latitude is on; PressureSettings decides if it is used.
  in.extras.depthG = job.settings.gDepthG;
  in.extras.pressDriftOn = job.settings.gPressDriftOn;
  in.extras.pressDriftAmount = job.headerCorrections.pressDriftAmount;
  in.extras.pressDriftDays = job.headerCorrections.pressDriftDays;
  in.extras.condDriftOn = job.settings.gCondDriftOn;
  in.extras.condDriftAmount = job.headerCorrections.condDriftAmount;
  in.extras.condDriftDays = job.headerCorrections.condDriftDays;
  in.extras.condCorrFlag = job.headerCorrections.condCorrFlag;
  in.extras.condLoadMeasured = job.headerCorrections.condLoadMeasured;
  in.extras.condLoadReal = job.headerCorrections.condLoadReal;
  in.extras.fennickEdition = job.applicationType == 2;
  in.extras.salNoTempCorr = job.settings.gSalNoTempCorr;
  // These texts were formatted during the conversion and are carried over as they are, whereas the
  // reference temperature comes from the job.
  in.extras.puTotalText = result.gPuTotalText;
  in.extras.puTimeText = result.gPuTimeText;
  in.extras.puTempRefText = job.gPuTempRefText;
  in.extras.maxCo2Text = result.gMaxCo2Text;
  in.extras.puDecimals = static_cast<uint8_t>(job.gUnitsPu.FDecimalsPu);
  in.extras.co2Decimals = static_cast<uint8_t>(job.gUnitsPu.FDecimalsCo2);
  ReportAngles& a = in.angles;
  a.angleDecimals = job.settings.gUnitsA;
  a.prDecimals = job.gUnitsPR.FDecimals;
  a.tiltAdjust = job.tilt.gTiltAdjust;
  a.twoDAdjust = job.tilt.g2DAdjust;
  a.xAdjust = job.tilt.gXAdjust;
  a.yAdjust = job.tilt.gYAdjust;
  a.zAdjust = job.tilt.gZAdjust;
  a.swapXZ = job.gSwapXZ;
  a.magneticAdjust = job.compass.gMagneticAdjust;
  a.magneticAdjustValue = job.compass.gMagneticAdjustValue;
  a.magOption2 = job.compass.gMagOption2;
  a.magOption3 = job.compass.gMagOption3;
  a.newOrigin = job.compass.gMagneticNOrigo;
  a.ranges = job.compassRanges;
  // Only the address is kept, so the result must outlive the returned inputs, and changes made to
  // it before the report is written will show in the report.
  in.result = &result;
  return in;
}

// Fills the recorder part from the connected session and overwrites fields that ReportInputsFor
// may already have set, such as the type number, the sensor mode and the registers. It also
// supplies the type name, capacities and firmware flags that the job inputs lack.
void FillReportRecorderFromCurrent(ReportRecorder& r, const RecorderSession& s) {
  const TCurrentLogger& l = CurrentLogger(s);
  r.typeNr = l.TypeNr();
  r.recVersion = l.RecVersion();
  r.typeName = l.LoggerTypeName(s);
  r.recorderName = l.RecorderName;
  r.subTypeOn = gHasSubType[static_cast<size_t>(r.typeNr)] && l.SubTypeActive(s);
  r.sensorMode = s.gSensorMode;
  r.type0Fw22 = s.gType0Fw22;
  r.type3Fw30Mode1 = s.gType3Fw30Mode1;
  r.type19Fw30 = s.gType19Fw30;
  r.type41Fw37 = s.gType41Fw37;
  r.rechargeable = l.IsReChargeableType() && s.gRechargeable;
  r.hasTiSensor = l.HasTiSensor();
  r.encodeFlag = s.gEncodeFlag;
  r.type21Reg2 = s.gType21Reg2;
  // The capacity call sets both the measurement count and the byte count printed in the identity
  // section; the memory size on the next line is a separate value, used for the percentage in the
  // statistics.
  GetRecorderCapacity(r.maxMeasurements, r.maxDataBytes, s);
  r.memorySize = GetMaxDataBytes(s);
  const auto registers = s.gMidImage.registers();
  // Takes a copy of the registers, so later changes to the session's image do not alter the
  // report.
  r.mid.assign(registers.begin(), registers.end());
}

// Needs in.recorder.typeNr to be set already, because the start time is formatted according to the
// recorder type. The current time is passed in by the caller, so no clock is read here.
void FillReportTimes(ConversionReportInputs& in, const FormatSettings& fs, TDateTime now,
                     const RecorderSession& session) {
  TDateTime start = 0;
  // One decoding yields both times: the initiation time is returned and the start time is written
  // to the reference argument, so this must run before start is formatted.
  const TDateTime initiation = DecodeInitiationAndStartTime(session.gMidImage, false, start, session);
  in.initiationText = FormatDateTime("ddddd tt", initiation, fs);
  in.startText = TUtc::DateTimeToString(start, in.recorder.typeNr, fs);
  in.conversionTimeText = FormatDateTime("ddddd tt", now, fs);
}

// Produces a report even when there is no conversion result, for example to show a recorder's
// settings alone; the counters then have their default values.
std::string ConversionInfoText(const ConversionReportInputs& in, TChannelStatistics& statistics) {
  static const ConversionResult kNoConversion;
  ConversionReportInputs copy;
  const ConversionReportInputs* inputs = &in;
  // The inputs are const, so the missing result is filled in on a copy. That copy is declared
  // outside the block because the pointer still refers to it when the writer runs.
  if (!in.result) {
    copy = in;
    copy.result = &kNoConversion;
    inputs = &copy;
  }
  return ReportWriter(*inputs, statistics).Text();
}

// Returns false if the file cannot be opened or written. Opening comes first, so a failed open
// leaves the comment and the statistics unchanged, while a successful one empties any earlier
// report at that path.
bool WriteConversionInfoFile(ConversionReportInputs& in, TChannelStatistics& statistics) {
  const std::string path = ConversionInfoPath(in.fileName);
  // Binary mode matters because the text already ends its lines with CR LF; text mode on Windows
  // would add a second CR to each line.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string text = platform::Utf8ToCp1252(ConversionInfoText(in, statistics));
  // The comment belongs to this one report, so it is cleared once the text contains it, and a
  // later report from the same inputs does not repeat it. This happens before the write, so the
  // comment is gone even if writing fails.
  in.reconComment.clear();
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so an error such as a full disk may show up only here; testing the
  // stream before the close could miss it.
  file.close();
  return !file.fail();
}

}  // namespace velmora
