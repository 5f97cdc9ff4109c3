/*
 * Checks the general helpers for splitting and padding text, writing and reading numbers, time
 * arithmetic, searching sorted values and comparing bytes. They are called with literal values,
 * and some return their result through a reference argument, which the tests then read. Many cases
 * sit on an edge, such as an empty text, a tie in rounding or a length beyond the data.
 */
#include <gtest/gtest.h>

#include "core/byte_compare.h"
#include "core/number_text.h"
#include "core/string_split.h"
#include "core/text_pad.h"
#include "core/time_arithmetic.h"
#include "core/value_search.h"

using namespace velmora;
using Parts = std::vector<std::string>;

TEST(SplitByChar, EmptyPartsInsideAndAtTheStartRemain) {
  // An empty part at the end is dropped, so "a;" gives one part and ";" gives a single empty one,
  // while an empty text gives no part at all.
  EXPECT_EQ(SplitByChar("a;;b", ';'), (Parts{"a", "", "b"}));
  EXPECT_EQ(SplitByChar("a;", ';'), (Parts{"a"}));
  EXPECT_EQ(SplitByChar(";", ';'), (Parts{""}));
  EXPECT_EQ(SplitByChar(";x;y", ';'), (Parts{"", "x", "y"}));
  EXPECT_EQ(SplitByChar("", ';'), Parts{});
  // The line feed after the carriage return vanishes, so text with Windows line ends can be split
  // at '\r'.
  EXPECT_EQ(SplitByChar("x\r\ny", '\r'), (Parts{"x", "y"}));
}

TEST(TimeArithmetic, SecondsDifferenceCountsDaysByCalendarDate) {
  const TDateTime before = EncodeDate(2024, 3, 10) + EncodeTime(23, 59, 59, 0);
  const TDateTime after = EncodeDate(2024, 3, 11) + EncodeTime(0, 0, 1, 0);
  // One calendar day counts 86400 seconds; with the clock going from 86399 to 1 the sum is 86400 +
  // 1 - 86399 = 2.
  EXPECT_EQ(SecondsDifference(after, before), 2);
  EXPECT_EQ(SecondsDifference(before, after), -2);
  EXPECT_EQ(SecondsDifference(EncodeDate(2024, 3, 12), EncodeDate(2024, 3, 10)), 172800);
}

TEST(TimeArithmetic, TwelveHourClockCoding) {
  // Afternoon hours carry 20 on top of the clock hour: 1 pm is 21, 11 pm is 31 and noon is 32. A
  // plain 12 is therefore midnight, and morning hours stay as they are.
  const std::pair<uint8_t, uint8_t> to24[] = {{12, 0}, {21, 13}, {31, 23}, {32, 12}, {5, 5}};
  for (auto [in, out] : to24) {
    uint8_t h = in;
    Hour12To24(h);
    EXPECT_EQ(h, out) << int(in);
  }
  const std::pair<uint16_t, uint16_t> to12[] = {{0, 12}, {12, 32}, {13, 21}, {23, 31}, {7, 7}};
  for (auto [in, out] : to12) {
    uint16_t h = in;
    Hour24To12(h);
    EXPECT_EQ(h, out) << in;
  }
  uint16_t h, m, s;
  SecondsToHms(3725, h, m, s);
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, packed here as 10000 + 200 + 5.
  EXPECT_EQ(h * 10000 + m * 100 + s, 10205);
}

TEST(TimeArithmetic, DateTimePartsEncodeAgainWhenDirty) {
  TDateTimeParts parts;
  parts.SetDateTime(EncodeDate(2024, 2, 28) + EncodeTime(10, 0, 0, 0));
  // The test changes the field and then marks the parts dirty by hand; GetDateTime encodes the
  // fields again and clears the mark. 2024 is a leap year, so the 29th exists.
  parts.day = 29;
  parts.dirty = true;
  EXPECT_EQ(parts.GetDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(10, 0, 0, 0));
  EXPECT_FALSE(parts.dirty);
}

TEST(NumberText, FixedWidthWritersOfTheReports) {
  // The number of decimals is held between 0 and 6, so -3 and 9 do not fail.
  EXPECT_EQ(DecimalsFormat(-3), "0");
  EXPECT_EQ(DecimalsFormat(9), "0.000000");
  EXPECT_EQ(DecimalsFormat(2), "0.00");
  // The third argument picks the decimal separator, 0 for a comma and 1 for a point.
  EXPECT_EQ(FloatToStrWidth(8, 2, 0, 3.14159), "    3,14");
  EXPECT_EQ(FloatToStrWidth(8, 2, 1, 3.14159), "    3.14");
  EXPECT_EQ(FloatToStrWidth(2, 1, 1, -12.25), "-12.3");  // halves away from zero; wider takes room
  // 0.125 and 2.5 are exact in binary and thus true ties; rounding to even would give 0.12 and 2.
  // A result that rounds to zero loses its minus sign.
  EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
  EXPECT_EQ(FormatFixed(2.5, 0), "3");
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(IntToStrWidth(5, 42), "   42");
  EXPECT_EQ(IntToStrWidth(1, -420), "-420");
  // Only the first comma is replaced.
  EXPECT_EQ(SetDecimalSeparator("1,5,6", 1), "1.5,6");
}

TEST(NumberText, GeneralFloatTextRoundTrips) {
  FormatSettings comma;
  comma.decimalSeparator = ',';
  const std::pair<double, const char*> cases[] = {
      {0, "0"},       {12.5, "12,5"},     {-0.25, "-0,25"},
      {1e20, "1E20"}, {1.5e-6, "1,5E-6"}, {0.00005, "0,00005"},
      {100, "100"},   {0.1 + 0.2, "0,3"}, {123456789012345.0, "123456789012345"}};
  for (auto [value, text] : cases) {
    EXPECT_EQ(FloatToStr(value, comma), text);
    // 0.1 + 0.2 is written as 0,3, which reads back as a slightly different double.
    // EXPECT_DOUBLE_EQ allows a few units in the last place, where an exact comparison would fail.
    EXPECT_DOUBLE_EQ(TryStrToFloat(text, comma).value(), value) << text;
  }
  EXPECT_FALSE(TryStrToFloat("1.5", comma));  // a point that is not the separator
  EXPECT_FALSE(TryStrToFloat("abc", comma));
  EXPECT_EQ(TryStrToFloat(" +2,5 ", comma), 2.5);
}

TEST(TextPad, PaddingLettersAndPrintableText) {
  EXPECT_EQ(PadLeftZeros(2, "7"), "07");
  EXPECT_EQ(PadLeftZeros(2, "123"), "123");
  // The degree sign and the C stand in separate literals, because \xB0C would be read as one hex
  // escape. Together they are 3 bytes but 2 characters, so two blanks are added.
  EXPECT_EQ(PadRightSpaces(4,
                           "\xC2\xB0"
                           "C"),
            "\xC2\xB0"
            "C  ");  // widths count characters
  EXPECT_EQ(PadLeftSpaces(3, "x"), "  x");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(KeepLetters("R\xC3\xB8n-\xC3\xBE\xC3\xA6 12 \xC3\x96z"), "Rn\xC3\xBE\xC3\xA6\xC3\x96z");
  EXPECT_TRUE(IsPrintableText(""));
  EXPECT_TRUE(
      IsPrintableText("20 \xC2\xB0"
                      "C \xE2\x82\xAC"));
  EXPECT_FALSE(IsPrintableText("a\tb"));
  EXPECT_FALSE(IsPrintableText("\xC2\x81"));  // undefined in the code page
}

TEST(ValueSearch, FindsTheValueOrTheLastOneBelow) {
  const std::vector<double> values = {1, 3, 5};
  // 99 is none of the expected results, so the first check also proves that the index is written
  // when the value is not found.
  int index = 99;
  EXPECT_FALSE(FindValueIndex(values, 3, index, 4));
  EXPECT_EQ(index, 1);
  // Below the smallest value there is no element to point at, and the index becomes -1; a caller
  // must test for that before using it.
  EXPECT_FALSE(FindValueIndex(values, 3, index, 0));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(FindValueIndex(values, 3, index, 5));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(FindValueIndex(values, 2, index, 5));  // only the first two count
  EXPECT_EQ(index, 1);
}

TEST(ByteCompare, APrefixIsNotEqual) {
  const std::vector<uint8_t> a = {1, 2, 3}, b = {1, 2, 3, 4};
  EXPECT_FALSE(CompareBuffers(a, b));
  EXPECT_TRUE(CompareBuffers(a, std::vector<uint8_t>{1, 2, 3}));
  // The length decides here, so the longer array still matches over 3 bytes. With 4 the first
  // array is too short, and the answer is false.
  EXPECT_TRUE(CompareArrays(a, b, 3));
  EXPECT_FALSE(CompareArrays(a, b, 4));
}
