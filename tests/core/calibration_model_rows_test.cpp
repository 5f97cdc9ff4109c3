// The calibration tools' per-model queries against the models the recorder
// documentation names, written out here by hand, for every model.
#include <gtest/gtest.h>

#include <string_view>

#include "core/calibration_model_rows.h"
#include "core/model_set.h"

#include "model_query_cases.h"

namespace velmora {
namespace {

// Pairs a query with the models it must hold for. Extending a query to another model means adding
// that number to its row here.
const test::ModelQueryCase kCases[] = {
    {"time shift correction", HasTimeShiftCorrection, ModelsIn("32")},
    {"inner temperature correction", CorrectsWithInnerTemperature, ModelsIn("26")},
    {"two-axis compass", IsTwoAxisCompassModel, ModelsIn("10")},
    {"heading offset only", AdjustsHeadingOffsetOnly, ModelsIn("39")},
    {"magnetometer field view", ShowsMagnetometerField, ModelsIn("16")},
    {"LAP table", KeepsLapTable, ModelsIn("21, 27, 35, 39")},
    {"LAS table", WritesLasTable, ModelsIn("5")},
};

TEST(CalibrationModelRows, EveryQueryAgreesWithTheDocumentedModelsForAllModels) {
  test::ExpectModelQueries(kCases);
}

// An option that belongs to one model and depends on the firmware. The query takes the model first
// and the version second.
struct FirstVersionCase {
  const char* name;
  bool (*query)(int, int);
  int model;
  int firstVersion;
};

const FirstVersionCase kFirstVersionCases[] = {
    {"temperature with pressure", OffersTemperatureWithPressure, 2, 21},
    {"wide compass range", HasWideCompassRange, 16, 8},
    {"compass pitch and roll correction", OffersCompassPitchRollCorrection, 10, 2},
};

// Probes just below the limit, at the limit and at 254. For model 16 with first version 8, version
// 7 must fail while 8 and 254 pass, so the limit is inclusive and later firmware keeps the option.
// Other models must fail at all three.
TEST(CalibrationModelRows, FirmwareGatedOptionsHoldForTheirModelFromTheFirstVersionOnly) {
  for (const FirstVersionCase& c : kFirstVersionCases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m) {
      const bool model = m == c.model;
      EXPECT_FALSE(c.query(m, c.firstVersion - 1)) << c.name << ", model " << m;
      EXPECT_EQ(c.query(m, c.firstVersion), model) << c.name << ", model " << m;
      EXPECT_EQ(c.query(m, 254), model) << c.name << ", model " << m;
    }
    // Version 254 passes all the limits in the table, so only the model number can cause the
    // refusal.
    EXPECT_FALSE(c.query(-1, 254)) << c.name;
  }
}

// Model 42 qualifies whatever the flag says, and the flag adds model 0 alone; for other models it
// must have no effect.
TEST(CalibrationModelRows, SixteenBitTemperatureForTheZellUsbAndTheFlaggedZellOnly) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    EXPECT_EQ(HasSixteenBitTemperature(m, false), m == 42) << m;
    EXPECT_EQ(HasSixteenBitTemperature(m, true), m == 42 || m == 0) << m;
  }
  EXPECT_FALSE(HasSixteenBitTemperature(-1, true));
}

// Model 17 needs no flag, while model 16 qualifies only when the flag is set.
TEST(CalibrationModelRows, MagneticTemperatureCorrectionForTheGeomagneticOrTheNewMagneticLayout) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    EXPECT_EQ(HasMagneticTemperatureCorrection(m, false), m == 17) << m;
    EXPECT_EQ(HasMagneticTemperatureCorrection(m, true), m == 17 || m == 16) << m;
  }
}

// Empty text is the expected answer for models without a wording, and for -1 too.
TEST(CalibrationModelRows, ThePositionChoiceIsWordedForTheCompassTiltAndMagneticRecordersOnly) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const std::string_view text = UsePositionText(m);
    if (m == 15)
      EXPECT_EQ(text, "Use Position to correct/improve Magnetic Field calculations");
    else if (m == 16)
      EXPECT_EQ(text, "Use Position to correct absolute magnetic field vector F(nT)");
    else
      EXPECT_TRUE(text.empty()) << m;
  }
  EXPECT_TRUE(UsePositionText(-1).empty());
}

}  // namespace
}  // namespace velmora
