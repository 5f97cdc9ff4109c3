/*
 * Runs the memory and battery simulation for many recorder models and compares its snapshots with
 * sums worked out by formula. Inputs and Recorder build a plain definition and model, a test
 * alters a few fields, and SimulateNms runs the pair. CalcCharges and Sleep then supply the terms
 * of the expected energy from the same recorder, so the formulas state which charges are paid and
 * how often, not fixed amounts. Very small memory sizes stop a run after a pass or two, which
 * keeps those sums short enough to write out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "setup/calc_recorder.h"
#include "setup/calculator_tables.h"
#include "setup/nms_simulation.h"

namespace velmora {
namespace {

constexpr TDateTime kStart = 45000.5;

// A definition of one interval type of `seconds` with count `n`, started
// now, on a recorder that is not selected so that `memory` bytes apply.
TNmsCalcInputs Inputs(int32_t seconds, int32_t n, int32_t memory) {
  TNmsCalcInputs in;
  for (auto& t : in.intervals) {
    t.Seconds = seconds;
    // Whole minutes, rounded down: 120 s gives 2 and anything under 60 s gives 0, so such an
    // interval has no AWake share in Sleep.
    t.HmsSum = uint16_t(seconds / 60);
    t.N = n;
  }
  // Steps count from 1 and all name interval type 1, so tests can change intervals[0] alone to
  // steer these steps.
  for (int s = 1; s <= 14; ++s) in.sequence[s] = 1;
  // The battery is large enough that memory fills first. Tests that need the battery to run out
  // lower BEL themselves.
  in.setup.BEL = in.setup.BEL_Ini = 100000000;
  in.setup.SDT = kStart;
  in.setup.SAR = 1000;
  in.now = kStart;
  in.calcMemorySize = memory;
  return in;
}

TCalcRecorder Recorder(int type, uint8_t firmware = 1) {
  TCalcRecorder r = CalcRecorderFor(type, firmware);
  r.notSelected = true;
  return r;
}

// ADecay and ASleep are charged per hour and AWake per minute counted in HmsSum. For 120 s that is
// (ADecay + ASleep) / 30 + 2 * AWake.
double Sleep(const TCalcRecorder& r, const TCalcInterval& t) {
  return (r.ADecay + r.ASleep) * t.Seconds / 3600 + t.HmsSum * r.AWake;
}

TEST(NmsSimulation, HighResolutionTwoIntervalFirstPass) {
  TCalcRecorder r = Recorder(0, 22);
  r.type0Fw22 = true;
  const TNmsCalcInputs in = Inputs(120, 1000, 4);
  const TNmsSimulation sim = SimulateNms(r, in);
  ASSERT_TRUE(sim.result.MemoryFull);
  const TCalcCharges c = CalcCharges(r, 800);
  const double S = Sleep(r, in.intervals[0]);
  // Three measurements span only two intervals, at 0, 120 and 240 s after the start. That is why
  // the energy holds 2 * S and the memory is full at 240 s.
  EXPECT_EQ(sim.result.MemoryFullSnapshot.MeasTaken, 3);
  EXPECT_NEAR(sim.result.MemoryFullSnapshot.EnergyUsed, 16 * c.C[0] + 2 * S + c.C[3], 1e-9);
  EXPECT_EQ(sim.result.MemoryFullTime, kStart + 240.0 / 86400);

  // With a memory write every third measurement the first pass also saves.
  TNmsCalcInputs sar3 = in;
  // With SAR at 1000 three measurements do not reach a write, so this sum differs from the one
  // above by C[6] alone.
  sar3.setup.SAR = 3;
  EXPECT_NEAR(SimulateNms(r, sar3).result.MemoryFullSnapshot.EnergyUsed, 16 * c.C[0] + 2 * S + c.C[3] + c.C[6], 1e-9);
}

TEST(NmsSimulation, ActivityRecordsOfSixHundredSamples) {
  TCalcRecorder r = Recorder(40);
  r.burstCounts.assign(16, 1);
  r.burstCounts[8] = 60;  // index 8 counts tens: 600 samples
  // 3664 is the 44 bytes of the first pass plus one record of 2 + 18 + 3600 = 3620. The second
  // pass lands exactly on the capacity, and that already has to count as full.
  TNmsCalcInputs in = Inputs(600, 1000, 3664);
  in.intervals[0].Settings.BurstIndex = 8;
  in.intervals[0].Settings.SaveActBuffer = true;
  const TNmsSimulation sim = SimulateNms(r, in);
  ASSERT_TRUE(sim.result.MemoryFull);
  const TCalcCharges c = CalcCharges(r, 800);
  const double S = Sleep(r, in.intervals[0]);
  // First pass: 44 bytes and the starting costs; then one record of
  // 2 + 18 + 600 × 6 bytes that pays 12.5, and 14 full blocks at 0.04.
  const double expected = (S + c.C[0] + 0.75 * c.C[1] + c.C[7]) + (S + c.C[0] + c.C[7] + 12.5) + 14 * 0.04;
  EXPECT_NEAR(sim.result.MemoryFullSnapshot.EnergyUsed, expected, 1e-9);
  EXPECT_EQ(sim.result.MemoryFullSnapshot.Count3, 2);
}

TEST(NmsSimulation, ContinuousHeartRateStoresItsSamples) {
  const TCalcRecorder r = Recorder(25, 40);
  // The start takes 3 bytes and a record 505. At 80 samples per second, a period of 5 s gives the
  // 400 samples of one record.
  TNmsCalcInputs in = Inputs(60, 1000, 3 + 505);
  in.nmsCalcType = 1;  // 80 samples per second
  in.continuousPeriod = 5;
  in.intervals[0].Settings.ContinuousMeasurement = true;
  TNmsSimulation sim = SimulateNms(r, in);
  ASSERT_TRUE(sim.result.MemoryFull);
  EXPECT_EQ(sim.result.MemoryFullSnapshot.MeasTaken, 2);  // the start, then one record of 400 samples
  EXPECT_EQ(sim.result.MemoryFullSnapshot.Count4, 400);
  // One byte more and the 508 bytes of the start and one record no longer fill the memory, so a
  // second record follows and the samples double to 800.
  in.calcMemorySize += 1;
  sim = SimulateNms(r, in);
  EXPECT_EQ(sim.result.MemoryFullSnapshot.MeasTaken, 3);
  EXPECT_EQ(sim.result.MemoryFullSnapshot.Count4, 800);
}

TEST(NmsSimulation, RowsOfTheFirstFourCycles) {
  // Count 1: one row per pass; 14-step models record 56, two-interval models 8.
  struct Case {
    int type;
    int rows;
  };
  // Four cycles of 14 steps make 56 rows, and four of two intervals make 8. The run itself must
  // still go on until the memory is full.
  for (const Case c : {Case{2, 56}, Case{30, 56}, Case{0, 8}, Case{31, 8}}) {
    SCOPED_TRACE(c.type);
    const TNmsSimulation sim = SimulateNms(Recorder(c.type), Inputs(60, 1, 100000));
    EXPECT_EQ(sim.result.RowCount, c.rows);
    EXPECT_TRUE(sim.result.MemoryFull);
  }
}

TEST(NmsSimulation, NullStepsAreSkipped) {
  TCalcRecorder r = Recorder(25, 40);
  r.supportsNullInterval = true;
  TNmsCalcInputs in = Inputs(60, 1, 100000);
  // Only steps 1 and 2 stay in use. After them the run has to pass over steps 3 to 14 and begin
  // the next cycle, so the third row shows step 1 again.
  for (int s = 1; s <= 14; ++s) in.sequence[s] = 0;
  in.sequence[1] = 1;
  in.sequence[2] = 2;
  const TNmsSimulation sim = SimulateNms(r, in);
  // An assertion that stops the test, because the lines below index Rows up to 2.
  ASSERT_GE(sim.result.RowCount, 3);
  EXPECT_EQ(sim.result.Rows[1].Step, 2);
  EXPECT_EQ(sim.result.Rows[2].Step, 1);
  EXPECT_EQ(sim.result.Rows[2].IntervalType, 1);
}

TEST(NmsSimulation, EveryDefinitionEnds) {
  // Interval kinds the activity models have no rule for, a zero interval
  // and a kind no family knows: the run still ends.
  for (int type : {36, 40, 43, 6, 9, 2, 30}) {
    SCOPED_TRACE(type);
    for (uint8_t kind : {uint8_t(2), uint8_t(9)}) {
      TNmsCalcInputs in = Inputs(0, 10, 100000);
      in.intervals[0].HmsSum = 0;
      in.intervals[0].Kind = kind;
      // A zero interval adds no sleep charge and does not move time forward, so the run cannot
      // rely on either to end. The low battery gives it a near limit.
      in.setup.BEL = 1000;
      const TNmsSimulation sim = SimulateNms(Recorder(type), in);
      EXPECT_FALSE(sim.unsupported);
    }
  }
  // The contrast to the loop: model 24 is reported as unsupported, even for a plain definition.
  EXPECT_TRUE(SimulateNms(Recorder(24), Inputs(60, 1, 100)).unsupported);
}

TEST(NmsSimulation, EnergyBeforeTheStartAndTheExperimentPeriod) {
  const TCalcRecorder r = Recorder(2);
  TNmsCalcInputs in = Inputs(3600, 1000, 1000000);
  in.now = kStart - 2;  // two days before the start
  TNmsCalcInputs past = in;
  past.now = kStart + 2;
  const TNmsSimulation ahead = SimulateNms(r, in);
  // Only the distance between now and the start counts, so two days before and two days after cost
  // the same.
  EXPECT_EQ(ahead.bel, SimulateNms(r, past).bel);
  const double hours = 48;
  // Two idle days are 48 hours for ADecay and ASleep and 2880 minutes for AWake. The battery value
  // is a whole number, so the loss is rounded before it is subtracted.
  EXPECT_EQ(ahead.bel, 100000000 - int32_t(std::nearbyint((r.ADecay + r.ASleep) * hours + hours * 60 * r.AWake)));
  EXPECT_TRUE(ahead.periodReached);
  EXPECT_GE(ahead.periodTime - kStart, 7.0);
  // Measurements are an hour apart, so the seven-day period is noticed at a pass and not at the
  // exact moment. The reported time may be later, but by less than two hours.
  EXPECT_LT(ahead.periodTime - kStart, 7.0 + 2.0 / 24);
}

TEST(NmsSimulation, FirstPassOfEachFamily) {
  // A memory of one byte is full after the first pass: the initial measurement
  // and, unless the family waits, one regular measurement.
  using C8 = std::array<double, 8>;
  using M3 = std::array<double, 3>;
  struct Case {
    const char* name;
    int type;
    std::function<void(TCalcRecorder&, TNmsCalcInputs&)> setUp;
    // Gives the expected energy from the charges C, the values M and the sleep share S of one
    // interval. The numbers that close each row are the expected MeasTaken, Count1 and Count2.
    std::function<double(const C8&, const M3&, double)> energy;
    int32_t taken, count1, count2;
  };
  const Case cases[] = {
      {"CTD, sensor mode 3", 5, [](TCalcRecorder&, TNmsCalcInputs& in) { in.setup.ST = 3; },
       [](const C8& C, const M3&, double S) { return 2 * S + 2 * C[0] + C[3]; }, 2, 0, 0},
      {"Tarvik CTD pays its write per block", 21, [](TCalcRecorder&, TNmsCalcInputs& in) { in.setup.ST = 3; },
       [](const C8& C, const M3&, double S) { return 2 * S + 2 * C[0]; }, 2, 0, 0},
      {"low-resolution two-interval", 0, [](TCalcRecorder&, TNmsCalcInputs&) {},
       [](const C8& C, const M3&, double S) { return 2 * S + 2 * C[0] + C[3]; }, 2, 0, 0},
      {"pressure only", 2, [](TCalcRecorder&, TNmsCalcInputs& in) { in.setup.ST = 2; },
       [](const C8& C, const M3&, double S) { return 2 * S + C[0] + C[3] + C[1] + 0.5 * C[3]; }, 2, 1, 2},
      {"telemetry transmitter", 29, [](TCalcRecorder&, TNmsCalcInputs&) {},
       [](const C8& C, const M3&, double S) { return S + C[0] + C[1] + C[3]; }, 1, 1, 1},
      {"heart rate with activity waits", 32, [](TCalcRecorder&, TNmsCalcInputs&) {},
       [](const C8& C, const M3&, double S) { return S + C[0] + C[1] + C[2] + C[3] + C[4] + C[6] + C[7]; }, 1, 1, 1},
      {"radio heart rate waits", 22, [](TCalcRecorder&, TNmsCalcInputs&) {},
       [](const C8& C, const M3&, double S) { return S + C[0] + C[4] + C[1] + C[7] + C[2]; }, 1, 1, 1},
      {"GPS with a fix and a special interval", 6,
       [](TCalcRecorder&, TNmsCalcInputs& in) {
         in.intervals[0].G = 1;
         in.setup.NGPS = 2;
         in.setup.NSI = 1;
         in.setup.SITTS = 60;
         in.setup.SINTDM = 3;
       },
       [](const C8& C, const M3&, double S) {
         return 2 * (S + C[0] + C[3] + C[6]) + C[1] + C[4] + C[7] + C[2] + C[5] + C[6] + 3 * (C[0] + C[6]);
       },
       25, 5, 1},
      {"logic pitch and roll in water", 11, [](TCalcRecorder&, TNmsCalcInputs& in) { in.setup.LTP = 0; },
       [](const C8& C, const M3&, double S) { return 2 * (S + C[0]) + C[4] + C[7] + C[1] + C[3] + C[4] + C[6]; }, 2, 0,
       0},
      {"activity, Kind 2 at its G-th", 34,
       [](TCalcRecorder&, TNmsCalcInputs& in) {
         // With G at 1 each measurement is a G-th one, so both measurements pay C[1] and C[4] too
         // and both counts reach 2.
         in.intervals[0].Kind = 2;
         in.intervals[0].G = 1;
       },
       [](const C8& C, const M3&, double S) { return 2 * S + 2 * C[0] + 2 * C[1] + 2 * C[3] + 2 * C[4]; }, 2, 2, 2},
      {"two sensors, burst of 5 on the second", 9,
       [](TCalcRecorder& r, TNmsCalcInputs& in) {
         // Index 1 selects a burst of 5. With the single reading of the initial measurement the
         // second sensor is read 6 times, while C[0] and C[3] are paid once.
         r.burstCounts = {1, 5};
         in.intervals[0].Kind = 2;
         in.intervals[0].Settings.BurstIndex = 1;
       },
       [](const C8& C, const M3&, double S) { return 2 * S + C[0] + C[3] + 6 * (C[1] + C[4]); }, 6, 1, 6},
      {"Tarvik tilt, burst of 50, old firmware", 35,
       [](TCalcRecorder& r, TNmsCalcInputs& in) {
         // The burst shows in the counts, 1 + 50 = 51, but not in the energy, which has no term
         // multiplied by it.
         r.burstCounts = {1, 50};
         in.intervals[0].Settings.BurstIndex = 1;
       },
       [](const C8& C, const M3&, double S) { return S + C[0] + C[5]; }, 51, 1, 51},
      {"heart rate with activity, newer, ECG record", 38,
       [](TCalcRecorder&, TNmsCalcInputs& in) {
         in.intervals[0].Kind = 1;
         in.intervals[0].Settings.SaveBuff = true;
       },
       [](const C8& C, const M3& M, double S) {
         // Only full blocks of 256 bytes pay C[6]. The fixed parts, 45 + 1 + 750 = 796, fill three
         // of them before M[0] is added, and trunc drops the started block.
         const double bytes = 45 + 1 + std::nearbyint(M[0]) + 750;
         return S + C[0] + C[1] + C[2] + C[4] + C[7] + 0.09 + S + C[0] + C[2] + C[4] + C[7] + C[5] +
                std::trunc(bytes / 256) * C[6];
       },
       2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCalcRecorder r = Recorder(c.type, 1);
    TNmsCalcInputs in = Inputs(120, 1000, 1);
    in.setup.BEL = 100000;  // the radio models transmit on until the battery is empty
    // Runs after the defaults are set so that a case can override them, and before the charges and
    // S are computed, since those read the changed recorder and interval.
    c.setUp(r, in);
    const TNmsSimulation sim = SimulateNms(r, in);
    ASSERT_TRUE(sim.result.MemoryFull);
    const TCalcCharges ch = CalcCharges(r, HrSamplingFrequency(r, in.nmsCalcType));
    const M3 m{ch.M[0], ch.M[1], ch.M[2]};
    const double S = Sleep(r, in.intervals[0]);
    const TNmsCalcSnapshot& s = sim.result.MemoryFullSnapshot;
    EXPECT_NEAR(s.EnergyUsed, c.energy(ch.C, m, S), 1e-9);
    EXPECT_EQ(s.MeasTaken, c.taken);
    EXPECT_EQ(s.Count1, c.count1);
    EXPECT_EQ(s.Count2, c.count2);
  }
}

}  // namespace
}  // namespace velmora
