/*
 * Supplies the description that data files without meta lines lack. The header is adjusted from
 * the first data line, and the recorder model is taken from the file name. Legacy then writes
 * chart, recorder, axis and series entries into the data set. For this a layout function adds the
 * axes and fills a map from series to axis, and a last loop reads that map together with the title
 * rows. The layouts may change those rows, so the series entries must come after them.
 */
#include "data/legacy_data_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "core/data_file_model_rows.h"
#include "core/recorder_families.h"
#include "data/data_errors.h"

namespace velmora {

TChTType DefaultChartTitles() {
  return {{
      {"Temperature(°C)", "Temp.(°C)", 3, false, 1},
      {"Pressure(bar)", "Press(bar)", 2, false, 2},
      {"Salinity()", "Salt()", 2, false, 3},
      {"Tilt angle(°)", "Tilt(°)", 1, false, 4},
      {"Tilt angle(°)", "Tilt-Z(°)", 1, false, 5},
      {"Compass(°)", "Heading(°)", 1, false, 6},
      {"Compass(°)", "4point(°)", 1, false, 7},
      {"Compass(°)", "Dip Angle(°)", 1, false, 8},
      {"Mag.vec(nT)", "Mag.vec(nT)", 1, false, 9},
  }};
}

void InitChartTitles(TChTType& titles) { titles = DefaultChartTitles(); }

TColor LineColour(int index) {
  static constexpr std::array<TColor, 10> kPalette = {clRed,    clRed,    clBlue,   clGreen, 0x00404080,
                                                      0xFF0080, 0x4080FF, 0xFF80FF, clOlive, clBlack};
  // Negative indexes raise the error as well. Indexes 0 and 1 share one colour.
  if (index < 0 || index > 9) throw RangeError();
  return kPalette[static_cast<size_t>(index)];
}

// Each step compares its finding with the header before overwriting it, so the header is changed
// even when the result is false. The field separator and the date-time flag must be settled first,
// because the column count at the end uses both.
bool DetectLineFormat(std::string_view line, TDatHeader& h) {
  bool agree = true;
  // Field separator, and date and time together when a blank follows the first tab closely.
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    if (h.FieldSeparator == '\t') agree = false;
    h.FieldSeparator = ' ';
    if (h.DateAndTimeTogether) agree = false;
    h.DateAndTimeTogether = false;
  } else {
    if (h.FieldSeparator != '\t') agree = false;
    h.FieldSeparator = '\t';
    // The search covers the tab and the 16 characters after it. In "1<tab>25.03.20 12:00:00" the
    // blank after the date is found, so date and time share one column.
    const bool together = line.substr(tab, 17).find(' ') != std::string_view::npos;
    if (together != h.DateAndTimeTogether) agree = false;
    h.DateAndTimeTogether = together;
  }
  // Date separator from characters 3 to 10.
  const std::string_view middle = line.size() > 2 ? line.substr(2, 8) : std::string_view();
  // A slash wins over a hyphen, and a dot is assumed when neither occurs.
  const char dateSep = middle.find('/') != std::string_view::npos   ? '/'
                       : middle.find('-') != std::string_view::npos ? '-'
                                                                    : '.';
  if (dateSep != h.DatDateSeparator) agree = false;
  h.DatDateSeparator = dateSep;
  const char timeSep = line.find(':') != std::string_view::npos ? ':' : '.';
  if (timeSep != h.DatTimeSeparator) agree = false;
  h.DatTimeSeparator = timeSep;
  // Date order from the numbers around the first date separator.
  const size_t at = line.find(dateSep);
  // Requires two characters on each side of the separator, plus at least one more in front. For
  // "1<tab>25.03.20" the separator is at index 4, giving a = 25 and b = 3, so the day comes first.
  // When both numbers are 12 or less the order cannot be told and the header keeps its own.
  if (at != std::string_view::npos && at > 2 && at + 2 < line.size()) {
    auto two = [](std::string_view t) {
      int v = 0;
      for (char c : t) {
        // The -1 for anything but digits fails both range tests below, so the date order stays
        // untouched.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        v = v * 10 + (c - '0');
      }
      return v;
    };
    const int a = two(line.substr(at - 2, 2));
    const int b = two(line.substr(at + 1, 2));
    if (a > 12 && b >= 0 && b < 13) {
      if (h.DatShortDateFormat == "mm.dd.yy") agree = false;
      h.DatShortDateFormat = "dd.mm.yy";
    } else if (b >= 13 && a >= 0 && a < 13) {
      if (h.DatShortDateFormat == "dd.mm.yy") agree = false;
      h.DatShortDateFormat = "mm.dd.yy";
    }
  }
  // Columns.
  int c = static_cast<int>(std::count(line.begin(), line.end(), h.FieldSeparator));
  // A separate time column adds one separator, which is taken off so that both forms count alike.
  // "1 25.03.20 12:00:00 5.3 7.1" has four blanks, leaving c = 3 and so two channels.
  if (!h.DateAndTimeTogether) --c;
  if (c != h.NrOfChannels + 1) agree = false;
  h.NrOfChannels = static_cast<int16_t>(std::clamp(c - 1, 0, 255));
  // Decimal separator, when no null text hides it.
  if (line.find('_') == std::string_view::npos) {
    if (line.find(',') != std::string_view::npos) {
      if (h.DatDecimalSeparator != ',') agree = false;
      h.DatDecimalSeparator = ',';
    } else if (h.DatDecimalSeparator != '.') {
      agree = false;
    }
  }
  return agree;
}

int ModelFromFileName(std::string_view path, const DataEnvironment& env) {
  std::string_view name = path;
  if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string upper(name);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // With current model 19 and a V in the name, every model counts as a match. In a list of two or
  // more models none is then the only one, and the result stays 19.
  const bool everyWithV = env.currentModel == 19 && upper.find('V') != std::string::npos;
  int matches = 0, found = env.currentModel;
  for (size_t m = 0; m < env.models.size(); ++m) {
    // An empty letter text must be skipped because it would be found in any name. The letters are
    // compared as stored with the upper-cased name.
    const std::string& letter = env.models[m].letter;
    if (everyWithV || (!letter.empty() && upper.find(letter) != std::string::npos)) {
      ++matches;
      found = static_cast<int>(m);
    }
  }
  return matches == 1 ? found : env.currentModel;
}

bool IsGmtChart(int type, int kindNumber) {
  // This test comes first, so these models are drawn as GMT charts even for kind number 11.
  if (IsQbxTiltModel(type)) return true;
  return ChartsInGmt(type) && kindNumber != 11;
}

namespace {

// The axes and the axis of every series that a legacy file's layout gives.
class LegacyLayout {
 public:
  // Keeps references to the data set and the title rows, so both must outlive the layout. The map
  // starts at 0, which leaves a series that no layout mentions on axis 0.
  LegacyLayout(TDataOld& data, TChTType& rows, int seriesCount)
      : data_(data), rows_(rows), map_(static_cast<size_t>(std::max(seriesCount, 0)), 0) {}

  // Sets the first entries of the map; entries beyond the file's channels are left out.
  void Map(std::initializer_list<int> axes) {
    size_t i = 0;
    for (int a : axes) {
      if (i >= map_.size()) break;
      map_[i++] = a;
    }
  }
  void SetMapEntry(size_t i, int axis) {
    if (i < map_.size()) map_[i] = axis;
  }
  void AxisFromRow(int id, int row) { AxisFromRow(id, row, rows_[static_cast<size_t>(row)].C); }
  void AxisFromRow(int id, int row, const std::string& caption) {
    const TChT& r = rows_[static_cast<size_t>(row)];
    // The axis is added at once with the row's present colour and caption; later changes to the
    // row reach only the series entries.
    data_.AddMeta_Axis(id, caption, LineColour(r.L), r.I);
  }
  void AxisWithColour(int id, const std::string& caption, int colour) {
    data_.AddMeta_Axis(id, caption, LineColour(colour), false);
  }
  // Called after the axes are added, so the axes keep the former captions while the series entries
  // get T in place of C.
  void TitlesAsCaptions(int lastRow) {
    for (int k = 0; k <= lastRow; ++k) rows_[static_cast<size_t>(k)].C = rows_[static_cast<size_t>(k)].T;
  }
  size_t Size() const { return map_.size(); }
  void Resize(size_t n) { map_.resize(n, 0); }
  int At(size_t i) const { return map_[i]; }

 private:
  TDataOld& data_;
  TChTType& rows_;
  std::vector<int> map_;
};

// Adds axes by trend number. seriesCount is also an output, and n holds its value on entry. An
// unlisted trend number adds no axis.
void GmtLayout(LegacyLayout& L, TChTType& rows, const LegacyInputs& in, int& seriesCount) {
  const int n = seriesCount;
  switch (in.trendNr) {
    case 1:
    case 20:
      if (n == 1) {
        L.AxisFromRow(0, 0);
      } else if (n == 2) {
        L.Map({0, 1});
        L.AxisFromRow(0, 0), L.AxisFromRow(1, 1);
      } else if (n == 3) {
        L.Map({0, 1, 2});
        L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2);
      } else if (n == 4) {
        L.Map({0, 1, 2, 2});
        L.AxisFromRow(0, 0), L.AxisFromRow(1, 1);
        L.AxisFromRow(2, 2, IsPitchRollModel(in.type) ? "Angle (°)" : "Heading (°)");
      } else {
        // No channels or more than four: one axis without caption, on which the untouched map
        // leaves every series.
        L.AxisWithColour(0, "", 1);
      }
      break;
    case 2:
      L.Map({0, 1, 1});
      L.AxisFromRow(0, 0);
      // Drops the first two characters of the caption, so "X-Tilt" would become "Tilt"; a caption
      // of two or fewer characters gives an empty one.
      L.AxisFromRow(1, 1, rows[1].C.size() > 2 ? rows[1].C.substr(2) : std::string());
      break;
    case 3:
      L.Map({0, 1, 2, 2, 2});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2, "Angle (°)");
      break;
    case 4:
      L.Map({0, 1, 2, 2, 2, 3});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2, "Unity Scaled Values");
      // Colour and flag come from row 5 because series 5 is the first one mapped to this axis.
      L.AxisFromRow(3, 5, "Relative values");
      break;
    case 5:
      L.Map({0, 1, 2, 2, 2, 3, 3});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2, "Angle (°)");
      L.AxisFromRow(3, 5, "Compass");
      break;
    case 6:
    case 7: {
      L.Map({0, 1, 2, 2, 2});
      // The map grows with the channel count. Nine channels give 0, 1, 2, 2, 2, 3, 3, 3, 4; with
      // six, the entry for series 6 is ignored because it lies outside the map.
      if (n > 5) L.SetMapEntry(5, 3), L.SetMapEntry(6, 3);
      if (n > 7) L.SetMapEntry(7, 3);
      if (n == 9) L.SetMapEntry(8, 4);
      const bool six = in.trendNr == 6;
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1);
      L.AxisFromRow(2, 2, six ? "Angle (°)" : "Unity Scaled values");
      if (n > 5) L.AxisFromRow(3, 5, six ? "Compass" : "Relative values");
      if (n == 9) L.AxisFromRow(4, 8, "Mag.vec(nT)");
      break;
    }
    case 8:
    case 9:
      L.Map({0, 1, 1, 1});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1);
      L.TitlesAsCaptions(3);
      break;
    case 11:
      L.Map({0, 1, 2, 3, 4});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2, "Cond");
      L.AxisFromRow(3, 3), L.AxisFromRow(4, 4);
      break;
    case 22:
    case 23:
      // The layout has six columns whatever the file's channel count. The resize must precede Map,
      // which drops entries beyond the present size.
      seriesCount = 6;
      L.Resize(6);
      L.Map({0, 0, 0, 1, 1, 1});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 3);
      L.TitlesAsCaptions(5);
      break;
    case 90: {
      L.Map({0, 0, 0, 1, 1, 1, 2, 2});
      L.AxisWithColour(0, rows[0].C, 3);
      L.AxisWithColour(1, rows[3].C, 1);
      L.AxisWithColour(2, rows[6].C, 7);
      L.TitlesAsCaptions(7);
      // Entries 0, 3 and 6 are 3, 1 and 7, the axis colours used above, so each axis matches its
      // first series.
      static constexpr std::array<uint8_t, 8> kColours = {3, 4, 5, 1, 2, 6, 7, 8};
      for (size_t k = 0; k < kColours.size(); ++k) rows[k].L = kColours[k];
      break;
    }
    default: break;
  }
}

void PlainLayout(LegacyLayout& L, TChTType& rows, const LegacyInputs& in) {
  switch (in.channels) {
    case 1: L.AxisFromRow(0, 0); break;
    case 2:
      // The colours are changed before the axes read the rows, so axis and series agree.
      if (in.trendNr == 20) rows[0].L = 2, rows[1].L = 9;
      if (in.trendNr == 21) rows[0].L = 3, rows[1].L = 9;
      L.Map({0, 1});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1);
      break;
    case 3:
      L.Map({0, 1, 2});
      L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2);
      break;
    case 4:
      if (IsTwoAxisModel(in.type)) {
        // The third and fourth series share axis 2, which takes its caption and colour from row 2.
        L.Map({0, 1, 2, 2});
        L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2);
      } else {
        L.Map({0, 1, 2, 3});
        L.AxisFromRow(0, 0), L.AxisFromRow(1, 1), L.AxisFromRow(2, 2), L.AxisFromRow(3, 3);
      }
      break;
    default: break;
  }
}

}  // namespace

void Legacy(TDataOld& data, const LegacyInputs& in) {
  // A working copy: the layouts change captions and colours without touching the caller's inputs.
  TChTType rows = in.chartTitles;
  int seriesCount = std::clamp(in.channels, 0, 255);
  data.SetSeriesCount(seriesCount);
  data.SetArrays(DataEnvironment::IsRowLimitedModel(data.Environment().currentModel) ? 11000 : 1024);
  data.AddMeta_Chart(in.chartCaption, in.chartSubTitle);
  data.AddMeta_Recorder(in.sequence, in.type, in.serial);
  if (in.showPu)
    data.AddMeta_PuSettings(in.tempLimit, in.pu, in.puTime,
                            in.showCo2 ? "Maximum Co2 (g/l): " + in.maxCo2 : std::string());
  data.AddMeta_HistogramSetting(in.histogramSetting == 1 ? LegacyHistogramSettingOf(in.type) : 0);

  LegacyLayout layout(data, rows, seriesCount);
  if (in.gmtChart)
    GmtLayout(layout, rows, in, seriesCount);
  else
    PlainLayout(layout, rows, in);
  // A layout of a fixed number of columns sizes the set before its rows come: a row with fewer
  // values leaves the columns it lacks empty, values beyond them are not kept.
  if (seriesCount != data.SeriesCount()) data.SetSeriesCount(seriesCount);

  // Nine title rows serve nine channels; further series reuse the last row.
  for (int e = 0; e < seriesCount; ++e) {
    const TChT& r = rows[static_cast<size_t>(std::min(e, 8))];
    // The map lookup has no range check. It holds because the map is created with seriesCount
    // entries, and the layout that changes the count resizes the map to match.
    data.AddMeta_Series(e, r.C, LineColour(r.L), layout.At(static_cast<size_t>(e)), r.T, r.N);
  }
}

}  // namespace velmora
