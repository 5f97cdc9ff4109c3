/*
 * Replays one measurement round on the calculator passed by reference: run() turns the model type
 * into a table entry, and the rule found there adds charge to energy_, bytes to memory_ and counts
 * to the channels. One call is one round, so what the calculator keeps between calls, above all
 * taken_, secondary_ and save_, tells the rule where the interval stands. While taken_ is zero, a
 * rule with an initial measurement adds that first and then either goes on with the regular round
 * or returns. Small shared helpers do the counting, detect the G-th measurement and charge memory
 * writes. Where the two calculators differ, the rule reads Calc::kRules.
 */
#pragma once
// What one measurement round of each recorder family costs and stores,
// written once for both battery and memory calculators. A calculator keeps
// its state under the names used here (energy_, memory_, taken_,
// inInterval_, secondary_, save_, ch_, S_), supplies what it reads from its
// own inputs (sensorMode(), continuousSamples(), ...) and names its row of
// step_rules.h as kRules.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/heart_filters.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "core/setup_model_rows.h"
#include "setup/calculator_steps.h"
#include "setup/step_rules.h"

namespace velmora {

// Holds no data: the functions are static templates over the calculator, which must offer the
// expected names or the build fails. EstimateReplay keeps these members private and names this
// struct a friend, so code moved out of it loses access. The charges are floating-point sums, so
// regrouping or reordering additions can change the last digits of a result even when the terms
// stay the same.
struct FamilySteps {
  // ---- the state's own operations --------------------------------------------------------

  // `rounds` towards the interval's N, `measurements` taken and counted towards a memory write.
  template <class Calc>
  static void take(Calc& c, int32_t rounds, int32_t measurements) {
    // Rounds and measurements are kept apart for bursts: a burst of 5 passed as (1, 5) moves
    // inInterval_ by 1 but taken_ and save_ by 5. Time is not moved here; the caller does that
    // with advance().
    c.inInterval_ += rounds;
    c.taken_ += measurements;
    c.save_ += measurements;
  }
  // The ordinary round: one measurement, one step towards N and towards a memory write, and one
  // interval of time. A rule that takes more measurements in the round corrects taken_ afterwards.
  template <class Calc>
  static void count(Calc& c) {
    take(c, 1, 1);
    c.advance(1);
  }
  // A measurement that counts bytes, not measurements, towards a memory write.
  template <class Calc>
  static void tick(Calc& c) {
    // save_ is left alone on purpose, because a rule that counts bytes adds them itself once it
    // knows what the round stores.
    ++c.inInterval_;
    ++c.taken_;
    c.advance(1);
  }
  // The initial measurement at the start time: it does not count towards N.
  template <class Calc>
  static void beginFirst(Calc& c) {
    // Setting taken_ to 1 is what ends the first pass, so firstPass() must be asked before this.
    // No time passes here. A rule that continues with its regular round in the same call leaves
    // with taken_ at 2 or more.
    c.taken_ = 1;
    ++c.save_;
    c.secondary_ = 0;
    c.inInterval_ = 0;
  }
  // Zero taken measurements marks the start of the replay. Anything that raises taken_, count()
  // included, must come after this test, or the initial measurement is lost.
  template <class Calc>
  static bool firstPass(const Calc& c) {
    return c.taken_ == 0;
  }
  // The initial measurement of the one-value families: the sleep share and C0.
  template <class Calc>
  static bool firstOfOne(Calc& c) {
    // The result tells the caller whether to add the initial value's bytes, which differ by
    // family; charge and counters are already done when it returns true.
    if (!firstPass(c)) return false;
    beginFirst(c);
    c.energy_ += c.S_ + c.C(0);
    return true;
  }
  // True when secondary_ stands exactly on G; G = 0 means the interval has no such measurement.
  // Callers raise secondary_ first and clear it on a hit: with G = 3 it runs 1, 2, 3, the third
  // round hits, and the count starts over.
  template <class Calc>
  static bool secondaryReached(const Calc& c) {
    const int g = c.interval().G;
    return g != 0 && c.secondary_ == g;
  }
  // The sleep share and the charges named by their digits, added in that order.
  template <class Calc>
  static double sleepAnd(const Calc& c, std::string_view charges) {
    // Each character must be a decimal digit, since its distance from '0' is the charge index:
    // "014" gives S_ + C(0) + C(1) + C(4).
    double sum = c.S_;
    for (const char k : charges) sum += c.C(k - '0');
    return sum;
  }
  // Charges C3 on every second channel 1 value. The value of the round must be stored before the
  // call, as the count includes it: the initial measurement makes it 1, the next stored value
  // makes it 2 and pays, the third does not.
  template <class Calc>
  static void evenRule(Calc& c) {
    if (c.ch_[1] % 2 == 0) c.energy_ += c.C(3);
  }
  template <class Calc>
  static void blink(Calc& c) {
    if (c.interval().Settings.Blink) c.energy_ += 0.152;
  }
  // The G-th measurement of an interval: `then`, and the blink.
  template <class Calc, class Then>
  static void onGth(Calc& c, Then then) {
    // The caller has already raised secondary_ for this round. It is cleared before `then` runs,
    // so `then` must not rely on it.
    if (!secondaryReached(c)) return;
    c.secondary_ = 0;
    then();
    blink(c);
  }
  // Save rule A: a write once the counter lands on its limit.
  template <class Calc>
  static void saveRuleA(Calc& c) {
    // Nothing is carried over: the counter goes back to zero, unlike in rule B.
    if (c.save_ == c.saveLimitA()) {
      c.energy_ += c.C(6);
      c.save_ = 0;
    }
  }
  // Save rule B: a write once the counter reaches its limit, a burst counting all its measurements.
  template <class Calc>
  static void saveRuleB(Calc& c) {
    // The surplus stays in the counter. With a limit of 8 and save_ at 6, a burst of 5 gives 11:
    // one write is charged and 3 remain. One call charges at most one write.
    if (c.save_ >= c.saveLimitB()) {
      c.energy_ += c.C(6);
      c.save_ -= c.saveLimitB();
    }
  }
  // The accelerometer models count bytes towards their 256-byte pages.
  template <class Calc>
  static void pageCheck(Calc& c, double samples) {
    // Zero pages make the condition false and cost nothing; a round that fills two pages pays the
    // page charge twice.
    if (const int32_t pages = TakeFullPages(c.save_))
      c.energy_ += pages * AccelerometerPageCharge(c.r_, c.charges_, samples);
  }
  template <class Calc>
  static double activityPeriod(const Calc& c) {
    return c.r_.activitySamples(c.interval().Settings.BurstIndex);
  }

  // ---- the families ------------------------------------------------------------------------

  // Types 0, 1, 26.
  template <class Calc>
  static void twoInterval(Calc& c) {
    // High resolution replaces the ordinary initial values by plain assignment: whatever
    // firstOfOne() put into energy_ is overwritten with 7 * C(0), and memory_ becomes 2 bytes.
    // These assignments therefore have to stay behind firstOfOne().
    const bool highRes = HasWideTemperatureFirmware(c.r_.type) && c.r_.type0Fw22;
    if (firstOfOne(c)) {
      c.memory_ = c.M(0);
      if (highRes) {
        c.memory_ = 2;
        c.energy_ = 7 * c.C(0);
      }
    }
    // The rule row decides which models take two measurements a round: the high-resolution ones,
    // or the low-resolution ones that count twice. A pair moves time by two intervals and save_ by
    // 2 but stores one value. A high-resolution pair costs 2 * (S_ + C(0)) + 7 * C(0) + C(3)
    // before any write.
    const bool pair = Calc::kRules.highResTakesPairs ? highRes : CountsLowResTemperatureTwice(c.r_.type) && !highRes;
    for (int i = pair ? 2 : 1; i > 0; --i) {
      count(c);
      c.energy_ += c.S_ + c.C(0);
    }
    if (highRes) {
      c.memory_ += 2;
      c.energy_ += 7 * c.C(0);
    } else {
      c.memory_ += c.M(0);
    }
    c.energy_ += c.C(3);
    saveRuleA(c);
  }

  // Type 31: two measurements a round, one value stored.
  template <class Calc>
  static void loadCell(Calc& c) {
    if (firstOfOne(c)) c.memory_ = c.M(0);
    // Both measurements count towards N and time moves by two intervals, so the sleep share and C0
    // are paid twice, while the value and C3 below come once a round.
    take(c, 2, 2);
    c.energy_ += 2 * (c.S_ + c.C(0));
    c.advance(2);
    c.memory_ += c.M(0);
    c.energy_ += c.C(3);
    saveRuleA(c);
  }

  // Types 5 and 21: the stored size follows the sensor mode.
  template <TCtdRule TStepRules::*kRule, class Calc>
  static void ctd(Calc& c) {
    // The member pointer lets two families share this body: run() instantiates it once with the
    // ctd row and once with the tarvikCtd row.
    constexpr const TCtdRule& rule = Calc::kRules.*kRule;
    const uint8_t mode = c.sensorMode();
    if (firstOfOne(c)) {
      c.memory_ += mode == 3 ? c.M(1) : c.M(0);
      if (rule.channel1FollowsTotals) c.channel1FollowsTotals();
    }
    count(c);
    // WithMeasurement and AfterMeasurement charge the same terms and differ only in how the sum is
    // grouped. With AtBlockWrite, C3 is left out here and paid further down when a block is
    // written, and save rule A with its C6 does not run.
    if (rule.writeCharge == TCtdWriteCharge::WithMeasurement) {
      c.energy_ += c.S_ + c.C(0) + c.C(3);
    } else {
      c.energy_ += c.S_ + c.C(0);
      if (rule.writeCharge == TCtdWriteCharge::AfterMeasurement) c.energy_ += c.C(3);
    }
    // Both ends of the range belong to it: with a range of 1 to 3, modes 1, 2 and 3 store M(1) and
    // mode 0 stores M(0).
    c.memory_ += mode >= rule.largeFrom && mode <= rule.largeTo ? c.M(1) : c.M(0);
    if (rule.writeCharge != TCtdWriteCharge::AtBlockWrite) {
      saveRuleA(c);
    } else if (c.save_ == 25 || (c.save_ == 32 && c.r_.subTypeActive)) {
      c.energy_ += c.C(3);
      c.save_ = 0;
    }
    // Has to come last, because in the estimate it copies taken_ and memory_ into channel 1; an
    // earlier call would miss this round's value.
    if (rule.channel1FollowsTotals) c.channel1FollowsTotals();
  }

  // Types 27, 35, 39 and 42: a round is one measurement or one burst, then
  // save rule B, the interval and the blink.
  template <class Calc, class Burst, class Single>
  static void tarvikRound(Calc& c, Burst burst, Single single) {
    // The counters are settled before the callbacks run, so `burst` and `single` add only charge,
    // bytes and channel counts. A burst of 4 is one round and one interval of time, but 4
    // measurements towards the write that save rule B checks next.
    if (const int n = c.burst()) {
      take(c, 1, n);
      burst(n);
    } else {
      take(c, 1, 1);
      single();
    }
    saveRuleB(c);
    c.advance(1);
    blink(c);
  }

  // Types 27 and 42.
  template <class Calc>
  static void tarvikBurst(Calc& c) {
    if (firstOfOne(c)) c.memory_ += c.M(0);
    tarvikRound(
        c,
        [&](int n) {
          // One sleep share covers the whole burst, while the stored bytes grow with n: a burst of
          // 10 adds 10 * M(0).
          c.energy_ += c.S_ + TarvikBurstCharge(n, c.charges_);
          c.memory_ += n * c.M(0);
        },
        [&] {
          c.energy_ += c.S_ + c.C(0);
          c.memory_ += c.M(0);
        });
  }

  // Type 35: values of 4, 6 and 2 bytes on channels 1 to 3; a burst adds no sleep share.
  template <class Calc>
  static void tarvikTilt(Calc& c) {
    // Serves both the initial and the regular measurement. tally() updates the channels without
    // touching memory_, which has already received M(0); store() in its place would count the
    // bytes twice.
    auto single = [&] {
      c.energy_ += c.S_ + c.C(0);
      c.memory_ += c.M(0);
      c.tally(1, 1, 4.0);
      c.tally(2, 1, 6.0);
    };
    if (firstPass(c)) {
      beginFirst(c);
      single();
    }
    tarvikRound(
        c,
        [&](int n) {
          // The helper returns the charge and bytes of the whole burst, so nothing is multiplied
          // by n here. The channel counts come separately and go through tally() for the same
          // reason as in `single`.
          const TBurstCost cost = TarvikTiltBurst(n, c.charges_, c.r_.type35NewFw);
          c.energy_ += cost.energy;
          c.memory_ += cost.memory;
          c.tally(1, cost.channel1, 4.0);
          c.tally(2, cost.channel2, 6.0);
          c.tally(3, cost.channel3, 2.0);
        },
        single);
  }

  // Type 39: a burst adds no sleep share.
  template <class Calc>
  static void tarvikCompass(Calc& c) {
    // The initial measurement uses the same lambda as a regular one, so a change here alters both.
    // Unlike the tilt rule, it keeps no channel counts.
    auto single = [&] {
      c.energy_ += c.S_ + c.C(0) + c.C(1);
      c.memory_ += c.M(0) + c.M(1);
    };
    if (firstPass(c)) {
      beginFirst(c);
      single();
    }
    tarvikRound(
        c,
        [&](int n) {
          const TBurstCost cost = TarvikCompassBurst(n, c.charges_);
          c.energy_ += cost.energy;
          c.memory_ += cost.memory;
        },
        single);
  }

  // Type 28: no start of its own; the counter towards a write only wraps.
  template <class Calc>
  static void satelliteTag(Calc& c) {
    // Without a firstPass() branch, the first call is already a regular round: it moves time and
    // counts towards N.
    count(c);
    c.energy_ += c.S_ + c.C(0);
    c.memory_ += c.satelliteTagBytes();
    if (c.save_ == c.saveLimitA()) c.save_ = 0;
  }

  // Type 29: no start of its own.
  template <class Calc>
  static void transmitter(Calc& c) {
    count(c);
    c.secondary_ = 0;
    c.store(1, 1, c.M(0));
    c.store(2, 1, c.M(1));
    c.energy_ += sleepAnd(c, Calc::kRules.transmitterCharges);
    // The order of blink and write does not change which charges are added, only the order of
    // summation, which each calculator keeps for itself.
    if (Calc::kRules.transmitterBlinkFirst) {
      blink(c);
      saveRuleA(c);
    } else {
      saveRuleA(c);
      blink(c);
    }
  }

  // Type 6. Channel 1 holds the sensor values and pays C0, C3 and C6;
  // channel 2 the positions, paying C1, C4 and C7.
  template <class Calc>
  static void gps(Calc& c) {
    if (firstPass(c)) {
      // The start with fixes records only what the input gives: 2 fixes and 4 short ones make 2 *
      // 36 + 4 * 3 = 84 bytes on channel 3. It leaves taken_ at zero, and the count() below is
      // what ends the first pass.
      if constexpr (Calc::kRules.gpsStartsWithFixes) {
        c.ch_[3] = c.in_.GpsFixes;
        const double b = c.in_.GpsFixes * 36.0 + c.in_.GpsShortCount * 3.0;
        c.chBytes_[3] = b;
        c.memory_ += b;
        c.energy_ += (c.S_ + c.C(2) + c.C(5) + c.C(6)) * c.in_.GpsFixes;
      } else {
        beginFirst(c);
        c.store(1, 1, c.M(0));
        c.energy_ += c.S_ + c.C(0) + c.C(3) + c.C(6);
      }
    }
    count(c);
    ++c.secondary_;
    auto measured = [&](int channel) {
      c.store(channel, 1, c.M(channel - 1));
      c.positionTaken(channel);
    };
    // Channel numbers start at 1 and charge indexes at 0, hence the offsets: channel 2 pays C(1),
    // C(4) and C(7). On the G-th round the other channel is measured as well, sharing the sleep
    // share and the time step; with G = 3, three rounds add 4 to taken_.
    auto everyGth = [&](int each, int gth) {
      c.energy_ += c.S_ + c.C(each - 1) + c.C(each + 2) + c.C(each + 5);
      measured(each);
      if (secondaryReached(c)) {
        c.secondary_ = 0;
        ++c.taken_;
        c.energy_ += c.C(gth - 1) + c.C(gth + 2) + c.C(gth + 5);
        measured(gth);
      }
    };
    // Kinds above 3 share the fourth entry of the row, which keeps the index in range. A kind
    // mapped to None still counts the round and moves time, but stores and charges nothing.
    switch (Calc::kRules.gpsKinds[std::min<int>(c.interval().Kind, 3)]) {
      case TGpsKind::Both:
        c.secondary_ = 0;
        c.store(1, 1, c.M(0));
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(0) + c.C(1) + c.C(3) + c.C(4) + c.C(6);
        break;
      case TGpsKind::FirstEvery: everyGth(1, 2); break;
      case TGpsKind::SecondEvery: everyGth(2, 1); break;
      case TGpsKind::None: break;
    }
  }

  // Types 7, 8, 11.
  template <class Calc>
  static void logic(Calc& c) {
    // Must stay `if constexpr`: logicPhases() uses phaseCounter_, inWater_ and saved_, which
    // EstimateReplay does not have, so an ordinary `if` would not compile for it.
    if constexpr (Calc::kRules.logicByPhases) {
      logicPhases(c);
    } else {
      if (firstPass(c)) {
        beginFirst(c);
        c.energy_ += c.S_;
      }
      tick(c);
      c.energy_ += c.S_;
      // This branch stores no bytes, so the replay cannot end on memory; limit_ reports that the
      // number of measurements has reached limitCount_.
      if (c.taken_ >= c.limitCount_) c.limit_ = true;
    }
  }
  // A phase counter and the phase (in water or on deck) belong to the state.
  template <class Calc>
  static void logicPhases(Calc& c) {
    if (firstPass(c)) {
      beginFirst(c);
      c.energy_ += c.S_ + c.C(0);
      c.memory_ += c.M(0);
    }
    // LTP is the share of 100 rounds spent on deck. With 30, the recorder logs for 70 rounds in
    // water, then spends 30 on deck storing no measurements, and starts again. The cap at 100
    // keeps the water share from going negative.
    const int ltp = std::min<int>(c.in_.setup.LTP, 100);
    count(c);
    c.energy_ += c.S_ + c.C(0);
    // The counter is zero only in the first round of a phase, which stores an extra M(1). This
    // must be tested before the increment below.
    if (c.phaseCounter_ == 0) {
      c.memory_ += c.M(1);
      c.energy_ += c.C(4) + c.C(7);
    }
    ++c.phaseCounter_;
    if (c.inWater_) {
      c.memory_ += c.M(0);
      c.energy_ += IsLogicPitchRollModel(c.r_.type) ? c.C(1) + c.C(3) + c.C(4) + c.C(6) : c.C(3) + c.C(6);
      ++c.saved_;
      if (c.phaseCounter_ == 100 - ltp) {
        c.phaseCounter_ = 0;
        // With LTP = 0 there is no deck phase: the counter still wraps after 100 rounds, so a new
        // phase record is stored, but the recorder stays in water. The deck branch treats LTP =
        // 100 the same way.
        if (ltp != 0) c.inWater_ = false;
      }
    } else {
      c.energy_ += c.C(7);
      if (c.phaseCounter_ == ltp) {
        c.phaseCounter_ = 0;
        if (100 - ltp != 0) c.inWater_ = true;
      }
    }
  }

  // Types 9, 10, 14-17.
  template <class Calc>
  static void twoSensors(Calc& c) {
    auto full = [&] {
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      c.energy_ += c.S_ + c.C(0) + c.C(1) + c.C(3) + c.C(4);
    };
    if (firstPass(c)) {
      beginFirst(c);
      full();
    }
    count(c);
    ++c.secondary_;
    const int n = c.burst();
    // In a burst, channel 1 is measured once and channel 2 n times. count() has already added one
    // measurement, so n - 1 are missing: a burst of 5 raises taken_ by 5 in all, while save_ goes
    // up by 1.
    auto both = [&] {
      if (n == 0) return full();
      c.taken_ += n - 1;
      c.store(1, 1, c.M(0));
      c.store(2, n, c.M(1));
      c.energy_ += c.S_ + c.C(0) + c.C(3) + (c.C(1) + c.C(4)) * n;
    };
    auto reached = [&] {
      if (!secondaryReached(c)) return false;
      if (!(Calc::kRules.burstKeepsSecondary && n != 0)) c.secondary_ = 0;
      both();
      return true;
    };
    // Kind 0 takes both channels every round. Kind 1 takes channel 1, and Kind 2 channel 2, with
    // both on the G-th round, so in Kind 1 a burst happens only there. Other kinds just count the
    // round and check the write.
    switch (c.interval().Kind) {
      case 0:
        c.secondary_ = 0;
        both();
        break;
      case 1:
        if (!reached()) {
          c.store(1, 1, c.M(0));
          c.energy_ += c.S_ + c.C(0) + c.C(3);
        }
        break;
      case 2:
        if (reached()) break;
        if (n != 0) {
          c.taken_ += n - 1;
          c.store(2, n, c.M(1));
          c.energy_ += c.S_ + (c.C(1) + c.C(4)) * n;
        } else {
          c.store(2, 1, c.M(1));
          c.energy_ += c.S_ + c.C(1) + c.C(4);
        }
        break;
      default: break;
    }
    saveRuleA(c);
  }

  // Type 12 and every type without a family of its own.
  template <class Calc>
  static void temperaturePressure(Calc& c) {
    const bool mode16 = Calc::kRules.sixteenBitModel(c.r_.type) && c.r_.type3Fw30Mode1;
    const uint8_t sensor = c.sensorMode();
    // The value takes two bytes in both calculators; the rule decides whether channel 1 shows it
    // or only memory_ grows.
    auto sixteenBitValue = [&] {
      if (Calc::kRules.sixteenBitCountsChannel1)
        c.store(1, 1, 2);
      else
        c.memory_ += 2;
    };
    auto both = [&] {
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      c.energy_ += c.S_ + c.C(0) + c.C(3);
    };
    if (firstPass(c)) {
      beginFirst(c);
      if (mode16) {
        c.energy_ += c.S_ + (c.C(1) + c.C(3)) * 3.8;
        sixteenBitValue();
      } else if (sensor == 1) {
        c.energy_ += c.S_ + c.C(0) + 0.5 * c.C(3);
        c.store(1, 1, c.M(0));
      } else {
        both();
      }
    }
    count(c);
    if (mode16) {
      c.energy_ += c.S_ + (c.C(0) + c.C(3)) * 3.8;
      c.secondary_ = 0;
      sixteenBitValue();
    } else if (sensor != 0) {
      // Single-sensor modes have no G-th measurement, so the secondary count is held at zero.
      // Reading one sensor costs half of C3.
      c.secondary_ = 0;
      if (sensor == 1) {
        c.store(1, 1, c.M(0));
        c.energy_ += c.S_ + c.C(0) + 0.5 * c.C(3);
      } else {
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(Calc::kRules.secondSensorCharge) + 0.5 * c.C(3);
      }
    } else {
      ++c.secondary_;
      const uint8_t kind = c.interval().Kind;
      const int n = c.burst();
      if (kind == 0 && n != 0) {
        c.secondary_ = 0;
        // One measurement is already counted, so a burst of 4 adds 3 more here. In this family
        // every measurement of the burst pays its own sleep share and fills both channels.
        c.taken_ += n - 1;
        c.store(1, n, c.M(0));
        c.store(2, n, c.M(1));
        c.energy_ += (c.S_ + c.C(0) + c.C(3)) * n;
      } else if (kind == 0 || ((kind == 1 || kind == 2) && secondaryReached(c))) {
        c.secondary_ = 0;
        both();
      } else if (kind == 1 || kind == 2) {  // a pair of single-channel measurements
        // The second count() makes this round two intervals long: N, taken_, save_ and time all
        // move by two, matching the two stored values and the doubled charge.
        count(c);
        ++c.secondary_;
        if (kind == 1) {
          c.store(1, 2, c.M(0));
          c.energy_ += 2 * (c.S_ + c.C(0) + 0.5 * c.C(3));
        } else {
          c.store(2, 2, c.M(1));
          c.energy_ += 2 * (c.S_ + c.C(1) + 0.5 * c.C(4));
        }
      }
    }
    saveRuleA(c);
  }

  // Continuous heart-rate recording: nothing else happens in the round.
  template <class Calc>
  static void continuousHeartRate(Calc& c) {
    // 1000 samples give 1250 bytes on channel 4, and memory_ grows by 1255: the 5 bytes on top
    // belong to no channel.
    const int32_t samples = c.continuousSamples();
    c.store(4, samples, 1.25);
    c.memory_ += 5;
    c.energy_ += double(c.continuousPeriod()) * kContinuousHeartChargePerSecond;
    count(c);
    c.secondary_ = 0;
    c.energy_ += ContinuousHeartRecordCharge(samples);
    c.energy_ += c.S_;
  }

  // Heart-rate and RF models: the temperature every round; true when the
  // record that follows it is due (Kind 0, or the G-th measurement of Kind 1 or 2).
  template <class Calc>
  static bool temperatureThenDue(Calc& c) {
    // The order matters: secondary_ must be raised before it is compared with G, and the
    // temperature stored before evenRule() looks at the channel 1 count. Kinds other than 0 to 2
    // never make a record due.
    count(c);
    ++c.secondary_;
    c.store(1, 1, c.M(0));
    c.energy_ += c.S_ + c.C(0);
    evenRule(c);
    const uint8_t kind = c.interval().Kind;
    if (!(kind == 0 || ((kind == 1 || kind == 2) && secondaryReached(c)))) return false;
    c.secondary_ = 0;
    return true;
  }

  // Types 19, 22, 25, 33, 44: the first pass is the initial measurement only.
  template <class Calc>
  static void heartRate(Calc& c) {
    constexpr const TStepRules& rules = Calc::kRules;
    const TCustomSettings& set = c.interval().Settings;
    const double heart = set.BigHrBufferOn ? (c.C(1) + c.C(7)) * 2.5 : c.C(1) + c.C(7);
    // A model that is both a heart-rate and a radio model transmits whatever the RF setting says;
    // the others need the setting.
    const bool radioHeart = IsHeartRateModel(c.r_.type) && IsRadioModel(c.r_.type);
    if (firstPass(c)) {
      c.taken_ = 1;
      c.secondary_ = 0;
      c.inInterval_ = 0;
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      if (rules.heartStartInOneSum) {
        c.energy_ += c.S_ + c.C(0) + c.C(4) + heart;
      } else {
        c.energy_ += c.S_ + c.C(0);
        c.energy_ += heart;
        c.energy_ += c.C(4);
      }
      if (set.RF || radioHeart) c.energy_ += c.C(2);
      blink(c);
      if (radioHeart) c.radioSent();
      // Returning here gives the initial measurement a call of its own: time does not move and
      // inInterval_ stays zero until the next round.
      return;
    }
    // Comes before the temperature step, so a continuous round stores no temperature and ignores
    // Kind and G.
    if (set.ContinuousMeasurement) return continuousHeartRate(c);
    if (!temperatureThenDue(c)) return;
    c.store(2, 1, c.M(1));
    c.energy_ += heart + c.C(4);
    if (rules.heartBlinkBeforeBuffer) blink(c);
    if (set.SaveBuff) {
      // The long buffer scales charge and bytes alike: in the estimate, channel 3 grows by 2.5 *
      // M(2) instead of M(2).
      const double f = set.BigHrBufferOn ? 2.5 : 1.0;
      c.energy_ += c.C(5) * f;
      c.heartBuffer(f);
    }
    const bool rfOption = rules.heartRfNeedsRadioModel ? set.RF && c.r_.isRfType() : set.RF;
    if (rfOption || radioHeart) {
      c.energy_ += c.C(2);
      c.radioSent();
    }
    if (HasAcousticTransmitter(c.r_.type) && c.acousticOn()) {
      const int re = RetransmissionsPerInterval(c.interval().Seconds, c.retransmitMinutes(), c.r_.recVersion);
      c.retransmitted(re);
      // The first transmission comes on top of the repeats: 3 retransmissions cost 4 * 18.0 = 72.
      c.energy_ += (re + 1) * 18.0;
    }
    if (!rules.heartBlinkBeforeBuffer) blink(c);
  }

  // Types 20, 23.
  template <class Calc>
  static void rf(Calc& c) {
    // There is no return, so the first call covers the initial measurement and the first regular
    // round.
    if (firstPass(c)) {
      beginFirst(c);
      c.store(1, 1, c.M(0));
      c.energy_ += c.S_ + c.C(0) + c.C(2);
      c.radioSent();
    }
    if (temperatureThenDue(c)) {
      c.energy_ += c.C(2);
      blink(c);
      c.radioSent();
    }
  }

  // Type 32: the first pass is the initial measurement only; every regular
  // round adds the sleep share twice.
  template <class Calc>
  static void heartActivity(Calc& c) {
    const TCustomSettings& set = c.interval().Settings;
    if (firstPass(c)) {
      beginFirst(c);
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      c.energy_ += sleepAnd(c, Calc::kRules.heartActivityStart);
      blink(c);
      return;
    }
    if (set.ContinuousMeasurement) return continuousHeartRate(c);
    count(c);
    ++c.secondary_;
    // The first of the two sleep shares; the second is part of the sums for each kind below.
    c.energy_ += c.S_;
    auto heartBuffer = [&] {
      if (!set.SaveBuff) return;
      c.heartBufferCounted();
      c.store(3, 1, c.M(2));
      c.energy_ += c.C(5);
    };
    uint8_t kind = c.interval().Kind;
    // Without this rule, Kind 2 falls to the default branch and the round is only counted, with a
    // single sleep share.
    if (kind == 2 && Calc::kRules.heartActivityKind2AsKind1) kind = 1;
    switch (kind) {
      case 0:
        c.secondary_ = 0;
        c.store(1, 1, c.M(0));
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(0) + c.C(1) + c.C(2) + c.C(3) + c.C(4) + c.C(6) + c.C(7);
        heartBuffer();
        blink(c);
        break;
      case 1:
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(2) + c.C(6);
        // The channel 2 value above is taken every round; temperature, ECG buffer and blink join
        // it only on the G-th.
        onGth(c, [&] {
          c.store(1, 1, c.M(0));
          c.energy_ += c.C(0) + c.C(1) + c.C(3) + c.C(4) + c.C(7);
          heartBuffer();
        });
        break;
      default: break;
    }
  }

  // Type 34.
  template <class Calc>
  static void activity(Calc& c) {
    if (firstPass(c)) {
      beginFirst(c);
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      c.energy_ += c.S_ + c.C(0) + c.C(1) + c.C(3) + c.C(4);
    }
    count(c);
    ++c.secondary_;
    switch (c.interval().Kind) {
      case 0:
        c.secondary_ = 0;
        c.store(1, 1, c.M(0));
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_;
        evenRule(c);
        c.energy_ += c.C(0) + c.C(1) + c.C(4);
        blink(c);
        break;
      case 1:
        c.store(1, 1, c.M(0));
        c.energy_ += c.S_;
        evenRule(c);
        c.energy_ += c.C(0);
        onGth(c, [&] {
          c.store(2, 1, c.M(1));
          c.energy_ += c.C(1) + c.C(4);
        });
        break;
      case 2:
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(1) + c.C(4);
        // Channel 1 grows only on the G-th round in this kind, so the even rule belongs inside:
        // called every round, it would charge C3 repeatedly for the same count.
        onGth(c, [&] {
          c.store(1, 1, c.M(0));
          evenRule(c);
          c.energy_ += c.C(0);
        });
        break;
      default: break;
    }
  }

  // Types 36, 40, 43: the counter towards a write counts bytes.
  template <class Calc>
  static void activityBurst(Calc& c) {
    constexpr const TStepRules& rules = Calc::kRules;
    const TCustomSettings& set = c.interval().Settings;
    // Whole bytes for save_, which is an integer counter; the channels and memory_ keep using the
    // unrounded sizes.
    const int32_t m0 = int32_t(Round(c.M(0))), m1 = int32_t(Round(c.M(1))), m2 = int32_t(Round(c.M(2)));
    if (firstPass(c)) {
      c.taken_ = 1;
      // The page count starts partly filled: at 44, another 212 bytes complete the first 256-byte
      // page.
      c.save_ = 44;
      c.secondary_ = 0;
      c.inInterval_ = 0;
      c.store(1, 1, c.M(0));
      c.store(2, 1, c.M(1));
      c.storeBuffer(3, 4, c.M(2));
      c.activityBufferCounted();
      c.energy_ = c.S_ + c.C(0) + rules.activityStartC1Share * c.C(1) + c.C(7);
    }
    const double p = activityPeriod(c);
    // The activity measurement is charged whether or not its buffer is saved; only the buffer's
    // bytes depend on the setting. The product is cut to whole bytes: 3 bytes at a period of 2.5
    // add 7 to save_, while memory_ gets the exact amount.
    auto activityRecord = [&](int32_t fixedBytes) {
      if (set.SaveActBuffer) {
        c.storeBuffer(3, p, c.M(2));
        c.activityBufferCounted();
        c.save_ += fixedBytes + int32_t(m2 * p);
      } else {
        c.save_ += fixedBytes;
      }
      c.energy_ += ActivityEnergy(p, c.C(1));
    };
    tick(c);
    switch (c.interval().Kind) {
      case 0:
        c.secondary_ = 0;
        c.store(1, 1, c.M(0));
        c.store(2, 1, c.M(1));
        c.energy_ += c.S_ + c.C(0) + c.C(7);
        activityRecord(m0 + m1);
        break;
      case 1:
        ++c.secondary_;
        c.store(1, 1, c.M(0));
        if (rules.activityKind1CountsM0) c.save_ += m0;
        c.energy_ += c.S_ + c.C(0);
        if (secondaryReached(c)) {
          c.secondary_ = 0;
          c.store(2, 1, c.M(1));
          c.energy_ += c.C(7);
          // The G-th measurement's record goes towards a page as a Kind-0 one does, its
          // temperature with it, unless every round has counted that already.
          activityRecord(rules.activityKind1CountsM0 ? m1 : m0 + m1);
        }
        break;
      default:  // no Kind of its own: the round still passes the interval
        if (rules.activityOtherKindMeasures) {
          c.store(1, 1, c.M(0));
          c.save_ += m0;
          c.energy_ += c.S_ + c.C(0);
        } else {
          c.energy_ += c.S_;
        }
        break;
    }
    // Runs after the switch, so that all bytes of the round are in save_ before full pages are
    // charged.
    pageCheck(c, p);
    if (rules.activityBlinks) blink(c);
  }

  // Types 38, 41: the counter towards a write counts bytes.
  template <class Calc>
  static void heartActivityBurst(Calc& c) {
    const TCustomSettings& set = c.interval().Settings;
    const bool big = set.BigHrBufferOn;
    const int32_t m0 = int32_t(Round(c.M(0))), m1 = int32_t(Round(c.M(1))), m2 = int32_t(Round(c.M(2)));
    if (firstPass(c)) {
      c.taken_ = 1;
      c.save_ = 45;
      c.secondary_ = 0;
      c.inInterval_ = 0;
      c.heartBuffersCleared();
      c.store(1, 1, 1.5);
      c.store(2, 1, 1.5);
      c.store(3, 1, c.M(1));
      c.storeBuffer(4, 4, c.M(2));
      c.activityBufferCounted();
      if (Calc::kRules.heartActivityBurstStartInOneSum) {
        c.energy_ = c.S_ + c.C(0) + c.C(1) + c.C(2) + c.C(4) + c.C(7) + 0.09;
      } else {
        c.energy_ = c.S_ + c.C(0) + c.C(1);
        c.energy_ += c.C(2) + c.C(4) + c.C(7) + 0.09;
      }
    }
    count(c);
    ++c.secondary_;
    const double heart = HeartRecordCharge(c.charges_, big);
    const double f = big ? 2.5 : 1.0;
    const double p = activityPeriod(c);
    auto activityRecord = [&](int32_t fixedBytes) {
      c.energy_ += ActivityEnergy(p, c.C(1));
      if (set.SaveActBuffer) {
        c.storeBuffer(4, p, c.M(2));
        c.activityBufferCounted();
        c.save_ += fixedBytes + int32_t(m2 * p);
      } else {
        c.save_ += fixedBytes;
      }
    };
    // The ECG record, with the bytes it brings towards a write besides its own.
    auto ecgRecord = [&](int32_t fixedBytes) {
      // The ECG buffer is 750 bytes, or 1875 with the long buffer (750 * 2.5), so a single record
      // can fill several pages.
      if (!set.SaveBuff) return;
      c.energy_ += c.C(5) * f;
      c.storeBuffer(5, f, 750);
      c.save_ += fixedBytes + int32_t(750 * f);
      c.heartBufferCounted();
    };
    // Kind 1 records heart rate, Kind 2 activity, Kind 0 both. No kind here waits for a G-th
    // measurement, so each clears secondary_.
    switch (c.interval().Kind) {
      case 1:
        c.secondary_ = 0;
        c.store(1, 1, 1.5);
        c.store(2, 1, 1.5);
        c.energy_ += c.S_ + c.C(0) + heart;
        ecgRecord(m0);
        break;
      case 2:
        c.secondary_ = 0;
        c.store(1, 1, 2);
        c.store(3, 1, c.M(1));
        c.energy_ += c.S_ + c.C(0) + 0.09;
        // The 2 is the channel 1 value stored above, which takes two whole bytes here instead of
        // sharing three with channel 2.
        activityRecord(m1 + 2);
        break;
      case 0:
        c.secondary_ = 0;
        c.store(1, 1, 1.5);
        c.store(2, 1, 1.5);
        c.store(3, 1, c.M(1));
        c.energy_ += c.S_ + c.C(0) + heart + 0.09;
        // Rounding the sum is not the same as adding rounded sizes: 1.3 and 1.4 give 1 + 1 = 2
        // separately but 3 together.
        activityRecord(set.SaveActBuffer ? m0 + m1 : int32_t(Round(c.M(0) + c.M(1))));
        // Zero, because the activity record has already counted the fixed bytes of this round.
        ecgRecord(0);
        break;
      default: break;
    }
    pageCheck(c, p);
  }

  // ---- the dispatch ------------------------------------------------------------------------

  // Runs the rule of the model's family on either calculator.
  template <class Calc>
  static void run(Calc& calc, int type) {
    using Step = void (*)(Calc&);
    // In the order of TStepFamily.
    static constexpr Step kSteps[] = {
        twoInterval<Calc>,
        ctd<&TStepRules::ctd, Calc>,
        gps<Calc>,
        logic<Calc>,
        twoSensors<Calc>,
        heartRate<Calc>,
        rf<Calc>,
        ctd<&TStepRules::tarvikCtd, Calc>,
        tarvikBurst<Calc>,
        satelliteTag<Calc>,
        transmitter<Calc>,
        loadCell<Calc>,
        heartActivity<Calc>,
        activity<Calc>,
        tarvikTilt<Calc>,
        activityBurst<Calc>,
        heartActivityBurst<Calc>,
        tarvikCompass<Calc>,
        temperaturePressure<Calc>,
    };
    // Checks only the number of entries, with TemperaturePressure as the last family. Two swapped
    // entries would still compile and run the wrong rule, so a new family needs its entry at the
    // position of its enumerator.
    static_assert(std::size(kSteps) == std::size_t(TStepFamily::TemperaturePressure) + 1);
    kSteps[std::size_t(StepFamilyOf(type))](calc);
  }
};

}  // namespace velmora
