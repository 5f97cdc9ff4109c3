/*
 * Turns the calibration already held in the session into two files: an .RCI text with headings and
 * labels, and a .CAT list of bare values. Each of the three public writers first runs
 * FormatRidIdentification, then opens the pair, prints the common identification block, adds the
 * sections that fit the recorder, and saves both files. Values in the .CAT carry no labels, so the
 * order of the sections and of the writes inside them is its format. Some sections also load or
 * compute session fields before printing them, so those calls must stay ahead of the lines that
 * read them.
 */
#include "link/calibration_report.h"

#include <string>

#include "core/conversion_model_rows.h"
#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/subsystem_services.h"
#include "core/tlc_coefficient.h"
#include "core/register_operations.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_decoding.h"
#include "core/sensor_model_rows.h"
#include "core/startup.h"
#include "core/text_pad.h"
#include "core/calibration_model_rows.h"
#include "link/calibration_sections.h"
#include "link/recorder_identity.h"
#include "link/report_file.h"
#include "link/report_rows.h"
#include "link/rid_calibration.h"
#include "link/satellite_tag_calibration.h"

namespace velmora {

namespace {

const std::string kRule54 = "\t" + std::string(54, '-');
const std::string kRule25 = "\t" + std::string(25, '-');

// Both files of one report: written together, closed together.
struct CalibrationFiles {
  // Both names grow from the same gRecorderFileBase, so it must be set before the report starts.
  // ctx.session is dereferenced here and must not be null; the session is held by reference and
  // has to outlive this object.
  explicit CalibrationFiles(const ReportContext& ctx)
      : session(*ctx.session),
        rci(ctx.session->gRecorderFileBase + ".RCI"),
        cat(ctx.session->gRecorderFileBase + ".CAT") {}
  RecorderSession& session;  // the recorder the report describes
  ReportFile rci;
  ReportFile cat;
  bool save() const {
    // The first result is kept in a variable so that the .CAT is saved even when the .RCI failed.
    // Writing `ok && cat.save()` instead would skip the second file.
    const bool ok = rci.save();
    return cat.save() && ok;
  }
};

// Prints from gUOIData, so FormatRidIdentification has to run first. The production number is
// joined from three parts: register 2 as a decimal number, the ORDER text and the logger's own
// production number. Only the full calibration report passes a type suffix; the other two pass an
// empty one.
void Identification(ReportFile& rci, const ReportContext& ctx, const std::string& suffix) {
  RecorderSession& session = *ctx.session;
  const auto& l = CurrentLogger(session);
  const TUOIData& u = session.gUOIData;
  // Parts are padded to two digits, so day 7, month 3, year 12 prints as 07:03:12.
  auto date = [](const std::string& d, const std::string& m, const std::string& y) {
    return PadLeftZeros(2, d) + ":" + PadLeftZeros(2, m) + ":" + PadLeftZeros(2, y);
  };
  rci.line("\tFilename: " + rci.path().string());
  rci.line("\t" + applicationTitle());
  rci.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  rci.line("\tRecorder type              : " + l.LoggerTypeName(session) + suffix);
  rci.line("\tRecorder number            : " + l.RecorderName);
  rci.line("\tProduction number          : " + std::to_string(session.gRidImage.at(2)) + u.ORDER +
           l.ProductionNumber());
  rci.line("\tProduction date [dd:mm:yy] : " + date(u.DateD, u.DateM, u.DateY));
  rci.line("\tCalibration number         : " + u.Cnum);
  rci.line("\tCalibration date[dd:mm:yy] : " + date(u.CDateD, u.CDateM, u.CDateY));
}

RangeSection Section(const RangeBins& b, long double low, long double high) {
  return {b.Bin1, b.Bin2, b.Status, low, high};
}

// The reference temperature of a calibration with its reference count.
std::string TrefText(const CalibrationSet& temperature, long double count, int dp) {
  const long double x = CalibrationValue(temperature, 5, count);
  // Exactly 0 and exactly 50 are still accepted. The error text goes only into the .RCI; the
  // callers that also write the reference to the .CAT compute it again as a plain number, without
  // this limit.
  if (x < 0 || x > 50) return "Error: (Tref<0) or (Tref>50)";
  return FloatToStrWidth(5, 2, dp, double(x));
}

void Head(ReportFile& rci, const std::string& text, const std::string& rule) {
  rci.line();
  rci.line(text);
  rci.line(rule);
}

// The range and the sensor type go only to the .RCI, while the .CAT gets just the constants. The
// same gCalTemp set is used again by the pressure, light and conductivity sections to turn a
// reference count into degrees.
void Temperature(CalibrationFiles& f, const ReportContext& ctx, int model) {
  const auto& c = f.session.gRidCalibration;
  Head(f.rci, "\tTemperature Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Temp", 0, 5, c.gCalTemp, ctx.formats);
  WriteTemperatureRangeSection(f.rci, Section(c.gTempRangeBins, c.gTempRange.Low, c.gTempRange.High));
  WriteTemperatureSensorLine(f.rci, model);
  WriteConstantValues(f.cat, 0, 5, c.gCalTemp, ctx.formats);
}

// For the freeze variant the shared sets have another meaning: gCalPres holds the ohm constants
// and gCalTemp the Pt1000 constants, three of each. WriteCalibrationReport therefore calls this in
// place of Temperature, not in addition to it.
void FreezeTemperature(CalibrationFiles& f, const ReportContext& ctx) {
  const auto& c = f.session.gRidCalibration;
  Head(f.rci, "\tOhm Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Ohm", 0, 2, c.gCalPres, ctx.formats);
  WriteConstantValues(f.cat, 0, 2, c.gCalPres, ctx.formats);
  Head(f.rci, "\tTemperature Pt1000 constants:", kRule54);
  WriteConstantLines(f.rci, "Temp", 0, 2, c.gCalTemp, ctx.formats);
  f.rci.line();
  f.rci.line("\tTemperature sensor type: Pt1000");
  WriteConstantValues(f.cat, 0, 2, c.gCalTemp, ctx.formats);
}

void InnerTemperature(CalibrationFiles& f, const ReportContext& ctx, int model) {
  const auto& c = f.session.gRidCalibration;
  Head(f.rci, "\tTi Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Ti", 0, 5, c.gCalTi, ctx.formats);
  WriteTiRangeSection(f.rci, Section(c.gTiRangeBins, c.gTiRange.Low, c.gTiRange.High));
  WriteConstantValues(f.cat, 0, 5, c.gCalTi, ctx.formats);
  // The two correction sets below are reported for USB conductivity models only; for other models
  // the .CAT gets just the Ti constants from this section.
  if (!IsUsbConductivityModel(model)) return;
  Head(f.rci, "\tTemp.meas.circuitry Ti correction constants", "\t" + std::string(43, '-'));
  // Element 0 of this set is the reference, not a coefficient, so the labelled lines start at 1
  // and it gets its own Tref line. The .CAT takes all six values, reference first. The Ptic set
  // below is laid out the same way.
  WriteConstantLines(f.rci, "Ttic", 1, 5, c.gCalTtic, ctx.formats);
  f.rci.line("\tTref    : " + GeneralNumber(c.gCalTtic[0], ctx.formats));
  WriteConstantValues(f.cat, 0, 5, c.gCalTtic, ctx.formats);
  Head(f.rci, "\tPress.meas.circuitry Ti correction constants", "\t" + std::string(44, '-'));
  WriteConstantLines(f.rci, "Ptic", 1, 5, c.gCalPtic, ctx.formats);
  f.rci.line("\tTref    : " + GeneralNumber(c.gCalPtic[0], ctx.formats));
  WriteConstantValues(f.cat, 0, 5, c.gCalPtic, ctx.formats);
}

void Pressure(CalibrationFiles& f, const ReportContext& ctx, int model) {
  RecorderSession& session = *ctx.session;
  auto& c = session.gRidCalibration;
  Head(f.rci, "\tPressure Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Pres", 0, 5, c.gCalPres, ctx.formats);
  Head(f.rci, "\tPressure Temperature Regulation constants", kRule25);
  WriteConstantLines(f.rci, "TPR", 1, 5, c.gCalTempRef, ctx.formats);
  // The recorder keeps its ambient pressure high byte first.
  const uint16_t aba = gTypeTable[model].ABA;
  // Bytes 3 and 245 give 3 * 256 + 245 = 1013 mBar.
  uint16_t ambient = uint16_t(session.gRidImage.at(aba) << 8 | session.gRidImage.at(aba + 1));
  // Values outside 700 to 1500 are replaced by 1000 in the printed line; 700 and 1500 themselves
  // are kept. The register image is not changed.
  if (ambient == 0 || ambient > 1500 || ambient < 700) ambient = 1000;
  f.rci.line("\tAmbient pressure (mBar): " + std::to_string(ambient));
  // Element 0 of the correction set is a raw count, turned into degrees with the calibration of
  // the sensor it was taken from: Ti for TarvikGTnr, the ordinary temperature for the other
  // models. That is why the TPR lines above start at 1.
  const std::string tref = model == TarvikGTnr ? TrefText(c.gCalTi, c.gCalPtic[0], ctx.datDecimalPoint)
                                               : TrefText(c.gCalTemp, c.gCalTempRef[0], ctx.datDecimalPoint);
  f.rci.line("\tPressure Calibration Temperature reference (°C): " + tref);
  WriteConstantValues(f.cat, 0, 5, c.gCalPres, ctx.formats);
  WriteConstantValues(f.cat, 1, 5, c.gCalTempRef, ctx.formats);
  // The .CAT gets the reference temperature itself after the TPR coefficients, always by way of
  // gCalTemp and gCalTempRef[0], whatever the model.
  f.cat.line(GeneralNumber(CalibrationValue(c.gCalTemp, 5, c.gCalTempRef[0]), ctx.formats));
  // Printing the sensor type also yields the value kept in gCalMinVersion, so this call changes
  // the session. The backup image is passed only when gUseRbd is set; otherwise the pointer is
  // null.
  c.gCalMinVersion =
      WritePressureSensorType(f.rci, model, session.gRidImage, f.session.gUseRbd ? &session.gRbdImage : nullptr);
  if (auto factor = WritePressureRangeSection(f.rci, Section(c.gPressRangeBins, c.gPressRange.Low, c.gPressRange.High),
                                              c.gPressDepthMin, c.gPressDepthMax, ctx.datDecimalPoint))
    ctx.session->gMsFactor = *factor;  // a range without resolution keeps the earlier factor: it is divided by
  const auto& l = CurrentLogger(session);
  // All four conditions must hold: model and version support it, no subtype is active, the
  // application type is atFennick and the option is on. When no coefficient can be read, both
  // lines are left out rather than printed as disabled.
  if (HasPasteurisationTlc(model, l.RecVersion()) && !l.SubTypeActive(session) && gApplicationType == atFennick &&
      session.gType2Fw21Option) {
    float tlc = 0;
    if (ReadTlcCoefficient((session.gUseRbd ? session.gRbdImage : session.gRidImage).registers(), tlc)) {
      f.rci.line("\tTLC (Temp. Load Correction)    : Enabled");
      f.rci.line(std::string(f.session.gUseRbd ? "\tRBD" : "\tRID") +
                 " TLC definition  : " + GeneralNumber(tlc, ctx.formats));
    }
  }
  if (TFeatureLogicLevel::Supported(l)) {
    // Both limits are read from the RID image even when gUseRbd is set, unlike the TLC value
    // above. Each is printed as the raw bin and as metres.
    const uint16_t used = TFeatureLogicLevel::GetWorkingSettingBin(session.gRidImage);
    const uint16_t factory = TFeatureLogicLevel::GetFactorySettingBin(l, session.gRidImage);
    f.rci.line();
    f.rci.line("\tPressure logic limit:   (bin) / (m)");
    f.rci.line("\t                Used:     " + std::to_string(used) + " / " +
               std::to_string(TFeatureLogicLevel::BinToMeters(used, session)));
    f.rci.line("\t             Factory:     " + std::to_string(factory) + " / " +
               std::to_string(TFeatureLogicLevel::BinToMeters(factory, session)));
  }
}

// The reference temperature of the conductivity calibration; out of -5..100 it
// is taken as 27.
std::string ConductivityTref(int model, const FormatSettings& fs, const TRidCalibration& c) {
  const bool ti = ReferencesTiCalibration(model);
  long double x = CalibrationValue(ti ? c.gCalTi : c.gCalTemp, 5, c.gCalCondTempRef[0]);
  // Written as a negated range test so that a NaN also falls back to 27; `x < -5 || x > 100` would
  // let it through.
  if (!(x >= -5 && x <= 100)) x = 27;
  std::string text = FormatFixed(double(x), 2);
  // FormatFixed is searched for a point, which is then swapped for the separator of the report's
  // format settings: with a comma, 27.00 becomes 27,00. The caller writes this same text to both
  // files.
  if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, 1, fs.decimalSeparator);
  return text;
}

void Conductivity(CalibrationFiles& f, const ReportContext& ctx, int model) {
  RecorderSession& session = *ctx.session;
  const auto& c = session.gRidCalibration;
  const auto& l = CurrentLogger(session);
  const auto& fs = ctx.formats;
  Head(f.rci, "\tConduct Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Conduc", 0, 5, c.gCalCond, fs);
  // Constants 6 to 11 are optional: zero ones are skipped, and with gOldFwType5 set none is looked
  // at. The .CAT further down does not follow this rule and takes elements 0 to 7 in each case.
  if (!session.gOldFwType5)
    for (int i = 6; i <= 11; ++i)
      if (c.gCalCond[i] != 0) f.rci.line("\tConduc.C" + std::to_string(i) + ": " + GeneralNumber(c.gCalCond[i], fs));
  const std::string tref = ConductivityTref(model, fs, c);
  f.rci.line();
  f.rci.line("\tConductivity Calibration Temperature reference (°C): " + tref);
  if (ReportsConductivityRange(model, l.RecVersion(), session.gOldFwType5)) {
    const RegisterImage& image = session.gUseRbd ? session.gRbdImage : session.gRidImage;
    // An image without register 138 counts as cell type 0, which prints no cell lines.
    const uint8_t n = image.contains(138) ? image[138] : 0;
    static const char* const kLow[] = {"3", "13", "3"};
    static const char* const kHigh[] = {"37", "63", "68"};
    // This test also keeps the index inside the three-entry tables: type 2 reads entry 1 and
    // prints 13 - 63.
    if (n >= 1 && n <= 3) {
      f.rci.line("\tConductivity Cell Type: " + std::to_string(n));
      f.rci.line(std::string("\tConductivity Cell Range (mS/cm): ") + kLow[n - 1] + " - " + kHigh[n - 1]);
    }
  }
  if (IsUsbConductivityModel(model)) f.rci.line("\tConductivity Range (mS/cm): 2 - 70");
  if (IsQbxConductivityModel(model))
    WriteCondRangeSection(f.rci, Section(c.gCondRangeBins, c.gCondRange.Low, c.gCondRange.High));
  Head(f.rci, "\tConductivity Temperature Regulation constants", kRule25);
  WriteConstantLines(f.rci, "TCR", 1, 5, c.gCalCondTempRef, fs);
  // The second coefficient set and the two decimal ranges are left out only for gOldFwType5
  // recorders that are not USB conductivity models. USB models print them regardless of that flag.
  if (!(session.gOldFwType5 && !IsUsbConductivityModel(model))) {
    f.rci.line();
    WriteConstantLines(f.rci, "TCR1", 1, 5, c.gCalCondTempRef1, fs);
    f.rci.line();
    if (c.gCalSource == 3) f.rci.line("\tTCR/TCR1 DV range not found. Default values used");
    f.rci.line("\tTCR  Decimal Value Range : " + IntToStrWidth(4, session.gBinRange1Min) + " - " +
               IntToStrWidth(4, session.gBinRange1Max));
    f.rci.line("\tTCR1 Decimal Value Range : " + IntToStrWidth(4, session.gBinRange2Min) + " - " +
               IntToStrWidth(4, session.gBinRange2Max));
  }
  WriteConstantValues(f.cat, 0, 7, c.gCalCond, fs);
  WriteConstantValues(f.cat, 1, 5, c.gCalCondTempRef, fs);
  // Written even when the block above left TCR1 out of the .RCI, so the number of .CAT values does
  // not depend on the firmware.
  WriteConstantValues(f.cat, 1, 5, c.gCalCondTempRef1, fs);
  f.cat.line(tref);
  // Of the four range limits only the upper end of the first range and the lower end of the second
  // go into the .CAT.
  f.cat.line(IntToStrWidth(4, session.gBinRange1Max));
  f.cat.line(IntToStrWidth(4, session.gBinRange2Min));
}

void Light(CalibrationFiles& f, const ReportContext& ctx, int model) {
  const auto& c = f.session.gRidCalibration;
  Head(f.rci, "\tLight Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Light", 0, 5, c.gCalLight, ctx.formats);
  f.rci.line();
  WriteLightRangeSection(f.rci, Section(c.gLightRangeBins, c.gLightRange.Low, c.gLightRange.High), model,
                         ctx.datDecimalPoint);
  f.rci.line("\tLight Temperature Regulation constants");
  f.rci.line(kRule25);
  WriteConstantLines(f.rci, "TLR", 1, 5, c.gCalLightTempRef, ctx.formats);
  f.rci.line();
  // As with pressure, element 0 of the regulation set is a raw count that gCalTemp converts to
  // degrees. The .RCI may show the out-of-range error text here, while the last .CAT line of this
  // section holds the computed number as it is.
  f.rci.line("\tLight Calibration Temperature reference (°C): " +
             TrefText(c.gCalTemp, c.gCalLightTempRef[0], ctx.datDecimalPoint));
  WriteConstantValues(f.cat, 0, 5, c.gCalLight, ctx.formats);
  WriteConstantValues(f.cat, 1, 5, c.gCalLightTempRef, ctx.formats);
  f.cat.line(GeneralNumber(CalibrationValue(c.gCalTemp, 5, c.gCalLightTempRef[0]), ctx.formats));
}

// LoadAngleRange fills the session for one axis at a time: number 1 goes with gRangeBins5 and
// gAngleRanges[0], number 2 with gRangeBins6 and gAngleRanges[1]. An axis that cannot be loaded
// loses its range section, but both midrange lines are printed in any case. Nothing is added to
// the .CAT. `c` has to be a reference, because it is bound before the loads.
void PitchAndRoll(CalibrationFiles& f) {
  auto& c = f.session.gRidCalibration;
  if (LoadAngleRange(f.session.gRidImage, f.session.gUseRbd ? &f.session.gRbdImage : nullptr, 1, f.session))
    WriteAngleRangeSection(f.rci, "Pitch", Section(c.gRangeBins5, c.gAngleRanges[0].Low, c.gAngleRanges[0].High));
  if (LoadAngleRange(f.session.gRidImage, f.session.gUseRbd ? &f.session.gRbdImage : nullptr, 2, f.session))
    WriteAngleRangeSection(f.rci, "Roll", Section(c.gRangeBins6, c.gAngleRanges[1].Low, c.gAngleRanges[1].High));
  ComputeTiltXYSpans(f.session);
  f.rci.line("\tMidrange values:");
  f.rci.line("\tPitch-Midrange:  " + IntToStrWidth(4, c.gCalXMid));
  f.rci.line("\tRoll-Midrange:   " + IntToStrWidth(4, c.gCalYMid));
}

bool HasTiltSection(const TCurrentLogger& l) {
  const int t = l.TypeNr();
  return IsThreeAxisTiltModel(t) || IsActivityModel(t);
}

void Tilt(CalibrationFiles& f, int model) {
  auto& c = f.session.gRidCalibration;
  // Must come before `axes` is called, since the lambda prints the bins straight from the session.
  LoadTiltRangeWords(f.session.gRidImage, f.session);
  auto axes = [&](const char* x, const char* y, const char* z) {
    WriteAngleRangeSection(f.rci, x, Section(c.gRangeBins5, c.gAngleRanges[0].Low, c.gAngleRanges[0].High));
    WriteAngleRangeSection(f.rci, y, Section(c.gRangeBins6, c.gAngleRanges[1].Low, c.gAngleRanges[1].High));
    // The Z bins are stored as a First/Second pair without a status, so they are wrapped with
    // status 0 to suit the common section writer.
    const RangeBins zb{c.gTiltZRangeBins.First, c.gTiltZRangeBins.Second, 0};
    WriteAngleRangeSection(f.rci, z, Section(zb, c.gAngleRanges[2].Low, c.gAngleRanges[2].High));
  };
  if (HasHeadingCorrection(model)) {
    f.rci.line("\tCompass Calibration Constants -------------");
    // Each constant is a signed 16-bit word, and the cast matters: 0xFFFE prints as -2, not 65534.
    for (auto [label, reg] : {std::pair{"\tCompass U-constant:  ", 430},
                              {"\tCompass V-constant:  ", 432},
                              {"\tCompass W-constant:  ", 434}})
      f.rci.line(label + IntToStrWidth(5, int16_t(f.session.gRidImage.wordAt(reg))));
    ComputeTiltAxisSpans(f.session);
    f.rci.line("\t3D-Tilt Calibration Constants -------------");
    axes("Tilt-X", "Tilt-Y", "Tilt-Z");
    f.rci.line("\tMidrange values:");
    f.rci.line("\tTilt-X Midrange:  " + IntToStrWidth(5, c.gCalXMid));
    f.rci.line("\tTilt-Y Midrange:  " + IntToStrWidth(5, c.gCalYMid));
    f.rci.line("\tTilt-Z Midrange:  " + IntToStrWidth(5, c.gCalZMid));
    return;
  }
  // Runs before the lines below so that they show this recorder's spans and midranges, not what an
  // earlier one left in the session.
  ComputeTiltAxisSpans(f.session);
  f.rci.line("\tTilt Calibration Constants -------------");
  axes("Pitch", "Roll", "Tilt-Z");
  f.rci.line("\tMidrange values:");
  f.rci.line("\tPitch Midrange:  " + IntToStrWidth(5, c.gCalXMid));
  f.rci.line("\tRoll Midrange:   " + IntToStrWidth(5, c.gCalYMid));
  f.rci.line("\tTilt-Z Midrange: " + IntToStrWidth(5, c.gCalZMid));
}

// Status 2 means that the limits came from the backup image and selects the heading that names the
// RBD file. The choice is made for each axis from its own bins.
void CompassAxis(ReportFile& rci, const RangeBins& b, const char* fromBackup, const char* fromRid) {
  rci.line();
  rci.line(b.Status == 2 ? fromBackup : fromRid);
  rci.line("\t\t      Decimal");
  rci.line("\t\tMin:\t" + IntToStrWidth(4, b.Bin1));
  rci.line("\t\tMax:\t" + IntToStrWidth(4, b.Bin2));
}

// Follows the same load, print, compute order as PitchAndRoll and shares its fields: gRangeBins5
// and gRangeBins6 here hold the X and Y limits of the compass. A failed load drops that axis, but
// not its midrange line. The .CAT gets nothing.
void Compass(CalibrationFiles& f) {
  const auto& c = f.session.gRidCalibration;
  const RegisterImage* rbd = f.session.gUseRbd ? &f.session.gRbdImage : nullptr;
  if (LoadAngleRange(f.session.gRidImage, rbd, 1, f.session))
    CompassAxis(f.rci, c.gRangeBins5, "\tCompass-X decimal range (RBD-file):", "\tCompass-X desimal range:");
  if (LoadAngleRange(f.session.gRidImage, rbd, 2, f.session))
    CompassAxis(f.rci, c.gRangeBins6, "\tCompass-Y decimal (RBD-file):", "\tCompass-Y decimal range:");
  ComputeTiltXYSpans(f.session);
  f.rci.line("\tMidrange values:");
  f.rci.line("\tCompass-X Midrange:  " + IntToStrWidth(4, c.gCalXMid));
  f.rci.line("\tCompass-Y Midrange:  " + IntToStrWidth(4, c.gCalYMid));
}

void Magnetic(CalibrationFiles& f, const ReportContext& ctx, int model) {
  RecorderSession& session = *ctx.session;
  const auto& c = session.gRidCalibration;
  const auto& fs = ctx.formats;
  const bool threeAxes = !HasTwoMagneticAxes(model);
  LoadMagneticRangeWords(session.gRidImage, session);
  static const struct {
    const char *backup, *rid, *mid;
  } kAxes[] = {{"\tMagnetic-U decimal range (RBD-file):", "\tMagnetic-U desimal range:", "\tMagnetic-U Midrange:  "},
               {"\tMagnetic-V decimal (RBD-file):", "\tMagnetic-V decimal range:", "\tMagnetic-V Midrange:  "},
               {"\tMagnetic-W decimal (RBD-file):", "\tMagnetic-W decimal range:", "\tMagnetic-W Midrange:  "}};
  // Two-axis models stop after U and V, both here and in the midrange lines, so element 2 of the
  // arrays is not printed for them.
  const int axes = threeAxes ? 3 : 2;
  for (int i = 0; i < axes; ++i) {
    f.rci.line();
    f.rci.line(f.session.gUseRbd ? kAxes[i].backup : kAxes[i].rid);
    f.rci.line("\t\t      Decimal");
    f.rci.line("\t\tMin:\t" + IntToStrWidth(5, c.gMagRangeWords[i].First));
    f.rci.line("\t\tMax:\t" + IntToStrWidth(5, c.gMagRangeWords[i].Second));
  }
  ComputeMagneticSpans(session);
  f.rci.line("\tMidrange values:");
  for (int i = 0; i < axes; ++i) f.rci.line(kAxes[i].mid + IntToStrWidth(5, c.gCalMagnetic[i].Center));
  // Range and midrange are all that remaining models report. Geomagnetic models go on regardless
  // of layout, magnetometers only with gMagneticNewLayout set.
  if (!(IsGeomagneticModel(model) || (IsMagnetometerModel(model) && session.gMagneticNewLayout))) return;
  // Called before the geomagnetic constants are printed, not just where its result is used,
  // because it loads into the session. The result decides only whether the temperature regulation
  // sections follow; the absolute calibration is printed without it.
  const bool compensation = LoadMagneticCompensation(session.gRidImage, session);
  if (IsGeomagneticModel(model)) {
    Head(f.rci, "\tMagnetic Calibration constants:", kRule54);
    WriteConstantLines(f.rci, "U", 0, 5, c.gCalGeoMagU, fs);
    f.rci.line();
    WriteConstantLines(f.rci, "V", 0, 5, c.gCalGeoMagV, fs);
    f.rci.line();
    WriteConstantLines(f.rci, "W", 0, 5, c.gCalGeoMagW, fs);
    f.rci.line();
    f.rci.line("\tMagnetic Abs.Cal. Temperature reference (°C): " +
               FloatToStrWidth(5, 1, ctx.datDecimalPoint, double(c.gCalRefTemp2)));
  }
  if (!compensation) return;
  // Starts at element 1, as in the other regulation sections; the reference temperatures come from
  // gCalRefTemp1 and gCalRefTemp2 instead of element 0.
  auto regulation = [&](const char* axis, const char* name, const CalibrationSet& set) {
    Head(f.rci, std::string("\t") + axis + "-axis Temperature Regulation constants", kRule25);
    WriteConstantLines(f.rci, name, 1, 5, set, fs);
  };
  regulation("U", "Utc", c.gCalUtc);
  regulation("V", "Vtc", c.gCalVtc);
  regulation("W", "Wtc", c.gCalWtc);
  f.rci.line("\tMag.Relative Cal. Temperature reference (°C): " +
             FloatToStrWidth(5, 1, ctx.datDecimalPoint, double(c.gCalRefTemp1)));
  if (!IsGeomagneticModel(model)) f.rci.line("\tMagnetic reference (nT): " + IntToStrWidth(5, c.gMagFieldCal));
  regulation("X", "Xtc", c.gCalXtc);
  regulation("Y", "Ytc", c.gCalYtc);
  regulation("Z", "Ztc", c.gCalZtc);
}

}  // namespace

// The sections are independent tests, not alternatives, so one recorder can get several. Their
// order fixes the order of values in the .CAT. The result is true only when both files were saved.
bool WriteCalibrationReport(const ReportContext& ctx) {
  RecorderSession& session = *ctx.session;
  const auto& l = CurrentLogger(session);
  const int t = l.TypeNr();
  FormatRidIdentification(session.gRidImage, session);
  CalibrationFiles f(ctx);
  Identification(f.rci, ctx, RecorderTypeSuffix(CurrentLogger(session), session));
  if (IsSatelliteTagModel(t)) {
    WriteSatelliteTagCalibration(f.rci, ctx);
    return f.save();  // the tag's .CAT stays empty
  }
  const bool sub = l.SubTypeActive(session);
  // With an active subtype gSensorMode decides what is reported: mode 2 drops the temperature
  // section, modes 1 and 3 drop pressure. Without a subtype the mode is ignored.
  if (!(sub && session.gSensorMode == 2) && !l.IsTarvikZellFreeze(session)) Temperature(f, ctx, t);
  if (HasFreezeVariant(t) && l.IsTarvikZellFreeze(session)) FreezeTemperature(f, ctx);
  if (ReportsInnerTemperature(t)) InnerTemperature(f, ctx, t);
  if (gPressureTypes[t] && (!sub || (session.gSensorMode != 1 && session.gSensorMode != 3))) Pressure(f, ctx, t);
  if (IsBirdModel(t)) Light(f, ctx, t);
  if (IsConductivityModel(t)) Conductivity(f, ctx, t);
  if (IsPitchRollModel(t)) PitchAndRoll(f);
  if (IsTwoAxisCompassModel(t)) Compass(f);
  if (HasTiltSection(l)) Tilt(f, t);
  if (IsMagneticFieldModel(t)) Magnetic(f, ctx, t);
  return f.save();
}

// Here the shared sets are read differently than in WriteCalibrationReport: gCalTemp holds three
// Pt1000 constants and gCalPres nine Paine constants, so the section functions above cannot be
// reused. Temperature runs in two steps, from bin to ohm and from ohm to degrees, and each step
// has its own constants.
bool WriteTiCalibrationReport(const ReportContext& ctx) {
  RecorderSession& session = *ctx.session;
  const auto& l = CurrentLogger(session);
  const auto& c = session.gRidCalibration;
  const auto& fs = ctx.formats;
  FormatRidIdentification(session.gRidImage, session);
  CalibrationFiles f(ctx);
  Identification(f.rci, ctx, "");
  f.rci.line(" " + std::string(50, '-'));
  // Labels count from 0 while the set counts from `first`: with first = 1, set[1] gets labels[0].
  // Each label table therefore needs last - first + 1 entries.
  auto lines = [&](const char* const* labels, int first, int last, const CalibrationSet& set) {
    for (int i = first; i <= last; ++i) f.rci.line(std::string(labels[i - first]) + GeneralNumber(set[i], fs));
  };
  // Without a Ti sensor the Ti, Ttic and Ptic values are missing from the .CAT too, so it then
  // begins with the T2ohm constants.
  if (l.HasTiSensor()) {
    Head(f.rci, "\tTi Calibration constants:", "\t-------------------------");
    for (int i = 0; i <= 5; ++i) f.rci.line("\tTi.C" + std::to_string(i) + ": " + GeneralNumber(c.gCalTi[i], fs));
    WriteTiReportRangeSection(f.rci, Section(c.gTiRangeBins, c.gTiRange.Low, c.gTiRange.High));
    WriteConstantValues(f.cat, 0, 5, c.gCalTi, fs);
    static const char* const ttic[] = {"\tTtic.C1 : ", "\tTtic.C2 : ", "\tTtic.C3 : ", "\tTtic.C4 : "};
    Head(f.rci, "\tTemp.meas.circuitry Ti correction constants", "\t-------------------------------------------");
    lines(ttic, 1, 4, c.gCalTtic);
    f.rci.line("\tTref    : " + GeneralNumber(c.gCalTtic[0], fs));
    WriteConstantValues(f.cat, 0, 4, c.gCalTtic, fs);
    static const char* const ptic[] = {"\tPtic.C1 : ", "\tPtic.C2 : ", "\tPtic.C3 : ", "\tPtic.C4 : "};
    Head(f.rci, "\tPress.meas.circuitry Ti correction constants", "\t--------------------------------------------");
    lines(ptic, 1, 4, c.gCalPtic);
    f.rci.line("\tTref    : " + GeneralNumber(c.gCalPtic[0], fs));
    WriteConstantValues(f.cat, 0, 4, c.gCalPtic, fs);
  }
  static const char* const t2ohm[] = {"\tT2ohm.C0 : ", "\tT2ohm.C1 : ", "\tT2ohm.C2 : ", "\tT2ohm.C3 : "};
  Head(f.rci, "\tTbin to ohm conversion constants", "\t--------------------------------");
  lines(t2ohm, 0, 3, c.gCalT2ohm);
  WriteConstantValues(f.cat, 0, 3, c.gCalT2ohm, fs);
  static const char* const pt1000[] = {"\tPt1000.C0 : ", "\tPt1000.C1 : ", "\tPt1000.C2 : "};
  Head(f.rci, "\tPt1000(ohm) to temperature conversion constants", "\t-----------------------------------------------");
  lines(pt1000, 0, 2, c.gCalTemp);
  WriteConstantValues(f.cat, 0, 2, c.gCalTemp, fs);
  static const char* const p2mv[] = {"\tP2mV.C0 :  ", "\tP2mV.C1 :  "};
  Head(f.rci, "\tPbin to mVolt conversion constants", "\t----------------------------------");
  lines(p2mv, 0, 1, c.gCalP2volt);
  f.rci.line("\tPbin.zero: " + std::to_string(session.gRidImage.wordAt(471)));
  WriteConstantValues(f.cat, 0, 1, c.gCalP2volt, fs);
  f.rci.line();
  // The sensor number is 24 bits, low byte first: bytes 16, 39 and 1 give 16 + 39 * 256 + 65536 =
  // 75536.
  const uint32_t paine = session.gRidImage.at(473) | session.gRidImage.at(474) << 8 | session.gRidImage.at(475) << 16;
  f.rci.line("\tPaine sensor nr.: " + std::to_string(paine));
  f.rci.line("\tPaine pressure conversion constants");
  f.rci.line("\t-----------------------------------");
  static const char* const paineLabels[] = {
      "\td : ", "\te : ", "\tf : ", "\ti : ", "\tj : ", "\tk : ", "\tq : ", "\tr : ", "\ts : "};
  lines(paineLabels, 0, 8, c.gCalPres);
  WriteConstantValues(f.cat, 0, 8, c.gCalPres, fs);
  const int serial = l.SerialNumber();
  // Of this model only serial number 4 and those above 5 have the correction; 5 itself does not.
  // The two constants go to the .RCI alone.
  if (l.TypeNr() == TarvikESnr && (serial == 4 || serial > 5)) {
    Head(f.rci, "\tPressure correction conversion constants", "\t----------------------------------");
    f.rci.line("\tPcor.C0 :  " + GeneralNumber(c.gCalPcor[0], fs));
    f.rci.line("\tPcor.C1 :  " + GeneralNumber(c.gCalPcor[1], fs));
  }
  return f.save();
}

// Prints a linear conversion with two constants, which are also the only .CAT values. The
// registers of the zero bin and the sensor number are not fixed but come from the model's row in
// gTypeTable, so a wrong row there shows up as wrong numbers here.
bool WriteLoadCellCalibrationReport(const ReportContext& ctx) {
  RecorderSession& session = *ctx.session;
  const auto& c = session.gRidCalibration;
  const auto& fs = ctx.formats;
  const TRec& row = gTypeTable[CurrentLogger(session).TypeNr()];
  FormatRidIdentification(session.gRidImage, session);
  CalibrationFiles f(ctx);
  Identification(f.rci, ctx, "");
  f.rci.line(" " + std::string(50, '-'));
  Head(f.rci, "\tLCbin to load(kg) conversion constants", "\t----------------------------------");
  f.rci.line("\tLC.C0 :  " + GeneralNumber(c.gCalLoadCell[0], fs));
  f.rci.line("\tLC.C1 :  " + GeneralNumber(c.gCalLoadCell[1], fs));
  WriteConstantValues(f.cat, 0, 1, c.gCalLoadCell, fs);
  f.rci.line();
  f.rci.line("\tLoad Cell zero-bin: " + std::to_string(session.gRidImage.wordAt(row.PMMBVA)));
  f.rci.line();
  // Three bytes, low byte first, put together as for the Paine sensor number.
  const uint32_t sensor = session.gRidImage.at(row.TMMBVA) | session.gRidImage.at(row.TMMBVA + 1) << 8 |
                          session.gRidImage.at(row.TMMBVA + 2) << 16;
  f.rci.line("\tLoad Cell sensor nr.: " + std::to_string(sensor));
  return f.save();
}

}  // namespace velmora
