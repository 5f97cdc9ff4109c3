/*
 * Builds the default chart definition of a data file as tab-separated text, driven by the bits of
 * a channel mask. BuildAxisSeriesTemplate walks the mask from bit 0 to bit 11 and hands each set
 * bit to datBit or dabBit, which add their axis and series lines to one shared Builder. The
 * Builder carries the running axis and series numbers from bit to bit, so the numbers a channel
 * gets depend on which lower bits are set. The % placeholders stay in the text unresolved.
 */
#include "core/core_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/chart_meta_lines.h"

#include <vector>

namespace velmora {

uint16_t SensorMask(int t, bool subTypeActive) { return SensorMaskOf(t, subTypeActive); }

namespace {

// One line of the tables: an axis line opens a new axis; a series line is drawn on the
// current axis. `next` says how the counters move before the line.
enum class Step { Same, NextSeries, NextAxis };
// The pointers refer to string literals, so a Line owns nothing. A row may stop after the colour:
// column and decimals then default to empty strings, not null, which add relies on when it reads
// the first character of decimals.
struct Line {
  Step step;
  bool axis;
  const char* caption;
  const char* colour;
  const char* column = "";    // series only
  const char* decimals = "";  // series only; for an axis the inversion flag
};

// a and s number the current axis and series, both from 0. With mask 5 and kind DAT, temperature
// takes axis 0 and series 0; salinity, conductivity and sound velocity take axes and series 1, 2
// and 3.
struct Builder {
  std::string text;
  int a = 0, s = 0;

  // The counters move before the line is written, so a series line names the axis opened last. A
  // new axis moves the series number too, as the series line after it comes with Step::Same.
  void add(const Line& l) {
    if (l.step == Step::NextSeries) ++s;
    if (l.step == Step::NextAxis) {
      ++a;
      ++s;
    }
    if (l.axis) {
      text += "##\tAxis\t" + std::to_string(a) + "\t" + l.caption + "\t" + l.colour + "\t" +
              (*l.decimals ? l.decimals : "False") + "\\";
    } else {
      text += "##\tSeries\t" + std::to_string(s) + "\t" + l.caption + "\t" + l.colour + "\t" + std::to_string(a) +
              "\t" + l.column + "\t" + l.decimals + "\\";
    }
  }
  void addAll(std::initializer_list<Line> lines) {
    for (const auto& l : lines) add(l);
  }
  // Leaves both counters on unused numbers, which is why the first row of every bit uses
  // Step::Same.
  void endBit() {
    ++a;
    ++s;
  }
};

constexpr auto S0 = Step::Same;
constexpr auto SN = Step::NextSeries;
constexpr auto AN = Step::NextAxis;

void datBit(Builder& b, int bit, int type) {
  switch (bit) {
    case 0:
      b.addAll({{S0, true, "Temperature(%Tu)", "clRed"}, {S0, false, "Temp(%Tu)", "clRed", "Temp(%Tu)", "%Td"}});
      break;
    case 1:
      // The empty string fills the column, which an axis does not use, so that %Pi lands in the
      // inversion flag. The other axes leave the flag out and get False.
      b.addAll({{S0, true, "%Pc(%Pu)", "clBlue", "", "%Pi"}, {S0, false, "%Ps(%Pu)", "clBlue", "%Ps(%Pu)", "%Pd"}});
      break;
    case 2:
      b.addAll({{S0, true, "Salinity(psu)", "clGreen"},
                {S0, false, "Salinity(psu)", "clGreen", "Salinity(psu)", "%Sd"},
                {AN, true, "Conductivity(mS/cm)", "$00FF80FF"},
                {S0, false, "Conduct(mS/cm)", "$00FF80FF", "Conduct(mS/cm)", "%Cd"},
                {AN, true, "Sound Velocity(m/sec)", "$00404080"},
                {S0, false, "Sound Velocity(m/sec)", "$00404080", "Velocity(m/sec)", "%Vd"}});
      break;
    case 3:
      b.addAll(
          {{S0, true, "Temp.In(%Tiu)", "$004080FF"}, {S0, false, "Temp.In(%Tiu)", "$004080FF", "Ti(%Tiu)", "%Tid"}});
      break;
    case 4:
      b.addAll({{S0, true, "Heart rate(bpm)", "clBlue"},
                {S0, false, "Heart rate(bpm)", "clBlue", "HR(bpm)", "0"},
                {AN, true, "QI", "clGreen"},
                {S0, false, "QI", "clGreen", "QI", "0"}});
      b.text += "##\tHistogram Setting\t5";
      break;
    case 5:
      b.addAll({{S0, true, "Light(%LuL)", "clBlack"}, {S0, false, "Light(%LuL)", "clBlack", "Light(%LuS)", "%Ld"}});
      break;
    case 6:
      b.addAll({{S0, true, "Angle(°)", "clGreen"},
                {S0, false, "Tilt-X(°)", "clGreen", "Tilt-X(°)", "%Ad"},
                {SN, false, "Tilt-Y(°)", "$00404080", "Tilt-Y(°)", "%Ad"},
                {SN, false, "Tilt-Z(°)", "$00FF0080", "Tilt-Z(°)", "%Ad"},
                {AN, true, "EAL", "clSkyBlue"},
                {S0, false, "EAL", "clSkyBlue", "EAL", "0"}});
      break;
    case 7:
      b.addAll({{S0, true, "Compass", "$004080FF"},
                {S0, false, "Comp.Head(°)", "$004080FF", "Comp.H(°)", "0"},
                {SN, false, "Comp.%Hu(°)", "$00FF80FF", "Comp.%Hu(°)", "0"},
                {SN, false, "Inclination(°)", "clOlive", "Inc.(°)", "0"},
                {AN, true, "Mag.vec(nT)", "clBlack"},
                {S0, false, "Mag.vec(nT)", "clBlack", "F(nT)", "1"}});
      break;
    case 8:
      b.addAll({{S0, true, "P&R(°)", "clGreen"},
                {S0, false, "Pitch(°)", "clGreen", "Pitch(°)", "%Ad"},
                {SN, false, "Roll(°)", "$00404080", "Roll(°)", "%Ad"}});
      if (ChartsWithHistogramSetting(type)) b.text += "##\tHistogram setting\t1";
      break;
    case 9:
      b.addAll({{S0, true, "Roll(°)", "$00404080"}, {S0, false, "Roll(°)", "$00404080", "Roll(°)", "%Ad"}});
      if (ChartsWithHistogramSetting(type)) b.text += "##\tHistogram setting\t1";
      break;
    case 11:
      b.addAll({{S0, true, "Compass", "$004080FF"}, {S0, false, "Comp.Head(°)", "$004080FF", "Comp.H(°)", "0"}});
      break;
    // A bit without lines returns before endBit and so uses up no numbers.
    default: return;
  }
  b.endBit();
}

// Opens one axis per bit where datBit may open several, so the same mask can number its channels
// differently: bit 2 takes one axis here and three there.
void dabBit(Builder& b, int bit, int type) {
  switch (bit) {
    case 0: b.addAll({{S0, true, "Temp-bin", "clRed"}, {S0, false, "Tbin", "clRed", "Temp", "0"}}); break;
    case 1: b.addAll({{S0, true, "Press-bin", "clBlue"}, {S0, false, "Pbin", "clBlue", "Press", "0"}}); break;
    case 2: b.addAll({{S0, true, "Conductivity", "clGreen"}, {S0, false, "Conduct", "clGreen", "Conduct", "0"}}); break;
    case 3: b.addAll({{S0, true, "Ti-bin", "$004080FF"}, {S0, false, "Tibin", "$004080FF", "Ti", "0"}}); break;
    case 4: b.addAll({{S0, true, "Heart rate", "clBlue"}, {S0, false, "Heart rate", "clBlue", "HR", "0"}}); break;
    case 5: b.addAll({{S0, true, "Light-bin", "clBlack"}, {S0, false, "Lbin", "clBlack", "Light", "0"}}); break;
    case 6:
      b.addAll({{S0, true, "Tilt-bin", "clGreen"},
                {S0, false, "X-tilt-bin", "clGreen", "X-tilt", "0"},
                {SN, false, "Y-tilt-bin", "$00404080", "Y-tilt", "0"},
                {SN, false, "Z-tilt-bin", "$00FF0080", "Z-tilt", "0"}});
      break;
    case 7:
      b.addAll({{S0, true, "Compass", "$004080FF"},
                {S0, false, "Comp.U-bin", "$004080FF", "Comp.U", "0"},
                {SN, false, "Comp.V-bin", "$00FF80FF", "Comp.V", "0"},
                {SN, false, "Comp.W-bin", "clOlive", "Comp.W", "0"}});
      break;
    // The early return also skips endBit. With only bits 8 and 11 set, the heading of such a model
    // therefore gets axis 0 and series 0.
    case 8:
      // The tilt models keep pitch and roll inside their tilt channels.
      if (HasPitchInTilt(type)) return;
      b.addAll({{S0, true, "Pitch-bin", "clGreen"},
                {S0, false, "Pitch-bin", "clGreen", "Pitch", "0"},
                {SN, false, "Roll-bin", "$00404080", "Roll", "0"}});
      break;
    case 11:
      b.addAll({{S0, true, "Compass", "$004080FF"}, {S0, false, "Comp.Head", "$004080FF", "Comp.H", "0"}});
      break;
    default: return;  // bit 9 and the unused bits give nothing
  }
  b.endBit();
}

}  // namespace

std::string BuildAxisSeriesTemplate(int type, uint16_t mask, std::string_view kind) {
  const bool dat = kind == "DAT";
  // The comparison is exact, so a lower-case kind gives an empty text too.
  if (!dat && kind != "DAB") return {};
  Builder b;
  for (int bit = 0; bit <= 11; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    if (dat)
      datBit(b, bit, type);
    else
      dabBit(b, bit, type);
  }
  return b.text;
}

}  // namespace velmora
