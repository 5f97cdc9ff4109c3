/*
 * Checks which raw-count limits SetRawCountLimits writes and which it leaves alone. A table gives
 * the expected maxima for each model and variant, applied on top of other models' limits. A second
 * test compares the settings before and after one call.
 */
#include "shell/raw_count_limits.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Case {
  TLoggerType type;
  RawCountVariant variant;
  uint16_t temp, press, axis;
};

// Maxima of sets 0, 2 and 3 at indices 4, 6 and 7; index 5 is set 1.
void ExpectMaxima(const DvLimits& table, uint16_t maximum, const char* what) {
  EXPECT_EQ(table[4], maximum) << what;
  EXPECT_EQ(table[6], maximum) << what;
  EXPECT_EQ(table[7], maximum) << what;
}

TEST(RawCountLimits, MaximaFollowTheModelsCountWidth) {
  // The variant flags depend on the model: the first raises the temperature maximum of
  // TarvikZellNr to 65535 but does nothing for QBXWiskNr, which needs the second.
  const Case cases[] = {
      {QBXTiskNr, {}, 4095, 4095, 4095},
      {TarvikZellNr, {}, 4095, 4095, 4095},
      {TarvikZellNr, {true, false}, 65535, 4095, 4095},
      {QBXWiskNr, {false, true}, 65535, 4095, 4095},
      {QBXWiskNr, {true, false}, 4095, 4095, 4095},
      {TarvikZellUsbNr, {}, 65535, 4095, 4095},
      {TarvikCTDnr, {}, 32767, 32767, 4095},
      {TarvikTDNr, {}, 32767, 32767, 4095},
      {TarvikTiltNr, {}, 32767, 32767, 4095},
      {TarvikCompassNr, {}, 32767, 32767, 4095},
      {QbxTiltNr, {}, 4095, 4095, 16383},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    // Start from another model's wide limits: nothing of them may stay.
    OorSettings limits;
    // After these three calls temperature and pressure stand at 32767, so the QBXTiskNr row passes
    // only if both are brought down to 4095.
    SetRawCountLimits(limits, TarvikZellUsbNr, {});
    SetRawCountLimits(limits, QbxTiltNr, {});
    SetRawCountLimits(limits, TarvikTDNr, {});
    SetRawCountLimits(limits, c.type, c.variant);
    ExpectMaxima(limits.gOorDvTemp, c.temp, "temperature");
    ExpectMaxima(limits.gOorDvPress, c.press, "pressure");
    for (const DvLimits& axis : limits.gOorDvAngle) ExpectMaxima(axis, c.axis, "axis");
  }
}

TEST(RawCountLimits, MinimaSetOneAndOtherChannelsAreLeftAlone) {
  OorSettings limits;
  // Marker values in a set 1 maximum and in a minimum, so that an overwrite would show.
  limits.gOorDvTemp[5] = 1234;
  limits.gOorDvPress[0] = 7;
  const OorSettings before = limits;
  SetRawCountLimits(limits, TarvikTDNr, {});
  EXPECT_EQ(limits.gOorDvTemp[5], 1234);
  // Indices 0 to 3 hold the minima of the four sets.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(limits.gOorDvTemp[i], before.gOorDvTemp[i]);
    EXPECT_EQ(limits.gOorDvPress[i], before.gOorDvPress[i]);
    EXPECT_EQ(limits.gOorDvAngle[1][i], before.gOorDvAngle[1][i]);
  }
  EXPECT_EQ(limits.gOorDvTi, before.gOorDvTi);
  EXPECT_EQ(limits.gOorDvCond, before.gOorDvCond);
  EXPECT_EQ(limits.gOorDvLight, before.gOorDvLight);
}

}  // namespace
}  // namespace velmora
