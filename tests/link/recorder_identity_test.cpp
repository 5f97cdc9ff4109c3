/*
 * Checks what the program concludes from a recorder's registers, type and firmware: sub type,
 * firmware flags, start state, identification texts and the messages shown to the user. Most of
 * this works on shared session state: Use puts type, firmware and serial number into the current
 * logger, and the routine under test leaves its result in the logger or the session. Use therefore
 * has to come before the routine, and for model 3 DetermineSubType runs before SetFirmwareFlags.
 */
#include <gmock/gmock.h>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/startup.h"
#include "link/recorder_identity.h"

namespace velmora {
namespace {

class IdentityTest : public ::testing::Test {
 protected:
  // The current logger is given every type, so that Use can switch to any model. The headless
  // message box collects the messages for the tests to read.
  void SetUp() override {
    ResetProgramSession();
    gApplicationType = atVelmora;
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
  }
  // The session and the model tables outlive a test, and SetFirmwareFlags changes the bytes per
  // measurement, so the defaults are put back for whichever test runs next.
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ProgramSession().gCurrentLogger.reset();
    RestoreModelTableDefaults();
    ProgramSession().gBytesPerMeasurement = StartupBytesPerMeasurement();
  }
  // Makes the current logger the given recorder and returns it, so that a test can read results
  // from it.
  TCurrentLogger& Use(TLoggerType type, uint8_t firmware, int serial = 1000) {
    auto& l = CurrentLogger();
    l.SetTypeNr(type);
    l.SetRecVersion(firmware);
    l.SetSerialNumber(serial);
    return l;
  }
  std::shared_ptr<HeadlessMessageBox> boxes;
};

TEST_F(IdentityTest, SubTypeFromRegisterOne) {
  struct Case {
    TLoggerType type;
    uint8_t firmware, reg1;
    bool active;
    uint8_t mode;
  };
  // The same register value reads differently by model: 64 gives mode 4 for TarvikCTDnr but mode 3
  // for QBXCTDNr. Where no sub type is active, the mode must be 0.
  for (const Case& c :
       {Case{QBXWiskNr, 17, 0, true, 1}, Case{TarvikCTDnr, 5, 64, true, 4}, Case{QBXCTDNr, 10, 64, true, 3},
        Case{QBXVessaNr, 10, 16, false, 0}, Case{QBXVessaNr, 11, 32, true, 2}, Case{QBXGPSNr, 20, 16, false, 0}}) {
    RegisterImage rid(20);
    rid[1] = c.reg1;
    auto& l = Use(c.type, c.firmware);
    DetermineSubType(rid);
    EXPECT_EQ(l.SubTypeActive(), c.active) << c.type;
    EXPECT_EQ(ProgramSession().gSensorMode, c.mode) << c.type;
  }
}

TEST_F(IdentityTest, FirmwareFlagsOfModelThree) {
  RegisterImage rid(20);
  rid[1] = 16;
  Use(QBXWiskNr, 30);
  DetermineSubType(rid);
  SetFirmwareFlags(rid);
  EXPECT_TRUE(ProgramSession().gType3Fw30Mode1);
  EXPECT_EQ(ProgramSession().gBytesPerMeasurement[QBXWiskNr], 2.0f);
  // Still the same session, so firmware 14 must also clear the flag set for firmware 30 and bring
  // the bytes per measurement from 2 down to 1.5.
  rid[1] = 0;
  Use(QBXWiskNr, 14);
  DetermineSubType(rid);
  SetFirmwareFlags(rid);
  EXPECT_TRUE(ProgramSession().gType3Fw14);
  EXPECT_FALSE(ProgramSession().gType3Fw30Mode1);
  EXPECT_EQ(ProgramSession().gBytesPerMeasurement[QBXWiskNr], 1.5f);
  // Firmware 15 with this serial number sets the flag, although the flag's name says 20.
  Use(QBXCTDNr, 15, 10620);
  SetFirmwareFlags(rid);
  EXPECT_TRUE(ProgramSession().gType5Fw20);
}

TEST_F(IdentityTest, BurstOptionsOfModel35FollowItsFirmware) {
  const RegisterImage rid(20);
  for (const auto& [firmware, newer] : {std::pair{22, false}, std::pair{23, true}}) {
    Use(TarvikTiltNr, firmware);
    SetFirmwareFlags(rid);
    EXPECT_EQ(ProgramSession().gType35NewFw, newer) << firmware;
  }
  // The loop ended with the flag set, so this also checks that another model clears it.
  Use(TarvikTDNr, 30);
  SetFirmwareFlags(rid);
  EXPECT_FALSE(ProgramSession().gType35NewFw);
}

TEST_F(IdentityTest, StartStateOfOlderFirmware) {
  RegisterImage rid(50);
  // With register 47 at 0, firmware 21 gives state 1 and firmware 22 gives 0. At 22 the register
  // is translated, not passed on: 7 becomes 3 and 5 becomes 8.
  Use(PTHessalNr, 21);
  EXPECT_EQ(RecorderStartState(rid), 1);
  Use(PTHessalNr, 22);
  EXPECT_EQ(RecorderStartState(rid), 0);
  rid[47] = 7;
  EXPECT_EQ(RecorderStartState(rid), 3);
  rid[47] = 5;
  EXPECT_EQ(RecorderStartState(rid), 8);
}

TEST_F(IdentityTest, RejectedTypeNamesItOrAsksForUpdates) {
  ProgramSession().gRecVersionText = "7";
  // The first code comes from the type table and yields a model name. No model has 250, so the
  // second message says Unknown type and adds the advice about updates.
  RejectRecorderType(gTypeCodesOld[TarvikZellNr]);
  RejectRecorderType(250);
  const auto boxesShown = boxes->Presented();
  ASSERT_EQ(boxesShown.size(), 2u);
  EXPECT_EQ(boxesShown[0].caption, "Recorder type error");
  EXPECT_EQ(boxesShown[0].text, "The recorder is a type Tarvik Zell version 7\r\rTerminating connection!");
  EXPECT_EQ(
      boxesShown[1].text,
      "The recorder is a type Unknown type version 7\rConsider checking for Velmora updates\rTerminating connection!");
}

TEST_F(IdentityTest, IdentificationTexts) {
  EXPECT_EQ(ByteToHex2(0x0A), "0A");
  EXPECT_EQ(ByteToHex2(0xA0), "A0");
  RegisterImage rid(20);
  // Day 32 and month 0 are out of range and become 01, and year 100 becomes 0. The second date,
  // 31, 12, 99, is valid and stays as it is.
  rid[3] = 0xFF, rid[6] = 32, rid[7] = 0, rid[8] = 100, rid[9] = 12, rid[12] = 31, rid[13] = 12, rid[14] = 99;
  rid[15] = 123;
  RecorderSession session;
  FormatRidIdentification(rid, session);
  EXPECT_EQ(session.gUOIData.ORDER, "FF");
  EXPECT_EQ(session.gUOIData.DateD, "01");
  EXPECT_EQ(session.gUOIData.DateM, "01");
  EXPECT_EQ(session.gUOIData.DateY, "0");
  EXPECT_EQ(session.gUOIData.CDateD, "31");
  EXPECT_EQ(session.gUOIData.CDateM, "12");
  EXPECT_EQ(session.gUOIData.CDateY, "99");
  EXPECT_EQ(session.gUOIData.Cnum, "1");
  EXPECT_EQ(session.gUOIData.SW_Ver, "12");
}

TEST_F(IdentityTest, MemoryPointerIntoTheRid) {
  Use(QBXVessaNr, 20);
  RegisterImage rid(60);
  std::vector<uint8_t> ram(100);
  // Each byte holds its own index, so a copy shifted by one register would show.
  for (int r = 48; r <= 54; ++r) ram[r] = uint8_t(r);
  StoreMemoryPointerInRid(rid, ram);
  for (int r = 48; r <= 54; ++r) EXPECT_EQ(rid[r], r);
}

TEST_F(IdentityTest, UnknownFirmwareOnlyInforms) {
  // One above the newest firmware in the table. The expected text spells out 22, so it has to
  // change whenever the table's entry does.
  Use(QBXVessaNr, uint8_t(gLatestFwVersion[QBXVessaNr] + 1));
  ProgramSession().gRecVersionText = std::to_string(gLatestFwVersion[QBXVessaNr] + 1);
  WarnUnknownFirmwareVersion();
  const auto shown = boxes->Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Please update Velmora");
  EXPECT_EQ(shown[0].text,
            "This recorder version 22 is not recognized by Velmora.\rSome new functions may not be "
            "supported by this version of Velmora");
}

}  // namespace
}  // namespace velmora
