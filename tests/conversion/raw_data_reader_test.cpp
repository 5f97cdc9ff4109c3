/*
 * Feeds short raw data texts, one number a line, through a RawLineSource into a TDadReader and
 * compares what the reads leave behind: the words from index 1 on, the echo text, the byte and
 * line counters and the fault report. A reader keeps its position and its report from one record
 * to the next, so the order of reads inside a test matters. The later tests leave the reader out:
 * AssembleRawCounts gets hand-filled words, and RawLineSource is read line by line, from memory
 * and from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "conversion/raw_data_reader.h"

using namespace velmora;

namespace {

std::string Dad(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* l : lines) text.append(l).append("\r\n");
  return text;
}

// Both ends are inclusive, hence the + 1: first 1 and last 3 give three words.
std::vector<uint16_t> Words(const TDadReader& r, int first, int last) {
  return {r.gRecordWords.begin() + first, r.gRecordWords.begin() + last + 1};
}

}  // namespace

TEST(RawDataReader, TableOfReaders) {
  // A false result does not clear the words: a short record and a byte record with 300 both keep
  // what was read. For letters, ReadRecord3 returns true with 999 in their place, while
  // ReadRecord4 returns false with the same substitute.
  struct Case {
    const char* name;
    std::string input;
    std::function<bool(TDadReader&)> read;
    bool result;
    std::vector<uint16_t> words;  // from word 1 on
    const char* echo;
    // Stays 0 when the record ends early, even after two good values; a corrupt or too large value
    // still counts.
    int bytes;
    // The attempt to read past the end counts as well: two lines of input leave 3 here when three
    // values were wanted.
    int lines;
  } cases[] = {
      {"three values",
       Dad({"10", "20", "58"}),
       [](auto& r) { return r.ReadRecord3(false); },
       true,
       {10, 20, 58},
       "     10  20  58",
       3,
       3},
      {"letters become 999",
       Dad({"10", "ab", "58"}),
       [](auto& r) { return r.ReadRecord3(false); },
       true,
       {10, 999, 58},
       "     10 999  58",
       3,
       3},
      {"record ends early",
       Dad({"10", "20"}),
       [](auto& r) { return r.ReadRecord3(false); },
       false,
       {10, 20},
       "     10  20",
       0,
       3},
      {"five values",
       Dad({"1", "2", "3", "4", "5"}),
       [](auto& r) { return r.ReadRecord5(false); },
       true,
       {1, 2, 3, 4, 5},
       "      1   2   3   4   5",
       5,
       5},
      {"two values",
       Dad({"7", "255"}),
       [](auto& r) { return r.ReadRecord2(false); },
       true,
       {7, 255},
       "      7 255",
       2,
       2},
      {"four values",
       Dad({"1", "2", "3", "4"}),
       [](auto& r) { return r.ReadRecord4(); },
       true,
       {1, 2, 3, 4},
       "      1   2   3   4",
       4,
       4},
      {"four values, one corrupt",
       Dad({"1", "2", "x", "4"}),
       [](auto& r) { return r.ReadRecord4(); },
       false,
       {1, 2, 999, 4},
       "      1   2 999   4",
       4,
       4},
      {"six values",
       Dad({"1", "2", "3", "4", "5", "6"}),
       [](auto& r) { return r.ReadRecord6(); },
       true,
       {1, 2, 3, 4, 5, 6},
       "      1   2   3   4   5   6",
       6,
       6},
      {"eight values",
       Dad({"1", "2", "3", "4", "5", "6", "7", "8"}),
       [](auto& r) { return r.ReadRecord8(); },
       true,
       {1, 2, 3, 4, 5, 6, 7, 8},
       "      1   2   3   4   5   6   7   8",
       8,
       8},
      {"byte record",
       Dad({"1", "2", "3", "4", "5", "6"}),
       [](auto& r) { return r.ReadByteRecord6(); },
       true,
       {1, 2, 3, 4, 5, 6},
       "  1   2   3   4   5   6",
       6,
       6},
      // Read to its end all the same: the next record starts where it should.
      {"byte record above 255",
       Dad({"1", "300", "3", "4", "5", "6"}),
       [](auto& r) { return r.ReadByteRecord6(); },
       false,
       {1, 300, 3, 4, 5, 6},
       "  1 300   3   4   5   6",
       6,
       6},
      {"tilt record",
       Dad({"1", "2", "3", "4", "5", "6"}),
       [](auto& r) { return r.ReadTiltRecord6(false); },
       true,
       {1, 2, 3, 4, 5, 6},
       "      1   2   3   4   5   6",
       6,
       6},
  };
  for (const Case& c : cases) {
    RawLineSource source(RawLineSource::InMemory{c.input});
    TDadReader reader(source);
    EXPECT_EQ(c.read(reader), c.result) << c.name;
    EXPECT_EQ(Words(reader, 1, static_cast<int>(c.words.size())), c.words) << c.name;
    EXPECT_EQ(reader.gRecordEcho.view(), c.echo) << c.name;
    EXPECT_EQ(reader.gRecordBytes, c.bytes) << c.name;
    EXPECT_EQ(reader.gDadLineNr, c.lines) << c.name;
  }
}

TEST(RawDataReader, CorruptValuesAndShortRecordsAreReported) {
  const std::string input = Dad({"10", "20", "30", "1O", "50", "60", "70", "80"});
  RawLineSource source(RawLineSource::InMemory{input});
  TDadReader reader(source);
  reader.BeginRecord();
  EXPECT_TRUE(reader.ReadRecord3(false));
  EXPECT_FALSE(reader.gRecordCorrupt);
  reader.BeginRecord();
  EXPECT_TRUE(reader.ReadRecord3(false));
  EXPECT_TRUE(reader.gRecordCorrupt);  // the decoder knows this record holds a substitute
  reader.BeginRecord();
  EXPECT_FALSE(reader.ReadRecord3(false));
  EXPECT_EQ(reader.report.corruptValues, 1);
  EXPECT_EQ(reader.report.firstCorruptLine, 4);
  EXPECT_EQ(reader.report.truncatedRecords, 1);
  ASSERT_EQ(reader.report.Lines().size(), 2u);
  EXPECT_EQ(reader.report.Lines()[0], "Raw data: 1 value(s) not a number, replaced (first in line 4)");

  // A clean end of the file between records is no fault.
  RawLineSource clean(RawLineSource::InMemory{Dad({"1", "2", "3"})});
  TDadReader whole(clean);
  EXPECT_TRUE(whole.ReadRecord3(false));
  // Fails on the first value of a record, so nothing is reported; the failing read above had
  // already taken 70 and 80 and counted as truncated.
  EXPECT_FALSE(whole.ReadRecord3(false));
  EXPECT_TRUE(whole.report.Clean());
}

TEST(RawDataReader, ContinuedEchoAndLongRecords) {
  std::string input;
  for (int i = 1; i <= 20; ++i) input += std::to_string(i) + "\r\n";
  RawLineSource source(RawLineSource::InMemory{input});
  TDadReader reader(source);
  reader.gRecordWords[11] = 4242;
  EXPECT_TRUE(reader.ReadRecord20());
  EXPECT_EQ(Words(reader, 1, 10), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(reader.gRecordWords[11], 4242);  // word 11 is not read
  // The gap shifts the rest by one: the 11th input value lands in word 12, the 20th in word 21.
  EXPECT_EQ(Words(reader, 12, 21), (std::vector<uint16_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(reader.gRecordBytes, 20);

  RawLineSource more(RawLineSource::InMemory{Dad({"1", "2", "3", "4", "5", "6"})});
  TDadReader r2(more);
  EXPECT_TRUE(r2.ReadRecord3(false));
  // With true, the echo of this record is appended to the first one instead of starting afresh,
  // with the same spaces in front of its first number.
  EXPECT_TRUE(r2.ReadRecord3(true));
  EXPECT_EQ(r2.gRecordEcho.view(), "      1   2   3      4   5   6");
}

TEST(RawDataReader, ByteReaders) {
  RawLineSource source(RawLineSource::InMemory{Dad({"1", "2", "x", "4"})});
  TDadReader reader(source);
  std::array<uint8_t, 6> buffer{};
  // The count includes the corrupt line: 1, 2, x and 4 make four. Its substitute is 255 here,
  // since 999 would not fit a byte.
  EXPECT_EQ(reader.ReadDadBytes(buffer, false), 4);  // stops at the end of the input
  EXPECT_EQ(buffer, (std::array<uint8_t, 6>{1, 2, 255, 4, 0, 0}));
  EXPECT_EQ(reader.gRecordEcho.view(), "      1   2 255   4   0   0");
  EXPECT_EQ(reader.gRecordBytes, 4);
  EXPECT_EQ(reader.report.truncatedRecords, 1);

  RawLineSource values(RawLineSource::InMemory{Dad({"255", "255", "7"})});
  TDadReader r2(values);
  r2.gConvOption = true;
  std::array<uint8_t, 3> bytes{};
  EXPECT_TRUE(r2.ReadByteValues(bytes));
  EXPECT_EQ(r2.gRecordEcho.view(), " 255 255   7");
  EXPECT_TRUE(r2.gRecordHasData);
}

TEST(RawDataReader, EmptyRecordTest) {
  struct Case {
    std::string input;
    // With the option off, even three times 255 counts as data; with it on, one other value is
    // enough. The junk line becomes 999, which differs from 255.
    bool option, hasData;
  } cases[] = {
      {Dad({"255", "255", "255"}), true, false},
      {Dad({"255", "255", "254"}), true, true},
      {Dad({"255", "255", "255"}), false, true},
      {Dad({"255", "255", "junk"}), true, true},  // a substitute is never erased memory
  };
  for (const Case& c : cases) {
    RawLineSource source(RawLineSource::InMemory{c.input});
    TDadReader reader(source);
    reader.gConvOption = c.option;
    reader.BeginRecord();
    EXPECT_TRUE(reader.ReadRecord3(false));
    EXPECT_EQ(reader.gRecordHasData, c.hasData) << c.input;
  }
  EXPECT_TRUE(IsEmptyRecord(std::array<uint8_t, 2>{255, 255}));
  // Low byte first: 0xFE + 256 * 0xFF is 65534, which is -2 as a signed 16-bit word. The other
  // order would give -257.
  EXPECT_EQ(SignedWordFromBytes(0xFE, 0xFF), -2);
}

TEST(RawDataReader, BlockMarkersAreSkipped) {
  for (int firmware : {35, 40}) {
    const int markerLine = firmware >= 40 ? 131073 : 65537;
    std::string input;
    for (int line = 1; line <= markerLine + 1; ++line)
      input += (line == 1 || line == markerLine ? "77" : std::to_string(line % 200)) + "\r\n";
    RawLineSource source(RawLineSource::InMemory{input});
    TDadReader reader(source);
    reader.SetBlockMarkers(true, firmware);
    ASSERT_TRUE(reader.ReadRecord2(false));
    EXPECT_EQ(Words(reader, 1, 2), (std::vector<uint16_t>{2, 3}));
    while (reader.gDadLineNr < markerLine - 2) ASSERT_TRUE(reader.ReadRecord2(false));
    ASSERT_EQ(reader.gDadLineNr, markerLine - 2);
    // The pair straddles the block start: the marker line is read and discarded.
    ASSERT_TRUE(reader.ReadRecord2(false));
    const auto value = [](int line) { return static_cast<uint16_t>(line % 200); };
    EXPECT_EQ(Words(reader, 1, 2), (std::vector<uint16_t>{value(markerLine - 1), value(markerLine + 1)}));
    EXPECT_EQ(reader.gDadLineNr, markerLine + 1);
  }
}

TEST(RawDataReader, TiltReadersStopOnAValueThatIsNotANumber) {
  RawLineSource source(RawLineSource::InMemory{Dad({"1", "2", "3", "?", "5", "6"})});
  TDadReader reader(source);
  int steps = 0;
  reader.onTiltBlockStep = [&] { ++steps; };
  // Where ReadRecord3 puts 999 and goes on, this reader throws at the fourth value; the step
  // before that value has already run.
  EXPECT_THROW(reader.ReadTiltRecord6(false), RawDataError);
  EXPECT_EQ(steps, 4);  // the block step comes before every value read

  RawLineSource good(RawLineSource::InMemory{Dad({"1", "2", "3", "4"})});
  TDadReader r2(good);
  r2.onTiltBlockStep = [&] { ++steps; };
  EXPECT_TRUE(r2.ReadTiltRecord4(false));
  // The counter runs on from 4: four steps before the values and one after the last add 5.
  EXPECT_EQ(steps, 9);  // and after the last
}

TEST(RawCountAssembly, Packings) {
  struct Case {
    const char* name;
    AssemblyModel model;
    std::array<uint16_t, 4> b;
    // Matters for the CTD block model, where 0, 1 and 2 choose among three layouts of the same
    // words.
    int counter;
    RawCounts expected;
  };
  // Fields not listed keep their RawCounts default, so the comparison also fails when the assembly
  // fills a field it should leave alone.
  const auto counts = [](std::initializer_list<std::pair<uint16_t RawCounts::*, uint16_t>> set) {
    RawCounts c;
    for (const auto& [field, value] : set) c.*field = value;
    return c;
  };
  AssemblyModel type0{.typeNr = 0};
  AssemblyModel type0fw22{.typeNr = 0, .type0Fw22 = true};
  AssemblyModel type29{.typeNr = 29};
  AssemblyModel pressure{.typeNr = 2, .hasPressureChannel = true};
  AssemblyModel firstOnly{.typeNr = 2, .hasPressureChannel = true, .basicFirstChannelOnly = true};
  AssemblyModel secondOnly{.typeNr = 2, .hasPressureChannel = true, .basicSecondChannelOnly = true};
  AssemblyModel ctdSub{.typeNr = 5, .type5Fw20 = true, .hasSubType = true, .subTypeActive = true, .sensorMode = 3};
  AssemblyModel ctdBlock{.typeNr = 8, .type5Fw20 = true, .hasPressureChannel = true};
  AssemblyModel heart{.typeNr = 19};
  // In the 12-bit packings the third word carries the high four bits of two counts: 0x3A gives 10
  // + 256 * 10 = 2570 and 20 + 256 * 3 = 788. Type 0 firmware 22 and type 29 join whole bytes, low
  // one first: 10 + 256 * 20 = 5130. Conductivity is subtracted from 4095, and the third CTD
  // layout swaps the low bytes. Two 999 substitutes give 65535, not the 60135 that 999 + 256 * 999
  // would wrap to.
  const Case cases[] = {
      {"types 0, 20, 23",
       type0,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::TempCount2, 2570}, {&RawCounts::TempCount, 788}})},
      {"type 0 firmware 22", type0fw22, {10, 20, 0x3A, 0}, 0, counts({{&RawCounts::TempCount, 5130}})},
      {"type 29",
       type29,
       {1, 2, 3, 4},
       0,
       counts({{&RawCounts::TempCount, 513}, {&RawCounts::DefaultPressCount, 1027}})},
      {"type 29 with substitutes",
       type29,
       {999, 999, 3, 4},
       0,
       counts({{&RawCounts::TempCount, 65535}, {&RawCounts::DefaultPressCount, 1027}})},
      {"pressure model",
       pressure,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::TempCount, 2570}, {&RawCounts::DefaultPressCount, 788}})},
      {"two temperature samples",
       firstOnly,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::TempCount2, 2570}, {&RawCounts::TempCount, 788}})},
      {"two pressure samples",
       secondOnly,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::PressCount, 2570}, {&RawCounts::PressCount2, 788}})},
      {"conductivity sub-type",
       ctdSub,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::TempCount, 2570}, {&RawCounts::CondCount, 4095 - 788}})},
      {"CTD block, first",
       ctdBlock,
       {10, 20, 0x3A, 0},
       0,
       counts({{&RawCounts::TempCount, 2570}, {&RawCounts::PressCount, 788}})},
      {"CTD block, second",
       ctdBlock,
       {10, 20, 0x3A, 0},
       1,
       counts({{&RawCounts::TempCount2, 2570}, {&RawCounts::PressCount2, 788}})},
      {"CTD block, third",
       ctdBlock,
       {10, 20, 0x3A, 0},
       2,
       counts(
           {{&RawCounts::CtdCondCount, 4095 - (20 + 256 * 10)}, {&RawCounts::CtdCondCount2, 4095 - (10 + 256 * 3)}})},
      {"decoders assemble", heart, {10, 20, 0x3A, 0}, 0, RawCounts{}},
  };
  for (const Case& c : cases) {
    std::array<uint16_t, 22> words{};
    std::copy(c.b.begin(), c.b.end(), words.begin() + 1);
    RawCounts got;
    AssembleRawCounts(c.model, words, c.counter, got);
    EXPECT_TRUE(got == c.expected) << c.name;
  }
}

TEST(RawLineSource, EveryLineFormFromMemoryAndFromAFile) {
  // Lines of every length and end, across many buffer refills.
  std::string text;
  std::vector<std::pair<RawLineSource::Line, int64_t>> expected;
  // An empty line is not a number, but it is not the end of the input either. Spaces, leading
  // zeros and a minus sign are accepted, and 1234567 must not be cut to 16 bits.
  const char* forms[] = {"7", "42", "255", "007", "65535", "1234567", " 12 ", "-3", "x1", "", "9\r"};
  const RawLineSource::Line kinds[] = {
      RawLineSource::Line::Value,      RawLineSource::Line::Value, RawLineSource::Line::Value,
      RawLineSource::Line::Value,      RawLineSource::Line::Value, RawLineSource::Line::Value,
      RawLineSource::Line::Value,      RawLineSource::Line::Value, RawLineSource::Line::NotANumber,
      RawLineSource::Line::NotANumber, RawLineSource::Line::Value};
  const int64_t values[] = {7, 42, 255, 7, 65535, 1234567, 12, -3, 0, 0, 9};
  for (int i = 0; i < 60000; ++i) {
    // 7 and 11 share no factor, so eleven lines in a row use each form once: 0, 7, 3, 10 and so
    // on. Nor do 5 and 11, so each form meets both line ends, and the 9 also comes with two CRs
    // before its LF.
    const size_t f = static_cast<size_t>(i * 7 % 11);
    text += forms[f];
    text += i % 5 == 0 ? "\n" : "\r\n";
    expected.emplace_back(kinds[f], values[f]);
  }
  text += "123";  // a last line without its line end
  expected.emplace_back(RawLineSource::Line::Value, 123);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / "velmora_line_source_test.DAD";
  {
    // Binary mode keeps the mixed line ends, and the block closes the stream so that the file is
    // complete before it is read.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  RawLineSource fromFile(path);
  RawLineSource fromMemory(RawLineSource::InMemory{text});
  for (RawLineSource* source : {&fromFile, &fromMemory}) {
    for (size_t i = 0; i < expected.size(); ++i) {
      int64_t value = 0;
      const auto line = source->Next(value);
      ASSERT_EQ(line, expected[i].first) << "line " << i + 1;
      if (line == RawLineSource::Line::Value) {
        ASSERT_EQ(value, expected[i].second) << "line " << i + 1;
      }
    }
    int64_t value = 0;
    EXPECT_EQ(source->Next(value), RawLineSource::Line::End);
  }
  std::filesystem::remove(path);
  EXPECT_THROW(RawLineSource(std::filesystem::path("/nonexistent/X.DAD")), std::runtime_error);
}
