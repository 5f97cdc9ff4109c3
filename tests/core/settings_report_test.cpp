/*
 * Checks the text of the measurement settings report for several recorder models. A test installs
 * a recorder with Use, fills the measurement image through put and sequence, and has report build
 * the text from that image and the session. Five tests compare the whole text with a stored file,
 * so even a changed space fails them; the others search for single passages. Use has to come
 * before put, since it allocates the image that put writes to.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "core/heart_filters.h"
#include "core/measurement_definition.h"
#include "core/settings_report.h"
#include "core_state.h"

using namespace velmora;

namespace {

class SettingsReport : public test::CoreStateTest {
 protected:
  void SetUp() override {
    CoreStateTest::SetUp();
    // The heart filter test changes this global, so it is reset here to keep its calculation type
    // out of the next test.
    gMeasurementDefinition = TMeasurementDefinition{};
    ProgramSession().gHeartFilters = HeartFilters();
  }
  void Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    AllocateRegisterImages(ProgramSession().gCurrentLogger->GetMaxIndSize(),
                           ProgramSession().gCurrentLogger->GetRAMSize(), ProgramSession());
  }
  // Writes consecutive registers beginning at reg. Interval n starts at 66 + 7 * (n - 1), so
  // put(73, ...) describes interval 2 and put(87, ...) interval 4.
  static void put(int reg, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ProgramSession().gMidImage.at(size_t(reg++)) = b;
  }
  // The order in which the intervals run, as interval numbers. The tests pass 14 steps, filling
  // registers 115 to 128.
  static void sequence(std::initializer_list<uint8_t> steps) { put(115, steps); }
  static std::string golden(const std::string& name) {
    // Binary mode keeps the file's line ends unchanged, as the report writes "\r\n" itself. A file
    // that cannot be opened yields an empty string, so the comparison fails.
    std::ifstream in(std::string(VELMORA_TEST_DATA) + "/registers/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string report(std::string_view kind, bool heart, bool noDelay, TDateTime init = 0) {
    std::string out;
    // The connection flag is read at the time of the call, so a test can change it between two
    // reports.
    WriteMeasurementSettingsReport(out, ProgramSession().gMidImage, kind, heart, noDelay, kStart, init, 0,
                                   FormatSettings::Invariant(), ProgramSession().gConnected);
    return out;
  }
  // A fixed start time keeps the stored texts valid on any day.
  static inline const TDateTime kStart = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0);
};

}  // namespace

TEST_F(SettingsReport, OldestSlotLayoutWithPrimaryAndSecondary) {
  Use(QBXVessaNr, 21);
  put(62, {30, 0, 15, 5});
  put(66, {0x00, 0, 0, 10, 30, 100, 0});
  put(73, {0x08, 9, 0, 0, 0, 0xE7, 0x03});  // interval 2 is not in the sequence
  put(80, {0x18, 1, 5, 2, 0, 0xD2, 0x04});
  sequence({1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3});
  EXPECT_EQ(report("MIT", false, false), golden("settings_model2_oldest.txt"));
}

TEST_F(SettingsReport, MiddleSlotLayoutWithBlinkColumn) {
  ProgramSession().gProductionMode = true;
  Use(QBXWiskNr, 18);
  put(66, {0x80, 0x5A, 0x00, 3, 15, 0xF4, 0x01});
  put(73, {0x08, 0xDC, 0x05, 12, 0, 0xF0, 0xFF});
  sequence({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  // The one test that passes an initialisation time; elsewhere it stays at the default 0.
  const TDateTime init = EncodeDate(2026, 12, 12) + EncodeTime(8, 30, 15, 0);
  EXPECT_EQ(report("RDT", true, false, init), golden("settings_model3_middle.txt"));
}

TEST_F(SettingsReport, NewestSlotLayoutWithBurstsAndNoStartDelay) {
  ProgramSession().gProductionMode = true;
  Use(TarvikTDNr, 25);
  put(66, {0x31, 0x8D, 0x0E, 0, 0, 10, 0});
  put(87, {0x80, 15, 0, 0, 0, 0xD0, 0x07});
  // Intervals 2 and 3 do not occur in the sequence, and their registers are not filled in.
  sequence({1, 4, 4, 1, 4, 4, 1, 4, 4, 1, 4, 4, 1, 4});
  EXPECT_EQ(report("NMS", true, true), golden("settings_model27_newest.txt"));
}

TEST_F(SettingsReport, AlternatingIntervalsOfTheOlderEncoding) {
  Use(TarvikZellNr, 23);
  put(66, {0x00, 2, 0, 0, 0, 0x2C, 0x01});
  // This encoding does not follow the seven-register spacing: 75 to 80 runs across the start of
  // what would be interval 3. No sequence is written either.
  put(75, {100, 0, 5, 7, 0x64, 0x64});
  EXPECT_EQ(report("RIT", false, false), golden("settings_model0_alternating.txt"));
}

TEST_F(SettingsReport, HeartFilterLinesByReportKind) {
  Use(QbxWiskHRTNr, 32);
  // Low byte first: 0x030A is 778, the actual frequency in the expected lines. The report kind and
  // calculation type decide what else appears around it.
  put(201, {0x0A, 0x03});
  sequence({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  gMeasurementDefinition.gNmsCalcType = 11;
  const std::string rit = report("RIT", false, false);
  EXPECT_NE(rit.find("\r\n\r\n\tHeart filter actual frequency: 778\r\n\r\n\r\n"), std::string::npos);
  // The RIT report has no target frequency, though calculation type 11 gives one in the NMS report
  // below.
  EXPECT_EQ(rit.find("target"), std::string::npos);
  const std::string nms = report("NMS", true, true);
  EXPECT_NE(nms.find("\tHeart filter def.: 800Hz  Rodents < 300g [0.75s / 1.9s]\r\n"
                     "\tHeart filter target frequency: 800\r\n"
                     "\tHeart filter actual frequency: 778\r\n"),
            std::string::npos);
  gMeasurementDefinition.gNmsCalcType = 12;
  const std::string imported = report("NMS", true, true);
  // Nothing has been imported in this test, so the expected ID, file name and filter line are
  // defaults.
  EXPECT_NE(imported.find("\tImported heart filter used. ID= 10000\r\n"
                          "\tFrom file: Halvek_Wisk_V18_800Hz.FLT\r\n"
                          "\tFilter def.: ----  Default Import Filter [----]\r\n"
                          "\tHeart filter target frequency: 800\r\n"
                          "\tHeart filter actual frequency: 778\r\n\r\n"),
            std::string::npos)
      << imported;
}

TEST_F(SettingsReport, GpsSlotsWithOptionsAndSpecialInterval) {
  Use(QBXGPSNr, 17);
  put(62, {0, 0, 45, 0});
  put(66, {0x18, 0, 2, 5, 0, 50, 0});
  put(73, {0x00, 1, 0, 0, 30, 7, 0});
  put(166, {2, 0, 15, 0, 3, 0});
  sequence({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  EXPECT_EQ(report("MIT", false, false), golden("settings_model6_gps.txt"));
}

TEST_F(SettingsReport, AcousticTransmitLinesWithoutConnection) {
  Use(QbxUlvoAtHrtNr, 36);
  sequence({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // These three values are taken from the session and not from the measurement image, so put is
  // not used for them.
  ProgramSession().gRidByte196 = 4;
  ProgramSession().gRidByte197 = 10;
  ProgramSession().gCalcBlocks2 = 2;
  const std::string rit = report("RIT", false, false);
  EXPECT_EQ(rit.find("OP-ID"), std::string::npos);
  EXPECT_NE(rit.find("\tTransmit offset (sec)       : 4\r\n"
                     "\tReTransmit interval (min)   : 10\r\n"
                     "\tReTransmit each measurement : 2\r\n\r\n"),
            std::string::npos);
  // The OP-ID lines need both a connection and the RIT kind: the same RIT report lacked them
  // before, and the MIT report lacks them even now.
  ProgramSession().gConnected = true;
  EXPECT_NE(report("RIT", false, false).find("\tOP-ID Temp                : 0\r\n"), std::string::npos);
  EXPECT_EQ(report("MIT", false, false).find("OP-ID"), std::string::npos);
}

TEST_F(SettingsReport, CompassOrientationAndShortImages) {
  Use(TarvikCompassNr, 16);
  put(38, {70});
  EXPECT_NE(report("MIT", false, false).find("\r\n\r\n\tLogger (compass) Orientation  = Vertical\r\n"),
            std::string::npos);
  // A register image shorter than the model's layout is reported, not read past.
  AllocateRegisterImages(100, 10, ProgramSession());
  EXPECT_THROW(report("MIT", false, false), std::out_of_range);
}

TEST_F(SettingsReport, StartDelayOfTheMiddleLayoutCountsMinutesPlusOne) {
  Use(QBXWiskNr, 15);
  sequence({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Registers 62 and 63 hold minutes plus one, low byte first, and 65 the seconds. A count of 0
  // must give zero minutes, not minus one.
  put(62, {0, 0, 0, 9});
  EXPECT_NE(report("MIT", false, false).find("\tStart delay          :  00:00:00:09\r\n"), std::string::npos);
  // 0x05A1 is 1441; less one it is 1440 minutes, or 24 hours, shown as 01:00:00 before the 9
  // seconds.
  put(62, {0xA1, 0x05, 0, 9});  // 1441: one day
  EXPECT_NE(report("MIT", false, false).find("\tStart delay          :  01:00:00:09\r\n"), std::string::npos);
}
