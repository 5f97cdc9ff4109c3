/*
 * Turns a raw data source of one number per line into records, and the records into raw counts.
 * Values come in through ReadValue one by one or through TakeWords as a group, and both move the
 * same line counters and lastValue on. The word-record readers fill gRecordWords from index 1, add
 * to the echo text and set the record flags, so a caller must use these before the next read
 * overwrites them. Damage is counted in the report with the first line it was met in, and reading
 * mostly goes on with a substitute. AssembleRawCounts then packs words 1 to 4 into counts by the
 * first rule that fits the model.
 */
#include "conversion/raw_data_reader.h"

#include "conversion/line_read_ahead.h"
#include "core/conversion_model_rows.h"
#include "core/recorder_families.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// One more than the block's size, because gDadLineNr is raised before it is compared: after 65536
// lines the next one is number 65537, the first of the following block.
constexpr int kMarkerBlockOld = 65537;   // firmware below 40: 64 Ki values per block
constexpr int kMarkerBlockNew = 131073;  // firmware 40 and later: 128 Ki

}  // namespace

// A counter at zero gives no line, so an undamaged run returns an empty vector. The stop message
// depends on Stopped(), which looks at the reason text and not at the line numbers.
std::vector<std::string> RawReadReport::Lines() const {
  std::vector<std::string> lines;
  if (corruptValues > 0)
    lines.push_back("Raw data: " + std::to_string(corruptValues) + " value(s) not a number, replaced (first in line " +
                    std::to_string(firstCorruptLine) + ")");
  if (truncatedRecords > 0)
    lines.push_back("Raw data: " + std::to_string(truncatedRecords) +
                    " incomplete record(s) not converted (first ending in line " + std::to_string(firstTruncatedLine) +
                    ")");
  if (nonByteValues > 0)
    lines.push_back("Raw data: " + std::to_string(nonByteValues) +
                    " value(s) above 255, their record(s) not converted (first in line " +
                    std::to_string(firstNonByteLine) + ")");
  if (missingTrailers > 0)
    lines.push_back("Raw data: ends inside a memory block, " + std::to_string(missingTrailers) +
                    " block trailer value(s) missing");
  if (Stopped())
    lines.push_back("Conversion stopped early after measurement " + std::to_string(stoppedAfterMeasurement) +
                    " (raw data line " + std::to_string(stoppedAtLine) + "): " + stopReason +
                    "; the rest of the raw data was not converted");
  return lines;
}

// The reason must not be empty: Stopped() tells a stopped pass by its text alone, and with an
// empty one Lines() and Clean() would not show the stop.
void RawReadReport::StopEarly(int64_t line, int measNr, std::string reason) {
  stoppedAtLine = line;
  stoppedAfterMeasurement = measNr;
  stopReason = std::move(reason);
}

// The read-ahead pointer is fetched once and is null when the source reads directly. Both it and
// the reference belong to the source, which must outlive the reader.
TDadReader::TDadReader(RawLineSource& source) : source_(source), ahead_(source.Ahead()) {}

// Version 39 gives the old block length and version 40 the new one. The length matters only while
// markers are on.
void TDadReader::SetBlockMarkers(bool on, int recVersion) {
  markers_ = on;
  markerBlock_ = recVersion >= 40 ? kMarkerBlockNew : kMarkerBlockOld;
}

// Data is assumed present, since a reader without the empty-record test, such as ReadRecord2,
// leaves that flag alone. The words, the echo and the running gRecordBytes are not reset here.
void TDadReader::BeginRecord() {
  gRecordHasData = true;
  gRecordCorrupt = false;
  gSubstitutedWords = 0;
  gRecordNonByte = false;
}

TDadReader::Got TDadReader::ReadValue(uint16_t& word, uint16_t substitute) {
  // Raised before the read, so it also counts an attempt that meets the end. fileLine_ moves only
  // for a line that was there, which keeps the reported line numbers on real lines.
  ++gDadLineNr;
  int64_t value = 0;
  const RawLineSource::Line line = ahead_ != nullptr ? ahead_->Next(value) : source_.Next(value);
  // At the end, word and lastValue keep what they held.
  if (line == RawLineSource::Line::End) return Got::End;
  ++fileLine_;
  // A number that does not fit 16 bits is handled like text: -1 or 65536 is replaced by the
  // substitute and counted as corrupt.
  if (line == RawLineSource::Line::Value && value >= 0 && value <= 0xFFFF) {
    word = lastValue = static_cast<uint16_t>(value);
    return Got::Value;
  }
  word = lastValue = substitute;
  if (report.corruptValues++ == 0) report.firstCorruptLine = fileLine_;
  gRecordCorrupt = true;
  return Got::Substituted;
}

// Returns false in every case so that a reader can report and fail in one statement. As fileLine_
// does not move at the end of the data, it names the last line the broken record did have.
bool TDadReader::Truncated() {
  if (report.truncatedRecords++ == 0) report.firstTruncatedLine = fileLine_;
  return false;
}

// A continued record adds to the echo of the part before it; a fresh one clears that echo first.
void TDadReader::EchoStart(bool continued, uint16_t first) {
  if (!continued) gRecordEcho.clear();
  gRecordEcho.AppendValue(4, first);
}

void TDadReader::EchoAppend(uint16_t value) { gRecordEcho.AppendValue(1, value); }

// Reads count values into words first.. and appends them to the echo.
bool TDadReader::ReadWords(int first, int count, bool skipMarkers, bool echo) {
  for (int i = 0; i < count; ++i) {
    uint16_t& word = gRecordWords[static_cast<size_t>(first + i)];
    Got got = ReadValue(word, kWordSubstitute);
    if (got != Got::End && skipMarkers && markers_ && (gDadLineNr == 1 || gDadLineNr == markerBlock_)) {
      got = ReadValue(word, kWordSubstitute);  // the block marker is not a value
    }
    if (got == Got::End) return false;
    // Bits follow the word index, not the position in this call: word 3 sets bit 3 (value 8). The
    // highest index, 21, fits the 32 bits.
    if (got == Got::Substituted) gSubstitutedWords |= 1u << (first + i);
    if (echo) EchoAppend(word);
  }
  return true;
}

// A record's values from `first` on, when they are all plain numbers and no block marker can be
// among them, taken from the read-ahead at once; false, with nothing read, where they must be
// read one by one.
template <size_t N>
bool TDadReader::TakeWords(int first, bool skipMarkers) {
  // Words that may have a marker among them must go through ReadWords, which checks the line
  // number before accepting a value. Callers that do not skip markers may use the group read even
  // with markers on.
  if (ahead_ == nullptr || (skipMarkers && markers_)) return false;
  uint16_t* words = gRecordWords.data() + first;
  if (!ahead_->TakeWords<N>(words)) return false;
  // The group read bypasses ReadValue, so the two counters and lastValue must be brought to the
  // state N single reads would leave. Otherwise block positions and reported lines would drift.
  gDadLineNr += static_cast<int>(N);
  fileLine_ += static_cast<int64_t>(N);
  lastValue = words[N - 1];
  return true;
}

// Erased memory reads as 255, so a record counts as empty only if its tested words are all 255;
// 255, 255, 254 has data. With the option off, no record is treated as empty.
void TDadReader::EmptyRecordTest(int first, int last, int skipped) {
  if (!gConvOption) {
    gRecordHasData = true;
    return;
  }
  bool empty = true;
  for (int i = first; i <= last; ++i) {
    if (i == skipped) continue;
    const uint16_t w = gRecordWords[static_cast<size_t>(i)];
    empty = empty && w == 255;  // a word above 255 can never be erased memory
  }
  gRecordHasData = !empty;
}

bool TDadReader::ReadDadWord(uint16_t& word) { return ReadValue(word, kWordSubstitute) != Got::End; }

// Returns how many values were read. On a short read the rest of the buffer keeps the caller's
// bytes, and the echo below shows those too. Zero values read is a plain end of data, not a
// truncated record.
int TDadReader::ReadDadBytes(std::span<uint8_t> buffer, bool continued) {
  int read = 0;
  for (uint8_t& b : buffer) {
    uint16_t w = 0;
    const Got got = ReadValue(w, kByteSubstitute);
    if (got == Got::End) break;
    // A value that was no number arrives here already replaced by 255, so it is not counted twice.
    // This branch catches numbers such as 300 that fit a word but not a byte.
    if (w > 255) {
      if (report.corruptValues++ == 0) report.firstCorruptLine = fileLine_;
      gRecordCorrupt = true;
      w = kByteSubstitute;
    }
    b = static_cast<uint8_t>(w);
    ++read;
  }
  if (read > 0 && read < static_cast<int>(buffer.size())) Truncated();
  if (!buffer.empty()) {
    EchoStart(continued, buffer[0]);
    for (size_t i = 1; i < buffer.size(); ++i) EchoAppend(buffer[i]);
  }
  // Unlike the word readers, which add only whole records, this adds the values of a partial read
  // too.
  gRecordBytes += read;
  return read;
}

bool TDadReader::ReadRecord2(bool continued) {
  // A continued read keeps the flags, so damage in the earlier part still marks the joined record.
  if (!continued) {
    gRecordCorrupt = false;
    gSubstitutedWords = 0;
    gRecordNonByte = false;
  }
  // The group read delivers plain numbers only, so this path has no corrupt flag or substitute bit
  // to set.
  if (TakeWords<2>(1, true)) {
    EchoStart(continued, gRecordWords[1]);
    EchoAppend(gRecordWords[2]);
    gRecordBytes += 2;
    return true;
  }
  // The end before the first value is the normal end of the data for a fresh record, but cuts a
  // continued one short. The first word is read without echo because EchoStart must open the echo
  // with it.
  if (!ReadWords(1, 1, true, false)) return continued ? Truncated() : false;
  EchoStart(continued, gRecordWords[1]);
  if (!ReadWords(2, 1, true, true)) return Truncated();
  gRecordBytes += 2;
  return true;
}

bool TDadReader::ReadTestedRecord2() {
  if (!ReadRecord2(false)) return false;
  EmptyRecordTest(1, 2, 0);
  // The corrupt flag is checked first because a substitute is 999: RecordHoldsBytes would
  // otherwise report that same value again as one above 255.
  return !gRecordCorrupt && RecordHoldsBytes(1, 2);
}

bool TDadReader::RecordHoldsBytes(int first, int last) {
  bool bytes = true;
  for (int i = first; i <= last; ++i) {
    if (gRecordWords[static_cast<size_t>(i)] <= 255) continue;
    // The record has been read whole: its value i stands last - i lines before the last one.
    if (report.nonByteValues++ == 0) report.firstNonByteLine = fileLine_ - (last - i);
    bytes = false;
  }
  if (!bytes) gRecordCorrupt = gRecordNonByte = true;
  return bytes;
}

// A substituted value does not make this fail: true means three values were there, and the caller
// has to look at gRecordCorrupt.
bool TDadReader::ReadRecord3(bool continued) {
  if (!continued) gRecordCorrupt = false;
  if (TakeWords<3>(1, false)) {
    EchoStart(continued, gRecordWords[1]);
    EchoAppend(gRecordWords[2]);
    EchoAppend(gRecordWords[3]);
    gRecordBytes += 3;
    EmptyRecordTest(1, 3, 0);
    return true;
  }
  if (!ReadWords(1, 1, false, false)) return continued ? Truncated() : false;
  EchoStart(continued, gRecordWords[1]);
  if (!ReadWords(2, 2, false, true)) return Truncated();
  gRecordBytes += 3;
  EmptyRecordTest(1, 3, 0);
  return true;
}

// ReadRecord3 has already run the empty-record test on words 1 to 3, so words 4 and 5 have no part
// in it.
bool TDadReader::ReadRecord5(bool continued) {
  if (!ReadRecord3(continued)) return false;
  if (!ReadWords(4, 2, false, true)) return Truncated();
  gRecordBytes += 2;
  return true;
}

// The longer records: a pair by ReadRecord2 (two pairs for the 8-value record), then the
// rest; a substituted value fails them. Word 11 is never read by the 20-value record and
// takes no part in its empty-record test.
bool TDadReader::ReadLongRecord(bool secondPair, int bytes, int lastWord, std::initializer_list<WordRun> runs) {
  // ReadRecord2 adds its own 2 to gRecordBytes, so the bytes argument is the rest of the record: 8
  // for the 10-value record, 18 for the 20-value one.
  if (!ReadRecord2(false)) return false;
  if (secondPair && !ReadWords(3, 2, true, true)) return Truncated();
  for (const WordRun& run : runs) {
    if (!ReadWords(run.first, run.count, false, true)) return Truncated();
  }
  gRecordBytes += bytes;
  // Word 11 still holds whatever an earlier record left there, so testing it could make an erased
  // 20-value record look filled.
  EmptyRecordTest(1, lastWord, lastWord == 21 ? 11 : 0);
  return !gRecordCorrupt;
}

bool TDadReader::ReadRecord4() { return ReadLongRecord(false, 2, 4, {{3, 2}}); }
bool TDadReader::ReadRecord6() { return ReadLongRecord(false, 4, 6, {{3, 4}}); }
// Both pairs count: eight values move the raw position on by eight.
bool TDadReader::ReadRecord8() { return ReadLongRecord(true, 6, 8, {{5, 4}}); }
bool TDadReader::ReadRecord10() { return ReadLongRecord(false, 8, 10, {{3, 8}}); }
// The pair fills words 1 and 2, the runs 3 to 10 and 12 to 21: 2 + 8 + 10 = 20 values.
bool TDadReader::ReadRecord20() { return ReadLongRecord(false, 18, 21, {{3, 8}, {12, 10}}); }

// Throws on a value that is no number instead of carrying on with the substitute, though ReadValue
// has counted it by then. The end of the data still returns false.
bool TDadReader::ReadWordsStrict(int first, int count, bool echo) {
  for (int i = 0; i < count; ++i) {
    uint16_t& word = gRecordWords[static_cast<size_t>(first + i)];
    const Got got = ReadValue(word, kWordSubstitute);
    if (got == Got::End) return false;
    if (got == Got::Substituted)
      throw RawDataError("Invalid value in line " + std::to_string(gDadLineNr) + " of " + source_.Name() +
                         "\r\nTerminating conversion!");
    if (echo) EchoAppend(word);
  }
  return true;
}

// A tilt or compass record may straddle a memory block's end: the block step runs before every
// value, so the block's trailer values are passed over wherever in the record they fall.
// The record's corrupt flag is left alone: the record read before (temperature and pressure)
// sets it for the whole measurement, and a tilt value that is no number ends the conversion.
bool TDadReader::ReadTiltValues(int count, bool continued) {
  // The step runs once more than there are values, seven times for six, so that a block ending
  // right after the last value is also dealt with.
  for (int i = 1; i <= count; ++i) {
    if (onTiltBlockStep) onTiltBlockStep();
    // The first value is not echoed here, since EchoStart has to open the echo with it. An end at
    // value 1 of a fresh record is a normal end of data; anywhere later it is a truncation.
    if (!ReadWordsStrict(i, 1, i > 1)) return i > 1 || continued ? Truncated() : false;
    if (i == 1) EchoStart(continued, gRecordWords[1]);
  }
  if (onTiltBlockStep) onTiltBlockStep();
  gRecordBytes += count;
  return true;
}

bool TDadReader::ReadTiltRecord6(bool continued) { return ReadTiltValues(6, continued); }
bool TDadReader::ReadTiltRecord4(bool continued) { return ReadTiltValues(4, continued); }

// Reads count values into words 1 to count, without marker handling. False can mean the end of the
// data or a whole but unusable record; for the latter gRecordCorrupt is set.
bool TDadReader::ByteRecord(int count) {
  gRecordCorrupt = gRecordNonByte = false;
  gSubstitutedWords = 0;
  gRecordEcho.clear();
  for (int i = 1; i <= count; ++i) {
    uint16_t& word = gRecordWords[static_cast<size_t>(i)];
    const Got got = ReadValue(word, kWordSubstitute);
    if (got == Got::End) return i > 1 ? Truncated() : false;
    if (got == Got::Substituted) gSubstitutedWords |= 1u << i;
    gRecordEcho.AppendValue(i > 1 ? 1 : 0, word);
  }
  // The raw-value position of the echo counts these records as it counts the word records.
  gRecordBytes += count;
  EmptyRecordTest(1, count, 0);
  // A record with a value that is no byte is read to its end all the same, so that the next
  // record starts where it does in the recorder's memory.
  return !gRecordCorrupt && RecordHoldsBytes(1, count);
}

bool TDadReader::ReadByteRecord6() { return ByteRecord(6); }
bool TDadReader::ReadByteRecord8() { return ByteRecord(8); }

// Stops at the first value above 255, leaving later values of the record unread; the substitute
// 999 for a non-number ends it the same way. It fills only the caller's span, and neither
// gRecordWords nor gRecordBytes changes.
bool TDadReader::ReadByteValues(std::span<uint8_t> values) {
  gRecordEcho.clear();
  gRecordCorrupt = false;
  bool empty = true;
  for (size_t i = 0; i < values.size(); ++i) {
    uint16_t word = 0;
    if (ReadValue(word, kWordSubstitute) == Got::End) return i > 0 ? Truncated() : false;
    gRecordEcho.AppendValue(1, word);
    if (word > 255) {
      gRecordCorrupt = true;
      return false;
    }
    values[i] = static_cast<uint8_t>(word);
    empty = empty && word == 255;
  }
  gRecordHasData = !(gConvOption && empty);
  return true;
}

// An empty span counts as an empty record, because all_of is true for no elements.
bool IsEmptyRecord(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 255; });
}

// Low 254 and high 255 make 65534, which as a signed word is -2.
int16_t SignedWordFromBytes(uint8_t low, uint8_t high) {
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

namespace {

using Words = std::array<uint16_t, 22>;

// Two true bytes reach at most 255 + 256 * 255 = 65535, but two substitutes give 999 + 256 * 999 =
// 256743, which would wrap in 16 bits and look like an ordinary count.
uint16_t Clamp16(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }
// Word packing: B1 + 256·B2 (a substituted 999 must not overflow).
uint16_t WordCount(const Words& w, int low) {
  return Clamp16(w[static_cast<size_t>(low)] + 256 * w[static_cast<size_t>(low + 1)]);
}
// Nibble packing: two 12-bit counts in three values.
uint16_t LowCount(const Words& w) { return Clamp16(w[1] + 256 * (w[3] % 16)); }
// Value 3 carries the top four bits of both counts. With values 52, 16 and 171, 171 % 16 = 11
// gives a low count of 52 + 2816 = 2868, and 171 / 16 = 10 gives a high count of 16 + 2560 = 2576.
uint16_t HighCount(const Words& w) { return Clamp16(w[2] + 256 * ((w[3] / 16) % 16)); }

// A test on the model paired with the packing it selects. Both are plain function pointers, so the
// lambdas in the table cannot capture anything.
struct AssemblyRule {
  bool (*matches)(const AssemblyModel&, int ctdCounter);
  void (*assemble)(const AssemblyModel&, const Words&, int ctdCounter, RawCounts&);
};

void TempWord(const AssemblyModel&, const Words& w, int, RawCounts& c) { c.TempCount = WordCount(w, 1); }
// The low count is the second temperature and the high count the first, the reverse of the rule
// for a pressure channel at the end of the table.
void TwoTemperatures(const AssemblyModel&, const Words& w, int, RawCounts& c) {
  c.TempCount2 = LowCount(w);
  c.TempCount = HighCount(w);
}
void TempAndPressureWords(const AssemblyModel&, const Words& w, int, RawCounts& c) {
  c.TempCount = WordCount(w, 1);
  c.DefaultPressCount = WordCount(w, 3);
}
void None(const AssemblyModel&, const Words&, int, RawCounts&) {}

// Mirrors a 12-bit count: 100 becomes 3995. The limit to 4095 keeps a larger count, as from a
// substitute, from going below zero; it becomes 0.
uint16_t Inverted(const AssemblyModel& m, uint16_t count) {
  return m.type5Fw20 ? static_cast<uint16_t>(4095 - std::min<int>(count, 4095)) : count;
}

// The counter says which record of the block this is, and each record fills only its own two
// fields. The caller must pass the same RawCounts through the block to gather them together.
void CtdBlock(const AssemblyModel& m, const Words& w, int counter, RawCounts& c) {
  switch (counter) {
    case 0:
      c.TempCount = LowCount(w);
      c.PressCount = HighCount(w);
      break;
    case 1:
      c.TempCount2 = LowCount(w);
      c.PressCount2 = HighCount(w);
      break;
    default:
      // The nibbles are crossed here compared with LowCount and HighCount: value 2 goes with the
      // low nibble and value 1 with the high one, so those helpers cannot be used.
      c.CtdCondCount = Inverted(m, Clamp16(w[2] + 256 * (w[3] % 16)));
      c.CtdCondCount2 = Inverted(m, Clamp16(w[1] + 256 * ((w[3] / 16) % 16)));
      break;
  }
}

// The first rule that matches applies.
constexpr AssemblyRule kAssemblyRules[] = {
    {[](const AssemblyModel& m, int) { return m.type3Fw30Mode1; }, TempWord},
    {[](const AssemblyModel& m, int) {
       return RecordsTdEquivalent(m.typeNr, m.type0Fw22, m.subTypeActive, m.sensorMode);
     },
     TempWord},
    {[](const AssemblyModel& m, int) {
       return HasTwoTemperatureRecords(m.typeNr) || HasFirstFirmwareTiRecords(m.typeNr, m.recVersion);
     },
     TwoTemperatures},
    {[](const AssemblyModel& m, int) { return HasWordRecords(m.typeNr) && !HasTdWordSubType(m.typeNr); },
     TempAndPressureWords},
    {[](const AssemblyModel& m, int) { return HasTdWordSubType(m.typeNr) && m.basicFirstChannelOnly; },
     [](const AssemblyModel&, const Words& w, int, RawCounts& c) {
       // Same two words as TempAndPressureWords, but with only the first channel active the second
       // word is a temperature too. This rule must stay ahead of the general HasTdWordSubType one.
       c.TempCount = WordCount(w, 1);
       c.TempCount2 = WordCount(w, 3);
     }},
    {[](const AssemblyModel& m, int) {
       return (m.hasSubType && m.subTypeActive && m.sensorMode == 1) || m.basicFirstChannelOnly;
     },
     TwoTemperatures},
    {[](const AssemblyModel& m, int) {
       return (m.hasSubType && m.subTypeActive && m.sensorMode == 2) || m.basicSecondChannelOnly;
     },
     [](const AssemblyModel&, const Words& w, int, RawCounts& c) {
       c.PressCount = LowCount(w);
       c.PressCount2 = HighCount(w);
     }},
    {[](const AssemblyModel& m, int) {
       // Must stand before the CtdBlock rule, which accepts any model that IsQbxConductivityModel
       // does and would take these records as well.
       return IsQbxConductivityModel(m.typeNr) && IsCtSubTypeModel(m.typeNr) && m.subTypeActive;
     },
     [](const AssemblyModel& m, const Words& w, int, RawCounts& c) {
       c.TempCount = LowCount(w);
       c.CondCount = Inverted(m, HighCount(w));
     }},
    {[](const AssemblyModel& m, int) { return IsQbxConductivityModel(m.typeNr); }, CtdBlock},
    {[](const AssemblyModel& m, int) { return m.pitchRollSecondChannelOnly; },
     [](const AssemblyModel&, const Words& w, int, RawCounts& c) {
       c.AltCount2 = LowCount(w);
       c.AltCount1 = HighCount(w);
     }},
    {[](const AssemblyModel& m, int) { return m.tiltCompassSecondChannelOnly; }, None},
    {[](const AssemblyModel& m, int) { return AssemblesOwnCounts(m.typeNr); }, None},
    {[](const AssemblyModel& m, int) { return HasTdWordSubType(m.typeNr); }, TempAndPressureWords},
    {[](const AssemblyModel& m, int) { return m.hasPressureChannel; },
     [](const AssemblyModel&, const Words& w, int, RawCounts& c) {
       c.TempCount = LowCount(w);
       c.DefaultPressCount = HighCount(w);
     }},
};

}  // namespace

// No rule's test reads ctdCounter, so the choice depends on the model alone; CtdBlock looks at the
// counter when it runs. A model that no rule fits gets None, which leaves the counts as they were.
RawCountAssembly RawCountAssemblyFor(const AssemblyModel& model, int ctdCounter) {
  for (const AssemblyRule& rule : kAssemblyRules)
    if (rule.matches(model, ctdCounter)) return rule.assemble;
  return None;
}

// Only the fields of the chosen packing are written. The others keep their earlier values, so a
// caller that reuses counts sees those of previous records in them.
void AssembleRawCounts(const AssemblyModel& model, const Words& words, int ctdCounter, RawCounts& counts) {
  RawCountAssemblyFor(model, ctdCounter)(model, words, ctdCounter, counts);
}

}  // namespace velmora
