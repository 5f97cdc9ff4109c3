// The total flash erase window over its worker against a simulated model-12
// recorder: the page and sector lines, the window closing by itself on
// success, and Close coming back after a failure or an error of the worker.
#include <gmock/gmock.h>

#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "core/model_table.h"
#include "data/qt_app.h"
#include "link/erase_fixture.h"
#include "link/ui/total_flash_erase_form.h"
#include "window_watch.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

class TotalEraseFormTest : public RecorderOnLine {
 protected:
  // Watches for the Close button to come on; then notes the lines and presses it.
  void PressCloseWhenEnabled() {
    auto* timer = new QTimer(&form);
    QObject::connect(timer, &QTimer::timeout, &form, [this, timer] {
      if (!form.closeButton()->isEnabled()) return;
      timer->stop();
      linesAtClose = Std(form.Lines());
      visibleAtClose = form.isVisible();
      form.closeButton()->click();
    });
    timer->start(5);
  }

  QtAppFirst app;
  TETVSFForm form;
  LogWatch watch{*form.log(), form};
  std::vector<std::string> linesAtClose;
  bool visibleAtClose = false;
};

TEST_F(TotalEraseFormTest, ErasesEveryPageAndSectorAndClosesByItself) {
  Start(QBXVessaFNr, 13);
  EXPECT_TRUE(form.EraseTotalVessaF(*link));
  EXPECT_THAT(Std(form.Lines()), ElementsAre("Erasing page:\t255  Finished OK", "Erasing sector:\t15  Finished OK"));
  // Every page and sector in turn, each shown before the next.
  const auto shown = watch.LastLines();
  ASSERT_EQ(shown.size(), 254u + 1 + 15 + 1);
  EXPECT_EQ(shown.front(), "Erasing page:\t2");
  EXPECT_EQ(shown[253], "Erasing page:\t255");
  EXPECT_EQ(shown[255], "Erasing sector:\t1");
  EXPECT_EQ(watch.changesWhileHidden, 0);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.closeButton()->isEnabled());
  EXPECT_EQ(form.windowTitle(), "Erase Total Flash in Vessa-F ");
}

TEST_F(TotalEraseFormTest, AFailedEraseLeavesTheWindowOpenUntilClose) {
  Start(QBXVessaFNr);
  SlowDown(1);
  recorder->faults.corruptDataEchoAt = 1;
  std::vector<int> codes;
  form.SetStartErrorReport([&](int code) { codes.push_back(code); });
  PressCloseWhenEnabled();
  EXPECT_FALSE(form.EraseTotalVessaF(*link));
  EXPECT_TRUE(visibleAtClose);
  EXPECT_THAT(linesAtClose, ElementsAre("Erasing page:\tFault"));
  EXPECT_THAT(codes, ElementsAre(kStartErrorPageErase));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Communication Fault!", "Page Erase: Replay error"}));
  EXPECT_FALSE(form.isVisible());
}

// The start failure report cannot be written: the worker's error is told and Close still comes back.
TEST_F(TotalEraseFormTest, AnErrorOfTheWorkerStillGivesCloseBack) {
  Start(QBXVessaFNr);
  recorder->faults.corruptEchoOf = 14;
  form.SetStartErrorReport([](int) { throw std::runtime_error("Disk full"); });
  PressCloseWhenEnabled();
  EXPECT_FALSE(form.EraseTotalVessaF(*link));
  EXPECT_TRUE(visibleAtClose);
  ASSERT_FALSE(boxes->Presented().empty());
  EXPECT_EQ(boxes->Presented().back().caption, "Unhandled error occured");
  EXPECT_EQ(boxes->Presented().back().text, "Disk full");
}

// Escape and the title bar's close do nothing while Close is off.
TEST_F(TotalEraseFormTest, TheEraseCannotBeClosedWhileItRuns) {
  form.show();
  form.close();
  EXPECT_TRUE(form.isVisible());
  form.finished(kTotalFlashEraseFailed);
  QCoreApplication::sendPostedEvents(&form);
  EXPECT_TRUE(form.closeButton()->isEnabled());
  form.close();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace velmora::test
