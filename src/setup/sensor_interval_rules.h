#pragma once
// The rules of the sensor, heart-rate and activity recorders' setup dialogs:
// which secondary counters and counts a primary channel allows, the
// corrections OK makes to each interval type of a sequence with the one
// message that tells them, and the shortest seconds-only heart-rate interval.
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "setup/setup_base_rules.h"

namespace velmora {

// Whether secondary counters must be 0 or odd from 3 (the dialog's odd-counter rule).
bool SingleOddCounterRule(int type);
bool MultipleOddCounterRule(int type);
// The models that measure heart rate in every interval with normal sampling.
bool HeartSecondsRuleType(int type);

// Whether the multiple-interval sensor dialog shows its seconds column: always with
// continuous measurement; hidden (seconds 0) for the models and firmware without seconds.
bool SensorMultipleSecondsShown(int type, int version, bool productionMode, bool continuousSupported);

// The shortest seconds-only heart-rate interval, normal and long ECG.
struct EcgSecondsMinimum {
  uint16_t normal = 15;
  uint16_t longEcg = 30;
};
EcgSecondsMinimum EcgSecondsMinimumFor(bool productionMode);

// One interval type's row as the checks read it.
struct SensorRow {
  uint16_t h = 0, m = 0, s = 0;
  uint16_t n = 60;  // measurements
  uint16_t g = 0;   // secondary counter
  int p = 0;        // 0 normal, 1 and 2 the primary choices (or the modes of the mode models)
  bool cm = false;  // continuous ECG
  bool le = false;  // long ECG
};

enum class SensorCorrection {
  combination,
  allZero,
  secondsTimesCount,
  oddCounter,
  normalCounter,
  birdCounter,
  counterOne,
  evenCount,
  countByFour,
  countByTwo,
  countByTwoCounters,
  temperaturePrimaryCount,
  countDividable,
  continuous,
  oneMinute,
  normalEcgSeconds,
  longEcgSeconds,
  // A correction of the count would not fit the count's register: the count is left and OK refused.
  countTooLarge,
  Count
};
using SensorCorrections = std::bitset<std::size_t(SensorCorrection::Count)>;
inline bool Has(const SensorCorrections& f, SensorCorrection c) { return f.test(std::size_t(c)); }

struct SensorCheckContext {
  int type = 0;
  bool oddRule = false;
  bool continuousSupported = false;
  uint16_t continuousPeriod = 0;  // seconds
  EcgSecondsMinimum minimum;
};

// Checks and corrects one interval type of the sequence, adding to `flags`.
void CorrectIntervalType(SensorRow& row, const SensorCheckContext& context, SensorCorrections& flags);
// The "Interval correction" texts of the flags; none when nothing was corrected.
std::optional<IntervalMessage> SensorCorrectionMessage(const SensorCorrections& flags,
                                                       const EcgSecondsMinimum& minimum);

// A box the dialog shows before it refuses OK.
struct SensorBox {
  std::string caption;
  std::string text;
};

// The heart-rate seconds check of one interval: none when it passes or when no heart
// rate is measured (a primary with secondary counter 0).
std::optional<SensorBox> HeartSecondsCheck(const SensorRow& row, const EcgSecondsMinimum& minimum);
// "Filter selection error" while the imported-filter item is chosen and nothing was imported.
std::optional<SensorBox> FilterSelectionCheck(int filterItem, const std::string& filterItemCaption);
extern const char* const kDefaultImportFilterCaption;

// The single-interval dialog's secondary counter check: the corrected counter and its box.
struct CounterCheck {
  uint16_t corrected = 0;
  SensorBox box;
};
std::optional<CounterCheck> CheckSecondaryCounter(int type, bool oddRule, int choice, uint16_t counter, int burstItem,
                                                  uint16_t h, uint16_t m);
// The measurement count the single-interval dialog stores.
uint16_t SingleIntervalCount(int type, int primary, uint16_t counter);
// The minutes between two RF transmissions; none when they do not fit their register.
std::optional<uint16_t> RfPeriod(uint16_t h, uint16_t m, uint16_t counter);
// The acoustic retransmit interval stored for an interval of `intervalMinutes`; none when no
// retransmission can fit an interval shorter than a minute.
std::optional<uint8_t> RetransmitInterval(uint16_t intervalMinutes, uint8_t chosen);

}  // namespace velmora
