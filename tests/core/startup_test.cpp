/*
 * Checks what StartApplication sets up for the different editions and what a session reset clears.
 * The version numbers become the version text, which in turn becomes part of the application
 * title; the edition decides on model names, memory use, battery currents and the pressure unit.
 * Much of this lands in program-wide variables and tables, so the tests that start the application
 * derive from CoreStateTest.
 */
#include <gtest/gtest.h>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/session_model_switch.h"
#include "core/startup.h"
#include "core/version_text.h"
#include "core_state.h"

namespace velmora {
namespace {

class StartUpTest : public test::CoreStateTest {
 protected:
  // The major and minor numbers stay 9 and 32; a test varies only the special build mark and the
  // file version, which by default belong to an ordinary build.
  static BuildVersionInfo Version(std::string special = "", std::string file = "9.32.0.0") {
    return {9, 32, std::move(file), std::move(special)};
  }
};

// A minor number below 10 gets a leading zero, so 5 gives 9.05 and stays distinct from 50, while
// three digits are not cut.
TEST(VersionText, MinorWithTwoDigits) {
  EXPECT_EQ(GetVersionText(9, 32), "9.32");
  EXPECT_EQ(GetVersionText(9, 5), "9.05");
  EXPECT_EQ(GetVersionText(9, 0), "9.00");
  EXPECT_EQ(GetVersionText(9, 10), "9.10");
  EXPECT_EQ(GetVersionText(10, 100), "10.100");
}

TEST(ValidModels, TheTwentyOneModelsOfThisBuildInOrder) {
  // The vectors are compared element by element, so the order counts as well. The first entry,
  // QBXTiskNr, is also the model on which the start-up test below ends after asking for ltRimel.
  const RArrayOfLoggerType expected = {
      QBXTiskNr,       QBXWiskNr,     QBXVessaNr,   QBXVessaFNr,     QBXUlvoNr,  QbxDremiNr,    QBXLogicNr,
      QBXCTDNr,        QBXLogicCTDNr, QBXPRNr,      QBXLogicPRNr,    QbxTiltNr,  QbxMagneticNr, TarvikZellNr,
      TarvikZellUsbNr, TarvikTDNr,    TarvikTiltNr, TarvikCompassNr, TarvikESnr, TarvikLCnr,    PTHessalNr};
  EXPECT_EQ(VelmoraValidLoggerTypes(), expected);
}

TEST_F(StartUpTest, VelmoraStartsWithItsModelsTitleAndVersion) {
  UserSettings settings;
  // The unit is set to something other than bar first, so that the change made by this edition can
  // be seen.
  settings.units.gUnitsP.FType = eMeter;
  StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), settings, Version());
  EXPECT_EQ(gApplicationType, atVelmora);
  EXPECT_EQ(settings.units.gUnitsP.FType, eBar);
  EXPECT_FALSE(gLtsBuild);
  EXPECT_EQ(gVersionText, "9.32");
  EXPECT_EQ(gApplicationTitle, "Velmora 9.32");
  EXPECT_EQ(applicationTitle(), "Velmora 9.32");
  EXPECT_EQ(AboutTitle(), "Version 9.32");

  TCurrentLogger& logger = CurrentLogger();
  EXPECT_EQ(logger.RecVersion(), 1);
  EXPECT_EQ(logger.ValidTypeCount(), 21);
  // ltRimel is not among the 21 valid models, so the logger does not take it and stands on
  // QBXTiskNr afterwards.
  logger.SetTypeNr(ltRimel);
  EXPECT_EQ(logger.TypeNr(), QBXTiskNr);
  EXPECT_EQ(gTypeTable[QBXVessaNr].Name, "QBX Vessa");
}

TEST_F(StartUpTest, LtsBuildShowsTheFileVersion) {
  StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), ProgramSettings(), Version("LTS", "9.32.0.7"));
  EXPECT_TRUE(gLtsBuild);
  EXPECT_EQ(gVersionText, "9.32.0.7");
  EXPECT_EQ(gApplicationTitle, "Velmora 9.32.0.7");
  EXPECT_EQ(AboutTitle(), "LTS 9.32.0.7");
}

TEST_F(StartUpTest, LowerCaseLtsIsNotAnLtsBuild) {
  StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), ProgramSettings(), Version("lts", "9.32.0.7"));
  EXPECT_FALSE(gLtsBuild);
  EXPECT_EQ(gVersionText, "9.32");
}

TEST_F(StartUpTest, TitleBeforeStartUpIsTheBuildsTitle) {
  // StartApplication is not called here, so the title must come from the version of the build
  // itself.
  EXPECT_EQ(applicationTitle(), "Velmora " + VersionTextOf(BuildVersion()));
}

TEST_F(StartUpTest, FennickRenamesTwoModels) {
  StartApplication(VelmoraValidLoggerTypes(), atFennick, ProgramSession(), ProgramSettings(), Version());
  EXPECT_EQ(gTypeTable[QBXVessaNr].Name, "QBX Vessa PU");
  EXPECT_EQ(gTypeTable[QbxDremiNr].Name, "QBX Dremo Fo");
  // The new name must show by every route checked here: the type table, the lookup by the
  // recorder's number 61, and the current logger.
  EXPECT_EQ(RecorderTypeName(61), "QBX Vessa PU");
  CurrentLogger().SetTypeNr(QBXVessaNr);
  EXPECT_EQ(CurrentLogger().LoggerTypeName(), "QBX Vessa PU");
  EXPECT_EQ(gApplicationTitle, "Fennick 9.32");
}

TEST_F(StartUpTest, QuorraChangesMemoryAndCurrents) {
  StartApplication(VelmoraValidLoggerTypes(), atQuorra, ProgramSession(), ProgramSettings(), Version());
  // These six models take 1.5 bytes per measurement in this edition. The CTD figure of 4.5 and the
  // unchanged Vessa name below guard against the edition's changes reaching too far.
  for (TLoggerType type : {QBXVessaNr, QBXWiskNr, QBXUlvoNr, QBXVessaFNr, QBXTiskNr, QBXWiskRFNr})
    EXPECT_FLOAT_EQ(ProgramSession().gBytesPerMeasurement[type], 1.5f) << type;
  EXPECT_FLOAT_EQ(ProgramSession().gBytesPerMeasurement[QBXCTDNr], 4.5f);
  EXPECT_EQ(gBatteryCurrents[QBXTiskNr], (TBatteryCurrents{23, 23, 23, 10, 10, 10, 17, 17}));
  EXPECT_EQ(gTypeTable[QBXVessaNr].Name, "QBX Vessa");
}

TEST_F(StartUpTest, OtherEditionsKeepTheirPressureUnit) {
  UserSettings settings;
  settings.units.gUnitsP.FType = eMeter;
  StartApplication(VelmoraValidLoggerTypes(), atDulse, ProgramSession(), settings, Version());
  EXPECT_EQ(settings.units.gUnitsP.FType, eMeter);
  EXPECT_EQ(gApplicationTitle, "Dulse 9.32");
}

TEST_F(StartUpTest, ModelTableCheckRunsAtStartUp) {
  // The entry is altered before the start, so that the check inside StartApplication meets a table
  // it has to refuse by throwing.
  StartupTypeTable()[PTHessalNr].MaxInd = 4096;
  EXPECT_THROW(StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), ProgramSettings(),
                                Version()),
               std::runtime_error);
}

// A fresh program session starts the calculator as the program does: nothing of the inputs the
// last recorder gave it, no memory chosen.
TEST_F(StartUpTest, AFreshSessionForgetsTheCalculatorsLastRecorder) {
  MakeLogger(QBXVessaNr, 20, 1234);
  SwitchSessionModel(ProgramSession(), QBXVessaNr);
  RecorderSession& session = ProgramSession();
  UserSettings& settings = ProgramSettings();
  InitCalculatorInputs(EncodeDate(2026, 12, 14), false, settings, session);
  session.gCalcMemoryMode = 1;
  settings.calculator.gBatt100 = true;
  // These values must differ from zero before the reset; otherwise the zeros expected afterwards
  // would prove nothing.
  ASSERT_NE(session.gCalcSetup.TotMEM, 0);
  ASSERT_NE(session.gCalcSetup.SAR, 0);

  ResetProgramSession();
  // The references were taken before the reset and are read after it, so ResetProgramSession has
  // to clear the existing objects in place. It reaches the calculator settings too, as gBatt100
  // shows.
  EXPECT_EQ(session.gCalcSetup.TotMEM, 0);
  EXPECT_EQ(session.gCalcSetup.SAR, 0);
  EXPECT_EQ(session.gCalcSetup.BEL, 0);
  EXPECT_TRUE(session.gCalcSetup.Header.empty());
  // The unset mode is -1 and not 0, so code that reads it must not treat zero as "nothing chosen".
  EXPECT_EQ(session.gCalcMemoryMode, -1);
  EXPECT_EQ(session.gCalcMemorySize, 87236);
  EXPECT_FALSE(settings.calculator.gBatt100);
}

}  // namespace
}  // namespace velmora
