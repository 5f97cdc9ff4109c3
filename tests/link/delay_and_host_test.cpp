#include "core/message_box.h"
#include "link/com_error.h"
#include "link/com_host.h"
#include "link/delay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class NullDevice : public ICommunicationDevice {
 public:
  int Write(std::span<const std::uint8_t> d) override { return static_cast<int>(d.size()); }
  int Read(std::span<std::uint8_t>) override { return 0; }
  void ResetDevice() override {}
  int ClearBuffer() override { return 0; }
  int ReadByte(std::span<std::uint8_t>) override { return 0; }
};

TEST(DelayTest, WaitsItsTimeUnlessCancelled) {
  TDelay delay;
  auto t0 = Clock::now();
  delay.Delay(60);
  EXPECT_GE(msSince(t0), 55);

  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delay.Cancel();
  });
  t0 = Clock::now();
  delay.Delay(10000);
  canceller.join();
  EXPECT_LT(msSince(t0), 5000);
  EXPECT_TRUE(delay.Canceled());
}

TEST(DelayTest, AfterCancelEveryWaitReturnsAtOnceUntilReset) {
  TDelay delay;
  delay.Cancel();
  auto t0 = Clock::now();
  delay.Delay(3000);
  delay.Delay(3000, true);
  EXPECT_LT(msSince(t0), 1000);
  delay.Reset();
  EXPECT_TRUE(delay.Canceled());  // the flag is the caller's to clear
  t0 = Clock::now();
  delay.Delay(50);
  EXPECT_GE(msSince(t0), 45);
}

TEST(DelayTest, UnforcedWaitsAreSkippedWhileUsbIsAttached) {
  TDelay delay;
  TComHost host(delay);
  host.AttachDevice(std::make_unique<NullDevice>());
  auto t0 = Clock::now();
  delay.Delay(1000);
  EXPECT_LT(msSince(t0), 500);
  t0 = Clock::now();
  delay.Delay(50, true);
  EXPECT_GE(msSince(t0), 45);
  host.USB_DisconnectTarvik();
  EXPECT_FALSE(delay.UsbActive());
}

TEST(DelayTest, WaitScaleShortensWaits) {
  TDelay delay;
  delay.SetWaitScale(0);
  auto t0 = Clock::now();
  delay.Delay(5000, true);
  EXPECT_LT(msSince(t0), 1000);
}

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
  ShownBoxes() { SetMessageBoxService(boxes); }
  ~ShownBoxes() override { SetMessageBoxService(nullptr); }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

using ComHostBoxTest = ShownBoxes;

TEST_F(ComHostBoxTest, FaultBoxShowsNameHintAndContext) {
  TComHost::ComErrorInfo(ceReceiveCrcErrors, "Reading packet 12");
  const auto shown = boxes->Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Communication Fault!");
  EXPECT_EQ(shown[0].text, "Receive CRC-errors > 30\rCheck the communication box/cable\rReading packet 12");
  EXPECT_EQ(shown[0].flags, 0x10010u);
}

TEST_F(ComHostBoxTest, FaultBoxFromAWorkerWaitsForTheAnswer) {
  auto gui = std::make_shared<HeadlessMessageBox>(false);  // this thread plays the GUI thread
  SetMessageBoxService(gui);
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    TComHost::ComErrorInfo(ceTimeoutOnCommandEcho, "Connecting to recorder");
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  ASSERT_TRUE(gui->DeliverNext(std::chrono::seconds(5)));
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(gui->Presented().at(0).text,
            "Timeout on Command Echo\rCheck the hardware/com-settings\rConnecting to recorder");
}

TEST_F(ComHostBoxTest, LineErrorsAreShownOnlyWhileAnOperationAsksForThem) {
  TDelay delay;
  TComHost host(delay);
  host.ComPortError(SerialLineError::Overrun);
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
  for (int code = 0; code < kComErrorCount; ++code) EXPECT_FALSE(ComErrorName(code).empty()) << code;
  EXPECT_TRUE(ComErrorName(11).empty());
  EXPECT_TRUE(ComErrorHint(-1).empty());
}

}  // namespace
}  // namespace velmora
