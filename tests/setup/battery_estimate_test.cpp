/*
 * Checks the battery estimate, which replays a recorder's measurements from its register image
 * until the used bytes are accounted for. Image and Source build the input, CalcRecorderFor
 * supplies the model's figures, and EstimateBattery returns the counts, the energy and the battery
 * level. One test repeats the rounds of three model families by hand and compares the totals. The
 * last test covers the store through which threads share a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "core/model_table.h"
#include "setup/battery_estimate.h"
#include "setup/calc_recorder.h"
#include "setup/calculator_tables.h"

namespace velmora {
namespace {

constexpr TDateTime kInit = 45000.0;

// The source keeps only a pointer, so the image must outlive every use of it. The three equal
// times mean that no time has passed outside the replay.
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
    // Low byte first: 0x03E8 is 1000.
    image[b + 5] = 0xE8;
    image[b + 6] = 0x03;
  }
  // The seven slots end at register 114, and the fourteen sequence steps follow in 115 to 128,
  // here all naming interval 1.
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
  // These models give a fixed count although the image was given none; model 28 takes its count
  // from the model table, and model 2 reads it from the register the table names.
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
  // BSP counts tenths of a percent: 0x8000 is 32768 of 65535, or 500 of 1000.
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
  // At 2 bytes each, 2000 bytes hold 1000 measurements, exactly the count of one step. The first
  // falls on kInit, so the last comes 999 intervals of 120 s later.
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
  // Reaching the checks is the main point here, since a replay that failed to end would hang the
  // test.
  for (int type : {36, 40, 43, 6, 2, 19}) {
    SCOPED_TRACE(type);
    RegisterImage image = Image(type);
    TEstimateSource s = Source(image, 100000);
    s.supportsPrimarySecondary = true;
    for (auto& slot : s.intervalSlots) slot = {.Enabled = true, .Extra = 3};  // secondary interval: kind 2
    const TBatteryEstimate est = EstimateBattery(CalcRecorderFor(type, 40), s, session);
    EXPECT_FALSE(est.unsupported);
    RegisterImage zero = Image(type);
    // Clears registers 67, 74 and so on up to 109, where Image had put 2 minutes.
    for (int i = 0; i < 7; ++i) zero[66 + 7 * i + 1] = 0;
    EXPECT_FALSE(EstimateBattery(CalcRecorderFor(type, 40), Source(zero, 100000), session).unsupported);
  }
}

// The sleep energy of the replay's first interval type.
double SleepOf(const TCalcRecorder& r, const TCalcInterval& t) {
  // Seconds / 3600 turns the interval into hours for the sleep current: 120 s counts as 1/30 hour.
  // AWake is added HmsSum times on top.
  return r.sleepCurrent() * t.Seconds / 3600 + r.AWake * t.HmsSum;
}

TEST(BatteryEstimate, RoundsOfTheFamilyRules) {
  // Each case replays its family's rounds as written for the estimate, up to the bytes used;
  // a count of 1000 keeps every round in the first step.
  struct Replay {
    long double energy = 0;
    double memory = 0;
    int32_t taken = 0;
  };
  struct Case {
    const char* name;
    int type;
    std::function<void(TCalcRecorder&)> setUp;
    // The start (when the family has one), then one round: the replay, the event counter, the
    // charges and sizes, the recorder and the sleep energy.
    std::function<void(Replay&, int32_t&, const TCalcCharges&, const TCalcRecorder&, double)> start, round;
  };
  auto none = [](Replay&, int32_t&, const TCalcCharges&, const TCalcRecorder&, double) {};
  const Case cases[] = {
      {"telemetry transmitter", 29, [](TCalcRecorder&) {}, none,
       [](Replay& x, int32_t&, const TCalcCharges& c, const TCalcRecorder&, double S) {
         ++x.taken;
         x.memory += c.M[0] + c.M[1];
         x.energy += S + c.C[0] + c.C[1] + c.C[3] + c.C[4] + c.C[5];
       }},
      {"pressure only", 2,
       [](TCalcRecorder& r) {
         r.subTypeActive = true;
         r.sensorMode = 2;
       },
       [](Replay& x, int32_t&, const TCalcCharges& c, const TCalcRecorder&, double S) {
         // The opening measurement pays all of C[3] and stores both sizes; each later one pays
         // half of C[3] and stores M[1] alone.
         x.taken = 1;
         x.energy += S + c.C[0] + c.C[3];
         x.memory += c.M[0] + c.M[1];
       },
       [](Replay& x, int32_t&, const TCalcCharges& c, const TCalcRecorder&, double S) {
         ++x.taken;
         x.memory += c.M[1];
         x.energy += S + c.C[0] + 0.5 * c.C[3];
       }},
      {"accelerometer pages", 36, [](TCalcRecorder&) {},
       [](Replay& x, int32_t& counter, const TCalcCharges& c, const TCalcRecorder&, double S) {
         x.taken = 1;
         counter = 44;
         x.memory += c.M[0] + c.M[1] + 4 * c.M[2];
         x.energy = S + c.C[0] + c.C[1] + c.C[7];
       },
       [](Replay& x, int32_t& counter, const TCalcCharges& c, const TCalcRecorder& r, double S) {
         ++x.taken;
         x.memory += c.M[0] + c.M[1];
         x.energy += S + c.C[0] + c.C[7];
         // The counter takes whole bytes, each size rounded on its own, while memory keeps the
         // exact fractions.
         counter += int32_t(std::nearbyint(c.M[0]) + std::nearbyint(c.M[1]));
         const double p = r.burstCounts.empty() ? 0 : r.burstCounts[0];
         // A burst count of 10 gives (60 - 6) / 60, so 0.9 of C[1]. Counts above 60 and up to 300
         // cost a fixed amount, and larger ones add nothing.
         if (p > 0 && p <= 60) x.energy += (60 - 60 / p) / 60 * c.C[1];
         if (p > 60 && p <= 300) x.energy += 10.833333333333334;
         // A page is paid for only once the counter passes 256: 256 waits, 257 pays one page and
         // leaves 1, and 600 pays two and leaves 88.
         if (counter >= 257) {
           const int32_t pages = counter / 256;
           x.energy += pages * c.C[6];
           counter -= 256 * pages;
         }
       }},
  };
  constexpr int64_t kUsed = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCalcRecorder r = CalcRecorderFor(c.type, 1);
    c.setUp(r);
    const RegisterImage image = Image(c.type);
    RecorderSession session;
    const TBatteryEstimate est = EstimateBattery(r, Source(image, kUsed), session);
    ASSERT_FALSE(est.unsupported);
    // The charges and the interval come from the program itself, so this test checks how the
    // rounds add them up, not the figures themselves.
    const TCalcCharges charges = CalcCharges(r, 0);
    const double S = SleepOf(r, est.intervals[0]);
    Replay x;
    // Model 29 begins with one byte already used, which can decide the round in which the limit is
    // reached.
    x.memory = c.type == 29 ? 1.0 : 0.0;
    int32_t counter = 0;
    c.start(x, counter, charges, r, S);
    do c.round(x, counter, charges, r, S);
    while (x.memory < kUsed);
    // From 1000 measurements on, the replay could move to the next step, which the rounds above do
    // not model.
    ASSERT_LT(x.taken, 1000);
    EXPECT_EQ(est.result.Total_Meas, x.taken);
    EXPECT_NEAR(double(est.result.BEUsed), double(x.energy), 1e-6);
  }
}

TEST(BatteryEstimate, SharedResultIsReadAndWrittenWholeUnderALock) {
  MBCalcResultStore store;
  TMBC_RES a, b;
  // Both fields carry the same number in each result, so a read that mixed two results would show
  // them unequal.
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
    // A read before the first publish gets the initial result, whose two fields need not agree; a
    // zero Total_Meas lets it pass.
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
