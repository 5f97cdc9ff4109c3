// The block probe, the smart erase and the start sequence's erase step against
// simulated flash recorders on a pseudo-terminal.
#include <algorithm>

#include "core/event_log.h"
#include "erase_fixture.h"
#include "platform/temp_folder.h"
#include "link/block_probe.h"
#include "link/usb_device.h"
#include "sim/fake_usb_backend.h"
#include "link/smart_erase.h"
#include "link/start_erase.h"

namespace velmora {
namespace {

using test::RecorderOnLine;

// Both ends are included, so Range(9, 0) has ten entries from 9 to 0. It is empty when from is
// below downTo.
std::vector<int> Range(int from, int downTo) {
  std::vector<int> r;
  for (int b = from; b >= downTo; --b) r.push_back(b);
  return r;
}

// The blocks the program erased one by one, as the recorder received them; waits for
// `count` writes, since the recorder takes a write after the program's last byte.
std::vector<int> BlockEraseWrites(const sim::SimRecorder& recorder, std::uint8_t command, std::size_t count) {
  // Only writes of the given command with exactly one data byte count as block erases; that byte
  // is the block number.
  std::vector<int> blocks;
  for (const auto& w : recorder.DataWrites(count))
    if (w.command == command && w.data.size() == 1) blocks.push_back(w.data[0]);
  return blocks;
}

class SmartEraseTest : public RecorderOnLine {
 protected:
  // Starts a new recorder and gives it a flash of the wanted size. Take the returned reference
  // again after each call, since an earlier one belongs to the recorder before.
  sim::SimFlash& Flash(TLoggerType type, int blocks, std::uint8_t firmware = 0) {
    // A short answer ends its read once the recorder has sent all of it (the fixture's hook),
    // with the program's own time-outs.
    Start(type, firmware);
    return recorder->SetFlash(blocks);
  }
};

TEST_F(SmartEraseTest, UsedBlocksAreErasedOneByOneFromTheLastDownToTheFirst) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 9);
  // Each Next does one step and returns false when the work has ended, whether it succeeded or
  // not. Only Status tells the two apart.
  TSmartEraseIterator it(*link, CurrentLogger(), log, 1);
  int steps = 0;
  while (it.Next()) ++steps;
  EXPECT_EQ(it.Status(), seDone) << it.TextStatus;
  ASSERT_FALSE(flash.Probed().empty());
  // The first probe goes to the middle, (0 + 511) / 2 = 255. It is blank here, so the iterator
  // looks for the last used block and erases from there downwards.
  EXPECT_EQ(flash.Probed().front(), 255);
  EXPECT_EQ(BlockEraseWrites(*recorder, 18, 10), Range(9, 0));
  // Ten used blocks are not worth a total erase.
  EXPECT_EQ(flash.TotalErases(), 0);
  for (int b = 0; b < 10; ++b) EXPECT_FALSE(flash.Used(b)) << b;
  // A finished iterator stays finished.
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(it.Status(), seDone);
}

TEST_F(SmartEraseTest, TheOneCallEraseDoesTheSame) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 9);
  EXPECT_TRUE(TFeatureSmartErase::Erase(*link, CurrentLogger(), log));
  EXPECT_EQ(BlockEraseWrites(*recorder, 18, 10), Range(9, 0));
  // The line above checks what was sent, this one what the flash did with it; both must agree on
  // the order.
  EXPECT_EQ(flash.ErasedBlocks(), Range(9, 0));
  EXPECT_EQ(flash.TotalErases(), 0);
}

TEST_F(SmartEraseTest, AUsedMiddleBlockGivesOneTotalEraseAndNoBlockErase) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  // Block 255 lies within 0 to 300, so the middle probe finds it used and the whole chip is erased
  // at once.
  flash.SetUsed(0, 300);
  TSmartEraseIterator it(*link, CurrentLogger(), log, 1);
  while (it.Next()) {}
  EXPECT_EQ(it.Status(), seDone);
  EXPECT_EQ(it.TextStatus, "Total Erase");
  EXPECT_EQ(flash.TotalErases(), 1);
  EXPECT_TRUE(flash.ErasedBlocks().empty());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-1:     44 / 44");
}

TEST_F(SmartEraseTest, TwoChipsNeedTwoCommandsAndTheSecondWaitsForTheFirst) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 511);
  {
    // The last argument sets how many total erase commands a full memory takes. With 2, command 34
    // follows 33.
    TSmartEraseIterator it(*link, CurrentLogger(), log, 2);
    while (it.Next()) {}
    EXPECT_EQ(it.Status(), seDone);
    EXPECT_EQ(flash.TotalErases(), 2);
    const auto received = recorder->ReceivedBytes();
    EXPECT_NE(std::find(received.begin(), received.end(), 34), received.end());
  }
  // The first pass left the flash blank and a 34 in the log. Both have to be undone, or the second
  // pass would have nothing to erase and the search for 34 would find the old one.
  flash.SetUsed(0, 511);
  recorder->ClearLog();
  recorder->faults.refuseCommand = 33;
  TSmartEraseIterator it(*link, CurrentLogger(), log, 2);
  while (it.Next()) {}
  EXPECT_EQ(it.Status(), seError);
  const auto received = recorder->ReceivedBytes();
  // Once 33 is refused, 34 must not be sent.
  EXPECT_EQ(std::find(received.begin(), received.end(), 34), received.end());
}

TEST_F(SmartEraseTest, ABlankFlashIsNotErasedAtAll) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  TSmartEraseIterator it(*link, CurrentLogger(), log, 1);
  while (it.Next()) {}
  EXPECT_EQ(it.Status(), seDone);
  // -1 stands for no used block, since 0 is a valid block number.
  EXPECT_EQ(it.LastBlock(), -1);
  EXPECT_TRUE(flash.ErasedBlocks().empty());
  EXPECT_EQ(flash.TotalErases(), 0);
}

// Model 34 has the probe; a fuller memory is erased with command 42 as on its siblings.
TEST_F(SmartEraseTest, Model34ErasesAFullMemoryWithTheTotalErase) {
  sim::SimFlash& flash = Flash(QBXUlvoActivityNr, 4096);
  ASSERT_TRUE(TFeatureBlocksUsed::Supported(CurrentLogger()));
  int first = 0, last = 0;
  // The highest block comes from the program's own table for the model, so the test fills exactly
  // the range the erase works on. A last block of 0 would make that range trivial, hence the
  // check.
  TFeatureBlocksUsed::GetFirstLastBlocks(CurrentLogger(), first, last);
  ASSERT_GT(last, 0);
  flash.SetUsed(0, last);
  EXPECT_TRUE(TFeatureSmartErase::Erase(*link, CurrentLogger(), log));
  EXPECT_EQ(flash.TotalErases(), 1);
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-1:     13 / 13");
}

TEST_F(SmartEraseTest, ProbeChecksNumberAndChecksumAndAsksOnceForAResend) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(3, 3);
  bool used = false;
  ByteString raw;
  // Starts at 9 so that the checks show the probe really set it.
  std::uint8_t error = 9;

  flash.faults.badNumberAnswers = 1;
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 3, used, raw, error));
  EXPECT_TRUE(used);
  EXPECT_EQ(error, kProbeUsed);
  EXPECT_EQ(flash.ResendRequests(), 1);
  // 256 data bytes, the packet number and a two-byte checksum.
  EXPECT_EQ(raw.size(), 259u);

  // Two bad answers spoil the first packet and its one resend, so the probe gives up.
  flash.faults.badNumberAnswers = 2;
  EXPECT_FALSE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 4, used, raw, error));
  EXPECT_EQ(error, kProbeBadPacket);
  EXPECT_EQ(ProbeErrorText(error), "CRC/page error");

  flash.faults.shortAnswers = 1;
  EXPECT_FALSE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 4, used, raw, error));
  EXPECT_EQ(error, kProbeShortAnswer);
  // The bytes that did arrive are handed back even though the probe failed.
  EXPECT_EQ(raw.size(), 100u);

  // The same block reads normally straight afterwards, so a failed probe leaves the line usable.
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 4, used, raw, error));
  EXPECT_FALSE(used);
  EXPECT_EQ(error, kProbeBlank);

  recorder->faults.silent = true;
  EXPECT_FALSE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 4, used, raw, error));
  EXPECT_EQ(error, kProbeNoEcho);
  // Every answered probe was ended with 0xCC (the recorder has long read them by now).
  const auto received = recorder->ReceivedBytes();
  // Five probes ran, and the silent one got no echo, so it had no transfer to end.
  EXPECT_EQ(std::count(received.begin(), received.end(), kEndOfTransfer), 4);
}

// A USB recorder that echoes the probe command and answers the block address with
// the block's first 256 bytes (the USB layer adds three empty bytes).
class ProbedUsbDevice : public sim::FakeUsbDevice {
 public:
  // All bytes at 0xFF make a blank block.
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(256, 0xFF);
  int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred, unsigned timeoutMs) override {
    if (endpoint == kOut1 && data.size() == 1) {
      if (data[0] == '1') streamIn.push_back('1');
      // The count restarts at 1 with '1'; 'U' makes it 2 and the four address bytes bring it to 6,
      // when the block is queued. Later bytes such as 0xCC only raise it further, so one command
      // gives one packet.
      if (++afterEcho_ == 6) packetsIn.push_back(block);  // 'U' and four address bytes came
      if (data[0] == '1') afterEcho_ = 1;
    }
    return FakeUsbDevice::bulkTransfer(endpoint, data, transferred, timeoutMs);
  }

 private:
  int afterEcho_ = 0;
};

TEST_F(SmartEraseTest, OverUsbOnlyTheDataBytesAreJudged) {
  Start(TarvikTDNr);
  // The test and the USB layer share the device, so the block can be changed between two probes
  // without attaching it again.
  auto usb = std::make_shared<ProbedUsbDevice>();
  link->Form2.AttachDevice(std::make_unique<TUsbDevice>(usb));
  // Starts as true, so the false below must have come from the probe.
  bool used = true;
  ByteString raw;
  std::uint8_t error = 9;
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 2, used, raw, error));
  EXPECT_FALSE(used);
  EXPECT_EQ(error, kProbeBlank);
  ASSERT_EQ(raw.size(), 259u);
  EXPECT_EQ(raw[256], 0);  // no packet number and no checksum, and no resend for them
  EXPECT_EQ(std::count(usb->written.begin(), usb->written.end(), std::uint8_t('3')), 0);

  // One byte other than 0xFF among the 256 is enough to make the block count as used.
  usb->block[17] = 0x00;
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsed(*link, CurrentLogger(), 2, used, raw, error));
  EXPECT_TRUE(used);
  EXPECT_EQ(error, kProbeUsed);
  EXPECT_EQ(usb->written.back(), kEndOfTransfer);
  link->Form2.USB_DisconnectTarvik();
}

TEST_F(SmartEraseTest, TheStartStepErasesAndTestsTheFirstBlock) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 9);
  // Asks for a probe of block 0 after the erase, which is why that block is the last one probed.
  // The flag lives in the session and is cleared again at the end.
  ProgramSession().gFlashErasePostTest = true;
  EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseDone);
  const auto lines = log.lines();
  const std::vector<std::string> tail(lines.end() - 2, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Smart erase:\tFinished OK", "Flash post-erase test: \tOK"}));
  EXPECT_EQ(flash.Probed().back(), 0);
  EXPECT_TRUE(boxes->Presented().empty());
  ProgramSession().gFlashErasePostTest = false;
}

TEST_F(SmartEraseTest, AFirstBlockLeftUsedFailsTheBlankTest) {
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 9);
  // The erase is acknowledged but block 0 stays used, so only the probe afterwards can notice it.
  flash.faults.eraseKeepsBlock0 = true;
  ProgramSession().gFlashErasePostTest = true;
  EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseFailed);
  EXPECT_EQ(log.lines().back(), "Flash post-erase test: \tFault");
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Smart Erase failed");
  EXPECT_EQ(boxes->Presented()[0].text, "First block was not erased");
  ProgramSession().gFlashErasePostTest = false;
}

TEST_F(SmartEraseTest, ACancelStopsTheStepsAndAFailureBlamesTheBattery) {
  {
    sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
    flash.SetUsed(0, 9);
    // The cancel comes after the first log line, early enough that no block has been erased.
    log.cancelAfterLines = 1;
    EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseCancelled);
    EXPECT_EQ(log.lines().back(), "Smart erase:\tUser cancelled");
    EXPECT_TRUE(flash.ErasedBlocks().empty());
  }
  testkit::TempFolder folder;
  EventLog::Setup setup;
  setup.logFolder = folder.path();
  setup.fileName = "Velmora.log";
  setup.clock = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
  // The fixed clock and the temporary folder keep the program log under the test's control. The
  // log is detached at the end, before the folder goes out of scope.
  SetProgramEventLog(std::make_unique<EventLog>(setup));

  // The start sequence's window, through its own operations.
  std::vector<std::string> lines;
  CallbackEraseLog failing;
  failing.onAddLine = [&](std::string s) { lines.push_back(std::move(s)); };
  // Replaces the newest line, so a line must have been added before.
  failing.onLastLine = [&](std::string s) { lines.back() = std::move(s); };
  sim::SimFlash& flash = Flash(TarvikCTDnr, 512);
  flash.SetUsed(0, 9);
  // 18 is the block erase command of this model, so the probes succeed and the first erase fails.
  recorder->faults.corruptEchoOf = 18;
  EXPECT_EQ(SmartErase(*link, ProgramSession(), failing), kEraseFailed);
  EXPECT_EQ(lines.back(), "Smart erase:\tFault");
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Smart Erase fail in Block Erase");
  EXPECT_EQ(boxes->Presented()[0].text, "Can be an indication off a failing battery");
  std::ifstream logFile(folder.path() / "Velmora.log");
  std::string logLine;
  std::getline(logFile, logLine);
  // The search begins at the bracket that closes the line's prefix, so the prefix itself is not
  // compared.
  EXPECT_NE(logLine.find("]SmartErase error in Block Erase (" + CurrentLogger().RecorderName + ")"), std::string::npos)
      << logLine;
  SetProgramEventLog(nullptr);
}

TEST_F(SmartEraseTest, Model28HasAnOlderProbe) {
  sim::SimFlash& flash = Flash(PTHessalNr, 512);
  flash.SetUsed(200, 200);
  bool used = false;
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsedOld(*link, CurrentLogger(), 200, used));
  EXPECT_TRUE(used);
  ASSERT_TRUE(TFeatureBlocksUsed::IsBlockUsedOld(*link, CurrentLogger(), 300, used));
  EXPECT_FALSE(used);
  EXPECT_EQ(flash.Probed(), (std::vector<int>{200, 300}));
  // Model 28 may acknowledge its total erase before the first progress byte.
  flash.faults.earlyEraseAck = true;
  // The text "31" passed in comes back as the total in the progress line.
  EXPECT_EQ(TotalEraseFlash(*link, log, 1, 33, "31"), kEraseDone);
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-1:     30 / 31");
}

// Model 41 with firmware 37 falls back on its older erase when the smart erase fails.
TEST_F(SmartEraseTest, Model41Firmware37FallsBackOnItsTotalErase) {
  sim::SimFlash& flash = Flash(QbxUlvoHrtActG2Nr, 4096);
  ProgramSession().gType41Fw37 = true;
  // Four used blocks leave the middle blank, so the block erase is tried first. Its command 41
  // gets a wrong echo, and the total erase that follows turns the failure into kEraseDone, though
  // the box has already been shown.
  flash.SetUsed(0, 3);
  recorder->faults.corruptEchoOf = 41;
  EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseDone);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Smart Erase fail in Block Erase"});
  EXPECT_EQ(flash.TotalErases(), 1);
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-1:     13 / 13");
}

TEST_F(SmartEraseTest, RecordersWithoutTheProbeUseTheirOwnErase) {
  Start(PTHessalNr);
  EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseDone);
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-1:     30 / 31");
  Start(QbxVessaHRTnr, 5);
  EXPECT_EQ(SmartErase(*link, ProgramSession(), log), kEraseDone);
  // For this model and firmware the step reports success without sending a single byte.
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
}

}  // namespace
}  // namespace velmora
