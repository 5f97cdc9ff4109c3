#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/conversion_entry.h"
#include "conversion/image_settings.h"
#include "conversion/model2_job.h"
#include "core/message_box.h"
#include "core/core_state.h"
#include "core/global_variables.h"
#include "core/sequence_timing.h"

using namespace velmora;

namespace {

class ImageSettings : public test::CoreStateTest {
 protected:
  void Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
  }
};

TEST_F(ImageSettings, SlotRecordsComeFromTheImage) {
  Use(QBXVessaNr, 21);
  std::vector<uint8_t> image(319, 0);
  const auto put = [&](int reg, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) image[static_cast<size_t>(reg++ - 1)] = b;
  };
  put(IntervalSlotRegister(2), {0x18, 0, 4, 7});  // on, secondary; count in the slot's third byte
  put(IntervalSlotRegister(3), {0x08, 0, 2, 1});  // on, primary
  const auto slots = SlotRecordsFromImage(image);
  EXPECT_EQ((std::array<uint8_t, 5>{slots[1][0], slots[1][1], slots[1][2], slots[1][3], slots[1][4]}),
            (std::array<uint8_t, 5>{1, 7, 0, 1, 4}));
  EXPECT_EQ((std::array<uint8_t, 5>{slots[2][0], slots[2][1], slots[2][2], slots[2][3], slots[2][4]}),
            (std::array<uint8_t, 5>{1, 1, 1, 0, 2}));
  EXPECT_EQ(slots[0], TIntervalSlotSettings{});  // off: nothing set
  // The clock's slot record carries every option of the decoded slot in its place.
  TIntervalSlot all;
  all.Enabled = all.Primary = all.Secondary = all.SaveBuff = all.BurstOn = all.Continuous = true;
  all.NoAccFilter = all.RF = all.Blink = all.BigHrBuffer = true;
  all.Value = 0x45;
  all.Extra = 12;
  all.BurstIndex = 3;
  EXPECT_EQ(SlotRecordOf(all), (TIntervalSlotSettings{1, 0x45, 1, 1, 12, 1, 1, 3, 1, 1, 1, 1, 1}));
  // An image that ends before the interval registers is refused.
  EXPECT_THROW(SlotRecordsFromImage(std::vector<uint8_t>(60, 0)), std::out_of_range);
}

TEST_F(ImageSettings, ClockTimingFromTheMeasurementImage) {
  Use(QBXVessaNr, 10);
  ProgramSession().gMidImage.allocate(319);
  const auto put = [](int reg, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ProgramSession().gMidImage.at(static_cast<size_t>(reg++)) = b;
  };
  put(18, {2, 1, 24, 0, 0, 12});  // day, month, year, second, minute, hour: 2024-01-02 12:00:00
  put(62, {1, 0, 30, 0});         // delay 1 h 30 min 0 s
  put(67, {0, 0, 5, 0, 3, 0});    // first alternating interval 5 min, 3 times
  put(75, {1, 0, 0, 10, 2, 0});   // second 1 h 0 min 10 s, 2 times
  ClockSettings clock;
  ApplyMidTiming(clock);
  EXPECT_EQ((std::array<int, 6>{clock.start.year, clock.start.month, clock.start.day, clock.start.hour,
                                clock.start.minute, clock.start.second}),
            (std::array<int, 6>{24, 1, 2, 12, 0, 0}));
  EXPECT_EQ(clock.startDelay, 5400.0L);
  EXPECT_EQ(clock.altInterval1, 300.0L);
  EXPECT_EQ(clock.altInterval1Count, 3);
  EXPECT_EQ(clock.altInterval2, 3610.0L);
  EXPECT_EQ(clock.altInterval2Count, 2);
}

// A recorder whose slot 1 measures the temperature alone between full records: the pass takes
// the slot from the register image after a retrieval and from the measurement image on a
// reconversion that asks for it, and keeps the definition's otherwise.
TEST_F(ImageSettings, PassTakesTheSlotsFromTheSequenceImage) {
  Use(QBXVessaNr, 13);
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velmora_slots_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(VELMORA_TEST_DATA) / "conversion/model2/M123.DAD", dir / "M123.DAD");
  DataEnvironment env;
  env.models = ModelsFromTypeTable();
  ConversionJob job = test::Model2Job(dir, env);
  job.recorder.supportsPrimarySecondary = true;
  job.recorder.rid[static_cast<size_t>(IntervalSlotRegister(1) - 1)] = 0x08;  // on, primary
  // 21 values: 7 full records, or a full one and then two temperatures a record.
  EXPECT_EQ(ConvertDad(job).gMeasNr, 13);
  job.isReconvert = true;
  EXPECT_EQ(ConvertDad(job).gMeasNr, 7);  // the definition's slots: none on
  job.gConvNewData = true;
  EXPECT_EQ(ConvertDad(job).gMeasNr, 7);  // the measurement image's slot is off
  job.recorder.mid = job.recorder.rid;
  EXPECT_EQ(ConvertDad(job).gMeasNr, 13);
  job.recorder.supportsPrimarySecondary = false;
  EXPECT_EQ(ConvertDad(job).gMeasNr, 7);
  SetMessageBoxService(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
