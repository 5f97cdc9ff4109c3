/*
 * Exercises the cancellable protocol pause, the communication host built on it and the boxes and
 * texts that report link faults. Pauses are judged by an observer that notes each wait as it
 * begins, with the clock used for lower bounds and for very generous upper ones, so a slow machine
 * does not fail them. Attaching a device to the host changes how the shared TDelay treats its
 * waits. The box tests swap the program-wide message box service for a headless one, which must be
 * put back afterwards.
 */
#include "core/message_box.h"
#include "link/com_error.h"
#include "link/com_host.h"
#include "link/delay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Takes each write in full and never has anything to read; it is attached just so that the host
// has a device.
class NullDevice : public ICommunicationDevice {
 public:
  int Write(std::span<const std::uint8_t> d) override { return static_cast<int>(d.size()); }
  int Read(std::span<std::uint8_t>) override { return 0; }
  void ResetDevice() override {}
  int ClearBuffer() override { return 0; }
  int ReadByte(std::span<std::uint8_t>) override { return 0; }
};

// Far longer than any test takes: a wait that lasts this long means the cancel was missed.
constexpr std::uint16_t kLongWaitMs = 65000;
// Below kLongWaitMs on purpose: a missed cancel takes 65 s and breaks this 60 s limit, while a
// slow machine still has a minute to spare.
constexpr long kOnlyABrokenBuildMs = 60000;

// The waits the waiter began, with their lengths; a test can wait for the next one to begin.
class WaitWatch {
 public:
  // The observer keeps a pointer to this object, so the watch has to live until the last wait of
  // that TDelay is over.
  explicit WaitWatch(TDelay& delay) {
    delay.SetWaitObserver([this](int ms) {
      std::lock_guard lock(mutex_);
      begun_.push_back(ms);
      changed_.notify_all();
    });
  }
  std::vector<int> Begun() const {
    std::lock_guard lock(mutex_);
    return begun_;
  }
  // The predicate also counts waits that began before this call, so an early notification is not
  // lost. After 60 s it returns false instead of hanging the test.
  bool WaitForBegun(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return begun_.size() >= count; });
  }

 private:
  // Mutable so that the const readers can lock; waits are noted on one thread and may be read from
  // another.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<int> begun_;
};

TEST(DelayTest, WaitsItsTimeUnlessCancelled) {
  TDelay delay;
  WaitWatch watch(delay);
  auto t0 = Clock::now();
  delay.Delay(60);
  // The 5 ms of slack allows for msSince cutting off fractions and for timer granularity.
  EXPECT_GE(msSince(t0), 55);

  // The cancel comes once the long wait has begun, so it ends a running wait.
  std::thread canceller([&] {
    // The 60 ms wait above was the first to begin, so the long one is number two. Asking for one
    // would return at once and could cancel before the long wait had started.
    if (watch.WaitForBegun(2)) delay.Cancel();
  });
  t0 = Clock::now();
  delay.Delay(kLongWaitMs);
  canceller.join();
  EXPECT_LT(msSince(t0), kOnlyABrokenBuildMs);
  EXPECT_TRUE(delay.Canceled());
  EXPECT_THAT(watch.Begun(), ElementsAre(60, kLongWaitMs));
}

TEST(DelayTest, AfterCancelEveryWaitReturnsAtOnceUntilReset) {
  TDelay delay;
  delay.Cancel();
  auto t0 = Clock::now();
  delay.Delay(kLongWaitMs);
  // Even a forced wait is skipped once the delay is cancelled.
  delay.Delay(kLongWaitMs, true);
  EXPECT_LT(msSince(t0), kOnlyABrokenBuildMs);
  // Reset makes waits run again but leaves Canceled() true, so the two states are separate.
  delay.Reset();
  EXPECT_TRUE(delay.Canceled());  // the flag is the caller's to clear
  t0 = Clock::now();
  delay.Delay(50);
  EXPECT_GE(msSince(t0), 45);
}

TEST(DelayTest, UnforcedWaitsAreSkippedWhileUsbIsAttached) {
  TDelay delay;
  WaitWatch watch(delay);
  TComHost host(delay);
  host.AttachDevice(std::make_unique<NullDevice>());
  // A skipped wait does not reach the observer at all, so an empty list proves that no wait was
  // begun.
  delay.Delay(1000);
  EXPECT_THAT(watch.Begun(), ::testing::IsEmpty());
  const auto t0 = Clock::now();
  // The second argument forces the wait despite the attached device.
  delay.Delay(50, true);
  EXPECT_GE(msSince(t0), 45);
  EXPECT_THAT(watch.Begun(), ElementsAre(50));
  host.USB_DisconnectTarvik();
  EXPECT_FALSE(delay.UsbActive());
}

TEST(DelayTest, WaitScaleShortensWaits) {
  TDelay delay;
  WaitWatch watch(delay);
  delay.SetWaitScale(0);
  delay.Delay(5000, true);
  EXPECT_THAT(watch.Begun(), ::testing::IsEmpty());
  // The observer is given the scaled length: 5000 ms at 0.01 is 50 ms. At scale 0 no wait begins.
  delay.SetWaitScale(0.01);
  delay.Delay(5000, true);
  EXPECT_THAT(watch.Begun(), ElementsAre(50));
}

// A request for no bytes returns 0 and must not clear what the caller already has in the string.
TEST(ComHostTest, ReadOfNothingLeavesTheStringAlone) {
  TDelay delay;
  TComHost host(delay);
  ByteString s{1, 2};
  EXPECT_EQ(host.ComportReadStr(s, 0), 0);
  EXPECT_EQ(s, (ByteString{1, 2}));
}

// Installs a headless message box for one test and puts the default back after it.
class ShownBoxes : public ::testing::Test {
 protected:
  // The member boxes has its initializer run before this body, so the service already gets a valid
  // object.
  ShownBoxes() { SetMessageBoxService(boxes); }
  ~ShownBoxes() override { SetMessageBoxService(nullptr); }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

using ComHostBoxTest = ShownBoxes;

// A box answered on this thread that notes whether the worker had returned before it was shown.
class WatchedBox : public HeadlessMessageBox {
 public:
  WatchedBox() : HeadlessMessageBox(false) {}
  // Atomic because the worker sets it while the test thread reads it.
  std::atomic<bool> workerReturned = false;
  std::vector<bool> returnedBeforeAnswer;

 protected:
  // The note is taken before the base class answers, since the answer is what releases the worker.
  int Present(const MessageBoxRequest& request) override {
    returnedBeforeAnswer.push_back(workerReturned);
    return HeadlessMessageBox::Present(request);
  }
};

TEST_F(ComHostBoxTest, FaultBoxShowsNameHintAndContext) {
  TComHost::ComErrorInfo(ceReceiveCrcErrors, "Reading packet 12");
  const auto shown = boxes->Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Communication Fault!");
  EXPECT_EQ(shown[0].text, "Receive CRC-errors > 30\rCheck the communication box/cable\rReading packet 12");
  EXPECT_EQ(shown[0].flags, 0x10010u);
}

TEST_F(ComHostBoxTest, FaultBoxFromAWorkerWaitsForTheAnswer) {
  auto gui = std::make_shared<WatchedBox>();  // this thread plays the GUI thread
  // Replaces the box service the fixture installed; the fixture's destructor still restores the
  // default.
  SetMessageBoxService(gui);
  std::thread worker([&] {
    TComHost::ComErrorInfo(ceTimeoutOnCommandEcho, "Connecting to recorder");
    // Reached only after ComErrorInfo has returned, so a false noted in Present proves that the
    // worker was still blocked there.
    gui->workerReturned = true;
  });
  // Waits for the worker's box however long it takes; the worker still waits as it shows.
  ASSERT_TRUE(gui->DeliverNext(std::chrono::seconds(60)));
  worker.join();
  EXPECT_TRUE(gui->workerReturned);
  EXPECT_THAT(gui->returnedBeforeAnswer, ElementsAre(false));
  EXPECT_EQ(gui->Presented().at(0).text,
            "Timeout on Command Echo\rCheck the hardware/com-settings\rConnecting to recorder");
}

TEST_F(ComHostBoxTest, LineErrorsAreShownOnlyWhileAnOperationAsksForThem) {
  TDelay delay;
  TComHost host(delay);
  host.ComPortError(SerialLineError::Overrun);
  // With the flag off the error is dropped, not queued: three errors are raised in this test and
  // two boxes appear.
  EXPECT_TRUE(boxes->Presented().empty());
  host.gShowComErrors = true;
  host.ComPortError(SerialLineError::Overrun);
  host.ComPortError(SerialLineError::InputOverflow);
  const auto shown = boxes->Presented();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "An overrun has occured");
  EXPECT_EQ(shown[0].caption, "Communication device error");
  EXPECT_EQ(shown[0].flags, 0x10010u);
  EXPECT_EQ(shown[1].text, "An Input buffer overflow has occured");
}

TEST(ComErrorTest, EveryCodeHasANameAndHint) {
  struct Row {
    int code;
    const char* name;
    const char* hint;
  };
  const Row rows[] = {
      {0, "OK", "Communication OK"},
      {2, "Timeout on Command Echo", "Check the hardware/com-settings"},
      {5, "Esc activation", "Communication is terminated"},
      {9, "Receive CRC-errors > 30", "Check the communication box/cable"},
      {10, "Recorder CLK init. error", "Check the com box/cable and recorder"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ComErrorName(r.code), r.name);
    EXPECT_EQ(ComErrorHint(r.code), r.hint);
  }
  // Each code below kComErrorCount must have a name, so a code added without one fails here with
  // its number.
  for (int code = 0; code < kComErrorCount; ++code) EXPECT_FALSE(ComErrorName(code).empty()) << code;
  // Codes outside the table on either side give an empty text, so callers may pass any number they
  // receive.
  EXPECT_TRUE(ComErrorName(11).empty());
  EXPECT_TRUE(ComErrorHint(-1).empty());
}

}  // namespace
}  // namespace velmora
