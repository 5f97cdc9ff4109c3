// The wait window from the GUI thread and from a worker.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <thread>

#include "data/ui/wait_window.h"
#include "qt_app.h"

namespace velmora {
namespace {

TEST(WaitWindow, StepsOnTheGuiThreadActAtOnce) {
  test::App();
  TMF mf;
  mf.ExecuteUpdLine(100);  // before the caption: the count shows in a hidden window
  EXPECT_FALSE(mf.isVisible());
  EXPECT_EQ(mf.Line->text(), "100");
  mf.SetNumberOfMeasurements(50);
  mf.ExecuteShowConMes("Moving data to graph");
  EXPECT_TRUE(mf.isVisible());
  EXPECT_EQ(mf.ConMes->text(), "Moving data to graph");
  EXPECT_FALSE(mf.Line->isVisible());
  EXPECT_EQ(mf.ProgressBar1->maximum(), 50);
  mf.ExecuteUpdLine(80);  // above the maximum: the bar stays full
  EXPECT_EQ(mf.ProgressBar1->value(), 50);
  mf.ExecuteCloseMes();
  EXPECT_TRUE(mf.Fine->isVisible());
  EXPECT_TRUE(mf.btnOK->isVisible());
  mf.btnOK->click();
  EXPECT_FALSE(mf.isVisible());
}

TEST(WaitWindow, AWorkerQueuesItsStepsAndOnlyTheLastCountShows) {
  test::App();
  TMF mf;
  mf.ExecuteShowLoadMes();
  std::thread worker([&] {
    mf.ExecuteUpdLine(10);
    mf.ExecuteUpdLine(20);
  });
  worker.join();
  EXPECT_EQ(mf.Line->text(), "0");  // nothing shown until the GUI thread runs
  QCoreApplication::processEvents();
  EXPECT_EQ(mf.Line->text(), "20");
  std::thread closer([&] { mf.ExecuteClose(); });
  closer.join();
  QCoreApplication::processEvents();
  EXPECT_FALSE(mf.isVisible());
}

}  // namespace
}  // namespace velmora
