/*
 * Checks and corrects the intervals, counts and secondary counters entered for a recorder. For a
 * sequence, CorrectIntervalType changes each row in place and adds to a shared flag set, from
 * which SensorCorrectionMessage then picks one message. The single-interval checks change nothing
 * themselves: they return a corrected value or a box for the caller to use. An empty optional
 * means no objection in the checks, but no usable value in RfPeriod and RetransmitInterval.
 */
#include "setup/sensor_interval_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/dialog_model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"

namespace velmora {

namespace {

using C = SensorCorrection;
constexpr uint32_t kMaxCount = 65535;  // the count's register
constexpr uint16_t kDefaultCount = 65520;
constexpr int kBird = 18;
constexpr int kActivityPrimary = 34;

// Models whose counters follow their own rule rather than the odd-counter rule.
bool OwnCounterRule(int type) {
  // Logic models are taken out of the two-axis group only; one that also belongs to another group
  // listed here still has its own rule.
  return (IsTwoAxisModel(type) && !IsLogicModel(type)) || IsQbxTiltModel(type) || IsBirdModel(type) ||
         IsActivityModel(type);
}

// Goes up to the nearest value that leaves 3 when divided by 4: 4, 5 and 6 become 7, and 8 becomes
// 11. A value already of that form stays, and anything below 3 becomes 3.
uint16_t NextBirdCounter(uint16_t g) { return g < 3 ? 3 : uint16_t(g + (3 - g % 4 + 4) % 4); }

void Flag(SensorCorrections& flags, C c) { flags.set(std::size_t(c)); }

// A corrected count that does not fit its register is not taken.
void SetCount(SensorRow& row, uint32_t count, C cause, SensorCorrections& flags) {
  // The count arrives as 32 bits so that this test sees the real value; narrowed first, 65536
  // would become 0. On refusal only countTooLarge is set, not the cause, because nothing was
  // corrected.
  if (count > kMaxCount) {
    Flag(flags, C::countTooLarge);
    return;
  }
  row.n = uint16_t(count);
  Flag(flags, cause);
}

// Settles the secondary counter first, because the count rules below divide by it. Once past the
// counter 0 branch it is at least 2. Count corrections build on one another, so their order
// matters.
void CorrectPrimary(SensorRow& r, const SensorCheckContext& c, SensorCorrections& flags) {
  if (c.oddRule) {
    if (r.g == 1 || (r.g % 2 == 0 && r.g != 0)) {
      r.g = r.g == 1 ? 3 : uint16_t(r.g + 1);
      Flag(flags, C::oddCounter);
    }
  } else if (c.type == kBird) {
    if (r.g != 0 && r.g % 4 != 3) {
      r.g = NextBirdCounter(r.g);
      Flag(flags, C::birdCounter);
    }
  } else if (r.g == 1) {
    r.g = 2;
    Flag(flags, C::counterOne);
  }
  if (r.g == 0) {
    // With counter 0 only the count is adjusted, and always upwards: 61 becomes 62 under the odd
    // rule and (61 / 4 + 1) * 4 = 64 for the bird model. The return that follows keeps a zero
    // counter away from the divisions below.
    if (c.oddRule && r.n % 2 != 0)
      SetCount(r, r.n + 1u, C::evenCount, flags);
    else if (c.type == kBird && r.n % 4 != 0)
      SetCount(r, (r.n / 4 + 1u) * 4, C::countByFour, flags);
    else if (c.type == kActivityPrimary && r.p == 1 && r.n % 2 != 0)
      SetCount(r, r.n + 1u, C::countByTwo, flags);
    return;
  }
  // The number of groups must be even here: count 90 with counter 30 makes 3 groups and is raised
  // to 4, giving 120.
  if (c.type == kActivityPrimary && r.p == 2 && (r.n / r.g) % 2 != 0)
    SetCount(r, uint32_t(r.g) * (r.n / r.g + 1u), C::countByTwoCounters, flags);
  if (c.type == kActivityPrimary && r.p == 1 && r.n % 2 != 0) SetCount(r, r.n + 1u, C::temperaturePrimaryCount, flags);
  // After a temperature correction the even count is multiplied by the counter, which keeps it
  // both even and dividable: 61 with counter 4 became 62 above, leaves 2, and ends as 62 * 4 =
  // 248. Rounding down to whole groups could make it odd again.
  if (r.n % r.g != 0) {
    if (Has(flags, C::temperaturePrimaryCount)) {
      const uint32_t count = uint32_t(r.n) * r.g;
      if (count > kMaxCount)
        Flag(flags, C::countTooLarge);
      else
        r.n = uint16_t(count);
    } else {
      // A count below the counter holds no whole group: it becomes the fewest groups the
      // rules allow (two where the groups go in pairs), never none.
      const uint32_t fewest = c.type == kActivityPrimary && r.p == 2 ? 2 : 1;
      // Rounds down to whole groups: count 100 with counter 7 becomes 14 * 7 = 98. Count 5 with
      // counter 7 has no whole group and becomes 7, or 14 where two groups are the fewest.
      SetCount(r, uint32_t(r.g) * std::max(fewest, uint32_t(r.n / r.g)), C::countDividable, flags);
    }
  }
}

// A flag with its two message lines. The table's order is its priority, because the search stops
// at the first flag that is set.
struct CorrectionText {
  SensorCorrection flag;
  const char* first;
  const char* second;
};
constexpr const char* kCounterCorrected = "Secondary counter was corrected";
constexpr const char* kCountCorrected = "Primary counter was corrected";
// After the three time rows, the first flag set picks the texts.
constexpr std::array<CorrectionText, 13> kTexts = {{
    {C::allZero, "All the time interval fields are zero", "Please correct this"},
    {C::oddCounter, "Only the 0,3,5,7,9..255 secondary counter values are allowed", kCounterCorrected},
    {C::normalCounter, "If Normal then secondary counter should be 0", kCounterCorrected},
    {C::birdCounter, "Only the 0,3,7,11,15..255 secondary counter values are allowed", kCounterCorrected},
    {C::counterOne, "Secondary counter = 1 not allowed", kCounterCorrected},
    {C::evenCount, "If not Normal and secondary counter = 0 then\rprimary counter should be an equal number.",
     kCountCorrected},
    {C::countByFour, "If not TL-normal and secondary counter = 0 then\rprimary counter should be dividable by four",
     kCountCorrected},
    {C::countDividable, "Primary counter must be dividable with secondary counter", kCountCorrected},
    {C::countByTwo, "Primary counter must be dividable by two", kCountCorrected},
    {C::countByTwoCounters, "Primary counter must be dividable by two times secondary counter", kCountCorrected},
    {C::temperaturePrimaryCount,
     "If Temperature is primary then\rprimary counter should be an equal number.\rand dividable secondary",
     kCountCorrected},
    {C::continuous, "Interval time must be longer than the Continuous ECG time",
     "Please change either the Interval time or the Continuous ECG time"},
    {C::oneMinute, "Interval time must be longer than 1 minute", "Please change the Interval time"},
}};

constexpr const char* kCombination = "Only the combinations hour, min, sec or hour-min is allowed";
constexpr const char* kSecondsTimesCount = "Sec times number must be multiples of 60";

}  // namespace

const char* const kDefaultImportFilterCaption = "----  Default Import Filter [----]";

// Differs from the multiple-interval rule only for radio tags, which are exempt here but not
// there.
bool SingleOddCounterRule(int type) { return !OwnCounterRule(type) && !IsRadioTagModel(type); }
bool MultipleOddCounterRule(int type) { return !OwnCounterRule(type); }
bool HeartSecondsRuleType(int type) { return HasHeartSecondsRule(type); }

bool SensorMultipleSecondsShown(int type, int version, bool productionMode, bool continuousSupported) {
  if (continuousSupported) return true;
  // Models without a seconds sequence still show the column in production mode; firmware without
  // seconds hides it in either mode.
  return !(!productionMode && HasNoSecondsSequence(type)) && !HasNoSecondsFirmware(type, version);
}

EcgSecondsMinimum EcgSecondsMinimumFor(bool productionMode) {
  return productionMode ? EcgSecondsMinimum{4, 8} : EcgSecondsMinimum{15, 30};
}

// Works on the row in steps that rely on each other: the time fields are settled first, then the
// count against the seconds, then counter and count together, and last the checks on the
// interval's length. Some flags mark a correction already made in the row; allZero, continuous and
// oneMinute only report, and leave the value for the user to change.
void CorrectIntervalType(SensorRow& r, const SensorCheckContext& c, SensorCorrections& flags) {
  if (r.s > 0 && (r.h > 0 || r.m > 0)) {
    r.s = 0;
    Flag(flags, C::combination);
  }
  if (r.h == 0 && r.m == 0 && r.s == 0) Flag(flags, C::allZero);
  // The count times the seconds must fill whole minutes: 50 measurements of 10 s take 500 s, which
  // leaves 20 s over, so the count is rounded. The product is taken in 32 unsigned bits because
  // two 16-bit values multiplied as int could overflow.
  if (r.s > 0 && (uint32_t(r.n) * r.s) % 60 != 0) {
    r.n = uint16_t(RoundCountToWholeMinute(r.s, r.n));
    Flag(flags, C::secondsTimesCount);
  }
  if (r.p > 0) {
    CorrectPrimary(r, c, flags);
  } else {
    // With normal sampling the activity model still needs an even count, and any secondary counter
    // is cleared since it has no primary channel to relate to.
    if (c.type == kActivityPrimary && r.n % 2 != 0) SetCount(r, r.n + 1u, C::countByTwo, flags);
    if (r.g > 0) {
      r.g = 0;
      Flag(flags, C::normalCounter);
    }
  }
  const uint16_t seconds = uint16_t(r.h * 3600u + r.m * 60u + r.s);  // as the recorder's word holds it
  // An interval equal to the continuous period is refused too; it has to be longer.
  if (c.continuousSupported && r.cm && seconds <= c.continuousPeriod) Flag(flags, C::continuous);
  // Applies to intervals under an hour. Choice 1 may run on seconds alone, which are raised to the
  // minimum for its ECG length; the other choices need at least 2 minutes and are only flagged. An
  // all-zero row with choice 1 therefore also gets the minimum seconds.
  if (IsMeasurementModeModel(c.type) && r.h == 0) {
    if (r.m < 2 && r.p != 1) {
      Flag(flags, C::oneMinute);
    } else if (r.p == 1 && r.m == 0) {
      if (!r.le && r.s < c.minimum.normal) {
        r.s = c.minimum.normal;
        Flag(flags, C::normalEcgSeconds);
      } else if (r.le && r.s < c.minimum.longEcg) {
        r.s = c.minimum.longEcg;
        Flag(flags, C::longEcgSeconds);
      }
    }
  }
}

// One message covers the flags of all rows, in order of priority: a count that does not fit, then
// the two time rules, which may appear together, then the first match in the table, and last the
// ECG seconds.
std::optional<IntervalMessage> SensorCorrectionMessage(const SensorCorrections& flags,
                                                       const EcgSecondsMinimum& minimum) {
  if (flags.none()) return std::nullopt;
  IntervalMessage m;
  const bool combination = Has(flags, C::combination), secondsCount = Has(flags, C::secondsTimesCount);
  if (Has(flags, C::countTooLarge)) {
    m.first = "The corrected primary counter would be larger than 65535";
    m.second = "Please lower the primary or the secondary counter";
  } else if (combination || secondsCount) {
    m.first = combination ? kCombination : "";
    m.second = secondsCount ? kSecondsTimesCount : "";
  } else {
    for (const CorrectionText& t : kTexts)
      if (Has(flags, t.flag)) return IntervalMessage{m.caption, t.first, t.second};
    // Reached only when an ECG seconds flag is all that is set. These texts contain the minimum in
    // force, so they cannot stand in the constant table. If both are set, the normal minimum is
    // the one told.
    m.first = "Seconds selection error";
    m.second = Has(flags, C::normalEcgSeconds)
                   ? "With normal-ECG minimum " + std::to_string(minimum.normal) + "sec are allowed"
                   : "With Long ECG minimum " + std::to_string(minimum.longEcg) + "sec are allowed";
  }
  return m;
}

// Only an interval given purely in seconds is tested; any hours or minutes pass. With a least
// value of 15, 14 s is refused and 15 s passes.
std::optional<SensorBox> HeartSecondsCheck(const SensorRow& r, const EcgSecondsMinimum& minimum) {
  if (r.p > 0 && r.g == 0) return std::nullopt;
  if (r.h != 0 || r.m != 0) return std::nullopt;
  const uint16_t least = r.le ? minimum.longEcg : minimum.normal;
  if (r.s >= least) return std::nullopt;
  return SensorBox{"Second interval error", "Interval must be at least " + std::to_string(least) + " seconds"};
}

std::optional<SensorBox> FilterSelectionCheck(int filterItem, const std::string& caption) {
  if (filterItem != 11 || caption != kDefaultImportFilterCaption) return std::nullopt;
  return SensorBox{"Filter selection error", "Please select another filter or import a filter"};
}

// The first rule that fits the model decides, and most branches return even when the counter is
// fine, so the order of the tests is part of the rule. The final ban on 1 is reached only by
// models that no earlier branch has settled.
std::optional<CounterCheck> CheckSecondaryCounter(int type, bool oddRule, int p, uint16_t c, int burstItem, uint16_t h,
                                                  uint16_t m) {
  const auto box = [](uint16_t corrected, const std::string& first,
                      const char* second = "Secondary counter was changed") {
    return CounterCheck{corrected, {"Secondary counter error", first + "\r" + second}};
  };
  if (p == 0) {
    if (c > 0) return box(0, "With Normal sampling, then no secondary", "Secondary counter was cleared");
    return std::nullopt;
  }
  if (oddRule) {
    // Moves up to the next odd value, 4 to 5, except that 1 goes to 3 because 1 itself is not
    // allowed.
    if (c == 1 || (c % 2 == 0 && c != 0))
      return box(c == 1 ? 3 : uint16_t(c + 1), "Only values 0,3,5,7,9 -> 255 are allowed ");
    return std::nullopt;
  }
  if (type == kBird) {
    if (c != 0 && c % 4 != 3) return box(NextBirdCounter(c), "Only values 0,3,7,11 -> 255 are allowed ");
    return std::nullopt;
  }
  if (IsFirstActivityModel(type)) {
    // 255 has no even neighbour above it within the counter's range.
    if (c % 2 != 0) return box(c == 255 ? 254 : uint16_t(c + 1), "Only values 0,2,4,6 -> 254 are allowed ");
    // The counter must divide the default count evenly: 14 does (4680 groups), 22 does not and is
    // replaced by 30, which gives 2184 groups.
    if (c != 0 && kDefaultCount % c != 0) return box(30, "Primary (65520) must be a multiple of secondary");
    return std::nullopt;
  }
  if (IsRadioTagModel(type)) return std::nullopt;
  // A seconds-only interval on these models accepts any counter, 1 included, so this has to come
  // before the last test.
  if (IsMeasurementModeModel(type) && h == 0 && m == 0) return std::nullopt;
  if (IsAccelerometerOnlyModel(type) && p == 1 && c != 0 && burstItem > 5) return std::nullopt;
  if (c == 1) return box(2, "1 is not allowed ");
  return std::nullopt;
}

// Gives the largest multiple of the counter that does not exceed 65520: counter 11 yields 5956 *
// 11 = 65516. The bird model's count without a counter, 65532, is a multiple of four, as its
// sequence rule also demands.
uint16_t SingleIntervalCount(int type, int primary, uint16_t counter) {
  if (primary == 0) return kDefaultCount;
  if (counter == 0) return type == kBird ? 65532 : kDefaultCount;
  return kDefaultCount % counter == 0 ? kDefaultCount : uint16_t(kDefaultCount / counter * counter);
}

// Computed in 32 bits so that the range test sees the full product: 18 h with counter 60 gives
// 64800 and fits, with counter 61 it gives 65880 and there is no result.
std::optional<uint16_t> RfPeriod(uint16_t h, uint16_t m, uint16_t counter) {
  const uint32_t period = (uint32_t(h) * 60 + m) * counter;
  if (period > 65535) return std::nullopt;
  return uint16_t(period);
}

// The stored value must be below the interval: for 10 minutes a choice of 5 stays, while 10 or
// more becomes 9.
std::optional<uint8_t> RetransmitInterval(uint16_t intervalMinutes, uint8_t chosen) {
  if (chosen < intervalMinutes) return chosen;
  // Handled before the subtraction below, where 0 - 1 would be converted to 65535 and come out as
  // 255 minutes.
  if (intervalMinutes == 0) return chosen == 0 ? std::optional<uint8_t>(0) : std::nullopt;
  return uint8_t(std::min<uint16_t>(intervalMinutes - 1, 255));
}

}  // namespace velmora
