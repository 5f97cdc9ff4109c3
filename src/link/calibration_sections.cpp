/*
 * Writes the text blocks of the calibration reports into the ReportFile it is given. A range block
 * takes the raw bins and the engineering values of their ends, prints a Min and a Max row, and
 * divides the value span by the bin span for the average resolution. Nothing is kept from one call
 * to the next, so the order of the calls is the order of the blocks in the report. Equal bins give
 * no usable resolution and print as zero, never as a division.
 */
#include "link/calibration_sections.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/number_text.h"
#include "core/recorder_families.h"
#include "core/retrieval_model_rows.h"

namespace velmora {

namespace {

// Halves to the even neighbour, as the original's Round.
int64_t RoundEven(long double x) { return std::llrint(x); }

long double CelsiusToFahrenheit(long double c) { return c * 1.8L + 32; }

std::string In4(int64_t v) { return IntToStrWidth(4, v); }

// Only Status 2 is marked in the heading; defaults (0) and RID values (1) read the same.
std::string Heading(const RangeSection& r, const std::string& name) {
  return "\t" + name + (r.Status == 2 ? " Calibration range (RBD-file):" : " Calibration range:");
}

// Distance between the bins whichever is larger, since some sensors count downwards. It can be 0,
// so callers test it before they divide.
int64_t BinSpan(const RangeSection& r) { return std::abs(int64_t(r.Bin2) - int64_t(r.Bin1)); }

// Bin2 stands on the Min row and Bin1 on the Max row. The ends are rounded to whole degrees first
// and the resolution uses those rounded values: -2 to 40 °C over bins 1000 and 200 gives 42 * 1000
// / 800 = 52 m°C, the fraction dropped.
void TemperatureLike(ReportFile& rci, const RangeSection& r, const std::string& name, bool zeroShowsOne) {
  const int64_t low = RoundEven(r.Low), high = RoundEven(r.High);
  rci.line();
  rci.line(Heading(r, name));
  rci.line("\t\t      Decimal Temp.(°C)/(°F)");
  rci.line("\t\tMin:\t" + In4(r.Bin2) + "     " + In4(low) + " / " + In4(RoundEven(CelsiusToFahrenheit(low))));
  rci.line("\t\tMax:\t" + In4(r.Bin1) + "     " + In4(high) + " / " + In4(RoundEven(CelsiusToFahrenheit(high))));
  const int64_t d = BinSpan(r);
  int64_t res = d == 0 ? 0 : std::abs(high - low) * 1000 / d;
  // A real span can still truncate to 0, as 3 °C over 4000 counts does (3000 / 4000). With
  // `zeroShowsOne` that prints as 1, while equal bins keep their 0.
  if (d != 0 && res == 0 && zeroShowsOne) res = 1;
  rci.line("\t\tAvg.resol.: " + std::to_string(res) + "(m°C) / " + std::to_string(RoundEven(CelsiusToFahrenheit(res))) +
           "(m°F)");
}

// The position in a list is the sensor type less one, so the order matters and the repeated 7 in
// `other` must stay: without it each later type would move down by one.
const std::vector<int>& SensorPressures(int model) {
  static const std::vector<int> k1 = {700, 350}, k2 = {5, 7, 20, 40, 70, 85}, k3 = {25, 50, 100, 120},
                                k5 = {30, 70, 200, 250}, k13 = {10, 35, 70, 150},
                                k21 = {10, 20, 40, 100, 200, 300, 600, 700}, other = {7, 7, 20, 40, 85, 200, 350};
  switch (SensorPressureSetOf(model)) {
    case SensorPressureSet::Gt: return k1;
    case SensorPressureSet::Vessa: return k2;
    case SensorPressureSet::Wisk: return k3;
    case SensorPressureSet::Ctd: return k5;
    case SensorPressureSet::Tisk: return k13;
    case SensorPressureSet::Tarvik: return k21;
    case SensorPressureSet::Other: break;
  }
  return other;
}

}  // namespace

std::string GeneralNumber(long double value, const FormatSettings& fs) { return FloatToStr(double(value), fs); }

void WriteConverterConstantLines(ReportFile& rci, const std::string& name, const std::vector<long double>& values,
                                 const FormatSettings& fs) {
  for (std::size_t i = 0; i < values.size(); ++i)
    rci.line("\t" + name + ".C" + std::to_string(i) + ": " + GeneralNumber(values[i], fs));
}

void WriteConstantLines(ReportFile& rci, const std::string& name, int first, int last, const CalibrationSet& values,
                        const FormatSettings& fs) {
  // The limit of 12 holds even when `last` is larger, and `first` above `last` writes nothing.
  // `first` must not be negative, because it indexes the set directly.
  for (int i = first; i <= last && i < 12; ++i)
    rci.line("\t" + name + ".C" + std::to_string(i) + ": " + GeneralNumber(values[i], fs));
}

void WriteConstantValues(ReportFile& cat, int first, int last, const CalibrationSet& values, const FormatSettings& fs) {
  // Uses the same bounds as WriteConstantLines, but no index is written, so a value can be told
  // only by its place in the file.
  for (int i = first; i <= last && i < 12; ++i) cat.line(GeneralNumber(values[i], fs));
}

void WriteTemperatureSensorLine(ReportFile& rci, int model) {
  rci.line();
  rci.line(IsInnerTemperatureModel(model) ? "\tTemperature sensor: Pt1000" : "\tTemperature sensor: Thermistor");
}

// Type 0 and types past the end of the list fall back to the first entry. In the Vessa list type 3
// gives 20 bar, and type 9 gives 5.
int MaxSensorPressure(int model, uint8_t n) {
  const auto& rows = SensorPressures(model);
  return n >= 1 && n <= rows.size() ? rows[n - 1] : rows.front();
}

uint8_t WritePressureSensorType(ReportFile& rci, int model, const RegisterImage& rid, const RegisterImage* rbd) {
  const uint16_t reg = gTypeTable[model].PSensAdr;
  const uint8_t level = gTypeCalLevel[model];
  // Leaves in `n` whatever the image holds, even a number it rejects; a register missing from the
  // image counts as 0 and so as invalid.
  auto validIn = [&](const RegisterImage& image, uint8_t& n) {
    n = image.contains(reg) ? image[reg] : 0;
    return n != 0 && n <= level;
  };
  uint8_t n = 0;
  bool valid = validIn(rid, n);
  // The backup image is asked only when the RID gave no valid type, and it may be null.
  if (!valid && rbd) valid = validIn(*rbd, n);
  // `n` may still hold a rejected number here, so it is set to 1 before it is printed, looked up
  // and returned.
  if (!valid) n = 1;
  rci.line();
  if (valid) {
    rci.line("\tPressure Sensor Type: " + std::to_string(n));
  } else {
    rci.line("\tError reading Pressure Sensor Number, Set as Default");
    rci.line("\tDefault Pressure Sensor Type: " + std::to_string(n));
  }
  rci.line("\tMax pressure tolerance(Bar):0 - " + std::to_string(MaxSensorPressure(model, n)));
  return n;
}

void WriteTemperatureRangeSection(ReportFile& rci, const RangeSection& r) {
  TemperatureLike(rci, r, "Temperature", true);
}

void WriteTiRangeSection(ReportFile& rci, const RangeSection& r) { TemperatureLike(rci, r, "Temp. inner", false); }

// Takes the section by value, so clearing Status does not reach the caller's copy.
void WriteTiReportRangeSection(ReportFile& rci, RangeSection r) {
  r.Status = 0;  // no backup-image heading in this report
  TemperatureLike(rci, r, "Ti", false);
}

void WriteCondRangeSection(ReportFile& rci, const RangeSection& r) {
  const int64_t low = RoundEven(r.Low), high = RoundEven(r.High);
  rci.line();
  rci.line(Heading(r, "Conductivity"));
  rci.line("\t\t      Decimal Conduc.(mS/cm)");
  rci.line("\t\tMin:\t" + In4(r.Bin2) + "     " + In4(low));
  rci.line("\t\tMax:\t" + In4(r.Bin1) + "     " + In4(high));
  const int64_t d = BinSpan(r);
  // The factor 1000 turns mS into uS: 3 to 53 mS/cm over 2500 counts gives 50 * 1000 / 2500 = 20.
  rci.line("\t\tAvg.resol.(uS/cm): " + std::to_string(d == 0 ? 0 : std::abs(high - low) * 1000 / d));
}

void WriteLightRangeSection(ReportFile& rci, const RangeSection& r, int model, int datDecimalPoint) {
  // Satellite tags pair Bin2 with the low end, the other models Bin1. Only the printed rows depend
  // on this, as the bin span has no sign.
  const bool swapped = IsSatelliteTagModel(model);
  rci.line();
  rci.line(Heading(r, "Light"));
  rci.line("\t\t      Decimal   (Lux)");
  rci.line("\t\tMin:\t" + In4(swapped ? r.Bin2 : r.Bin1) + "     " +
           FloatToStrWidth(7, 2, datDecimalPoint, double(r.Low)));
  rci.line("\t\tMax:\t" + In4(swapped ? r.Bin1 : r.Bin2) + "     " +
           FloatToStrWidth(7, 1, datDecimalPoint, double(r.High)));
  const int64_t d = BinSpan(r);
  int64_t res = 0;
  if (d != 0) {
    const long double q = std::fabs(r.High - r.Low) * 1000 / d;
    // llrint has no defined result for infinity, NaN or a value beyond 64 bits, so such a quotient
    // leaves the resolution at 0. The bound lies just under 2^63.
    if (std::isfinite(q) && q < 9.2e18L) res = RoundEven(q);
  }
  rci.line("\t\tAvg.resol.: " + std::to_string(res) + "(mLux)  ");
}

void WriteAngleRangeSection(ReportFile& rci, const std::string& name, const RangeSection& r) {
  rci.line();
  rci.line("\t" + name + (r.Status == 2 ? "-angle range (RBD-file):" : "-angle range:"));
  rci.line("\t\t      Decimal Angle(°)");
  rci.line("\t\tMin:\t" + In4(r.Bin1) + "\t    " + In4(RoundEven(r.Low)));
  rci.line("\t\tMax:\t" + In4(r.Bin2) + "\t    " + In4(RoundEven(r.High)));
  const int64_t d = BinSpan(r);
  // Works from a fixed 180 degrees in thousandths, not from Low and High: 900 counts give 200 m°.
  rci.line("\t\tAv.res.(m°): " + std::to_string(d == 0 ? 0 : 180000 / d));
}

std::optional<int32_t> WritePressureRangeSection(ReportFile& rci, const RangeSection& r, long double depthMin,
                                                 long double depthMax, int datDecimalPoint) {
  rci.line();
  rci.line(Heading(r, "Pressure"));
  rci.line("\t\t      Decimal   (Bar) / (m)");
  // A negative low end prints as 0 for both bar and depth, yet the resolution below still uses the
  // signed value.
  const bool negative = r.Low < 0;
  rci.line("\t\tMin:\t" + In4(r.Bin1) + "     " +
           FloatToStrWidth(7, 2, datDecimalPoint, negative ? 0.0 : double(r.Low)) + "   " +
           FloatToStrWidth(7, 1, datDecimalPoint, negative ? 0.0 : double(depthMin)));
  rci.line("\t\tMax:\t" + In4(r.Bin2) + "     " + FloatToStrWidth(7, 1, datDecimalPoint, double(r.High)) + "   " +
           FloatToStrWidth(7, 0, datDecimalPoint, double(depthMax)));
  // Tenths of a millibar per count, then millimetres of water per count.
  const int64_t d = BinSpan(r);
  int64_t t = 0;
  std::string a = "0";
  if (d != 0) {
    // For 0 to 100 bar over 4000 counts this is 100 * 10000 / 4000 = 250 tenths, shown as 25 mbar;
    // the line for `mm` then gives 254.9, so 255 mm is printed and returned.
    const long double q = std::fabs(r.High - r.Low) * 10000 / d;
    if (std::isfinite(q) && q < 9.2e18L) {
      t = RoundEven(q);
      // Below 1 mbar one decimal is kept, so 5 tenths show as 0.5; from there on the tenths are
      // cut off.
      a = t < 10 ? FloatToStrWidth(4, 1, datDecimalPoint, double(t) / 10) : std::to_string(t / 10);
    }
  }
  const long double mm = t * kMetersPerBarDefault / 10;
  // Capped at the largest int32_t, so the cast on return keeps the value.
  const int64_t s = std::min<int64_t>(RoundEven(mm), 2147483647);
  const std::string b = s != 0 ? std::to_string(s) : FloatToStrWidth(4, 1, datDecimalPoint, double(mm));
  rci.line("\t\tAvg.resol.: " + a + "(mbar)  " + b + "(mm)");
  // One tenth of a millibar already rounds to 1 mm, so 0 means that `t` is 0: equal bins, a
  // quotient out of range or one that rounds to nothing.
  if (s == 0) return std::nullopt;
  return int32_t(s);
}

}  // namespace velmora
