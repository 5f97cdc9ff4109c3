// Production > OnLineRefMeter from the main window, offscreen: the live chart of one series "T"
// whose ticks the test drives; no recorder, no file, and no value invented while the reference
// value is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QLineEdit>
#include <QMenu>

#include <filesystem>
#include <optional>

#include "data/data_environment.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "devices/ui/online_ref_meter.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RefMeterTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }
};

bool AnyOnlineFile(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ONL" || ext == ".ONB" || ext == ".DAD") return true;
  }
  return false;
}

TEST_F(RefMeterTest, ChartsTheReferenceValueAtEachTickWithoutRecorderOrFiles) {
  window->action(MenuId::ProductionRefMeter)->trigger();
  auto* meter = window->mdiArea()->findChild<TOnlRefMeters*>();
  ASSERT_NE(meter, nullptr) << ::testing::PrintToString(asked);
  EXPECT_TRUE(meter->TimerActive());
  EXPECT_TRUE(gDataEnvironment().dataNullFlag);
  EXPECT_TRUE(window->menu(MenuId::Recorder)->isEnabled()) << "the Recorder menu is left alone";
  TData& unit = meter->Unit();
  ASSERT_EQ(unit.SeriesCount(), 1);
  EXPECT_EQ(unit.GetSeries(0).FCaption, "T");
  EXPECT_EQ(unit.GetSeries(0).FColumnCaption, "T");
  EXPECT_EQ(unit.GetSeries(0).FDecimals, 2);
  EXPECT_EQ(unit.GetSeries(0).FColor, TColor(255));

  // Before any value is set the row holds no number, not a made-up 0.
  meter->Timer1Timer();
  ASSERT_EQ(unit.DataCount(), 1);
  EXPECT_TRUE(unit.IsNull(0, 0)) << "the data set's null mark";
  meter->SetValue("21.5");
  meter->Timer1Timer();
  meter->SetValue("warming up");
  meter->Timer1Timer();
  ASSERT_EQ(unit.DataCount(), 3);
  EXPECT_DOUBLE_EQ(unit.ReadMeas(0, 1), 21.5);
  EXPECT_TRUE(unit.IsNull(0, 2));

  QWidget* chart = meter->Chart();
  ASSERT_NE(chart, nullptr);
  const fs::path out = fs::current_path() / "screenshots" / "online";
  fs::create_directories(out);
  EXPECT_TRUE(chart->grab().save(QString::fromStdString((out / "reference-meter.png").string()), "PNG"));

  meter->ClbutClick();
  EXPECT_FALSE(gDataEnvironment().dataNullFlag);
  EXPECT_FALSE(AnyOnlineFile(dir.path())) << "no online file is created or moved aside";
}

// The user types the reference reading into the frame; each tick takes what the field holds.
// A comma serves as the decimal point; an empty or non-numeric entry gives a row without a value.
TEST_F(RefMeterTest, EachTickTakesTheReferenceValueTheUserTyped) {
  window->action(MenuId::ProductionRefMeter)->trigger();
  auto* meter = window->mdiArea()->findChild<TOnlRefMeters*>();
  ASSERT_NE(meter, nullptr) << ::testing::PrintToString(asked);
  auto* field = meter->findChild<QLineEdit*>(QStringLiteral("ReferenceValue"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isVisibleTo(meter));
  struct Typed {
    const char* text;
    std::optional<double> value;
  };
  const Typed typed[] = {{"21.5", 21.5}, {" 19,25 ", 19.25}, {"", std::nullopt}, {"n/a", std::nullopt}, {"-2", -2.0}};
  for (const Typed& t : typed) {
    field->clear();
    field->insert(QString::fromUtf8(t.text));  // as typed
    meter->Timer1Timer();
  }
  TData& unit = meter->Unit();
  ASSERT_EQ(unit.DataCount(), int(std::size(typed)));
  for (int row = 0; row < unit.DataCount(); ++row) {
    if (typed[row].value)
      EXPECT_DOUBLE_EQ(unit.ReadMeas(0, row), *typed[row].value) << typed[row].text;
    else
      EXPECT_TRUE(unit.IsNull(0, row)) << typed[row].text;
  }
  // A value set by the program shows in the field.
  meter->SetValue("18.75");
  EXPECT_EQ(field->text(), QStringLiteral("18.75"));
  meter->ClbutClick();
}

// A tick while the field holds no number leaves a gap: the table's cell stays empty and the
// chart's value axis spans the readings alone, 19.5 to 20.25, rather than reaching out to a
// placeholder number far above them.
TEST_F(RefMeterTest, ATickWithoutANumberLeavesAGapInTheChartAndTheTable) {
  window->action(MenuId::ProductionRefMeter)->trigger();
  auto* meter = window->mdiArea()->findChild<TOnlRefMeters*>();
  ASSERT_NE(meter, nullptr) << ::testing::PrintToString(asked);
  auto* field = meter->findChild<QLineEdit*>(QStringLiteral("ReferenceValue"));
  ASSERT_NE(field, nullptr);
  for (const char* text : {"19.5", "", "20.25", "n/a"}) {
    field->clear();
    field->insert(QString::fromUtf8(text));
    meter->Timer1Timer();
  }
  TDataChartFrame* chart = meter->Chart()->Frame();
  ASSERT_EQ(chart->TableModel()->DataRows(), 4);
  const int column = DataTableModel::kFirstDataColumn;
  // In the user's number format.
  const QChar separator = QChar::fromLatin1(window->settings().datFormat.gDatFormatSettings.decimalSeparator);
  EXPECT_EQ(chart->TableModel()->CellText(0, column), QStringLiteral("19") + separator + QStringLiteral("50"));
  EXPECT_EQ(chart->TableModel()->CellText(1, column), QString());
  EXPECT_EQ(chart->TableModel()->CellText(2, column), QStringLiteral("20") + separator + QStringLiteral("25"));
  EXPECT_EQ(chart->TableModel()->CellText(3, column), QString());
  ASSERT_EQ(chart->SeriesCount(), 1);
  bool found = false;
  const QCPRange values = chart->Series(0)->getValueRange(found);
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(values.lower, 19.5);
  EXPECT_DOUBLE_EQ(values.upper, 20.25);
  meter->ClbutClick();
}

}  // namespace
}  // namespace velmora
