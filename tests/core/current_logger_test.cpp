/*
 * Exercises the recorder object: its model and firmware rules, names, burst lists, capabilities,
 * file names and event messages. Most tests get it from MakeLogger, which replaces the object
 * owned by the program session, so a reference from an earlier call dangles after the next one.
 * Many answers also depend on state outside the object, such as the old-firmware flags,
 * gSensorMode, gApplicationType and the registers in gRidImage, and these have to be set before
 * the call that reads them. The fixture resets the session before and after each test, but flags
 * set within a test stay until the test clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/logger_utils.h"
#include "core_state.h"

namespace velmora {
namespace {

class CurrentLoggerTest : public test::CoreStateTest {};

TEST_F(CurrentLoggerTest, StartsAtModelZeroWithFirmwareOne) {
  TCurrentLogger logger(VelmoraValidLoggerTypes());
  // The start model is model zero, not the first entry of the valid list, which is QBXTiskNr.
  EXPECT_EQ(logger.TypeNr(), TarvikZellNr);
  EXPECT_EQ(logger.RecVersion(), 1);
  EXPECT_EQ(logger.SerialNumber(), 0);
  EXPECT_EQ(logger.SequenceNumber(), 0);
  EXPECT_EQ(logger.ValidTypeCount(), 21);
}

TEST_F(CurrentLoggerTest, ModelOutsideTheValidListFallsBackToTheFirst) {
  TCurrentLogger logger(VelmoraValidLoggerTypes());
  logger.SetTypeNr(PTHessalNr);
  EXPECT_EQ(logger.TypeNr(), PTHessalNr);
  // A refused model does not leave the earlier one in place: PTHessalNr is replaced by the first
  // entry of the valid list.
  logger.SetTypeNr(ltRimel);
  EXPECT_EQ(logger.TypeNr(), QBXTiskNr);
  logger.SetTypeNr(QbxWiskHRTNr);
  EXPECT_EQ(logger.TypeNr(), QBXTiskNr);
}

TEST_F(CurrentLoggerTest, ValidListAccess) {
  TCurrentLogger logger(VelmoraValidLoggerTypes());
  EXPECT_EQ(logger.GetValidType(0), QBXTiskNr);
  // The list holds 21 models, so 20 is the last index; 21 and -1 throw.
  EXPECT_EQ(logger.GetValidType(20), PTHessalNr);
  EXPECT_THROW(logger.GetValidType(21), std::out_of_range);
  EXPECT_THROW(logger.GetValidType(-1), std::out_of_range);
  EXPECT_TRUE(logger.IsValidType(TarvikLCnr));
  EXPECT_FALSE(logger.IsValidType(QBXGPSNr));

  // With an empty list there is no first model to fall back to, so setting a type throws.
  TCurrentLogger empty({});
  EXPECT_THROW(empty.SetTypeNr(QBXTiskNr), std::out_of_range);
}

TEST_F(CurrentLoggerTest, RecorderNames) {
  struct Case {
    TLoggerType type;
    uint16_t serial;
    const char* name;
  };
  // Serials are padded to at least four digits, and longer ones are kept whole. For QbxWiskHRTNr
  // the letters depend on the serial as well: 107 gives V0107, 108 gives UHL0108.
  const Case cases[] = {
      {QBXVessaNr, 42, "M0042"},      {TarvikZellNr, 12345, "T12345"},  {QbxWiskHRTNr, 107, "V0107"},
      {QbxWiskHRTNr, 108, "UHL0108"}, {QbxWiskHRTNr, 0, "V0000"},       {QBXTiskNr, 5, "N0005"},
      {KrestTxNr, 65535, "DDS65535"}, {QbxWiskRfHrtNr, 107, "UHT0107"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TCurrentLogger::GetRecorderLetterAndSerial(c.type, c.serial), c.name) << c.type << " " << c.serial;
}

TEST_F(CurrentLoggerTest, TypeNumbersOutsideTheTableAreRefused) {
  // Type numbers also come from files, so a damaged one must not index past the table.
  EXPECT_THROW(TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType(45), 1), std::out_of_range);
  EXPECT_THROW(TCurrentLogger::ApplicationTypeName(TLoggerType(-1), false), std::out_of_range);
  EXPECT_THROW(MaxIndSize(TLoggerType(1000)), std::out_of_range);
}

TEST_F(CurrentLoggerTest, SetRecorderNameFollowsTypeAndSerial) {
  TCurrentLogger& logger = MakeLogger(QBXVessaNr, 21, 42);
  EXPECT_EQ(logger.RecorderName, "M0042");
  EXPECT_EQ(logger.SerialNrString(), "0042");
  logger.SetSerialNumber(12345);
  // The name is built from the type and serial held at the time of this call, so it comes after
  // both setters, as in MakeLogger.
  logger.SetRecorderName();
  EXPECT_EQ(logger.RecorderName, "M12345");
}

TEST_F(CurrentLoggerTest, ProductionNumbers) {
  struct Case {
    int32_t serial;
    const char* text;
  };
  // From 10000 on, a letter stands for the thousands, starting with A for 10, so the text stays
  // four characters long: 12345 splits into 12 and 345 and gives C345. Z stands for 35, which
  // makes 35999 the last serial a single letter can carry.
  const Case cases[] = {{5, "0005"},     {42, "0042"},    {9999, "9999"},  {10000, "A000"},
                        {10999, "A999"}, {11000, "B000"}, {12345, "C345"}, {35999, "Z999"}};
  for (const Case& c : cases) {
    TCurrentLogger& logger = MakeLogger(QBXVessaNr, 21, c.serial);
    EXPECT_EQ(logger.ProductionNumber(), c.text) << c.serial;
  }
}

TEST_F(CurrentLoggerTest, OldFirmwareShrinksTheRegisterImage) {
  TCurrentLogger& logger = MakeLogger(QBXCTDNr);
  EXPECT_EQ(logger.GetMaxIndSize(), 731);
  // The flag takes effect on an existing recorder at once: the size is worked out at each call and
  // drops from 731 to 475.
  ProgramSession().gOldFwType5 = true;
  EXPECT_EQ(logger.GetMaxIndSize(), 475);
  // The free function takes any model, whatever the current recorder is, and follows the same
  // session flags: setting gOldFwType1 cuts TarvikGTnr from 475 to 397.
  EXPECT_EQ(MaxIndSize(TarvikGTnr), 475);
  ProgramSession().gOldFwType1 = true;
  EXPECT_EQ(MaxIndSize(TarvikGTnr), 397);
  ProgramSession().gOldFwType16 = ProgramSession().gOldFwType19 = true;
  EXPECT_EQ(MaxIndSize(QbxMagneticNr), 575);
  EXPECT_EQ(MaxIndSize(QbxWiskHRTNr), 200);
  EXPECT_EQ(logger.GetRAMSize(), 349);
  EXPECT_EQ(logger.GetHIndSize(), 117);
}

TEST_F(CurrentLoggerTest, SubTypeRules) {
  gApplicationType = atVelmora;
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 17);
  EXPECT_FALSE(logger.SubTypeActive());
  logger.SetSubTypeActive(true);
  EXPECT_TRUE(logger.SubTypeActive());
  // Switched off again so that the next checks show the effect of TempOnly and not of this
  // setting.
  logger.SetSubTypeActive(false);

  // Temperature-only wanted while no recorder is chosen and none is on line.
  logger.RecorderNotSelected = true;
  logger.TempOnly = true;
  EXPECT_TRUE(logger.SubTypeActive());
  // A connected recorder overrides the temperature-only wish, even though both flags on the logger
  // are still set.
  ProgramSession().gConnected = true;
  EXPECT_FALSE(logger.SubTypeActive());
  ProgramSession().gConnected = false;
  logger.RecorderNotSelected = logger.TempOnly = false;

  // In this application firmware 17 has the sub-type active without anyone setting it, while 16
  // does not.
  gApplicationType = atQuorra;
  EXPECT_TRUE(logger.SubTypeActive());
  logger.SetRecVersion(16);
  EXPECT_FALSE(logger.SubTypeActive());

  // A model without a sub-type never has one active.
  TCurrentLogger& tag = MakeLogger(PTHessalNr);
  tag.SetSubTypeActive(true);
  EXPECT_FALSE(tag.SubTypeActive());
}

TEST_F(CurrentLoggerTest, BurstLists) {
  TCurrentLogger& logger = MakeLogger(TarvikTDNr);
  EXPECT_TRUE(logger.SupportsBurst());
  // The result is the position of the pattern in the model's own list, not the upper half of the
  // byte: for QBXUlvoNr below, 0x20 gives 1 because its list is 0, 32.
  EXPECT_EQ(logger.GetBurstIndexFromITCV(0x30), 3);
  EXPECT_EQ(logger.GetBurstIndexFromITCV(0x10), 1);
  EXPECT_EQ(logger.GetBurstIndexFromITCV(0x00), 0);
  EXPECT_EQ(logger.GetBurstIndexToMeasurements(3), 20);
  // An index past the end of the list gives 0 measurements and does not throw.
  EXPECT_EQ(logger.GetBurstIndexToMeasurements(4), 0);

  // MakeLogger replaces the session's recorder, so the reference taken above must not be used from
  // here on.
  TCurrentLogger& ulvo = MakeLogger(QBXUlvoNr, 14);
  EXPECT_EQ(ulvo.GetBurstIndexFromITCV(0x20), 1);
  ulvo.SetSubTypeActive(true);
  EXPECT_FALSE(ulvo.SupportsBurst());
  EXPECT_EQ(ulvo.GetBurstIndexFromITCV(0x20), 0);
  EXPECT_EQ(ulvo.GetBurstITCList(), (std::vector<uint8_t>{0, 32}));  // patterns do not depend on it

  TCurrentLogger& vessaF = MakeLogger(QBXVessaFNr, 15);
  // Index 2 has a pattern, 64, but 0 measurements, so a pattern alone does not mean that a burst
  // is measured.
  EXPECT_EQ(vessaF.GetBurstIndexToMeasurements(2), 0);
  EXPECT_EQ(vessaF.GetBurstITC(2), 64);
  EXPECT_EQ(vessaF.GetBurstITC(3), 0);
  // Firmware 14 takes away the pattern too, unlike the sub-type above, which ends burst support
  // but leaves the pattern list as it was.
  vessaF.SetRecVersion(14);
  EXPECT_FALSE(vessaF.SupportsBurst());
  EXPECT_EQ(vessaF.GetBurstITC(2), 0);

  TCurrentLogger& tilt = MakeLogger(QbxTiltNr, 4);
  EXPECT_FALSE(tilt.SupportsBurst());
  tilt.SetRecVersion(5);
  EXPECT_EQ(tilt.GetBurstCountList(), (std::vector<uint8_t>{0, 5}));

  TCurrentLogger& tag = MakeLogger(PTHessalNr, 35);
  EXPECT_FALSE(tag.SupportsBurst());
  EXPECT_TRUE(tag.GetBurstITCList().empty());
}

TEST_F(CurrentLoggerTest, ActivityBurstCountsGrowInProductionMode) {
  // This logger accepts every type, whereas MakeLogger would turn a model outside the valid list
  // into the first one. It is a separate object and does not become the session's recorder.
  TCurrentLogger logger = AnyModelLogger(QbxVessaActNr, 9);
  EXPECT_EQ(logger.GetBurstCountList().size(), 10u);
  EXPECT_EQ(logger.GetBurstIndexFromITCV(0xFF), 0);  // no patterns for these models
  ProgramSession().gProductionMode = true;
  // The list grows from 10 to 16 entries on the same object, so a list fetched before the mode
  // changed is out of date. Index 10 is the first of the added entries.
  EXPECT_EQ(logger.GetBurstCountList().size(), 16u);
  EXPECT_EQ(logger.GetBurstIndexToMeasurements(10), 96);
}

TEST_F(CurrentLoggerTest, LoggerTypeNameVariants) {
  TCurrentLogger& vessa = MakeLogger(QBXVessaNr, 21);
  EXPECT_EQ(vessa.LoggerTypeName(), "QBX Vessa");
  vessa.SetSubTypeActive(true);
  ProgramSession().gSensorMode = 1;
  EXPECT_EQ(vessa.LoggerTypeName(), "QBX Vessa-T");
  ProgramSession().gType2Reg11 = true;
  EXPECT_EQ(vessa.LoggerTypeName(), "QBX Vessa-T-ex");
  // Cleared by hand, since the fixture resets the session only between tests and the names below
  // would otherwise see the flag.
  ProgramSession().gType2Reg11 = false;

  TCurrentLogger& ctd = MakeLogger(QBXCTDNr, 21);
  ctd.SetSubTypeActive(true);
  ProgramSession().gSensorMode = 3;
  EXPECT_EQ(ctd.LoggerTypeName(), "QBX CT");
  ProgramSession().gSensorMode = 0;

  TCurrentLogger& ulvo = MakeLogger(QBXUlvoNr, 15);
  ProgramSession().gType4Reg11 = true;
  EXPECT_EQ(ulvo.LoggerTypeName(), "QBX Ulvo-ex");
  ProgramSession().gType4Reg11 = false;

  ProgramSession().gUsbTypeReg2 = true;
  EXPECT_EQ(MakeLogger(TarvikCompassNr).LoggerTypeName(), "Tarvik compass");
  EXPECT_EQ(MakeLogger(TarvikZellUsbNr).LoggerTypeName(), "Tarvik Zell USB-ex");
  ProgramSession().gUsbTypeReg2 = false;

  // The name of model zero reads register 1 of gRidImage, so the images must exist before it is
  // asked for.
  AllocateRegisterImages(209, 349, ProgramSession());
  TCurrentLogger& zell = MakeLogger(TarvikZellNr, 23);
  EXPECT_EQ(zell.LoggerTypeName(), "Tarvik Zell");
  ProgramSession().gType0Reg31 = true;
  // With 32 in register 1 the name ends in freeze while IsTarvikZellFreeze is false; that query
  // turns true with 16. One cannot replace the other.
  ProgramSession().gRidImage[1] = 32;
  EXPECT_EQ(zell.LoggerTypeName(), "Tarvik Zell-ex freeze");
  EXPECT_FALSE(zell.IsTarvikZellFreeze());
  ProgramSession().gRidImage[1] = 16;
  EXPECT_TRUE(zell.IsTarvikZellFreeze());
}

TEST_F(CurrentLoggerTest, ModelZeroNameNeedsTheRidImage) {
  TCurrentLogger& zell = MakeLogger(TarvikZellNr, 23);
  // The fixture leaves no register images allocated, so reading register 1 is out of range. Both
  // calls throw and do not assume a value.
  EXPECT_THROW(zell.LoggerTypeName(), std::out_of_range);
  EXPECT_THROW(zell.IsTarvikZellFreeze(), std::out_of_range);
}

TEST_F(CurrentLoggerTest, CapabilityPredicates) {
  EXPECT_TRUE(MakeLogger(TarvikLCnr).HasLoadCellSensor());
  EXPECT_FALSE(MakeLogger(TarvikLCnr).HasTemperatureSensor());
  EXPECT_TRUE(MakeLogger(PTHessalNr).HasPressureSensor());
  EXPECT_TRUE(MakeLogger(PTHessalNr).HasTiSensor());
  EXPECT_TRUE(MakeLogger(TarvikTiltNr).IsReChargeableType());
  EXPECT_TRUE(MakeLogger(TarvikZellNr).IsBatteryReplaceable());
  EXPECT_FALSE(MakeLogger(TarvikZellNr).IsReChargeableType());
  EXPECT_TRUE(MakeLogger(QbxMagneticNr).IsTiltCompType());
  EXPECT_TRUE(MakeLogger(QBXLogicCTDNr).IsSalinityType());
  EXPECT_TRUE(AnyModelLogger(QbxWiskRfHrtNr).IsHeartType());
  EXPECT_TRUE(AnyModelLogger(QbxWiskRfHrtNr).MustBeStartedInAGroup());
  EXPECT_TRUE(AnyModelLogger(QbxUlvoAtHrtNr).IsATType());

  // This answer depends on the application and not just on the model: the same QBXVessaNr is of
  // this type under atFennick and not under atVelmora.
  gApplicationType = atFennick;
  EXPECT_TRUE(MakeLogger(QBXVessaNr).IsPuType());
  gApplicationType = atVelmora;
  EXPECT_FALSE(MakeLogger(QBXVessaNr).IsPuType());

  TCurrentLogger& wisk = MakeLogger(QBXWiskNr, 10);
  EXPECT_FALSE(wisk.IsMsoType());
  // The firmware limit is inclusive: 10 is too old and 11 is enough.
  wisk.SetRecVersion(11);
  EXPECT_TRUE(wisk.IsMsoType());
  EXPECT_FALSE(wisk.IsRstType());
  wisk.SetRecVersion(31);
  EXPECT_TRUE(wisk.SupportsNullInterval());
  // The limit is compared as "at least", so a model marked with 255 as never still answers true
  // for a recorder reporting 255.
  EXPECT_TRUE(MakeLogger(QBXVessaNr, 255).IsMsoType());  // 255 reaches even "never"
  EXPECT_FALSE(MakeLogger(QBXVessaNr, 254).IsMsoType());

  TCurrentLogger& logger = MakeLogger(QBXVessaNr);
  // -1 marks that no sequence is chosen. 0 is an ordinary number, and also the one a new logger
  // starts with.
  logger.SetSequenceNumber(-1);
  EXPECT_FALSE(logger.SequenceSelected());
  logger.SetSequenceNumber(0);
  EXPECT_TRUE(logger.SequenceSelected());
}

TEST_F(CurrentLoggerTest, ExtendedTypes) {
  EXPECT_EQ(MakeLogger(TarvikZellNr).GetExtendedType(), lteTarvikZell_T);
  ProgramSession().gType0OldSerial = true;
  EXPECT_EQ(MakeLogger(TarvikZellNr).GetExtendedType(), lteTarvikZellOld_T);
  TCurrentLogger& tisk = MakeLogger(QBXTiskNr);
  EXPECT_EQ(tisk.GetExtendedType(), lteTisk_TD);
  tisk.SetSubTypeActive(true);
  EXPECT_EQ(tisk.GetExtendedType(), lteTisk_T);
  EXPECT_EQ(AnyModelLogger(QbxUlvoAtHrtNr).GetExtendedType(), lteVessaHRT_THr);
  EXPECT_EQ(AnyModelLogger(QbxWiskRfHrtNr).GetExtendedType(), lteWiskHRTRF_THr);
  // A valid model without an extended type gives lteUnknown and does not throw.
  EXPECT_EQ(MakeLogger(TarvikTDNr).GetExtendedType(), lteUnknown);
}

TEST_F(CurrentLoggerTest, UserFolderChangesAreLoggedOnce) {
  TCurrentLogger& logger = MakeLogger(QBXVessaNr);
  std::vector<std::string> events;
  // The sink refers to a local vector, while the recorder lives on in the session until the
  // fixture resets it, so the setting must not be changed after the test body ends.
  logger.EventSink = [&](const std::string& text) { events.push_back(text); };
  // The setting is already off, so this call logs nothing. Of the four calls, the two that change
  // the value give an event.
  logger.SetUserDefOn(false);
  logger.SetUserDefOn(true);
  logger.SetUserDefOn(true);
  logger.SetUserDefOn(false);
  EXPECT_EQ(events,
            (std::vector<std::string>{"Enabled user directory definition", "Disabled user directory definition"}));
}

// Without a sink of its own the recorder object notes the change in the program's event log.
TEST_F(CurrentLoggerTest, UserFolderChangesReachTheProgramsEventLog) {
  auto log = std::make_unique<EventLog>(EventLog::ProgramSetup("Velmora", FormatSettings::Invariant()));
  // Taken before the log is moved away, because the local pointer is null afterwards.
  const std::filesystem::path logPath = log->LogPath();
  SetProgramEventLog(std::move(log));
  TCurrentLogger& logger = MakeLogger(QBXVessaNr);
  logger.SetUserDefOn(true);
  logger.SetUserDefOn(false);
  // The program's log is detached before the file is read, and later tests no longer write to it.
  SetProgramEventLog(nullptr);
  // Binary mode keeps the carriage return at the end of each line, which the expected texts
  // include.
  std::ifstream in(logPath, std::ios::binary);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);)
    if (const auto end = line.find(']'); end != std::string::npos) events.push_back(line.substr(end + 1));
  EXPECT_EQ(events, (std::vector<std::string>{"Enabled user directory definition\r",
                                               "Disabled user directory definition\r"}));
}

TEST_F(CurrentLoggerTest, RecorderAndSequenceFileNames) {
  AllocateRegisterImages(319, 349, ProgramSession());
  TCurrentLogger& logger = MakeLogger(QBXVessaNr, 21, 42);
  EXPECT_EQ(logger.RecorderFilePath("/data/M0042/", "RID"), "/data/M0042/M0042.RID");
  ProgramSession().gRidImage[43] = 7;
  EXPECT_EQ(logger.SequenceFilePath("/data/M0042/", "MID"), "/data/M0042/7M0042.MID");
  // The sequence number lies in registers 43 and 44, low byte first: 0x02 and 0x01 make 2 + 256 =
  // 258, written before the recorder name without padding.
  ProgramSession().gRidImage[43] = 0x02;
  ProgramSession().gRidImage[44] = 0x01;
  EXPECT_EQ(logger.SequenceFilePath("/data/M0042/", "MED"), "/data/M0042/258M0042.MED");

  // gTypeDir has no closing separator and RecIniFileName adds one, whereas the folders passed to
  // the two functions above already end in one.
  gTypeDir = "/data/QBX Vessa";
  EXPECT_EQ(logger.RecIniFileName(), "/data/QBX Vessa/M0042.INI");
  EXPECT_EQ(TCurrentLogger::RecIniFileName(QbxWiskHRTNr, 107), "/data/QBX Vessa/V0107.INI");
}

TEST_F(CurrentLoggerTest, ApplicationTypeNameAddsTheSubTypeOnlyInQuorra) {
  gApplicationType = atVelmora;
  EXPECT_EQ(TCurrentLogger::ApplicationTypeName(QBXWiskNr, true), "QBX Wisk");
  gApplicationType = atQuorra;
  // The suffix needs both the application and the flag, and a model without a sub-type, such as
  // PTHessalNr, keeps its plain name.
  EXPECT_EQ(TCurrentLogger::ApplicationTypeName(QBXWiskNr, true), "QBX Wisk-T");
  EXPECT_EQ(TCurrentLogger::ApplicationTypeName(QBXWiskNr, false), "QBX Wisk");
  EXPECT_EQ(TCurrentLogger::ApplicationTypeName(PTHessalNr, true), "PT Hessal");
}

TEST_F(CurrentLoggerTest, DisconnectClearsTheConnectionFlag) {
  RecorderSession session;
  session.gConnected = true;
  int calls = 0;
  TLogger::OnDisconnect = [&] { ++calls; };
  TLogger::Disconnect(session);
  // The hook is static and holds a reference to the local counter, so it must be cleared before
  // the test ends, or a later disconnect would call into a dead variable.
  TLogger::OnDisconnect = nullptr;
  EXPECT_FALSE(session.gConnected);
  EXPECT_EQ(calls, 1);
}

TEST_F(CurrentLoggerTest, CurrentLoggerExistsOnlyAfterStartUp) {
  // After the reset the session owns no recorder, and asking for it throws instead of giving a
  // null reference.
  EXPECT_THROW(CurrentLogger(), std::logic_error);
  MakeLogger(QBXVessaNr);
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXVessaNr);
}

// A worker's own session works on a copy of the program's current recorder: what
// the worker writes into it stays there, and a copy of that session copies it again.
TEST_F(CurrentLoggerTest, AnOwnSessionWorksOnACopyOfTheProgramsRecorder) {
  RecorderSession own;
  EXPECT_THROW(CurrentLogger(own), std::logic_error);
  EXPECT_THROW(TakeProgramLoggerCopy(own), std::logic_error);  // before start-up

  MakeLogger(QBXVessaNr, 20, 1234);
  TakeProgramLoggerCopy(own);
  EXPECT_EQ(CurrentLogger(own).TypeNr(), QBXVessaNr);
  EXPECT_EQ(CurrentLogger(own).RecVersion(), 20);
  EXPECT_EQ(CurrentLogger(own).RecorderName, CurrentLogger().RecorderName);

  CurrentLogger(own).SetSerialNumber(321);
  CurrentLogger(own).RecorderName = "own";
  EXPECT_EQ(CurrentLogger().SerialNumber(), 1234);
  EXPECT_NE(CurrentLogger().RecorderName, "own");

  // Copying a session copies its recorder too: the copy keeps serial 321 when the source moves on
  // to 55.
  const RecorderSession copy = own;
  CurrentLogger(own).SetSerialNumber(55);
  EXPECT_EQ(CurrentLogger(copy).SerialNumber(), 321);

  // The program's session keeps the object it has.
  const TCurrentLogger* program = &CurrentLogger();
  // For the program's own session the call must leave the object alone, since replacing it would
  // leave references from CurrentLogger() dangling.
  TakeProgramLoggerCopy(ProgramSession());
  EXPECT_EQ(&CurrentLogger(), program);
}

}  // namespace
}  // namespace velmora
