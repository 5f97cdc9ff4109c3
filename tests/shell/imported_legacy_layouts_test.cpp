// Data files of the numbered style (no "##" lines) opened through File > Import: their axes and
// series come from the trend type number ("#30"), the recorder named by "#1" and the channel
// count, with the default channel titles. Every layout other than trends 2 and 4, each expected
// value worked out by hand from the layout tables and the default titles:
//
//   row  axis caption       column        decimals  colour
//   0    Temperature(°C)    Temp.(°C)     3         1 red      $0000FF
//   1    Pressure(bar)      Press(bar)    2         2 blue     $FF0000
//   2    Salinity()         Salt()        2         3 green    $008000
//   3    Tilt angle(°)      Tilt(°)       1         4          $404080
//   4    Tilt angle(°)      Tilt-Z(°)     1         5          $FF0080
//   5    Compass(°)         Heading(°)    1         6          $4080FF
//   6    Compass(°)         4point(°)     1         7          $FF80FF
//   7    Compass(°)         Dip Angle(°)  1         8 olive    $008080
//   8    Mag.vec(nT)        Mag.vec(nT)   1         9 black    $000000
//
// The QBX tilt (letter H, model 14) charts in GMT and takes the trend number's layout; the
// Vessa (M, model 2) and the pitch-and-roll recorder (X, model 9) take the layout of their
// channel count.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "data/chart_data.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace imported_legacy_layouts {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kColour4 = 0x404080, kColour5 = 0xFF0080,
                   kColour6 = 0x4080FF, kColour7 = 0xFF80FF, kOlive = 0x008080, kBlack = 0x000000;

struct AxisSeen {
  std::string caption;
  uint32_t colour = 0;
  bool operator==(const AxisSeen&) const = default;
};

struct SeriesSeen {
  std::string caption;
  uint32_t colour = 0;
  int axis = 0;
  std::string column;
  int decimals = 0;
  bool operator==(const SeriesSeen&) const = default;
};

void PrintTo(const AxisSeen& a, std::ostream* os) { *os << "{" << a.caption << ", " << std::hex << a.colour << "}"; }
void PrintTo(const SeriesSeen& s, std::ostream* os) {
  *os << "{" << s.caption << ", " << std::hex << s.colour << std::dec << ", axis " << s.axis << ", " << s.column
      << ", " << s.decimals << "}";
}

const AxisSeen kTemperatureAxis{"Temperature(°C)", kRed};
const AxisSeen kPressureAxis{"Pressure(bar)", kBlue};

// The default title row `row` as a series on `axis`.
SeriesSeen Row(int row, int axis) {
  static const SeriesSeen kRows[] = {
      {"Temperature(°C)", kRed, 0, "Temp.(°C)", 3}, {"Pressure(bar)", kBlue, 0, "Press(bar)", 2},
      {"Salinity()", kGreen, 0, "Salt()", 2},       {"Tilt angle(°)", kColour4, 0, "Tilt(°)", 1},
      {"Tilt angle(°)", kColour5, 0, "Tilt-Z(°)", 1}, {"Compass(°)", kColour6, 0, "Heading(°)", 1},
      {"Compass(°)", kColour7, 0, "4point(°)", 1},  {"Compass(°)", kOlive, 0, "Dip Angle(°)", 1},
      {"Mag.vec(nT)", kBlack, 0, "Mag.vec(nT)", 1},
  };
  SeriesSeen s = kRows[row];
  s.axis = axis;
  return s;
}

// Rows 0.. on the axes of `map`, in order.
std::vector<SeriesSeen> Rows(std::initializer_list<int> map) {
  std::vector<SeriesSeen> series;
  int row = 0;
  for (int axis : map) series.push_back(Row(row++, axis));
  return series;
}

// Rows whose column title became their caption, with the colours of `colours`.
std::vector<SeriesSeen> TitledRows(std::initializer_list<int> map, std::vector<uint32_t> colours = {}) {
  std::vector<SeriesSeen> series = Rows(map);
  for (size_t i = 0; i < series.size(); ++i) {
    series[i].caption = series[i].column;
    if (i < colours.size()) series[i].colour = colours[i];
  }
  return series;
}

struct LayoutCase {
  const char* name;
  const char* letter;  // the recorder's serial letter in "#1"
  int trend;
  int channels;
  std::vector<AxisSeen> axes;
  std::vector<SeriesSeen> series;
  int histogram;
};

std::vector<LayoutCase> LayoutCases() {
  const AxisSeen salinity{"Salinity()", kGreen}, angle{"Angle (°)", kGreen}, compass{"Compass", kColour6};
  return {
      // GMT charts (the QBX tilt, histogram 4) by trend number.
      {"T1N1", "H", 1, 1, {kTemperatureAxis}, Rows({0}), 4},
      {"T20N2", "H", 20, 2, {kTemperatureAxis, kPressureAxis}, Rows({0, 1}), 4},
      {"T1N3", "H", 1, 3, {kTemperatureAxis, kPressureAxis, salinity}, Rows({0, 1, 2}), 4},
      {"T1N4", "H", 1, 4, {kTemperatureAxis, kPressureAxis, {"Heading (°)", kGreen}}, Rows({0, 1, 2, 2}), 4},
      {"T1N5", "H", 1, 5, {{"", kRed}}, Rows({0, 0, 0, 0, 0}), 4},
      {"T3N5", "H", 3, 5, {kTemperatureAxis, kPressureAxis, angle}, Rows({0, 1, 2, 2, 2}), 4},
      {"T5N7", "H", 5, 7, {kTemperatureAxis, kPressureAxis, angle, compass}, Rows({0, 1, 2, 2, 2, 3, 3}), 4},
      {"T6N9",
       "H",
       6,
       9,
       {kTemperatureAxis, kPressureAxis, angle, compass, {"Mag.vec(nT)", kBlack}},
       Rows({0, 1, 2, 2, 2, 3, 3, 3, 4}),
       4},
      {"T7N6",
       "H",
       7,
       6,
       {kTemperatureAxis, kPressureAxis, {"Unity Scaled values", kGreen}, {"Relative values", kColour6}},
       Rows({0, 1, 2, 2, 2, 3}),
       4},
      {"T8N4", "H", 8, 4, {kTemperatureAxis, kPressureAxis}, TitledRows({0, 1, 1, 1}), 4},
      {"T9N4", "H", 9, 4, {kTemperatureAxis, kPressureAxis}, TitledRows({0, 1, 1, 1}), 4},
      {"T11N5",
       "H",
       11,
       5,
       {kTemperatureAxis, kPressureAxis, {"Cond", kGreen}, {"Tilt angle(°)", kColour4}, {"Tilt angle(°)", kColour5}},
       Rows({0, 1, 2, 3, 4}),
       4},
      {"T22N6", "H", 22, 6, {kTemperatureAxis, {"Tilt angle(°)", kColour4}}, TitledRows({0, 0, 0, 1, 1, 1}), 4},
      {"T23N6", "H", 23, 6, {kTemperatureAxis, {"Tilt angle(°)", kColour4}}, TitledRows({0, 0, 0, 1, 1, 1}), 4},
      {"T90N8",
       "H",
       90,
       8,
       {{"Temperature(°C)", kGreen}, {"Tilt angle(°)", kRed}, {"Compass(°)", kColour7}},
       TitledRows({0, 0, 0, 1, 1, 1, 2, 2}, {kGreen, kColour4, kColour5, kRed, kBlue, kColour6, kColour7, kOlive}),
       4},
      // A trend number of no layout: no axes, every series on axis 0.
      {"T12N2", "H", 12, 2, {}, Rows({0, 0}), 4},
      // Trends 22 and 23 chart six series, whatever the channel count.
      {"T22N3", "H", 22, 3, {kTemperatureAxis, {"Tilt angle(°)", kColour4}}, TitledRows({0, 0, 0, 1, 1, 1}), 4},
      // Charts in local time (the Vessa, histogram 0; the pitch-and-roll recorder, 3) by channels.
      {"M1", "M", 1, 1, {kTemperatureAxis}, Rows({0}), 0},
      {"M2", "M", 1, 2, {kTemperatureAxis, kPressureAxis}, Rows({0, 1}), 0},
      {"M2T20",
       "M",
       20,
       2,
       {{"Temperature(°C)", kBlue}, {"Pressure(bar)", kBlack}},
       {{"Temperature(°C)", kBlue, 0, "Temp.(°C)", 3}, {"Pressure(bar)", kBlack, 1, "Press(bar)", 2}},
       0},
      {"M2T21",
       "M",
       21,
       2,
       {{"Temperature(°C)", kGreen}, {"Pressure(bar)", kBlack}},
       {{"Temperature(°C)", kGreen, 0, "Temp.(°C)", 3}, {"Pressure(bar)", kBlack, 1, "Press(bar)", 2}},
       0},
      {"M3", "M", 1, 3, {kTemperatureAxis, kPressureAxis, salinity}, Rows({0, 1, 2}), 0},
      {"X4", "X", 1, 4, {kTemperatureAxis, kPressureAxis, salinity}, Rows({0, 1, 2, 2}), 3},
      {"M4",
       "M",
       1,
       4,
       {kTemperatureAxis, kPressureAxis, salinity, {"Tilt angle(°)", kColour4}},
       Rows({0, 1, 2, 3}),
       0},
      {"M5", "M", 1, 5, {}, Rows({0, 0, 0, 0, 0}), 0},
  };
}

class ImportedLegacyLayoutsTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = false;
    ProgramSession().gConnected = false;
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Nothing);
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
  }

  // A numbered-style file: tab-separated, dates and times together, two rows of `channels`
  // values.
  static void WriteLayoutFile(const fs::path& file, const LayoutCase& c, std::string_view moreHeader = {}) {
    std::string values;
    for (int i = 0; i < c.channels; ++i) values += "\t" + std::to_string(i + 1) + ".5";
    std::ofstream(file, std::ios::binary) << "#0\tDate-time:\t04.03.2024 10:20:30\r\n"
                                             "#1\tRecorder:\t5-"
                                          << c.letter
                                          << "3001\r\n"
                                             "#2\tFile type:\t1\r\n"
                                             "#4\tChannels:\t"
                                          << c.channels
                                          << "\r\n"
                                             "#5\tField separation:\t0\r\n"
                                             "#6\tDecimal point:\t1\r\n"
                                             "#7\tDate def.:\t0\t0\r\n"
                                             "#8\tTime def.:\t0\r\n"
                                          << moreHeader << "#30\tTrend Type Number:\t" << c.trend << "\r\n"
                                          << "1\t02.01.2024 12:00:00" << values << "\r\n"
                                          << "2\t02.01.2024 12:01:00" << values << "\r\n";
  }

  // File > Import of `file`; the chart of its page, null when none opened.
  TDataChartFrame* Imported(const fs::path& file) {
    window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
      return QStringList{QString::fromStdString(file.string())};
    };
    window->action(MenuId::FileImport)->trigger();
    auto* graph = dynamic_cast<TTabularGraphForm*>(gGraphFormList().Find(file.stem().string()));
    return graph ? graph->Frame(graph->PageCount() - 1) : nullptr;
  }

  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
};

std::vector<AxisSeen> AxesOf(const velmora::ChartData& data) {
  std::vector<AxisSeen> axes;
  for (int i = 0; i < data.AxisCount(); ++i) axes.push_back({data.Axis(i).caption, data.Axis(i).color});
  return axes;
}

std::vector<SeriesSeen> SeriesOf(const velmora::ChartData& data) {
  std::vector<SeriesSeen> series;
  for (int i = 0; i < data.SeriesCount(); ++i) {
    const ChartSeriesInfo s = data.Series(i);
    series.push_back({s.caption, s.color, s.axis, s.columnCaption, s.decimals});
  }
  return series;
}

TEST_F(ImportedLegacyLayoutsTest, EachLayoutGivesTheAxesAndSeriesOfItsTable) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".DAT");
    WriteLayoutFile(file, c);
    TDataChartFrame* frame = Imported(file);
    ASSERT_NE(frame, nullptr) << (boxes->Presented().empty() ? std::string() : boxes->Presented().back().text);
    const velmora::ChartData& data = frame->Data();
    EXPECT_EQ(AxesOf(data), c.axes);
    EXPECT_EQ(SeriesOf(data), c.series);
    EXPECT_EQ(data.RowCount(), 2);
    EXPECT_EQ(data.HistogramSetting(), c.histogram);
    EXPECT_EQ(data.ChartCaption(), c.name);
  }
}

// The "#19" line gives channels 1 to 4 their line colours, one digit each in fields of their own
// as the conversion writes them: a Vessa file of four channels (axes and series from rows 0 to
// 3) drawn in the colours of the line.
TEST_F(ImportedLegacyLayoutsTest, TheLineColourLineColoursTheFourChannels) {
  struct ColourCase {
    const char* name;
    const char* line;
    std::vector<uint32_t> colours;  // palette colours of the line's digits, by hand
  };
  const std::vector<ColourCase> cases = {
      {"M3006", "#19\tLine color:\t1\t2\t6\t6\r\n", {kRed, kBlue, kColour6, kColour6}},
      {"M3007", "#19\tLine color:\t9\t3\t4\t5\r\n", {kBlack, kGreen, kColour4, kColour5}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".DAT");
    WriteLayoutFile(file, {c.name, "M", 1, 4, {}, {}, 0}, c.line);
    TDataChartFrame* frame = Imported(file);
    ASSERT_NE(frame, nullptr) << (boxes->Presented().empty() ? std::string() : boxes->Presented().back().text);
    std::vector<AxisSeen> axes = {kTemperatureAxis, kPressureAxis, {"Salinity()", 0}, {"Tilt angle(°)", 0}};
    std::vector<SeriesSeen> series = Rows({0, 1, 2, 3});
    for (size_t k = 0; k < 4; ++k) axes[k].colour = series[k].colour = c.colours[k];
    EXPECT_EQ(AxesOf(frame->Data()), axes);
    EXPECT_EQ(SeriesOf(frame->Data()), series);
  }
}

// A QBX tilt file of two channels whose header titles its channels, names a subtitle and asks
// for the six-column layout of trend 22.
void WriteTitledTrend22File(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << "#1\tRecorder:\t5-H3002\r\n"
                                           "#2\tFile type:\t1\r\n"
                                           "#4\tChannels:\t2\r\n"
                                           "#5\tField separation:\t0\r\n"
                                           "#6\tDecimal point:\t1\r\n"
                                           "#7\tDate def.:\t0\t0\r\n"
                                           "#8\tTime def.:\t0\r\n"
                                           "#9\tChannel 1:\tCond(mS)\tCond\t3\t1\r\n"
                                           "#10\tChannel 2:\tDepth(m)\tDepth\t1\t2\r\n"
                                           "#20\tSubtitle:\tPier 4\r\n"
                                           "#30\tTrend Type Number:\t22\r\n"
                                           "1\t02.01.2024 12:00:00\t1.5\t2.5\r\n";
}

// Each data file is charted by what it says itself: the channel titles, subtitle and trend
// type of the file opened before it do not carry over to a file that names none, with a
// numbered header or without any header.
TEST_F(ImportedLegacyLayoutsTest, AFileTakesNoTitlesSubtitleOrTrendOfTheFileOpenedBefore) {
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);  // two channels, as the files below
  struct Later {
    const char* name;
    std::string text;
  };
  const std::vector<Later> later = {
      // The QBX tilt charts in GMT: trend 1 with two channels.
      {"H3003.DAT",
       "#1\tRecorder:\t5-H3003\r\n#2\tFile type:\t1\r\n#4\tChannels:\t2\r\n#5\tField separation:\t0\r\n"
       "#6\tDecimal point:\t1\r\n#7\tDate def.:\t0\t0\r\n#8\tTime def.:\t0\r\n"
       "1\t02.01.2024 12:00:00\t1.5\t2.5\r\n"},
      // No header: the Vessa's two channels in the user's own format (a decimal comma).
      {"M3004.DAT", "1\t02.01.2024 12:00:00\t1,5\t2,5\r\n"},
  };
  const std::vector<AxisSeen> axes = {kTemperatureAxis, kPressureAxis};
  const std::vector<SeriesSeen> series = Rows({0, 1});
  for (const Later& next : later) {
    SCOPED_TRACE(next.name);
    const fs::path before = dir / "H3002.DAT";
    WriteTitledTrend22File(before);
    TDataChartFrame* first = Imported(before);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Data().ChartSubTitle(), "Pier 4");
    EXPECT_EQ(first->Data().SeriesCount(), 6);

    std::ofstream(dir / next.name, std::ios::binary) << next.text;
    TDataChartFrame* frame = Imported(dir / next.name);
    ASSERT_NE(frame, nullptr) << (boxes->Presented().empty() ? std::string() : boxes->Presented().back().text);
    EXPECT_EQ(AxesOf(frame->Data()), axes);
    EXPECT_EQ(SeriesOf(frame->Data()), series);
    EXPECT_EQ(frame->Data().ChartSubTitle(), "");
  }
}

}  // namespace
}  // namespace imported_legacy_layouts
}  // namespace velmora
