/*
 * Checks the text rows that two report writers make from the session's state, with no transfer
 * involved. SetUp gives the globals a recorder identity and a register image, a test changes one
 * register, flag or input, and Lines writes the report to disk and reads it back for matching.
 * Because the state sits in CurrentLogger and ProgramSession, a change stays in force for the
 * later calls of Lines in the same test, so the order of the steps matters.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "link/connect_fixture.h"
#include "link/info_report.h"
#include "link/retrieval_report.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;
namespace fs = std::filesystem;

// The report's rows for a retrieved QBX Vessa sequence, one variation at a time.
class RetrievalReportTest : public ConnectTest {
 protected:
  // Type, firmware and serial number go both to the current recorder and into the MID image, so a
  // test that switches the type has to replace both.
  void SetUp() override {
    ConnectTest::SetUp();
    CurrentLogger().SetTypeNr(QBXVessaNr);
    CurrentLogger().SetRecVersion(20);
    CurrentLogger().SetSerialNumber(123);
    CurrentLogger().SetRecorderName();
    ProgramSession().gMidImage = RidFor({.type = QBXVessaNr, .firmware = 20, .serial = 123});
    ProgramSession().gSequenceFileBase = (data.path() / "5M0123").string();
    ProgramSession().gSequenceNrText = "5";
    ProgramSession().gCrcTestOnRid = true;
  }
  void TearDown() override { ConnectTest::TearDown(); }

  // Writes the report and returns its rows without line ends. The write is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value; the file is opened in
  // binary, so the carriage returns are stripped by hand.
  std::vector<std::string> Lines(const RetrievalReportInputs& in = {}) {
    EXPECT_TRUE(WriteRetrievalReport({EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0})}, in));
    std::ifstream file(ProgramSession().gSequenceFileBase + ".MIT", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(RetrievalReportTest, TransferEndingNamesItsCode) {
  RetrievalReportInputs in;
  in.comError = ceOk;
  auto lines = Lines(in);
  EXPECT_THAT(lines, Not(Contains("\t\tRetrieval of data stopped by user")));
  // Contains compares whole rows, so ruling out an error row of whatever code takes a substring
  // search through each line.
  for (const auto& l : lines) EXPECT_EQ(l.find("Error message"), std::string::npos) << l;
  in.comError = ceEscActivation;
  EXPECT_THAT(Lines(in), Contains("\t\tRetrieval of data stopped by user"));
  in.comError = ceReceiveCrcErrors;
  EXPECT_THAT(Lines(in), Contains("\t\tError message    : Receive CRC-errors > 30"));
}

TEST_F(RetrievalReportTest, StatusAndModeRows) {
  struct Case {
    uint8_t status, pssm;
    std::vector<std::string> rows;
  };
  // A known status is printed in parentheses with its meaning, as 10 gives "Status (10)", and an
  // unknown one such as 5 without them. The last case checks the mode row alone, with a mode
  // outside the named ones.
  const Case cases[] = {
      {5, 0, {"\tStatus 5               : Unknown", "\tRecorder mode            : Measurement mode"}},
      {2,
       1,
       {"\tStatus (2)               : Data memory full", "\tRecorder was last in     : Power saving sleep mode",
        "\tRecorder was put to sleep: 2026-12-12 08:30:00"}},
      {10,
       2,
       {"\tStatus (10)              : Restart fault: CLK error", "\tRecorder mode            : Sleep mode",
        "\t                         : Data already retrieved"}},
      {11,
       3,
       {"\tStatus (11)              : POR before start measuring", "\t                         : Data NOT retrieved"}},
      {7, 9, {"\tRecorder mode            : Undefined mode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.status));
    // Both registers are written in each round, so no status or mode of the case before survives;
    // the other registers keep what SetUp gave them.
    ProgramSession().gMidImage[47] = c.status;
    ProgramSession().gMidImage[45] = c.pssm;
    EXPECT_THAT(Lines(), IsSupersetOf(c.rows));
  }
}

TEST_F(RetrievalReportTest, PowerDownsNameTheirLikelyCause) {
  // Register 57 holds the count. One power-down is put down to the battery, while three on this
  // type point to its connection.
  ProgramSession().gMidImage[57] = 1;
  EXPECT_THAT(Lines(), IsSupersetOf({"\tPower-down count     : 1", "\t Possibly caused by   : Expired battery"}));
  // The Vessa is powered from the port lines: its battery connection is suspect.
  ASSERT_TRUE(gPowOnTypes[QBXVessaNr]);
  ProgramSession().gMidImage[57] = 3;
  EXPECT_THAT(Lines(),
              IsSupersetOf({"\tPower-down count     : 3", "\t Possibly caused by   : Bad battery connection"}));
  // The count is still 3 here, so the rows for a power-down at connecting are checked beside those
  // of the count.
  ProgramSession().gMidImage[39] = 1;
  EXPECT_THAT(Lines(),
              IsSupersetOf({"\tPower-down when connecting to PC", "\t   Possibly caused by   : Expired battery"}));
  // Both registers go back to zero so that the flag alone can bring the RAM detection row.
  ProgramSession().gMidImage[39] = 0;
  ProgramSession().gMidImage[57] = 0;
  ProgramSession().gPowerDownRegistered = true;
  EXPECT_THAT(Lines(), Contains("\tPower-down occured   : RAM detection"));
}

TEST_F(RetrievalReportTest, UserDefinitionAndChecksumTest) {
  ProgramSession().gRetrieveByUserDefinition = true;
  ProgramSession().gCrcTestOnRid = false;
  EXPECT_THAT(Lines(),
              IsSupersetOf({"\tRetrieved according to    : User definition", "\tCRC test on MID          : Disabled",
                            "\t                         : MDD file not found"}));
  // With this flag set the comparison with the MDD file gets a row with its mismatch count, in
  // place of the "not found" row expected above.
  ProgramSession().gRitFlag = true;
  ProgramSession().gCompareErrors = 4;
  EXPECT_THAT(Lines(), Contains("\tMID v.s. MDD mismatches  : 4"));
  ProgramSession().gCompareErrors = 0;
}

TEST_F(RetrievalReportTest, BytesInRamOnlyForTheSatelliteTag) {
  RetrievalReportInputs in;
  in.bytesInRam = 300;
  EXPECT_THAT(Lines(in), Not(Contains("\t\tBytes in RAM     : 300")));
  // The byte count in the inputs stays at 300; only the recorder type changes, and that is what
  // brings the row.
  CurrentLogger().SetTypeNr(PTHessalNr);
  ProgramSession().gMidImage = RidFor({.type = PTHessalNr, .firmware = 20, .serial = 123});
  EXPECT_THAT(Lines(in), Contains("\t\tBytes in RAM     : 300"));
}

// Newer Tarvik Tilt firmware keeps a third interval kind, which gets its own row.
TEST_F(RetrievalReportTest, ThirdIntervalRowForNewerTarvikTilt) {
  CurrentLogger().SetTypeNr(TarvikTiltNr);
  ProgramSession().gMidImage = RidFor({.type = TarvikTiltNr, .firmware = 23, .serial = 123});
  ProgramSession().gConnectIntervalMode = 2;
  ProgramSession().gConnectEstimate.P3St = "Burst measurements";
  ProgramSession().gConnectEstimate.P3_Meas = 1234;
  ProgramSession().gConnectEstimate.P3_MUP = 12;
  // The row joins the three values set above: the name, 1234 measurements and 12 for P3_MUP, with
  // the padding of the report's columns.
  const std::string row = "\tBurst measurements        1234             12";
  ProgramSession().gType35NewFw = false;
  EXPECT_THAT(Lines(), Not(Contains(row)));
  ProgramSession().gType35NewFw = true;
  EXPECT_THAT(Lines(), Contains(row));
  // The session is global, so the interval values are cleared again before the test ends.
  ProgramSession().gType35NewFw = false;
  ProgramSession().gConnectIntervalMode = 0;
  ProgramSession().gConnectEstimate = {};
}

// The information report's measurement counts follow the retrieval report's, the logic
// CTD's salinity switch included.
TEST_F(RetrievalReportTest, InformationReportOfTheLogicCtdNamesItsSalinitySwitch) {
  CurrentLogger().SetTypeNr(QBXLogicCTDNr);
  CurrentLogger().SetRecVersion(5);
  ProgramSession().gRidImage = RidFor({.type = QBXLogicCTDNr, .firmware = 5, .serial = 123, .pssm = 0});
  ProgramSession().gRecorderFileBase = (data.path() / "K0123").string();
  // Does for the information report what Lines does for the retrieval report. It reads gRidImage
  // and gRecorderFileBase, not the MID image and sequence file that SetUp prepared.
  const auto rit = [&] {
    EXPECT_TRUE(WriteRecorderInfoReport({EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0})}, false, 9600));
    std::ifstream file(ProgramSession().gRecorderFileBase + ".RIT", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  };
  // The flag register's place comes from the type table. Its top bit is the switch: OR with 0x80
  // sets it and AND with 0x7F clears it, and the other seven bits keep their values.
  const std::size_t flag = gTypeTable[QBXLogicCTDNr].FlagA;
  ProgramSession().gRidImage[flag] = uint8_t(ProgramSession().gRidImage[flag] | 0x80);
  EXPECT_THAT(rit(), Contains("\tSalinity Switch               : ON"));
  ProgramSession().gRidImage[flag] = uint8_t(ProgramSession().gRidImage[flag] & 0x7F);
  EXPECT_THAT(rit(), Contains("\tSalinity Switch               : OFF"));
}

TEST_F(RetrievalReportTest, UnwritableReportIsAFault) {
  // The folder "missing" is not created, so the file cannot be opened. The writer has to answer
  // with false; an exception would fail the test.
  ProgramSession().gSequenceFileBase = (data.path() / "missing" / "5M0123").string();
  EXPECT_FALSE(WriteRetrievalReport({}, {}));
}

}  // namespace
}  // namespace velmora::test
