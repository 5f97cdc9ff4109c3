// Which units dialog each recorder gets, and whether it offers pressure units.
#include <gtest/gtest.h>

#include "core/logger_type.h"
#include "shell/units_dialog_choice.h"

namespace velmora {
namespace {

// Feeds a table of recorder type, firmware, edition and sub-type flag to ChooseUnitsDialog, then
// passes the resulting kind on to the pressure and caption functions. The kind alone decides the
// caption, while the pressure answer also needs the sub-type flag. That flag therefore goes into
// two calls and must have the same value in both.
TEST(UnitsDialogChoiceTest, EachRecorderGetsTheDialogOfItsFamily) {
  using K = UnitsDialogKind;
  struct Case {
    int type;
    uint8_t firmware;
    TApplicationType edition;
    bool subTypeActive;
    K kind;
    bool pressure;
    const char* caption;
  };
  // Rows that differ in one input isolate its effect. QBXVessaNr at firmware 20 gets Temperature
  // under atQuorra but Pressure under atVelmora, and QBXTiskNr changes from Pressure to
  // Temperature between firmware 9 and 10.
  const Case cases[] = {
      {PTHessalNr, 1, atVelmora, false, K::General, false, "Units"},
      {TarvikLCnr, 1, atVelmora, false, K::General, false, "Units"},
      {TarvikZellNr, 20, atVelmora, false, K::Temperature, false, "Temperature Units"},
      {QbxUlvoAtHrtNr, 1, atVelmora, false, K::Temperature, false, "Temperature Units"},
      {QBXVessaNr, 20, atQuorra, false, K::Temperature, false, "Temperature Units"},
      {QBXVessaNr, 20, atVelmora, false, K::Pressure, true, "Units"},
      {QBXVessaNr, 20, atVelmora, true, K::Pressure, false, "Units"},
      {QBXTiskNr, 9, atVelmora, false, K::Pressure, true, "Units"},
      {QBXTiskNr, 10, atVelmora, false, K::Temperature, false, "Temperature Units"},
      {QBXCTDNr, 20, atVelmora, false, K::Ctd, true, "Units"},
      {TarvikCTDnr, 1, atVelmora, true, K::Ctd, false, "Units"},
      {QBXPRNr, 20, atVelmora, false, K::PitchRoll, true, "Units"},
      {TarvikTiltNr, 1, atVelmora, false, K::PitchRoll, true, "Units"},
      {QbxBirdNr, 20, atVelmora, false, K::Light, false, "Units"},
      {QbxDremiNr, 1, atVelmora, true, K::Pressure, false, "Units"},
      {QBXGPSNr, 20, atVelmora, false, K::Pressure, true, "Units"},
      {KrestRxNr, 1, atVelmora, false, K::Temperature, false, "Temperature Units"},
  };
  for (const Case& c : cases) {
    // Failures print the numeric type. QBXVessaNr and QBXTiskNr have several rows, so compare the
    // expected values as well to find the failing one.
    SCOPED_TRACE(c.type);
    const K kind = ChooseUnitsDialog({c.type, c.firmware, c.edition, c.subTypeActive});
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(UnitsDialogShowsPressure(kind, c.subTypeActive), c.pressure);
    EXPECT_EQ(UnitsDialogCaption(kind), c.caption);
  }
}

}  // namespace
}  // namespace velmora
