/*
 * Checks the text that conversion results take in the data files. FixedText is driven straight
 * from a table of width, decimals, separator mode and value, then again under another numeric
 * locale, and last through ValueFormats, which picks the decimals for each quantity from the unit
 * settings it was built with.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "conversion/value_format.h"

using namespace velmora;

// Mode 1 writes a point and mode 0 a comma. Width only pads on the left, so 1234.5 in width 2
// keeps its whole text, and -0.001 at two decimals loses its sign.
TEST(ValueFormat, FixedDecimalsWithTheDataFileSeparator) {
  struct Case {
    int width, decimals;
    uint8_t mode;
    long double value;
    const char* text;
  } cases[] = {
      {0, 3, 1, 21.5L, "21.500"},
      {0, 3, 0, 21.5L, "21,500"},
      {0, 2, 1, 60.125L, "60.13"},
      {0, 2, 1, -60.125L, "-60.13"},  // halves away from zero
      {0, 2, 1, -0.001L, "0.00"},
      {0, 0, 1, 2.5L, "3"},
      {0, 2, 1, 0.006L, "0.01"},
      {0, 2, 1, 999.999L, "1000.00"},
      {8, 1, 1, -3.14159L, "    -3.1"},
      {2, 1, 1, 1234.5L, "1234.5"},
      {0, 4, 1, 1e20L, "100000000000000000000.0000"},
      // Stored just below a half: the 18 digits decide, not the scaled value.
      {0, 2, 1, 1.005L, "1.00"},
      {0, 2, 1, 2.675L, "2.67"},
      {0, 1, 1, 0.45L, "0.5"},
      {0, 6, 1, 123456789.0000005L, "123456789.000001"},
      {0, 0, 1, 0.49999999999999994L, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedText(c.width, c.decimals, c.mode, c.value), c.text) << c.text;
}

TEST(ValueFormat, IndependentOfTheLocale) {
  // Whatever the C locale says about the decimal point, the data files choose their own.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied before the next setlocale call, which may overwrite the string that `old` points to.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FixedText(0, 2, 1, 1.5L), "1.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ValueFormat, QuantitiesTakeTheirUnitDecimals) {
  ConversionSettings s;
  s.gUnitsT.FDecimals = 3;
  s.gUnitsP.FDecimals = 1;
  s.gUnitsS.FSalDecimals = 4;
  s.gUnitsS.FConDecimals = 2;
  const ValueFormats comma{s, 0};
  EXPECT_EQ(comma.FormatTemperature(21.5L), "21,500");
  // Rounding carries into the next digit: 9.96 at one decimal becomes 10,0.
  EXPECT_EQ(comma.FormatPressure(9.96L), "10,0");
  EXPECT_EQ(comma.FormatSalinity(35), "35,0000");
  EXPECT_EQ(comma.FormatConductivity(42.914L), "42,91");
  const ValueFormats point{s, 1};
  EXPECT_EQ(point.FormatTemperature(21.5L), "21.500");
}
