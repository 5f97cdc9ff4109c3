/*
 * Writes the satellite tag's section of the calibration report as tab-indented lines, in a fixed
 * order from the converter settings down to the tilt midranges. The values come from the session's
 * register image, read as words, multi-byte integers, single-precision reals or checksums, and
 * from the constant sets and range bins the session holds. Writing has side effects: unprintable
 * orbit names are overwritten in the image, and the pressure part stores results back into the
 * session. The tilt range words have to be loaded before the angle sections are written.
 */
#include "link/satellite_tag_calibration.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <string>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/features.h"
#include "core/number_text.h"
#include "core/register_operations.h"
#include "core/text_pad.h"
#include "link/calibration_sections.h"
#include "link/rid_calibration.h"

namespace velmora {

namespace {

const std::string kRule54 = "\t" + std::string(54, '-');

// Registers of the tag's settings.
constexpr int gRegDac1 = 129, gRegDac2 = 131, gRegTiltLim = 175, gRegWeDrLim = 177, gRegDeadDR = 179, gRegDeadT = 181,
              gRegAcRelD = 183, gRegAcRelT = 185, gRegLatitude = 187, gRegLongitud = 191, gRegSROrbi = 195,
              gRegMAOrbi = 233, gRegArPSIZE = 285, gRegArXSIZE = 287, gRegArYSIZE = 289, gRegArPCRC = 291,
              gRegArXCRC = 294, gRegArYCRC = 297;
// One orbit record is 2 name characters, 6 words and 6 four-byte reals: 2 + 12 + 24 = 38
// registers. The record at 195 therefore ends where the one at 233 begins.
constexpr int kOrbitBytes = 38;

std::string TagWord(const RegisterImage& rid, int reg) { return std::to_string(rid.wordAt(std::size_t(reg))); }

// Joins registers with the lowest one as the least significant byte, by starting at the highest
// and shifting: 0x34 followed by 0x12 gives 0x1234. The result holds 32 bits, so count must not
// exceed 4.
uint32_t Bytes(const RegisterImage& rid, int reg, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | rid.at(std::size_t(reg + i));
  return v;
}

// A radio checksum as the start stores it: three bytes, most significant first, as the
// release notes give it.
uint32_t Checksum24(const RegisterImage& rid, int reg) {
  // The byte order is the reverse of Bytes, so the two helpers are not interchangeable: registers
  // 1, 2, 3 give 0x010203 = 66051.
  return uint32_t(rid.at(std::size_t(reg))) << 16 | uint32_t(rid.at(std::size_t(reg + 1))) << 8 |
         rid.at(std::size_t(reg + 2));
}

// The deployment position as the start stores it: a single-precision real in degrees, shown
// with four decimals as the settings summary shows it, rather than the first half of its bytes.
std::string Position(const RegisterImage& rid, int reg, int datDecimalPoint) {
  // The four bytes are reinterpreted as a float, not converted: 0x42480000 becomes 50.0.
  return FloatToStrWidth(0, 4, datDecimalPoint, double(std::bit_cast<float>(Bytes(rid, reg, 4))));
}

void TagHead(ReportFile& rci, const char* text) {
  rci.line();
  rci.line(text);
  rci.line(kRule54);
}

bool Printable(uint8_t c) { return c >= 0x20 && c < 0x7F; }

// Both characters must be printable, or both are replaced; a single good one is not kept. The
// change is made in the caller's image, so later readers of it see NA too.
void NameOrbit(RegisterImage& rid, int reg) {
  if (Printable(rid.at(std::size_t(reg))) && Printable(rid.at(std::size_t(reg + 1)))) return;
  rid.at(std::size_t(reg)) = 'N';
  rid.at(std::size_t(reg + 1)) = 'A';
}

// A single-precision orbit parameter in scientific notation, its shortest mantissa.
std::string Scientific(const RegisterImage& rid, int reg, const FormatSettings& fs) {
  const float v = std::bit_cast<float>(Bytes(rid, reg, 4));
  char buf[32];
  // Without a precision, to_chars gives the shortest digits that read back as the same float, with
  // a point whatever the locale. 7195.5 comes out as 7.1955e+03, which the loop turns into
  // 7,1955E+03 when the separator is a comma.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string text(buf, ec == std::errc{} ? end : buf);
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
    if (ch == '.') ch = fs.decimalSeparator;
  }
  return text;
}

// One record's value in the side-by-side orbit lines: right-aligned in 5 characters, and
// never touching the value before it, so that a long value stays apart from its neighbour.
std::string OrbitColumn(const std::string& value) { return value.size() < 5 ? PadLeftSpaces(5, value) : " " + value; }

// Prints the two orbit records side by side, the one at gRegSROrbi on the left. The names are made
// printable first because the Satellite line copies them as characters.
void Orbits(ReportFile& rci, RegisterImage& rid, const FormatSettings& fs) {
  NameOrbit(rid, gRegSROrbi);
  NameOrbit(rid, gRegMAOrbi);
  TagHead(rci, "\tOrbital:");
  std::string line = "\tSatellite: ";
  for (int reg : {gRegSROrbi, gRegMAOrbi})
    line += OrbitColumn(std::string{char(rid.at(std::size_t(reg))), char(rid.at(std::size_t(reg + 1)))});
  rci.line(line);
  static const char* const kIntegers[] = {
      "\tYear:      ", "\tMonth:     ", "\tDay:       ", "\tHour:      ", "\tMinute:    ", "\tSecond:    "};
  // Year to second are signed words at offsets 2 to 12 of the record, so the month of the first
  // record is read from 195 + 2 + 2 = 199.
  for (int i = 0; i < 6; ++i) {
    std::string text = kIntegers[i];
    for (int reg : {gRegSROrbi, gRegMAOrbi})
      text += OrbitColumn(std::to_string(int16_t(rid.wordAt(std::size_t(reg + 2 + 2 * i)))));
    rci.line(text);
  }
  static const char* const kReals[] = {
      "\tdga:       ", "\tinc:       ", "\tlon_asc:   ", "\td_noeud:   ", "\tts:        ", "\tdgap:      "};
  // The reals follow at offsets 14 to 34, four registers apart. A finite value takes at least five
  // characters (zero gives 0E+00), so OrbitColumn puts one blank before it and the column width
  // varies.
  for (int i = 0; i < 6; ++i) {
    std::string text = kReals[i];
    for (int reg : {gRegSROrbi, gRegMAOrbi}) text += OrbitColumn(Scientific(rid, reg + 14 + 4 * i, fs));
    rci.line(text);
  }
  static_assert(gRegSROrbi + kOrbitBytes == gRegMAOrbi);
}

// The sets named, an empty line between them.
void Sets(ReportFile& rci, std::initializer_list<const char*> names, const FormatSettings& fs,
          const RecorderSession& session) {
  bool first = true;
  for (const char* name : names) {
    // The blank line goes out before the lookup, so a set the session lacks still leaves its
    // separator.
    if (!first) rci.line();
    first = false;
    if (const SingleConstantSet* set = SatelliteTagSet(name, session))
      WriteConverterConstantLines(rci, name, set->values, fs);
  }
}

RangeSection TagSection(const RangeBins& b, long double low, long double high) {
  return {b.Bin1, b.Bin2, b.Status, low, high};
}

// The pressure calibration's reference temperature from the tag's own sets.
std::string PressureTref(int dp, const RecorderSession& session) {
  const SingleConstantSet* t5 = SatelliteTagSet("Temp5", session);
  const SingleConstantSet* p5 = SatelliteTagSet("PressTcor5", session);
  // The first value of PressTcor5 is put through the Temp5 polynomial. A missing set, or an empty
  // PressTcor5, gives -1, which the range test turns into the error text.
  const long double x = t5 && p5 && !p5->values.empty() ? SinglePolynomial(t5->values, p5->values[0]) : -1;
  // Written as a negated range so that NaN is refused too, since comparisons with NaN are false.
  if (!(x >= 0 && x <= 50)) return "Error: (Tref<0) or (Tref>50)";
  return FloatToStrWidth(5, 2, dp, double(x));
}

void Sensors(ReportFile& rci, const ReportContext& ctx) {
  RecorderSession& session = *ctx.session;
  auto& c = session.gRidCalibration;
  const auto& fs = ctx.formats;
  const bool ti = CurrentLogger(session).HasTiSensor();
  const int model = CurrentLogger(session).TypeNr();
  if (ti) {
    TagHead(rci, "\tTi Calibration constants:");
    Sets(rci, {"Ti1", "Ti5"}, fs, session);
    WriteTiRangeSection(rci, TagSection(c.gTiRangeBins, c.gTiRange.Low, c.gTiRange.High));
  }
  TagHead(rci, "\tTemperature Calibration constants:");
  Sets(rci, {"Temp1", "Temp5"}, fs, session);
  if (ti) {
    rci.line();
    Sets(rci, {"TempTicor1", "TempTicor5"}, fs, session);
  }
  WriteTemperatureSensorLine(rci, model);
  WriteTemperatureRangeSection(rci, TagSection(c.gTempRangeBins, c.gTempRange.Low, c.gTempRange.High));
  TagHead(rci, "\tPressure Calibration constants:");
  Sets(rci, {"Press1", "Press5", "PressTcor1", "PressTcor5"}, fs, session);
  if (ti) {
    rci.line();
    Sets(rci, {"PressTicor1", "PressTicor5"}, fs, session);
  }
  // The session is updated while the report is written: the value returned with the sensor type is
  // kept in gCalMinVersion.
  c.gCalMinVersion =
      WritePressureSensorType(rci, model, session.gRidImage, session.gUseRbd ? &session.gRbdImage : nullptr);
  // gMsFactor changes when the range section returns a factor; otherwise this code leaves the old
  // one in place.
  if (auto factor = WritePressureRangeSection(rci, TagSection(c.gPressRangeBins, c.gPressRange.Low, c.gPressRange.High),
                                              c.gPressDepthMin, c.gPressDepthMax, ctx.datDecimalPoint))
    ctx.session->gMsFactor = *factor;
  rci.line("\tPressure Calibration Temperature reference (°C): " + PressureTref(ctx.datDecimalPoint, session));
  TagHead(rci, "\tLight Calibration constants:");
  Sets(rci, {"Light1", "Light5", "LightTcor1", "LightTcor5"}, fs, session);
  if (ti) {
    rci.line();
    Sets(rci, {"LightTicor1", "LightTicor5"}, fs, session);
  }
  WriteLightRangeSection(rci, TagSection(c.gLightRangeBins, c.gLightRange.Low, c.gLightRange.High), model,
                         ctx.datDecimalPoint);
}

void TagTilt(ReportFile& rci, const RegisterImage& rid, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  LoadTiltRangeWords(rid, session);
  WriteAngleRangeSection(rci, "Pitch", TagSection(c.gRangeBins5, c.gAngleRanges[0].Low, c.gAngleRanges[0].High));
  WriteAngleRangeSection(rci, "Roll", TagSection(c.gRangeBins6, c.gAngleRanges[1].Low, c.gAngleRanges[1].High));
  // The Z bins are held in a record of another shape, so they are copied into a RangeBins with
  // status 0 to pass through TagSection like pitch and roll.
  const RangeBins z{c.gTiltZRangeBins.First, c.gTiltZRangeBins.Second, 0};
  WriteAngleRangeSection(rci, "Tilt-Z", TagSection(z, c.gAngleRanges[2].Low, c.gAngleRanges[2].High));
  ComputeTiltAxisSpans(session);
  rci.line("\tMidrange values:");
  rci.line("\tPitch Midrange:  " + IntToStrWidth(5, c.gCalXMid));
  rci.line("\tRoll Midrange:   " + IntToStrWidth(5, c.gCalYMid));
  rci.line("\tTilt-Z Midrange: " + IntToStrWidth(5, c.gCalZMid));
}

}  // namespace

void WriteSatelliteTagCalibration(ReportFile& rci, const ReportContext& ctx) {
  RegisterImage& rid = ctx.session->gRidImage;
  TagHead(rci, "\tDAC & ADC:");
  rci.line("\tDAC1: " + TagWord(rid, gRegDac1));
  rci.line("\tDAC2: " + TagWord(rid, gRegDac2));
  TagHead(rci, "\tLimits def.:");
  rci.line("\tTilt-limit:               " + TagWord(rid, gRegTiltLim));
  rci.line("\tWet-dry limit:            " + TagWord(rid, gRegWeDrLim));
  rci.line("\tConst depth margin:       " + TagWord(rid, gRegDeadDR));
  rci.line("\tConst depth time limit:   " + TagWord(rid, gRegDeadT));
  rci.line("\tSurface depth margin:     " + TagWord(rid, gRegAcRelD));
  rci.line("\tSurface depth time limit: " + TagWord(rid, gRegAcRelT));
  if (ctx.session->gProductionMode && rid.at(1) == 8) rci.line("\tReg[1]=8 => Tout replaced by Ti");
  TagHead(rci, "\tLogger location:");
  rci.line("\tLatitude: " + Position(rid, gRegLatitude, ctx.datDecimalPoint));
  rci.line("\tLongitude: " + Position(rid, gRegLongitud, ctx.datDecimalPoint));
  Orbits(rci, rid, ctx.formats);
  TagHead(rci, "\tArtic:");
  rci.line("\tVersion: " + std::to_string(rid.at(317)) + "." + std::to_string(rid.at(318)));
  rci.line("\tCRC-P: " + std::to_string(Checksum24(rid, gRegArPCRC)));
  rci.line("\tCRC-X: " + std::to_string(Checksum24(rid, gRegArXCRC)));
  rci.line("\tCRC-Y: " + std::to_string(Checksum24(rid, gRegArYCRC)));
  rci.line("\tSize-P: " + TagWord(rid, gRegArPSIZE));
  rci.line("\tSize-X: " + TagWord(rid, gRegArXSIZE));
  rci.line("\tSize-Y: " + TagWord(rid, gRegArYSIZE));
  if (ctx.session->gProductionMode) {
    std::string hex;
    char two[3];
    // Registers are printed in ascending order, two hex digits each, and the third character of
    // the buffer holds the terminator. Values 1, 171, 0, 16 give 01AB0010.
    for (int reg = 277; reg <= 280; ++reg) {
      std::snprintf(two, sizeof two, "%02X", rid.at(std::size_t(reg)));
      hex += two;
    }
    rci.line("\tID Hex: " + hex);
  }
  rci.line("\tID CLS: " + std::to_string(Bytes(rid, 281, 4)));
  Sensors(rci, ctx);
  TagTilt(rci, rid, *ctx.session);
}

}  // namespace velmora
