/*
 * Covers how gravity text is parsed and bounded, how a signed latitude splits into parts and joins
 * again, and how the reference temperature limits and the drift rate behave. The tests share no
 * state.
 */
#include "calibration/pressure_definition.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PressureDefinition, UserGravityWithinItsStatedBoundsAtSinglePrecision) {
  const struct {
    const char* text;
    std::optional<long double> want;
  } cases[] = {
      {"9.78", (long double)9.78f},  // the stated lower bound itself
      {"9.832", (long double)9.832f},
      {"9.8", (long double)9.8f},
      {"9,81", (long double)9.81f},
      {"9.7799", std::nullopt},
      {"9.833", std::nullopt},
      {"g", std::nullopt},
      {"", std::nullopt},
  };
  // The wanted values went through float before widening, as 9.81f is not the long double 9.81 and
  // EXPECT_EQ compares exactly. A comma also works as the decimal sign.
  for (const auto& c : cases) EXPECT_EQ(UserGravity(c.text), c.want) << c.text;
}

TEST(PressureDefinition, LatitudeShownInDegreesMinutesSecondsAndItsSignKept) {
  const LatitudeParts north = LatitudeToParts(45.5);
  EXPECT_EQ(north.degrees, 45);
  EXPECT_EQ(north.minutes, 30);
  EXPECT_EQ(north.seconds, 0);
  EXPECT_FALSE(north.south);
  const LatitudeParts south = LatitudeToParts(-12.25);
  EXPECT_EQ(south.degrees, -12);
  EXPECT_EQ(south.minutes, 15);
  EXPECT_TRUE(south.south);
  // Joins as -(12 + 15/60): the minutes stay positive and count away from the equator.
  EXPECT_DOUBLE_EQ(LatitudeFromParts(south), -12.25);
  // Half a degree south: no negative degrees to carry the sign.
  const LatitudeParts nearEquator = LatitudeToParts(-0.5);
  EXPECT_EQ(nearEquator.degrees, 0);
  EXPECT_TRUE(nearEquator.south);
  EXPECT_DOUBLE_EQ(LatitudeFromParts(nearEquator), -0.5);
  EXPECT_DOUBLE_EQ(LatitudeFromParts({0, 30, 0, false}), 0.5);
}

TEST(PressureDefinition, ReferenceTemperatureBoundsAndDriftRate) {
  EXPECT_TRUE(ReferenceTemperatureInRange(-3));
  EXPECT_TRUE(ReferenceTemperatureInRange(40));
  EXPECT_FALSE(ReferenceTemperatureInRange(-3.1));
  EXPECT_FALSE(ReferenceTemperatureInRange(40.1));
  // 432000000 is the second argument 5 times 86400 times 1000.
  EXPECT_DOUBLE_EQ(double(PressureDriftRate(-50, 5)), -50.0 / 432000000.0);
}

}  // namespace
}  // namespace velmora
