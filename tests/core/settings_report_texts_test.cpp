/*
 * Checks the fixed-width texts of the settings report, together with small rules that round
 * counts, strip separators and clamp temperatures. Blanks are part of the expected strings, so a
 * change in padding fails here just as a change in wording does. The tests pass literal values and
 * keep their objects local, so they do not depend on their order.
 */
#include <gtest/gtest.h>

#include "core/recorder_rules.h"
#include "core/settings_report_texts.h"

using namespace velmora;

TEST(SettingsReportTexts, PrimaryModeIsCentredInTwentyTwo) {
  EXPECT_EQ(PrimaryModeText(0x08, 0, 2, false), "     T as primary     ");
  // "TD normal" has 9 characters, which leaves 13 blanks: 6 go left and 7 right, so the odd blank
  // lands on the right.
  EXPECT_EQ(PrimaryModeText(0x00, 0, 2, false), "      TD normal       ");
  EXPECT_EQ(PrimaryModeText(0x00, 0, 2, true), " Temp-pressure normal ");
  EXPECT_EQ(PrimaryModeText(0x00, 0, 32, false), "Normal (T + HR + ACT) ");
  EXPECT_EQ(PrimaryModeText(0x04, 0, 33, false), "    Continuous ECG    ");
}

TEST(SettingsReportTexts, PrimaryChoiceByModelAndMode) {
  struct Case {
    uint8_t o, x;
    int type;
    const char* text;
  };
  // The two rows for type 5 differ only in bit 0x10, which turns TD into P. For type 32 the second
  // argument alone decides: 37 is a valid choice, 36 is Invalid.
  const Case cases[] = {
      {0x08, 37, 32, "T-ACT as primary"}, {0x08, 36, 32, "Invalid"},    {0x08, 0x0C, 34, "ACT as primary"},
      {0x08, 3, 38, "T + HR  "},          {0x08, 6, 41, "Invalid"},     {0x18, 0, 40, "T as primary"},
      {0x18, 0, 14, "Tilt as primary"},   {0x18, 0, 5, "P as primary"}, {0x08, 0, 5, "TD as primary"},
      {0x08, 0, 37, "T as primary"},
  };
  for (const auto& c : cases) {
    auto s = PrimaryModeText(c.o, c.x, c.type, false);
    EXPECT_EQ(s.size(), 22u);
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    // Texts with their own trailing blanks keep them inside the centred field.
    EXPECT_EQ(s.substr(b, std::string(c.text).size()), c.text) << c.type;
    (void)e;
  }
}

TEST(SettingsReportTexts, PrimarySecondaryOptions) {
  EXPECT_EQ(PrimarySecondaryOptionsText(0x00), "Off       No       Continue as is");
  EXPECT_EQ(PrimarySecondaryOptionsText(0x18 | 0x80 | 0x40), "On        Once     Swap P & S     ");
  // Bit 0x10 without 0x08 still reads Off in the first column.
  EXPECT_EQ(PrimarySecondaryOptionsText(0x10 | 0x20), "Off       Yes      Stop GPS meas. ");
}

TEST(SettingsReportTexts, StartDelayText) {
  const TDateTime init = EncodeDate(2026, 12, 12) + EncodeTime(8, 30, 15, 0);
  // From 12 December 08:30:15 to 14 December 10:00:00 is 2 days and 1:29:45. The field stays 12
  // characters wide, a day count of zero is left blank, and a start before the initial time shows
  // zero, not a negative delay.
  EXPECT_EQ(FormatStartDelayText(EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0), init), "  2:01:29:45");
  EXPECT_EQ(FormatStartDelayText(init + EncodeTime(0, 1, 0, 0), init), "    00:01:00");
  EXPECT_EQ(FormatStartDelayText(init - 1, init), "    00:00:00");
  EXPECT_EQ(FormatStartDelayText(init + 123, init), "123:00:00:00");
}

TEST(SettingsReportTexts, SmallConverters) {
  TChars2 f{'A', 'B'};
  EXPECT_EQ(Chars2ToText(f), "AB");
  // A text shorter than two characters leaves the array as it was; of a longer one only the first
  // two characters are taken.
  TextToChars2(f, "X");
  EXPECT_EQ(Chars2ToText(f), "AB");
  TextToChars2(f, "µZ9");
  EXPECT_EQ(f[0], 0xB5);
  EXPECT_EQ(Chars2ToText(f), "µZ");
  EXPECT_EQ(StartTimePartsToDateTime({26, 12, 14, 10, 30, 15}), EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 15, 0));
  long double a, b, c, d, e;
  SetDefaultCurrents(a, b, c, d, e);
  EXPECT_EQ(b, 1.68L);
  EXPECT_EQ(e, 0.0088L);
}

TEST(RecorderRuleHelpers, RoundCountToWholeMinute) {
  // 10 times 45 seconds is 7.5 minutes. The counts 8 (6 minutes) and 12 (9 minutes) are equally
  // near, and the higher one wins.
  EXPECT_EQ(RoundCountToWholeMinute(45, 10), 12);
  EXPECT_EQ(RoundCountToWholeMinute(60, 7), 7);
  EXPECT_EQ(RoundCountToWholeMinute(7, 1), 60);
  // Above the largest count only the downward search runs.
  EXPECT_EQ(RoundCountToWholeMinute(7, 65519), 65520);
  EXPECT_EQ(RoundCountToWholeMinute(7, 70001), 69960);
  // An interval of zero returns the count unchanged.
  EXPECT_EQ(RoundCountToWholeMinute(0, 5), 5);
}

TEST(RecorderRuleHelpers, SmallRules) {
  std::string s = "14.12.2026_10:30:15--x";
  StripSeparators(s);
  EXPECT_EQ(s, "14122026103015x");
  EXPECT_EQ(HrFrequencyFactor(0), 800.0L);
  EXPECT_EQ(HrFrequencyFactor(400), 2.0L);
  TemperatureClamp c;
  c.gTempRange = {-5, 35};
  // With gTocrClamp off, 40 passes unchanged although it exceeds 35. Once it is on, a value equal
  // to a limit already counts as clamped, so -5 and 40 together make a count of 2.
  EXPECT_FALSE(c.ClampToLimits(40));
  EXPECT_EQ(c.gTocrLastValue, 40);
  c.gTocrClamp = true;
  EXPECT_FALSE(c.ClampToLimits(10));
  EXPECT_TRUE(c.ClampToLimits(-5));
  EXPECT_EQ(c.gTocrLastValue, -5);
  EXPECT_TRUE(c.ClampToLimits(40));
  EXPECT_EQ(c.gTocrLastValue, 35);
  EXPECT_EQ(c.gTocrClampCount, 2);
  const TRangeBins bins[] = {{0, 0, 2, 0}, {0, 0, 2, 0}};
  EXPECT_TRUE(AllRangeStatusEqual(2, bins));
  EXPECT_FALSE(AllRangeStatusEqual(1, bins));
  // An empty list holds no bin that differs, so the answer is true.
  EXPECT_TRUE(AllRangeStatusEqual(1, {}));
  EXPECT_STREQ(gCalcHeaderTexts[31], "Load & Tension");
  EXPECT_STREQ(gCalcHeaderTexts[44], " Temp   Heart");
}
