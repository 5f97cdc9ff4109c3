// Production > OnLineRefMeter from the main window, offscreen: the live chart of one series "T"
// whose ticks the test drives; no recorder, no file, and no value invented while the reference
// value is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include <filesystem>

#include "data/data_environment.h"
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
  EXPECT_EQ(unit.ReadMeas(0, 0), kNullValue) << "the data set's null mark";
  meter->SetValue("21.5");
  meter->Timer1Timer();
  meter->SetValue("warming up");
  meter->Timer1Timer();
  ASSERT_EQ(unit.DataCount(), 3);
  EXPECT_DOUBLE_EQ(unit.ReadMeas(0, 1), 21.5);
  EXPECT_EQ(unit.ReadMeas(0, 2), kNullValue);

  QWidget* chart = meter->Chart();
  ASSERT_NE(chart, nullptr);
  const fs::path out = fs::current_path() / "screenshots" / "online";
  fs::create_directories(out);
  EXPECT_TRUE(chart->grab().save(QString::fromStdString((out / "reference-meter.png").string()), "PNG"));

  meter->ClbutClick();
  EXPECT_FALSE(gDataEnvironment().dataNullFlag);
  EXPECT_FALSE(AnyOnlineFile(dir.path())) << "no online file is created or moved aside";
}

}  // namespace
}  // namespace velmora
