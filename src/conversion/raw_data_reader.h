#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/echo_text.h"
#include "conversion/raw_line_source.h"
#include "core/cache_line.h"

namespace velmora {

// A raw value that the tilt and compass readers cannot do without.
class RawDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the reader met that the converted values cannot show by themselves.
struct RawReadReport {
  int64_t corruptValues = 0;
  int64_t firstCorruptLine = 0;
  int64_t truncatedRecords = 0;
  int64_t firstTruncatedLine = 0;
  // Memory-block trailer values the raw data ended before.
  int64_t missingTrailers = 0;
  // Values above 255 in the records of bytes: such a record makes no measurement.
  int64_t nonByteValues = 0;
  int64_t firstNonByteLine = 0;
  // Records read, and those of them that held no corrupt value (counted by the pass).
  int64_t records = 0;
  int64_t validRecords = 0;

  // The pass ended before the end of the raw data, at a record that the interval settings in
  // force do not describe: the rest is left unconverted rather than read the wrong way.
  int64_t stoppedAtLine = 0;  // the last raw value read before the stop
  int stoppedAfterMeasurement = 0;
  std::string stopReason;
  void StopEarly(int64_t line, int measNr, std::string reason);
  bool Stopped() const { return !stopReason.empty(); }

  bool Clean() const {
    return corruptValues == 0 && truncatedRecords == 0 && missingTrailers == 0 && nonByteValues == 0 && !Stopped();
  }
  // Report lines in the program's words; empty when clean.
  std::vector<std::string> Lines() const;
  // Values were read, yet not one record is whole and free of corrupt values: nothing real
  // to convert.
  bool NoValidRecord() const {
    return (corruptValues > 0 || truncatedRecords > 0 || nonByteValues > 0) && validRecords == 0;
  }
};

// Reads the records of a raw data file (.DAD): one byte value per line.
class alignas(kCacheLine) TDadReader {
 public:
  static constexpr uint16_t kWordSubstitute = 999;
  static constexpr uint8_t kByteSubstitute = 255;

  explicit TDadReader(RawLineSource& source);

  // Empty-record test ("Skip invalid measurements").
  bool gConvOption = false;
  // Type 3 with firmware 30 or later in sensor mode 1: block markers precede the values.
  void SetBlockMarkers(bool on, int recVersion);
  // Runs before and after every value of a tilt/compass record: the memory-block step.
  std::function<void()> onTiltBlockStep;

  // Called by the pass before each record.
  void BeginRecord();
  // No value is left to read.
  bool AtEnd() { return source_.AtEnd(); }

  bool ReadDadWord(uint16_t& word);
  int ReadDadBytes(std::span<uint8_t> buffer, bool continued);  // N + 1 values: the whole span
  bool ReadRecord2(bool continued);
  // Two values with the empty-record test; false for a value that is not a byte.
  bool ReadTestedRecord2();
  bool ReadRecord3(bool continued);
  bool ReadRecord4();
  bool ReadRecord5(bool continued);
  bool ReadRecord6();
  bool ReadRecord8();
  bool ReadRecord10();
  bool ReadRecord20();
  bool ReadTiltRecord4(bool continued);
  bool ReadTiltRecord6(bool continued);
  bool ReadByteRecord6();
  bool ReadByteRecord8();
  bool ReadByteValues(std::span<uint8_t> values);
  // Whether values first..last of the record just read are all bytes; one that is not is told
  // in the report and makes the record corrupt.
  bool RecordHoldsBytes(int first, int last);

  int gDadLineNr = 0;
  uint16_t lastValue = 0;                   // the last value read from the file (a substitute included)
  std::array<uint16_t, 22> gRecordWords{};  // values 1..21 of the record; index 0 unused
  EchoText gRecordEcho;
  int gRecordBytes = 0;
  bool gRecordHasData = true;
  bool gRecordCorrupt = false;  // a value of this record was not a number
  uint32_t gSubstitutedWords = 0;  // bit i: value i of the record was not a number
  bool gRecordNonByte = false;     // a value of this record above 255 has been told in the report
  RawReadReport report;

 private:
  enum class Got { Value, Substituted, End };
  Got ReadValue(uint16_t& word, uint16_t substitute);
  bool ReadWords(int first, int count, bool skipMarkers, bool echo);
  template <size_t N>
  bool TakeWords(int first, bool skipMarkers);
  bool ReadWordsStrict(int first, int count, bool echo);
  bool ReadTiltValues(int count, bool continued);
  void EchoStart(bool continued, uint16_t first);
  void EchoAppend(uint16_t value);
  void EmptyRecordTest(int first, int last, int skipped);
  bool Truncated();
  bool ByteRecord(int count);
  struct WordRun {
    int first, count;
  };
  bool ReadLongRecord(bool secondPair, int bytes, int lastWord, std::initializer_list<WordRun> runs);

  RawLineSource& source_;
  LineReadAhead* ahead_;  // where the source's lines come from, when read ahead
  // The lines of the file read so far: the report tells the file's lines, where gDadLineNr
  // starts again with each memory block and counts the line the file ended before.
  int64_t fileLine_ = 0;
  bool markers_ = false;
  int markerBlock_ = 0;
};

bool IsEmptyRecord(std::span<const uint8_t> bytes);
int16_t SignedWordFromBytes(uint8_t low, uint8_t high);

// The raw counts of a record as the temperature step and the decoders read them.
struct RawCounts {
  uint16_t TempCount = 0, TempCount2 = 0, PressCount = 0, PressCount2 = 0, DefaultPressCount = 0, CondCount = 0,
           CtdCondCount = 0, CtdCondCount2 = 0, AltCount1 = 0, AltCount2 = 0;
  bool operator==(const RawCounts&) const = default;
};

// What decides the packing of a record's counts.
struct AssemblyModel {
  int typeNr = 0;
  int recVersion = 0;
  bool type3Fw30Mode1 = false;
  bool type0Fw22 = false;
  bool type5Fw20 = false;
  bool hasSubType = false;
  bool subTypeActive = false;
  int sensorMode = 0;
  bool hasPressureChannel = false;
  bool basicFirstChannelOnly = false;
  bool basicSecondChannelOnly = false;
  bool pitchRollSecondChannelOnly = false;
  bool tiltCompassSecondChannelOnly = false;
};

// Assembles the counts from values 1..4 of the record. ctdCounter is the block record counter
// of the CTD block models (0, 1, 2), advanced by the caller after each record.
void AssembleRawCounts(const AssemblyModel& model, const std::array<uint16_t, 22>& words, int ctdCounter,
                       RawCounts& counts);
// The assembly AssembleRawCounts applies to `model` and `ctdCounter`, chosen once for a loop
// whose records all share them.
using RawCountAssembly = void (*)(const AssemblyModel&, const std::array<uint16_t, 22>&, int, RawCounts&);
RawCountAssembly RawCountAssemblyFor(const AssemblyModel& model, int ctdCounter);

}  // namespace velmora
