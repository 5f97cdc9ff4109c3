// The fast paths of reading data files: lines through a block buffer, plain numbers, dates
// taken over from the line before. Each must give what the general readers give.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <random>

#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/date_time_text.h"
#include "data/line_reader.h"
#include "data/number_text.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::WriteBytes;

namespace {

// Lines as the reader must give them: cut at LF, one CR before it dropped, a last line
// without LF kept.
std::vector<std::string> SplitLines(const std::string& text) {
  // An empty text gives no line and a lone LF gives one empty line. A final LF opens no further
  // line, because start then equals the size and the loop ends.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The missing LF is handled apart because npos + 1 wraps to 0, and the loop would begin again
    // at the start of the text.
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Just one CR goes, and only at the end, so "b\rc" keeps its inner one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = next;
  }
  return lines;
}

// Turns a value into its bit pattern, so that 0.0 and -0.0 differ and a rounding error in the last
// bit shows; "none" stands for a text that was not read.
std::string Bits(std::optional<double> v) {
  if (!v) return "none";
  return std::to_string(std::bit_cast<uint64_t>(*v));
}

// What the general readers make of a value field (the reader's rule: the decimal reader when
// the text holds the separator or an exponent, else the integer reader).
std::optional<double> GeneralValue(std::string_view text, char separator) {
  // With a point as separator, "3.217" and "1e5" go to the decimal reader, while "17" and "-0" go
  // to the integer reader and are then converted to double.
  if (text.find(separator) != std::string_view::npos || text.find_first_of("eE") != std::string_view::npos)
    return TryParseDecimal(text, separator);
  if (auto n = TryParseInteger(text)) return static_cast<double>(*n);
  return std::nullopt;
}

}  // namespace

class LineReaderTest : public velmora::test::DataFixture {};

TEST_F(LineReaderTest, GivesTheSameLinesForEveryBlockSize) {
  // Longer than the blocks of 1 to 64 bytes below, so this line has to be put together from
  // several of them.
  const std::string longLine(300, 'x');
  const std::string texts[] = {
      "",
      "\n",
      "one",
      "one\r\ntwo\r\n",
      "one\ntwo\n\nfour",
      "a\r\n\r\nb\rc\r\n" + longLine + "\r\nlast without line end",
      "\r\n\r\n12\t2024-01-01 00:00:00\t3.25\r\n",
  };
  for (const std::string& text : texts) {
    WriteBytes(Path("lines.txt"), text);
    const std::vector<std::string> want = SplitLines(text);
    // A block of one byte parts each CR from its LF; the other small sizes move the cuts to
    // different places in the lines.
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, LineReader::kDefaultBlock}) {
      LineReader reader(Path("lines.txt"), block);
      EXPECT_EQ(reader.FileSize(), static_cast<int64_t>(text.size()));
      std::vector<std::string> got;
      std::string_view line;
      while (reader.Next(line)) {
        // Copied into a string at once, since line is only a view and the next call may reuse the
        // memory behind it.
        got.emplace_back(line);
        EXPECT_EQ(reader.Number(), static_cast<int>(got.size()));
      }
      EXPECT_EQ(got, want) << "block " << block << " text \"" << text << "\"";
      // Consumed counts bytes of the file, so the line ends are included although the lines are
      // given without them.
      EXPECT_EQ(reader.Consumed(), static_cast<int64_t>(text.size()));
      EXPECT_FALSE(reader.Next(line));
    }
  }
  // The constructor itself reports a missing file; no call of Next is needed.
  EXPECT_THROW(LineReader(Path("missing.txt")), DataFileError);
}

TEST(PlainNumberTest, AgreesWithTheGeneralReaders) {
  // 9007199254740993 is 2^53 + 1, which no double holds, so both ways of reading must round it
  // alike. "-0" is compared with the integer reader's result and "-0.000" with the decimal
  // reader's, down to the sign bit.
  const char* texts[] = {"0",
                         "-0",
                         "+0",
                         "17",
                         "-17",
                         "+17",
                         "007",
                         "3.217",
                         "-3.217",
                         "-0.000",
                         "0.1",
                         "123456789012345678",
                         "1234567890123456789",
                         "9007199254740993",
                         "900719925474099.3",
                         "90071992547409.93",
                         "0.000000000000000001",
                         "1.",
                         ".5",
                         "-",
                         "+",
                         "",
                         "1.2.3",
                         "1e5",
                         "1E-3",
                         "--1",
                         "+-1",
                         "1,5",
                         "1 5",
                         "0x10",
                         "$1F",
                         "12a",
                         "____",
                         "\"1.5\""};
  for (char separator : {'.', ','}) {
    for (const char* raw : texts) {
      std::string text = raw;
      // The same texts serve the comma: "3.217" becomes "3,217", while "1,5" stays as it is and is
      // a proper decimal in this pass.
      if (separator == ',') std::replace(text.begin(), text.end(), '.', ',');
      const std::optional<double> plain = TryParsePlainNumber(text, separator);
      // The plain reader may decline a text, as the general readers then take over; only a value
      // that it does give has to match.
      if (plain) {
        EXPECT_EQ(Bits(plain), Bits(GeneralValue(text, separator))) << text;
      }
    }
  }
  // Texts the plain reader must leave to the general readers.
  for (const char* text : {"1.", ".5", "1e5", "1,5", "1234567890123456789", "0x10", "____", "\"1.5\""})
    EXPECT_FALSE(TryParsePlainNumber(text, '.')) << text;
  // A separator with a meaning of its own in a value field is never read here.
  for (char separator : {'5', '-', '"', '_'})
    EXPECT_FALSE(TryParsePlainNumber("1" + std::string(1, separator) + "2", separator));

  // Rounding: random decimals of up to 18 digits, to the last bit.
  std::mt19937_64 random(12);
  // The generator has a fixed seed and its numbers are cut down with % instead of a distribution,
  // so each run tries the same 20000 texts.
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 18);
    std::string text = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The count of digits before the point, from 1 to digits. When it equals digits, no point is
    // put in and the text is a whole number.
    const int point = 1 + static_cast<int>(random() % static_cast<unsigned>(digits));
    // Counting from the end makes a leading minus harmless: with 5 digits and point 2, "-12345"
    // has length 6, the point goes in at 3 and the text becomes "-12.345".
    if (point < digits) text.insert(text.size() - static_cast<size_t>(digits - point), 1, '.');
    const std::optional<double> plain = TryParsePlainNumber(text, '.');
    if (plain) {
      ASSERT_EQ(Bits(plain), Bits(GeneralValue(text, '.'))) << text;
    }
  }
}

TEST(DataDateTimeReaderTest, TakingOverTheDateGivesWhatAFreshReadGives) {
  FormatSettings ymd;
  ymd.dateSeparator = '-';
  ymd.timeSeparator = ':';
  ymd.decimalSeparator = '.';
  ymd.shortDateFormat = "yyyy-mm-dd";
  // Here the point separates both date parts and decimals, and the format names no year; both
  // readers are given 2024.
  FormatSettings dm = ymd;
  dm.dateSeparator = '.';
  dm.shortDateFormat = "dd.mm";
  struct Sequence {
    const FormatSettings* settings;
    std::vector<std::string> texts;
  };
  // The order matters, because a text may be read with the date of an earlier one. "2024-01-012"
  // and "2024-01-01x" begin like the date before them but go on differently, so matching the first
  // ten characters is not enough. The second "2024-02-30" would expose a reader that had kept an
  // impossible date.
  const Sequence sequences[] = {
      {&ymd,
       {"2024-01-01 00:00:00", "2024-01-01 00:00:01.250", "2024-01-01", "2024-01-01 23:59:59", "2024-01-012 00:00:00",
        "2024-01-01 00:00:02", "2024-01-01x", "2024-01-01 25:00:00", "2024-01-01 00:00:03", "2024-01-02 00:00:00",
        "2024-01-01-5", "2024-01-01 00:00:04", "2024-02-30 00:00:00", "2024-02-30 00:00:01", "2024-01-01 00:00",
        "2024-01-01  00:00:05", "2024-01-01 ", "2024-01-01"}},
      // A date of two numbers: the reader looks past the blank for a third.
      {&dm, {"05.03 10:00:00", "05.03 11:00:00", "05.03 .12", "05.03", "05.031 10:00:00", "05.03 12:00:00"}},
  };
  for (const Sequence& s : sequences) {
    // One reader serves the whole sequence, so what it keeps from one text acts on the next.
    // TryReadDataDateTime gets each text on its own and is the reference.
    DataDateTimeReader reader(*s.settings, 2024);
    for (const std::string& text : s.texts) {
      TDateTime got = -1, want = -1;
      const bool read = reader.Read(text, got);
      const bool fresh = TryReadDataDateTime(text, *s.settings, 2024, want);
      EXPECT_EQ(read, fresh) << text;
      // The times are compared only when both reads succeeded; for a failed read the agreement on
      // failing is what counts.
      if (read && fresh) {
        EXPECT_EQ(got, want) << text;
      }
    }
  }
}

class DataFileReadingTest : public velmora::test::DataFixture {
 protected:
  static constexpr const char* kHeader =
      "#B\tCreated:\tx\n##\tSeries\t0\tA\tclRed\t0\tA\t3\n##\tSeries\t1\tB\tclRed\t0\tB\t1\n"
      "#2\tDate & Time:\t1\n#6\tDecimal point:\t.\n#7\tDate def.:\tyyyy-mm-dd\t-\n#8\tTime def.:\t:\n";
};

TEST_F(DataFileReadingTest, LineEndsAndAMissingLastLineEndGiveTheSameRows) {
  const std::string rows[] = {"1\t2024-01-01 00:00:00\t1.250\t2.5", "2\tnot a time\t1\t2",
                              "3\t2024-01-01 00:00:02\t-3.125\t____", "4\t2024-01-02 00:00:03\t4\t17.5"};
  for (const char* end : {"\n", "\r\n"}) {
    for (bool finalEnd : {true, false}) {
      std::string text = kHeader;
      if (std::string(end) == "\r\n") {
        text.clear();
        // SplitLines takes the LF ends off, so that the same header can be given CR LF ends to
        // match the rows.
        for (const std::string& line : SplitLines(kHeader)) text += line + "\r\n";
      }
      for (const std::string& row : rows) text += row + end;
      // Cuts off the end of the last row only, which is one byte for LF and two for CR LF.
      if (!finalEnd) text.resize(text.size() - std::strlen(end));
      WriteBytes(Path("ends.dat"), text);
      auto d = TData::CreateFromFile(Path("ends.dat"), env);
      const std::string label =
          std::string(std::strlen(end) == 2 ? "CR LF" : "LF") + (finalEnd ? "" : ", no last line end");
      ASSERT_EQ(d->DataCount(), 4) << label;
      // A row with an unreadable time is kept and takes the current time. The exact comparison
      // relies on a clock that stands still between the reading and this check.
      EXPECT_EQ(d->XValue()[1], env.Now()) << label;
      EXPECT_EQ(d->ReadMeas(0, 2), -3.125) << label;
      EXPECT_TRUE(d->IsNull(1, 2)) << label;
      EXPECT_EQ(d->ReadMeas(1, 3), 17.5) << label;
      EXPECT_EQ(d->MeasurementNumber(3), 4u) << label;
      EXPECT_EQ(d->XValue()[3], EncodeDate(2024, 1, 2) + EncodeTime(0, 0, 3, 0)) << label;
      ASSERT_EQ(d->ReadProblems().size(), 1u) << label;
      EXPECT_EQ(d->ReadProblems()[0].line, 9) << label;
      EXPECT_EQ(d->ReadProblems()[0].text, "2\tnot a time\t1\t2") << label;
    }
  }
}

TEST_F(DataFileReadingTest, ANumberAcrossTheEndOfAReadBlockIsReadWhole) {
  // A comment line pads the header so that the block ends inside the value "-1234.567" of row 2.
  const std::string row1 = "1\t2024-01-01 00:00:00\t1.000\t1.0\r\n";
  const std::string row2Head = "2\t2024-01-01 00:00:01\t-1234";
  const std::string padStart = "##\tComment\t";
  // The bytes up to the cut without the padding; the 2 is the CR LF that ends the comment line.
  // Filling up with kDefaultBlock - before letters makes the first block end right after "-1234",
  // and ".567" opens the next one.
  const size_t before = std::strlen(kHeader) + padStart.size() + 2 + row1.size() + row2Head.size();
  // The subtraction below is unsigned and would wrap to a huge length if the fixed parts alone
  // filled a block.
  ASSERT_LT(before, LineReader::kDefaultBlock);
  const std::string text = kHeader + padStart + std::string(LineReader::kDefaultBlock - before, 'p') + "\r\n" + row1 +
                           row2Head + ".567\t2.5\r\n3\t2024-01-01 00:00:02\t3.000\t3.0\r\n";
  WriteBytes(Path("block.dat"), text);
  auto d = TData::CreateFromFile(Path("block.dat"), env);
  ASSERT_EQ(d->DataCount(), 3);
  EXPECT_EQ(d->ReadMeas(0, 1), -1234.567);
  EXPECT_EQ(d->ReadMeas(1, 1), 2.5);
  EXPECT_EQ(d->ReadMeas(0, 2), 3.0);
}

TEST_F(DataFileReadingTest, AFileWithoutACountHoldsAllItsRows) {
  std::string text = "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n#7\tDate def.:\tyyyy-mm-dd\t-\r\n";
  // Later lines shorter than the first, so that the room set aside from the file size is too small.
  text += "1\t2024-01-01 00:00:00\t1234567.5\r\n";
  // The first row takes 33 bytes and the later ones 25 to 28. The rows come to about 139000 bytes,
  // which at 33 bytes a row suggests some 4200 rows instead of 5000.
  for (int i = 2; i <= 5000; ++i)
    text += std::to_string(i) + "\t2024-01-01 00:00:00\t" + std::to_string(i % 10) + "\r\n";
  WriteBytes(Path("nocount.dat"), text);
  auto d = TData::CreateFromFile(Path("nocount.dat"), env);
  ASSERT_EQ(d->DataCount(), 5000);
  EXPECT_EQ(d->ReadMeas(0, 0), 1234567.5);
  // The last row is number 5000 and holds 5000 % 10, which is 0.
  EXPECT_EQ(d->ReadMeas(0, 4999), 0.0);
  EXPECT_EQ(d->MeasurementNumber(4999), 5000u);
  // 5 * 1024 is the first multiple of 1024 that holds 5000 rows.
  EXPECT_EQ(d->Capacity(), 5120);  // still grown in steps of 1024 rows
}
