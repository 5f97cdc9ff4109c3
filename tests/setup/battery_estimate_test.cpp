#include <gtest/gtest.h>

#include <thread>

#include "core/model_table.h"
#include "setup/battery_estimate.h"
#include "setup/calc_recorder.h"

namespace velmora {
namespace {

constexpr TDateTime kInit = 45000.0;

TEstimateSource Source(const RegisterImage& image, int64_t used) {
  TEstimateSource s;
  s.image = &image;
  s.memoryUsed = used;
  s.initTime = kInit;
  s.startTime = kInit;
  s.now = kInit;
  s.calcSar = 100;
  return s;
}

// An image of the newer layout with every interval 2 minutes, count 1000.
RegisterImage Image(int type) {
  RegisterImage image(400);
  for (int i = 0; i < 7; ++i) {
    const std::size_t b = 66 + 7 * i;
    image[b] = 2;  // minutes
    image[b + 1] = 2;
    image[b + 5] = 0xE8;
    image[b + 6] = 0x03;
  }
  for (int j = 1; j <= 14; ++j) image[114 + j] = 1;
  image[16] = image[17] = 0xFF;
  return image;
}

TEST(BatteryEstimate, RsacCountOfTheBurstModels) {
  const RegisterImage image(400);
  struct Case {
    int type;
    uint16_t count;
  };
  for (const Case c : {Case{12, 85}, Case{21, 42}, Case{27, 64}, Case{42, 128}, Case{35, 25}, Case{39, 8}}) {
    EXPECT_EQ(GetRsacCount(image, c.type), c.count) << c.type;
  }
  EXPECT_EQ(GetRsacCount(image, 28), gTypeTable[28].RSACN);
  RegisterImage other(400);
  other[gTypeTable[2].RSACA] = 17;
  EXPECT_EQ(GetRsacCount(other, 2), 17);
}

TEST(BatteryEstimate, BatteryAtStartFromRegisters16And17) {
  const TCalcRecorder r = CalcRecorderFor(27, 1);
  RegisterImage image = Image(27);
  image[17] = 0x80;
  image[16] = 0x00;
  RecorderSession session;
  const TBatteryEstimate est = EstimateBattery(r, Source(image, 0), session);
  EXPECT_NEAR(double(est.input.BatteryAtInit), 32768.0 / 65535 * r.batteryLife, 1e-6);
  EXPECT_EQ(est.result.BSP, 500);
  // Nothing recorded and no time since: the level read is the level written back.
  EXPECT_EQ(est.result.BLN_H, 0x80);
  EXPECT_EQ(est.result.BLN_L, 0x00);
  EXPECT_EQ(est.result.BEUsed, 0);

  image[16] = image[17] = 0xFF;
  const TBatteryEstimate full = EstimateBattery(r, Source(image, 0), session);
  EXPECT_EQ(full.result.BSP, 1000);
  EXPECT_EQ(full.result.BLN_H, 0xFF);
  EXPECT_EQ(full.result.BLN_L, 0xFF);
}

TEST(BatteryEstimate, ReplayStopsAtTheBytesUsed) {
  const TCalcRecorder r = CalcRecorderFor(42, 1);
  const RegisterImage image = Image(42);
  RecorderSession session;
  const TBatteryEstimate est = EstimateBattery(r, Source(image, 2000), session);
  EXPECT_EQ(est.result.Total_Meas, 1000);  // 2 bytes a measurement
  EXPECT_EQ(est.result.Total_Byte, 2000);
  EXPECT_EQ(est.result.MF10St, "1000");
  EXPECT_NEAR(est.result.EndDT, kInit + 999 * 120.0 / 86400, 1e-6);  // within 0.1 s
  EXPECT_GT(est.result.BEUsed, 0);
  EXPECT_LT(est.result.BNP, 1000);
}

TEST(BatteryEstimate, UnsupportedModelsKeepAFullBattery) {
  RecorderSession session;
  for (int type : {24, 30}) {
    const RegisterImage image = Image(type);
    const TBatteryEstimate est = EstimateBattery(CalcRecorderFor(type, 1), Source(image, 500), session);
    EXPECT_TRUE(est.unsupported);
    EXPECT_EQ(est.result.BLN_H, 255);
    EXPECT_EQ(est.result.BLN_L, 255);
    EXPECT_EQ(est.result.BNP, 1000);
  }
}

TEST(BatteryEstimate, EveryReplayEnds) {
  // An activity model with an interval kind it has no rule for, a GPS
  // definition of an unknown kind, a zero interval: each replay ends.
  RecorderSession session;
  for (int type : {36, 40, 43, 6, 2, 19}) {
    SCOPED_TRACE(type);
    RegisterImage image = Image(type);
    TEstimateSource s = Source(image, 100000);
    s.supportsPrimarySecondary = true;
    for (auto& slot : s.intervalSlots) slot = {.Enabled = true, .Extra = 3};  // secondary interval: kind 2
    const TBatteryEstimate est = EstimateBattery(CalcRecorderFor(type, 40), s, session);
    EXPECT_FALSE(est.unsupported);
    RegisterImage zero = Image(type);
    for (int i = 0; i < 7; ++i) zero[66 + 7 * i + 1] = 0;
    EXPECT_FALSE(EstimateBattery(CalcRecorderFor(type, 40), Source(zero, 100000), session).unsupported);
  }
}

TEST(BatteryEstimate, SharedResultIsReadAndWrittenWholeUnderALock) {
  MBCalcResultStore store;
  TMBC_RES a, b;
  a.BNP = 100;
  a.Total_Meas = 100;
  b.BNP = 900;
  b.Total_Meas = 900;
  std::atomic<bool> mixed{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i) store.publish(i % 2 ? a : b);
  });
  for (int i = 0; i < 20000; ++i) {
    const TMBC_RES seen = store.get();
    if (seen.BNP != seen.Total_Meas && seen.Total_Meas != 0) mixed = true;
  }
  writer.join();
  EXPECT_FALSE(mixed);
  store.setBatteryFullyCharged(true);
  store.publish(a);
  EXPECT_TRUE(store.get().BatteryFullyCharged);  // the main window's recharge state stays
}

}  // namespace
}  // namespace velmora
