// Chart templates through the chart's "Templates" button, offscreen: names, the description
// file, a look saved on one chart and loaded onto another without touching its data.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "core/date_time.h"
#include "core/message_box.h"
#include "data/chart_template.h"
#include "data/ui/chart_templates_dialog.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/series_plottable.h"
#include "memory_chart_data.h"
#include "qt_app.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A folder for one test, named after the process and the test so that test programs running side
// by side do not share it. current_test_info() is null outside a running test, so create one only
// in a test body or as a fixture member.
struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("velmora_templates_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder of the same name may remain from a run that was cut short; its templates would
    // shift the numbers that the tests expect.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

std::string Read(const fs::path& p) {
  // Binary mode keeps the CR LF pairs and bytes above 0x7F as they are on disk. A file that cannot
  // be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A recorder of type ordinal 7 (the eighth type) with `series` series.
struct TypeSevenData : test::MemoryChartData {
  // Template names start with this ordinal plus one, hence the 8 in 8_3-1.sct.
  int RecorderType() const override { return 7; }
};

// Builds a shown chart with `series` series, at most three because names and axes have three
// entries. The value at row r of series i is offset + r * (i + 1), so row 10 of series 1 with
// offset 100 is 120. A different offset gives a second chart data of its own. Row 4 of series 0 is
// null.
std::unique_ptr<TDataChartFrame> Chart(int series, double offset) {
  auto data = std::make_unique<TypeSevenData>();
  data->axes = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, true}, {"Salinity", 0x008000, false}};
  const char* names[] = {"Temp", "Depth", "Sal"};
  for (int i = 0; i < series; ++i) data->series.push_back({names[i], 0x0000FF, i, names[i], 2});
  const TDateTime start = EncodeDateTime({2026, 5, 10}, {8, 0, 0});
  for (int r = 0; r < 30; ++r) {
    std::vector<double> values;
    for (int i = 0; i < series; ++i) values.push_back(r == 4 && i == 0 ? NAN : offset + r * (i + 1));
    data->Add(start + r / 1440.0, values);
  }
  auto frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
  frame->resize(1000, 600);
  frame->show();
  frame->FormShow();
  QApplication::processEvents();
  return frame;
}

// The data the chart shows: every point of every series with its null mark.
std::vector<std::string> Points(const TDataChartFrame& frame) {
  // Points are compared as text, because a NaN compared as a number is not equal even to itself.
  // The six decimals of to_string still tell rows apart: one minute is about 0.000694 days.
  std::vector<std::string> points;
  for (int s = 0; s < frame.SeriesCount(); ++s) {
    const SeriesView& v = frame.Series(s)->View();
    for (int p = 0; p < v.count; ++p)
      points.push_back(std::to_string(s) + ":" + std::to_string(v.X(p)) + "=" + std::to_string(v.Y(p)) +
                       (v.IsNull(p) ? " null" : ""));
  }
  return points;
}

class ChartTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application must exist before a test creates its first widget. The template folder and
    // the message boxes are global settings, pointed here at the temporary folder and at scripted
    // answers.
    test::App();
    SetTemplateProgramFolder(dir.path);
    SetMessageBoxService(boxes);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the global settings let go of
    // the boxes and the folder while both still exist.
    SetMessageBoxService(nullptr);
    SetTemplateProgramFolder({});
  }
  // Presses "Templates" on the chart and works the dialog with `work`.
  void Templates(TDataChartFrame& chart, const std::function<void(TGMTChartTemplates&)>& work) {
    // The handler takes the place of showing the dialog and runs within trigger(), so what `work`
    // stores in the caller's variables can be read once this returns. It stays set on the chart
    // until the next call replaces it.
    chart.CommandDialogs().showTemplates = work;
    QAction* button = chart.findChild<QAction*>(QStringLiteral("TemplatesButton"));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(button, nullptr);
    button->trigger();
  }
  // Saves the chart's look with a description.
  void Save(TDataChartFrame& chart, const QString& description) {
    Templates(chart, [&](TGMTChartTemplates& d) {
      // Stands in for the question about the description: it notes the file name offered, fills in
      // the text, and returns true to accept.
      d.askDescription = [&](const QString& name, QString& text) {
        offered.push_back(name);
        text = description;
        return true;
      };
      d.SaveButton->click();
    });
  }
  fs::path Gmt() const { return dir.path / "Templates" / "GMT"; }

  TempDir dir;
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
  std::vector<QString> offered;
};

TEST_F(ChartTemplatesTest, SavedTemplatesAreNamedByTypeSeriesCountAndTheFirstFreeNumber) {
  auto chart = Chart(3, 0);
  chart->BottomAxisPreFix = "Measurement time:";
  Save(*chart, QString::fromUtf8("Harbour look °C"));
  // 8 is the recorder type 7 plus one, 3 the number of series, and 1 the first free number.
  EXPECT_EQ(offered, std::vector<QString>{"8_3-1.sct"});
  ASSERT_TRUE(fs::exists(Gmt() / "8_3-1.sct"));
  // The degree sign is the single byte B0, not the two bytes of UTF-8. The literal is split after
  // it because a following C would be read as another hex digit. The second line of the file is
  // the chart's time-axis prefix.
  EXPECT_EQ(Read(Gmt() / "8_3-1.desc"),
            "Harbour look \xB0"
            "C\r\nMeasurement time:\r\n");
  // With numbers 1 and 3 taken, the next save takes 2.
  fs::copy_file(Gmt() / "8_3-1.sct", Gmt() / "8_3-3.sct");
  Save(*chart, "second");
  EXPECT_EQ(offered.back(), "8_3-2.sct");
  EXPECT_TRUE(fs::exists(Gmt() / "8_3-2.desc"));
  // A chart of the same type with two series lists none of them.
  std::ofstream(Gmt() / "8_2-1.sct") << "x";
  // The file 8_2-1.sct holds no real template: the list goes by the name alone and reads no
  // contents.
  auto two = Chart(2, 0);
  QStringList listed;
  Templates(*two, [&](TGMTChartTemplates& d) {
    for (int i = 0; i < d.TemplateListBox->count(); ++i) listed << d.TemplateListBox->item(i)->text();
  });
  EXPECT_EQ(listed, QStringList{"8_2-1.sct"});
}

TEST_F(ChartTemplatesTest, ALookSavedOnOneChartIsLoadedOntoAnotherWithoutChangingItsData) {
  auto first = Chart(3, 0);
  // One change of each kind, pen, series name, axis title, hidden series and prefix, so that each
  // can be looked for on the second chart.
  first->Series(1)->setPen(QPen(QColor(0x12, 0x34, 0x56), 2, Qt::DashLine));
  first->Series(0)->setName("Water temperature");
  first->CustomAxis(0)->setLabel("Water (°C)");
  first->SetSeriesActive(2, false);
  first->BottomAxisPreFix = "Logged:";
  Save(*first, "Mooring");

  // With an offset of 100 the values differ from those of the first chart, so data carried over
  // with the look would show up in Points.
  auto second = Chart(3, 100);
  const std::vector<std::string> before = Points(*second);
  QString description;
  Templates(*second, [&](TGMTChartTemplates& d) {
    EXPECT_FALSE(d.LoadButton->isEnabled());
    EXPECT_FALSE(d.DeleteButton->isEnabled());
    ASSERT_EQ(d.TemplateListBox->count(), 1);
    d.SelectTemplate(0);
    EXPECT_TRUE(d.LoadButton->isEnabled());
    description = d.DescriptionLabel->text();
    d.LoadButton->click();
    d.Button1->click();
  });
  EXPECT_EQ(description, "Description: Mooring");
  // The prefix comes from the description file as soon as the template is selected; the checks
  // below concern the look that "Load" applies.
  EXPECT_EQ(second->BottomAxisPreFix, "Logged:");
  EXPECT_EQ(second->Series(0)->name(), "Water temperature");
  EXPECT_EQ(second->Series(1)->pen().color(), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(second->Series(1)->pen().style(), Qt::DashLine);
  EXPECT_EQ(second->CustomAxis(0)->label(), QString::fromUtf8("Water (°C)"));
  EXPECT_FALSE(second->IsSeriesActive(2));
  EXPECT_TRUE(second->IsSeriesActive(0));
  // Every point stays, the null point of series 0 included.
  EXPECT_EQ(Points(*second), before);
}

// Choosing with the arrow keys, without a click, enables "Load" and shows the description.
TEST_F(ChartTemplatesTest, ATemplateChosenWithTheKeysCanBeLoaded) {
  auto chart = Chart(3, 0);
  Save(*chart, "first");
  Save(*chart, "second");
  bool loadEnabled = false;
  QString description;
  Templates(*chart, [&](TGMTChartTemplates& d) {
    d.show();
    d.TemplateListBox->setFocus();
    ASSERT_EQ(d.TemplateListBox->count(), 2);
    // Two presses end on row 1 whether the list starts without a current row or on row 0, since
    // Down on the last row stays there.
    for (int press = 0; press < 2; ++press) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QApplication::sendEvent(d.TemplateListBox, &down);
    }
    ASSERT_EQ(d.TemplateListBox->currentRow(), 1) << "the keys moved to the second template";
    loadEnabled = d.LoadButton->isEnabled();
    description = d.DescriptionLabel->text();
    d.Button1->click();
  });
  EXPECT_TRUE(loadEnabled);
  EXPECT_EQ(description, "Description: second");
}

TEST_F(ChartTemplatesTest, SelectingATemplateSetsThePrefixHandedBack) {
  fs::create_directories(Gmt());
  auto chart = Chart(3, 0);
  Save(*chart, "full");
  // Overwrites the description file with one that lacks the second line. Selecting the template
  // then sets an empty prefix, even though "Load" is not pressed.
  std::ofstream(Gmt() / "8_3-1.desc", std::ios::binary) << "only a description\r\n";
  chart->BottomAxisPreFix = "Measurement time:";
  Templates(*chart, [&](TGMTChartTemplates& d) {
    d.SelectTemplate(0);
    EXPECT_EQ(d.DescriptionLabel->text(), "Description: only a description");
  });
  EXPECT_EQ(chart->BottomAxisPreFix, "");
  // Without a description file the prefix is left as it is.
  fs::remove(Gmt() / "8_3-1.desc");
  // A value other than the empty one left by the step above, so that an untouched prefix can be
  // told from a cleared one.
  chart->BottomAxisPreFix = "Kept:";
  Templates(*chart, [&](TGMTChartTemplates& d) {
    d.SelectTemplate(0);
    EXPECT_EQ(d.DescriptionLabel->text(), "Description: ");
  });
  EXPECT_EQ(chart->BottomAxisPreFix, "Kept:");
}

TEST_F(ChartTemplatesTest, DeleteAsksThenRemovesBothFiles) {
  auto chart = Chart(3, 0);
  Save(*chart, "gone soon");
  // The answers are used up in order: the first click on "Delete" gets No and keeps the entry, the
  // second gets Yes.
  boxes->Script({IDNO, IDYES});
  Templates(*chart, [&](TGMTChartTemplates& d) {
    d.SelectTemplate(0);
    d.DeleteButton->click();  // answered No
    EXPECT_EQ(d.TemplateListBox->count(), 1);
    d.DeleteButton->click();  // answered Yes
    EXPECT_EQ(d.TemplateListBox->count(), 0);
    EXPECT_FALSE(d.LoadButton->isEnabled());
    EXPECT_FALSE(d.DeleteButton->isEnabled());
    EXPECT_EQ(d.DescriptionLabel->text(), "Description: ");
  });
  const auto asked = boxes->Presented();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "Are you sure you want to delete 8_3-1.sct ?");
  EXPECT_FALSE(fs::exists(Gmt() / "8_3-1.sct"));
  EXPECT_FALSE(fs::exists(Gmt() / "8_3-1.desc"));
}

TEST_F(ChartTemplatesTest, AForeignTemplateFileIsRefusedAndTheChartKeepsItsLook) {
  fs::create_directories(Gmt());
  // The name fits a chart of this type with three series, so the file is listed and can be
  // selected. It is refused for its contents, and only when "Load" is pressed.
  std::ofstream(Gmt() / "8_3-1.sct", std::ios::binary) << "TPF0\x0bTChartTemplate";
  auto chart = Chart(3, 0);
  const QString name = chart->Series(0)->name();
  Templates(*chart, [&](TGMTChartTemplates& d) {
    d.SelectTemplate(0);
    d.LoadButton->click();
  });
  const auto asked = boxes->Presented();
  // Exactly one message: selecting a template that has no description file raises none.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "8_3-1.sct is not a chart template of this program.");
  EXPECT_EQ(chart->Series(0)->name(), name);
}

TEST(ChartTemplateFile, ReadsBackWhatWasWritten) {
  TempDir dir;
  ChartLook look;
  look.titleFont = "Arial,12";
  look.bottom = {"", 0x808080, false, true, false, true, false, 0, 46000.5};
  // The tab here and the backslash in the series title below must come back unchanged from the
  // text written to the file.
  look.axes = {{"Tab\there", 0xFF, true, false, false, false, true, -1.25, 3}};
  look.series = {{"Line\\one", 0xABCDEF, 1.5, 2, false, 0}};
  WriteChartTemplate(dir.path / "t.sct", look);
  const ChartLook back = ReadChartTemplate(dir.path / "t.sct");
  EXPECT_EQ(back.titleFont, "Arial,12");
  // 46000.5, -1.25 and 1.5 are exact in binary, so plain equality is right here and fails if
  // writing drops digits.
  EXPECT_EQ(back.bottom.max, 46000.5);
  EXPECT_FALSE(back.bottom.automatic);
  ASSERT_EQ(back.axes.size(), 1u);
  EXPECT_EQ(back.axes[0].title, "Tab\there");
  EXPECT_EQ(back.axes[0].min, -1.25);
  EXPECT_TRUE(back.axes[0].inverted);
  ASSERT_EQ(back.series.size(), 1u);
  EXPECT_EQ(back.series[0].title, "Line\\one");
  EXPECT_EQ(back.series[0].color, 0xABCDEFu);
  EXPECT_EQ(back.series[0].width, 1.5);
  EXPECT_FALSE(back.series[0].visible);
}

}  // namespace
}  // namespace velmora
