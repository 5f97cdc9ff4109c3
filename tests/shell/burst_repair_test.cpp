// The 1-second burst check after a connection and what each firmware gets.
#include <gtest/gtest.h>

#include "link/link_session.h"
#include "shell/burst_repair.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora {
namespace {

// Slots count from 1 and take seven registers each from 66 on, so slot 2 puts its flags in
// register 73 and its value in the word at 74, while slot 7 starts at 108. Register 59 names the
// slot in use.
RegisterImage BurstImage(int slot, uint8_t flags, uint16_t value) {
  RegisterImage rid(300);
  rid[59] = uint8_t(slot);
  const int s = 66 + 7 * (slot - 1);
  rid[s] = flags;
  rid.setWordAt(s + 1, value);
  return rid;
}

// The three accepted images differ in their upper flag bit (0x10, 0x40, 0x20) but share bit 0x01.
// Each refusal changes one thing from the accepted slot 2 image, so it shows which condition
// failed.
TEST(BurstRepair, TheSlotInUseMeasuresInABurstEverySecond) {
  EXPECT_TRUE(BurstIntervalActive(27, BurstImage(2, 0x11, 1))) << "slot 2: registers 73 to 75";
  EXPECT_TRUE(BurstIntervalActive(35, BurstImage(7, 0x41, 1)));
  EXPECT_TRUE(BurstIntervalActive(42, BurstImage(1, 0x21, 1)));
  EXPECT_FALSE(BurstIntervalActive(2, BurstImage(2, 0x11, 1))) << "other models have no burst slots";
  EXPECT_FALSE(BurstIntervalActive(27, BurstImage(2, 0x01, 1))) << "no burst bit";
  EXPECT_FALSE(BurstIntervalActive(27, BurstImage(2, 0x10, 1))) << "minutes, not seconds";
  EXPECT_FALSE(BurstIntervalActive(27, BurstImage(2, 0x11, 2)));
  // 257 is 0x0101, one in both bytes: a check that read a single byte of the word would take it
  // for 1.
  EXPECT_FALSE(BurstIntervalActive(27, BurstImage(2, 0x11, 257)));
  // Slot 2 still holds valid burst registers here, so the refusal must come from the slot number
  // 8.
  RegisterImage noSlot = BurstImage(2, 0x11, 1);
  noSlot[59] = 8;
  EXPECT_FALSE(BurstIntervalActive(27, noSlot));
}

// The neighbouring versions pin the match: model 27 gets kind 1 for 19 and 20, but 100 for 18 and
// 21.
TEST(BurstRepair, KindByModelAndFirmware) {
  const struct {
    int type, firmware, kind;
  } cases[] = {{27, 19, 1},   {27, 20, 1}, {27, 21, 100}, {27, 18, 100}, {42, 10, 2},
               {42, 11, 100}, {35, 20, 3}, {35, 21, 100}, {2, 5, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(BurstRepairKind(c.type, uint8_t(c.firmware)), c.kind) << c.type << "/" << c.firmware;
}

TEST(BurstRepair, ResendWritesTheFourBurstRegistersAndKeepsTheBuffer) {
  sim::SimModel model = sim::SimModelFor(TarvikTDNr, {.firmware = 19});
  model.commands[21] = {sim::SimForm::EchoedData, 4, false, 1, true};  // four bytes after the acknowledge
  sim::SimRecorder recorder(std::move(model));
  LinkSession link;
  link.gDelay.SetWaitScale(0);
  link.settings.gComPort = recorder.DevicePath();
  link.SelectModel(TarvikTDNr);  // as the type choice does
  ASSERT_TRUE(link.OpenComPort(TarvikTDNr));
  RegisterImage rid(300);
  for (int i = 0; i < 4; ++i) rid[129 + i] = uint8_t(0xA0 + i);
  // The buffer gets values unlike the registers' 0xA0 to 0xA3, so a resend that left its own bytes
  // in elements 1 to 4 would show.
  for (int i = 1; i <= 4; ++i) link.gIoBuffer[i] = uint8_t(i);
  ResendBurstRegisters(link, rid);
  const auto writes = recorder.DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, 21);
  EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3}));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(link.gIoBuffer[i], i);
  link.CloseComPort();
}

}  // namespace
}  // namespace velmora
