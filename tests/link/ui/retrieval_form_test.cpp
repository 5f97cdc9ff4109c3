// The retrieval window over the retrieval worker against the simulated
// recorder, and over the worker's calls from a thread: lines and statistics in
// order, Cancel reaching the waiter, the window closing on the worker's result.
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <mutex>
#include <thread>

#include "data/qt_app.h"
#include "data/wait_progress.h"
#include "link/retrieval_fixture.h"
#include "link/ui/retrieval_form.h"
#include "window_watch.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using Field = RetrievalProgress::Field;

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

class RecordingWait : public WaitProgress {
 public:
  void SetNumberOfMeasurements(int) override {}
  void ExecuteShowConMes(const std::string& caption) override { record("show " + caption); }
  void ExecuteCloseMes() override { record("close"); }
  void ExecuteShowLoadMes() override {}
  void ExecuteUpdLine(int) override {}
  void ExecuteShowInitDBinMF() override {}
  void ExecuteClose() override {}
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Passes the worker's calls to the window; once the progress reaches
// `cancelAt`, the worker waits while the GUI thread presses Cancel.
class CancellingProgress : public RetrievalProgress {
 public:
  CancellingProgress(TRDform& form, int cancelAt) : form_(form), inner_(form.GuiUpdate()), cancelAt_(cancelAt) {}
  void Reset() override { inner_.Reset(); }
  void ShowModal() override { inner_.ShowModal(); }
  void AddLine(std::string text) override { inner_.AddLine(std::move(text)); }
  void LastLine(std::string text) override { inner_.LastLine(std::move(text)); }
  void ShowPacketStatistics(bool on) override { inner_.ShowPacketStatistics(on); }
  void SetField(Field field, std::string text) override { inner_.SetField(field, std::move(text)); }
  void SetProgress(int value) override {
    inner_.SetProgress(value);
    if (value < cancelAt_ || pressed_) return;
    pressed_ = true;
    QMetaObject::invokeMethod(
        form_.RDCancelBtn, [this] { form_.RDCancelBtn->click(); }, Qt::BlockingQueuedConnection);
  }
  void SetMaxValue(int value) override { inner_.SetMaxValue(value); }
  int GetProgress() override { return inner_.GetProgress(); }
  int GetMaxValue() override { return inner_.GetMaxValue(); }
  void SetStatusBar(std::string text, int index) override { inner_.SetStatusBar(std::move(text), index); }
  void ShowConversionMessage(std::string text, int measurements) override {
    inner_.ShowConversionMessage(std::move(text), measurements);
  }
  void CloseConversionMessage() override { inner_.CloseConversionMessage(); }
  void Finished(int modalResult) override { inner_.Finished(modalResult); }

 private:
  TRDform& form_;
  RetrievalProgress& inner_;
  int cancelAt_;
  bool pressed_ = false;
};

class RetrievalFormTest : public RetrievalTest {
 protected:
  void SetUp() override {
    App();
    RetrievalTest::SetUp();
    form = std::make_unique<TRDform>(link.gDelay);
    watch = std::make_unique<LogWatch>(*form->RDG, *form);
    form->SetWaitWindow(&wait);
    form->SetStatusBarHandler([this](const std::string& text, int index) {
      statusBar[index] = text;
      statusOffGuiThread += QThread::currentThread() != App().thread();
    });
  }
  void TearDown() override {
    watch.reset();
    form.reset();
    RetrievalTest::TearDown();
  }
  int RetrieveThrough(RetrievalProgress& progress) {
    return RetrieveRecorderData(link, ProgramSession(), progress, retrievalShell, false, false, retrievalOptions);
  }

  std::unique_ptr<TRDform> form;
  std::unique_ptr<LogWatch> watch;
  RecordingWait wait;
  std::map<int, std::string> statusBar;
  int statusOffGuiThread = 0;
};

TEST_F(RetrievalFormTest, ARetrievalFillsTheWindowAndClosesIt) {
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(300), 300);
  EXPECT_EQ(RetrieveThrough(form->GuiUpdate()), 300);

  const auto lines = Std(form->Lines());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "Retrieving data..\t\tOK"));
  // Each step's name shows before its result.
  const auto shown = watch->LastLines();
  ASSERT_GE(shown.size(), 6u);
  EXPECT_THAT(std::vector<std::string>(shown.begin(), shown.begin() + 6),
              ElementsAre("Retrieving recorder ID", "Retrieving recorder ID..\tOK", "Testing ID", "Testing ID..\t\tOK",
                          "Retrieving data", "Retrieving data..\t\tOK"));
  EXPECT_EQ(watch->changesWhileHidden, 0);
  EXPECT_EQ(form->TByteTxt->text(), "300");
  EXPECT_EQ(form->RByteTxt->text(), "300");
  EXPECT_EQ(form->RDProgress->value(), 300);
  EXPECT_EQ(form->RDProgress->maximum(), 300);
  for (QLabel* caption : {form->L3, form->L4, form->L5, form->L6, form->L7, form->L8})
    EXPECT_TRUE(caption->isEnabled());
  EXPECT_THAT(wait.calls(), ElementsAre("show Converting data(DAD->DAT)", "close"));
  EXPECT_EQ(statusOffGuiThread, 0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), kRetrievalResultOk);
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
}

// Cancel in mid-transfer stops the waiter; the recorder stays "not retrieved".
TEST_F(RetrievalFormTest, CancelInMidTransferReachesTheWaiter) {
  const auto memory = Pattern(1200);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 1200);
  CancellingProgress progress(*form, 256);
  const int result = RetrieveThrough(progress);
  EXPECT_GE(result, 256);
  EXPECT_LT(result, 1200);
  const auto lines = Std(form->Lines());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Retrieving data..\t\tStopped by user");
  EXPECT_FALSE(ProgramSession().gDataRetrieved);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(link.gDelay.Canceled());
}

// An error after the transfer is told; the window still closes on the worker's result.
TEST_F(RetrievalFormTest, TheWindowClosesAfterAnErrorInTheWorker) {
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(300), 300);
  retrievalShell.citFails = true;
  EXPECT_EQ(
      RetrieveWithWindow(link, ProgramSession(), retrievalShell, false, false, nullptr, &wait, {}, retrievalOptions),
      300);
  const auto boxes = NewBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Data retrieval error");
  EXPECT_EQ(boxes[0].text, "The CIT file could not be written");
  EXPECT_THAT(wait.calls(), ElementsAre("show Converting data(DAD->DAT)", "close"));
}

// The worker's calls from its thread, as the window shows them.
TEST_F(RetrievalFormTest, CallsFromAThreadArriveInOrder) {
  RetrievalProgress& gui = form->GuiUpdate();
  gui.Reset();
  int progressSeen = -1, maxSeen = -1;
  bool cancelledWhileOpen = false;
  std::thread worker([&] {
    gui.LastLine("first");  // an empty log takes it as its first line
    gui.AddLine("Retrieving data");
    gui.ShowPacketStatistics(false);
    gui.SetField(Field::RPacks, "");
    gui.SetMaxValue(1000);
    gui.SetProgress(400);
    progressSeen = gui.GetProgress();
    maxSeen = gui.GetMaxValue();
    gui.SetProgress(5000);  // beyond the end: the bar stops at its end
    gui.SetStatusBar("Retrieving", 2);
    // Escape works as Cancel; the window stays until the worker closes it.
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QCoreApplication::sendEvent(form.get(), &escape);
          cancelledWhileOpen = form->isVisible();
        },
        Qt::BlockingQueuedConnection);
    gui.LastLine("Retrieving data..\t\tStopped by user");
    gui.Finished(kRetrievalResultAbort);
  });
  gui.ShowModal();
  worker.join();
  EXPECT_THAT(Std(form->Lines()), ElementsAre("first", "Retrieving data..\t\tStopped by user"));
  EXPECT_EQ(progressSeen, 400);
  EXPECT_EQ(maxSeen, 1000);
  EXPECT_EQ(form->RDProgress->value(), 1000);
  EXPECT_TRUE(cancelledWhileOpen);
  EXPECT_TRUE(link.gDelay.Canceled());
  EXPECT_EQ(form->result(), kRetrievalResultAbort);
  EXPECT_EQ(statusBar[2], "Retrieving");
  // Only the six packet, resend, time and error captions grey; the values keep their texts.
  for (QLabel* caption : {form->L3, form->L4, form->L5, form->L6, form->L7, form->L8})
    EXPECT_FALSE(caption->isEnabled());
  EXPECT_TRUE(form->L1->isEnabled());
  EXPECT_TRUE(form->L2->isEnabled());
  EXPECT_EQ(form->RPacksTxt->text(), "");
  EXPECT_EQ(form->TByteTxt->text(), "T-Byte");
  EXPECT_EQ(form->windowTitle(), "Retrieve Data from Recorder");
  EXPECT_EQ(form->RDCancelBtn->text(), "Cancel data retrieval ");
}

// A fast transfer sets its counts once a packet: what piles up while the GUI thread is busy
// reaches the window as one call showing the newest values, not a call per packet and value.
TEST_F(RetrievalFormTest, PacketCountsWaitingForTheWindowAreShownByOneCall) {
  RetrievalProgress& gui = form->GuiUpdate();
  struct CountCalls : QObject {
    int calls = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MetaCall) ++calls;
      return false;
    }
  } counter;
  form->installEventFilter(&counter);
  auto packets = [&](int from, int to) {
    std::thread worker([&] {
      for (int p = from; p <= to; ++p) {
        gui.SetField(Field::RPacks, std::to_string(p));
        gui.SetField(Field::RByte, std::to_string(p * 256));
        gui.SetProgress(p * 256);
      }
    });
    worker.join();
    QCoreApplication::processEvents();
  };
  gui.SetMaxValue(256000);
  packets(1, 1000);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(form->RPacksTxt->text(), "1000");
  EXPECT_EQ(form->RByteTxt->text(), "256000");
  EXPECT_EQ(form->RDProgress->maximum(), 256000);
  EXPECT_EQ(form->RDProgress->value(), 256000);
  EXPECT_EQ(form->TByteTxt->text(), "T-Byte");  // a text never set keeps its own
  packets(1001, 1002);
  EXPECT_EQ(counter.calls, 2);
  EXPECT_EQ(form->RPacksTxt->text(), "1002");
  EXPECT_EQ(form->RDProgress->value(), 256000);  // beyond the end: the bar stops at its end
  form->removeEventFilter(&counter);
}

}  // namespace
}  // namespace velmora::test
