#include "link/calibration_report.h"

#include <string>

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/register_operations.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/startup.h"
#include "core/text_pad.h"
#include "link/calibration_sections.h"
#include "link/connect_state.h"
#include "link/recorder_identity.h"
#include "link/report_file.h"
#include "link/rid_calibration.h"

namespace velmora {

namespace {

const std::string kRule54 = "\t" + std::string(54, '-');
const std::string kRule25 = "\t" + std::string(25, '-');

// Both files of one report: written together, closed together.
struct CalibrationFiles {
  ReportFile rci{gRecorderFileBase + ".RCI"};
  ReportFile cat{gRecorderFileBase + ".CAT"};
  bool save() const {
    const bool ok = rci.save();
    return cat.save() && ok;
  }
};

std::string TypeSuffix() {
  const auto& l = CurrentLogger();
  const TLoggerType t = l.TypeNr();
  if (t == QBXWiskNr && gType3Fw30Mode1) return "16";
  if (t == QbxWiskHRTNr && gType19Fw30) return " (G2)";
  if (t == QbxUlvoHrtActG2Nr && gType41Fw37) return " (Dremo)";
  return "";
}

void Identification(ReportFile& rci, const ReportContext& ctx, const std::string& suffix) {
  const auto& l = CurrentLogger();
  const TUOIData& u = gUOIData;
  auto date = [](const std::string& d, const std::string& m, const std::string& y) {
    return PadLeftZeros(2, d) + ":" + PadLeftZeros(2, m) + ":" + PadLeftZeros(2, y);
  };
  rci.line("\tFilename: " + rci.path().string());
  rci.line("\t" + applicationTitle());
  rci.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  rci.line("\tRecorder type              : " + l.LoggerTypeName() + suffix);
  rci.line("\tRecorder number            : " + l.RecorderName);
  rci.line("\tProduction number          : " + std::to_string(gRidImage.at(2)) + u.ORDER + l.ProductionNumber());
  rci.line("\tProduction date [dd:mm:yy] : " + date(u.DateD, u.DateM, u.DateY));
  rci.line("\tCalibration number         : " + u.Cnum);
  rci.line("\tCalibration date[dd:mm:yy] : " + date(u.CDateD, u.CDateM, u.CDateY));
}

RangeSection Section(const RangeBins& b, long double low, long double high) { return {b.Bin1, b.Bin2, b.Status, low, high}; }

// The reference temperature of a calibration with its reference count.
std::string TrefText(const CalibrationSet& temperature, long double count, int dp) {
  const long double x = CalibrationValue(temperature, 5, count);
  if (x < 0 || x > 50) return "Error: (Tref<0) or (Tref>50)";
  return FloatToStrWidth(5, 2, dp, double(x));
}

void Head(ReportFile& rci, const std::string& text, const std::string& rule) {
  rci.line();
  rci.line(text);
  rci.line(rule);
}

void Temperature(CalibrationFiles& f, const ReportContext& ctx, int model) {
  const auto& c = gRidCalibration;
  Head(f.rci, "\tTemperature Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Temp", 0, 5, c.gCalTemp, ctx.formats);
  WriteTemperatureRangeSection(f.rci, Section(c.gTempRangeBins, c.gTempRange.Low, c.gTempRange.High));
  WriteTemperatureSensorLine(f.rci, model);
  WriteConstantValues(f.cat, 0, 5, c.gCalTemp, ctx.formats);
}

void FreezeTemperature(CalibrationFiles& f, const ReportContext& ctx) {
  const auto& c = gRidCalibration;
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
  const auto& c = gRidCalibration;
  Head(f.rci, "\tTi Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Ti", 0, 5, c.gCalTi, ctx.formats);
  WriteTiRangeSection(f.rci, Section(c.gTiRangeBins, c.gTiRange.Low, c.gTiRange.High));
  WriteConstantValues(f.cat, 0, 5, c.gCalTi, ctx.formats);
  if (model != TarvikCTDnr) return;
  Head(f.rci, "\tTemp.meas.circuitry Ti correction constants", "\t" + std::string(43, '-'));
  WriteConstantLines(f.rci, "Ttic", 1, 5, c.gCalTtic, ctx.formats);
  f.rci.line("\tTref    : " + GeneralNumber(c.gCalTtic[0], ctx.formats));
  WriteConstantValues(f.cat, 0, 5, c.gCalTtic, ctx.formats);
  Head(f.rci, "\tPress.meas.circuitry Ti correction constants", "\t" + std::string(44, '-'));
  WriteConstantLines(f.rci, "Ptic", 1, 5, c.gCalPtic, ctx.formats);
  f.rci.line("\tTref    : " + GeneralNumber(c.gCalPtic[0], ctx.formats));
  WriteConstantValues(f.cat, 0, 5, c.gCalPtic, ctx.formats);
}

void Pressure(CalibrationFiles& f, const ReportContext& ctx, int model) {
  auto& c = gRidCalibration;
  Head(f.rci, "\tPressure Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Pres", 0, 5, c.gCalPres, ctx.formats);
  Head(f.rci, "\tPressure Temperature Regulation constants", kRule25);
  WriteConstantLines(f.rci, "TPR", 1, 5, c.gCalTempRef, ctx.formats);
  const uint16_t aba = gTypeTable[model].ABA;
  uint16_t ambient = gRidImage.wordAt(aba);
  if (ambient == 0 || ambient > 1500 || ambient < 700) ambient = 1000;
  f.rci.line("\tAmbient pressure (mBar): " + std::to_string(ambient));
  const std::string tref = model == TarvikGTnr ? TrefText(c.gCalTi, c.gCalPtic[0], ctx.datDecimalPoint)
                                               : TrefText(c.gCalTemp, c.gCalTempRef[0], ctx.datDecimalPoint);
  f.rci.line("\tPressure Calibration Temperature reference (°C): " + tref);
  WriteConstantValues(f.cat, 0, 5, c.gCalPres, ctx.formats);
  WriteConstantValues(f.cat, 1, 5, c.gCalTempRef, ctx.formats);
  f.cat.line(GeneralNumber(CalibrationValue(c.gCalTemp, 5, c.gCalTempRef[0]), ctx.formats));
  c.gCalMinVersion = WritePressureSensorType(f.rci, model, gRidImage, gUseRbd ? &gRbdImage : nullptr);
  if (auto factor = WritePressureRangeSection(
          f.rci, Section(c.gPressRangeBins, c.gPressRange.Low, c.gPressRange.High), c.gPressDepthMin,
          c.gPressDepthMax, ctx.datDecimalPoint))
    gMsFactor = *factor;  // a range without resolution keeps the earlier factor: it is divided by
}

void Light(CalibrationFiles& f, const ReportContext& ctx, int model) {
  const auto& c = gRidCalibration;
  Head(f.rci, "\tLight Calibration constants:", kRule54);
  WriteConstantLines(f.rci, "Light", 0, 5, c.gCalLight, ctx.formats);
  f.rci.line();
  WriteLightRangeSection(f.rci, Section(c.gLightRangeBins, c.gLightRange.Low, c.gLightRange.High), model,
                         ctx.datDecimalPoint);
  f.rci.line("\tLight Temperature Regulation constants");
  f.rci.line(kRule25);
  WriteConstantLines(f.rci, "TLR", 1, 5, c.gCalLightTempRef, ctx.formats);
  f.rci.line();
  f.rci.line("\tLight Calibration Temperature reference (°C): " +
             TrefText(c.gCalTemp, c.gCalLightTempRef[0], ctx.datDecimalPoint));
  WriteConstantValues(f.cat, 0, 5, c.gCalLight, ctx.formats);
  WriteConstantValues(f.cat, 1, 5, c.gCalLightTempRef, ctx.formats);
  f.cat.line(GeneralNumber(CalibrationValue(c.gCalTemp, 5, c.gCalLightTempRef[0]), ctx.formats));
}

void PitchAndRoll(CalibrationFiles& f) {
  auto& c = gRidCalibration;
  if (LoadAngleRange(gRidImage, gUseRbd ? &gRbdImage : nullptr, 1))
    WriteAngleRangeSection(f.rci, "Pitch", Section(c.gRangeBins5, c.gAngleRanges[0].Low, c.gAngleRanges[0].High));
  if (LoadAngleRange(gRidImage, gUseRbd ? &gRbdImage : nullptr, 2))
    WriteAngleRangeSection(f.rci, "Roll", Section(c.gRangeBins6, c.gAngleRanges[1].Low, c.gAngleRanges[1].High));
  ComputeTiltXYSpans();
  f.rci.line("\tMidrange values:");
  f.rci.line("\tPitch-Midrange:  " + IntToStrWidth(4, c.gCalXMid));
  f.rci.line("\tRoll-Midrange:   " + IntToStrWidth(4, c.gCalYMid));
}

bool HasTiltSection(const TCurrentLogger& l) {
  const int t = l.TypeNr();
  return l.IsTiltCompType() || t == 32 || t == 34 || t == 35 || t == 36 || t == 38 || t == 39 || t == 40 ||
         t == 41 || t == 43;
}

void Tilt(CalibrationFiles& f, int model) {
  auto& c = gRidCalibration;
  LoadTiltRangeWords(gRidImage);
  auto axes = [&](const char* x, const char* y, const char* z) {
    WriteAngleRangeSection(f.rci, x, Section(c.gRangeBins5, c.gAngleRanges[0].Low, c.gAngleRanges[0].High));
    WriteAngleRangeSection(f.rci, y, Section(c.gRangeBins6, c.gAngleRanges[1].Low, c.gAngleRanges[1].High));
    const RangeBins zb{c.gTiltZRangeBins.First, c.gTiltZRangeBins.Second, 0};
    WriteAngleRangeSection(f.rci, z, Section(zb, c.gAngleRanges[2].Low, c.gAngleRanges[2].High));
  };
  if (model == TarvikCompassNr) {
    f.rci.line("\tCompass Calibration Constants -------------");
    for (auto [label, reg] : {std::pair{"\tCompass U-constant:  ", 430}, {"\tCompass V-constant:  ", 432},
                              {"\tCompass W-constant:  ", 434}})
      f.rci.line(label + IntToStrWidth(5, int16_t(gRidImage.wordAt(reg))));
    ComputeTiltAxisSpans();
    f.rci.line("\t3D-Tilt Calibration Constants -------------");
    axes("Tilt-X", "Tilt-Y", "Tilt-Z");
    f.rci.line("\tMidrange values:");
    f.rci.line("\tTilt-X Midrange:  " + IntToStrWidth(5, c.gCalXMid));
    f.rci.line("\tTilt-Y Midrange:  " + IntToStrWidth(5, c.gCalYMid));
    f.rci.line("\tTilt-Z Midrange:  " + IntToStrWidth(5, c.gCalZMid));
    return;
  }
  ComputeTiltAxisSpans();
  f.rci.line("\tTilt Calibration Constants -------------");
  axes("Pitch", "Roll", "Tilt-Z");
  f.rci.line("\tMidrange values:");
  f.rci.line("\tPitch Midrange:  " + IntToStrWidth(5, c.gCalXMid));
  f.rci.line("\tRoll Midrange:   " + IntToStrWidth(5, c.gCalYMid));
  f.rci.line("\tTilt-Z Midrange: " + IntToStrWidth(5, c.gCalZMid));
}

}  // namespace

bool WriteCalibrationReport(const ReportContext& ctx) {
  const auto& l = CurrentLogger();
  const int t = l.TypeNr();
  FormatRidIdentification(gRidImage);
  CalibrationFiles f;
  Identification(f.rci, ctx, TypeSuffix());
  const bool sub = l.SubTypeActive();
  if (!(sub && gSensorMode == 2) && !l.IsTarvikZellFreeze()) Temperature(f, ctx, t);
  if (t == TarvikZellNr && l.IsTarvikZellFreeze()) FreezeTemperature(f, ctx);
  if (t == TarvikGTnr || t == TarvikCTDnr) InnerTemperature(f, ctx, t);
  if (gPressureTypes[t] && (!sub || (gSensorMode != 1 && gSensorMode != 3))) Pressure(f, ctx, t);
  if (t == QbxBirdNr) Light(f, ctx, t);
  if (t == QBXPRNr || t == QBXLogicPRNr) PitchAndRoll(f);
  if (HasTiltSection(l)) Tilt(f, t);
  return f.save();
}

bool WriteTiCalibrationReport(const ReportContext& ctx) {
  const auto& l = CurrentLogger();
  const auto& c = gRidCalibration;
  const auto& fs = ctx.formats;
  FormatRidIdentification(gRidImage);
  CalibrationFiles f;
  Identification(f.rci, ctx, "");
  f.rci.line(" " + std::string(50, '-'));
  auto lines = [&](const char* const* labels, int first, int last, const CalibrationSet& set) {
    for (int i = first; i <= last; ++i) f.rci.line(std::string(labels[i - first]) + GeneralNumber(set[i], fs));
  };
  if (l.HasTiSensor()) {
    Head(f.rci, "\tTi Calibration constants:", "\t-------------------------");
    for (int i = 0; i <= 5; ++i) f.rci.line("\tTi.C" + std::to_string(i) + ": " + GeneralNumber(c.gCalTi[i], fs));
    RangeSection ti = Section(c.gTiRangeBins, c.gTiRange.Low, c.gTiRange.High);
    ti.Status = 0;  // this report has no backup-image heading
    WriteTiRangeSection(f.rci, ti);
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
  f.rci.line("\tPbin.zero: " + std::to_string(gRidImage.wordAt(471)));
  WriteConstantValues(f.cat, 0, 1, c.gCalP2volt, fs);
  f.rci.line();
  const uint32_t paine = gRidImage.at(473) | gRidImage.at(474) << 8 | gRidImage.at(475) << 16;
  f.rci.line("\tPaine sensor nr.: " + std::to_string(paine));
  f.rci.line("\tPaine pressure conversion constants");
  f.rci.line("\t-----------------------------------");
  static const char* const paineLabels[] = {"\td : ", "\te : ", "\tf : ", "\ti : ", "\tj : ",
                                            "\tk : ", "\tq : ", "\tr : ", "\ts : "};
  lines(paineLabels, 0, 8, c.gCalPres);
  WriteConstantValues(f.cat, 0, 8, c.gCalPres, fs);
  const int serial = l.SerialNumber();
  if (l.TypeNr() == TarvikESnr && (serial == 4 || serial > 5)) {
    Head(f.rci, "\tPressure correction conversion constants", "\t----------------------------------");
    f.rci.line("\tPcor.C0 :  " + GeneralNumber(c.gCalPcor[0], fs));
    f.rci.line("\tPcor.C1 :  " + GeneralNumber(c.gCalPcor[1], fs));
  }
  return f.save();
}

bool WriteLoadCellCalibrationReport(const ReportContext& ctx) {
  const auto& c = gRidCalibration;
  const auto& fs = ctx.formats;
  const TRec& row = gTypeTable[CurrentLogger().TypeNr()];
  FormatRidIdentification(gRidImage);
  CalibrationFiles f;
  Identification(f.rci, ctx, "");
  f.rci.line(" " + std::string(50, '-'));
  Head(f.rci, "\tLCbin to load(kg) conversion constants", "\t----------------------------------");
  f.rci.line("\tLC.C0 :  " + GeneralNumber(c.gCalLoadCell[0], fs));
  f.rci.line("\tLC.C1 :  " + GeneralNumber(c.gCalLoadCell[1], fs));
  WriteConstantValues(f.cat, 0, 1, c.gCalLoadCell, fs);
  f.rci.line();
  f.rci.line("\tLoad Cell zero-bin: " + std::to_string(gRidImage.wordAt(row.PMMBVA)));
  f.rci.line();
  const uint32_t sensor =
      gRidImage.at(row.TMMBVA) | gRidImage.at(row.TMMBVA + 1) << 8 | gRidImage.at(row.TMMBVA + 2) << 16;
  f.rci.line("\tLoad Cell sensor nr.: " + std::to_string(sensor));
  return f.save();
}

}  // namespace velmora
