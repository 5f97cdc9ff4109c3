#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "core/date_time.h"
#include "core/measurement_interval.h"
#include "core/cache_line.h"

namespace velmora {

// The start of a sequence; the year is two-digit, meaning 2000..2099.
struct TStartDateTimeParts {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Elapsed measurement time in whole seconds, minutes, hours and days.
struct TMeasDuration {
  int64_t seconds = 0, minutes = 0, hours = 0, days = 0;
};

// The primary/secondary settings record of an interval slot (13 bytes).
using TIntervalSlotSettings = std::array<uint8_t, 13>;

struct IntervalTable {
  std::array<int, 7> gIntervalSeconds{};
  std::array<int, 7> gIntervalCounts{};
  std::array<uint8_t, 14> gIntervalSequence{};  // slot of each step 1..14 (0: null interval)
  std::array<TIntervalSlotSettings, 7> gIntervalSlots{};
};

// From the measurement image (indexed from register 1). The firmware picks the interval layout.
IntervalTable IntervalTableFromImage(std::span<const uint8_t> mid, int recVersion, int layoutMinVersion,
                                     int msoMinVersion);
// From a multiple-interval definition; primaryChoice 0 leaves a slot's settings off.
IntervalTable IntervalTableFromDefinition(const TMeasITs& its, const TIntSeq& seq, bool supportsPrimarySecondary,
                                          const std::array<uint8_t, 7>& primaryChoice);
// From a single-interval definition: every slot the same, every step slot 1.
IntervalTable IntervalTableFromSingle(const TMeasIT& single, uint8_t siPrimary);

// The measurement definition of a reconversion whose stored image does not apply.
struct IntervalDefinition {
  bool NmsMultiInterval = false;
  TMeasITs NmsMeasITs{};
  TIntSeq NmsIntSeq{};
  std::array<uint8_t, 7> primaryChoice{};  // per slot: 0 off, 1 primary on the first channel
  TMeasIT single{};                        // NmsSiH, NmsSiM, NmsSiS, NmsSiN, NmsSiG
  uint8_t NmsSiPrimary = 0;
  bool supportsPrimarySecondary = false;
};

// The interval table of a pass: from the measurement image unless a reconversion asks for
// the new definition.
IntervalTable ReadIntervalTable(bool isReconvert, bool convNewData, std::span<const uint8_t> mid, int recVersion,
                                int layoutMinVersion, int msoMinVersion, const IntervalDefinition& definition);

// How the clock texts are written.
struct ClockTextFormat {
  bool monthFirst = false;  // gDatDateFormat 1
  char dateSeparator = '.';
  char timeSeparator = ':';
  char fieldSeparator = '\t';
  bool separateColumns = false;  // gDatDateTimeTogether 1: date and time in two columns

  // From the user's data-file choices.
  static ClockTextFormat FromChoices(uint8_t dateFormat, uint8_t dateSepChoice, uint8_t timeSepChoice,
                                     uint8_t fieldSepChoice, uint8_t dateTimeTogether);
};

struct ClockSettings {
  TStartDateTimeParts start;
  long double startDelay = 0;       // seconds
  bool alignStartToMinute = false;  // firmware at or above the model's MSO version
  bool altEncoder = false;          // models with the alternating intervals
  long double altInterval1 = 0, altInterval2 = 0;
  int altInterval1Count = 0, altInterval2Count = 0;
  bool supportsNullInterval = false;
  bool resetPrimSecOnSlotChange = true;
  // Linear time correction: one minute per gTimeLinearStep seconds; a negative step takes
  // the minute away.
  bool gTimeLinearOn = false;
  int gTimeLinearStep = 0;
  // One-second correction of the heart-rate activity recorder.
  bool oneSecondCorrectionModel = false;
  bool gTimeCorrectOn = false;
  int16_t correctionWord = 0;  // signed word at MID registers 141..142
  // Reconverted range.
  bool isReconversion = false;
  bool gReconAllMeas = true;
  int gConvertFromNr = 1, gConvertToNr = 0;
  ClockTextFormat text;
};

// A moment of the clock: two-digit year (2000..2099), month, day and time of day.
struct ClockParts {
  uint8_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // The same for every moment of one day, and only of that day.
  int DayKey() const { return (year * 100 + month) * 100 + day; }
};

// The clock's texts of a moment as the data files write them: the date ("dd.mm.yy" in the
// format's order and separator) and the time ("hh:mm:ss").
std::string ClockDateText(const ClockTextFormat& format, const ClockParts& at);
std::array<char, 8> ClockTimeText(const ClockTextFormat& format, const ClockParts& at);

class ClockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class alignas(kCacheLine) TMeasurementClock {
 public:
  TMeasurementClock(const ClockSettings& settings, const IntervalTable& table);

  // Sets the clock to measurement n; n = 1 starts it. Throws ClockError for a start date that
  // is not a calendar date.
  void NextMeasurementTime(int n);
  // Advances the number, the clock, the counted measurements and (on request) the text.
  void NextMeasurement(int& measNr, bool count, bool text);
  void JoinDateTimeText();
  // The heart-rate activity decoder arms the one-second correction for the next step.
  void ArmOneSecondCorrection() { correctionArmed_ = true; }
  void DisarmOneSecondCorrection() { correctionArmed_ = false; }
  // The drifts of the formulas grow with the converted time: its seconds go to `seconds` at
  // every step of the clock.
  void PublishConvertedSeconds(int64_t* seconds) { convertedSeconds_ = seconds; }

  std::string gDateText, gTimeText, gDateTimeText;
  TDateTime gMeasDateTime = 0;
  TMeasDuration gMeasDuration1;  // of the reconverted range
  // The whole measurement time so far; made when asked, since only the end of a pass asks.
  TMeasDuration MeasDuration2() const;
  long double gClockStep = 0, gClockTotal = 0;
  int gSequenceStep = 1, gCurrentSlot = 1, gSlotMeasCount = 0;
  bool gSlotChanged = false;
  int gCountedMeas = 0;
  uint16_t gPrimSecCounter = 0;
  int year() const { return year_; }
  ClockParts Parts() const {
    return {static_cast<uint8_t>(year_), static_cast<uint8_t>(month_),  static_cast<uint8_t>(day_),
            static_cast<uint8_t>(hour_), static_cast<uint8_t>(minute_), static_cast<uint8_t>(second_)};
  }
  const ClockTextFormat& TextFormat() const { return s_.text; }
  // While a thread of formulas makes the texts of the measurements it logs from their date-times,
  // the clock makes none (its date-time serial it still keeps); turned on again, it brings its
  // texts up to the measurement in hand.
  void MakeTexts(bool on);

 private:
  long double SlotStep();
  long double AlternatingStep(int n);
  long double OneSecondCorrection() const;
  void ApplyLinearCorrection(long double& step);
  void UpdateDurations(int n);
  void AddSeconds(int64_t seconds);
  int64_t* convertedSeconds_ = nullptr;
  void BuildTexts();

  ClockSettings s_;
  IntervalTable t_;
  int year_ = 0, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
  long double truncatedStep_ = 0;  // the last step truncated, and its whole seconds
  int64_t stepSeconds_ = 0;
  // Whether the date or the time of day moved since the texts and serials were made: they are
  // made again only then, however many records share a second.
  bool dayMoved_ = true, secondMoved_ = true;
  TDateTime dateSerial_ = 0;
  std::array<char, 8> timeText_{};
  TDateTime secondSerial_ = 0;
  bool textsOn_ = true;
  bool textsBehind_ = false;  // the clock moved while it made no texts
  bool inFirstInterval_ = true;
  int firstPhases_ = 1, secondPhases_ = 0;
  int linearCounter_ = 1;
  bool correctionArmed_ = false;
  bool rangeStarted_ = false;
  long double rangeStartTotal_ = 0;
};

std::string TwoDigitText(int value);
// The inverse of the clock texts; a 10-character date carries a four-digit year.
TDateTime DateTimeFromTexts(std::string_view dateText, std::string_view timeText, bool monthFirst);

}  // namespace velmora
