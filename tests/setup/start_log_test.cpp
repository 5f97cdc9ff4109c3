// The start log and the start-failure report.
#include <gtest/gtest.h>

#include <fstream>

#include "core/date_time.h"
#include "core/date_time_text.h"
#include "platform/temp_folder.h"
#include "setup/start_log.h"
#include "shell/file_lines.h"

namespace velmora::test {
namespace {

// Each test runs on a fresh fixture object, so it gets its own temporary folder. Context() builds
// a new struct on each call, so a test may change its copy without touching what a later call
// returns.
class StartLogTest : public ::testing::Test {
 protected:
  StartLogContext Context() {
    StartLogContext c;
    c.programDir = folder.path();
    c.typeFileName = "QBXV";
    c.recorderName = "V1234";
    c.sequenceNumber = 7;
    // A fixed moment keeps the date text in the log and report independent of the day the test
    // runs.
    c.now = EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0});
    // Both bases are full paths without an extension; the tests below look for the report at the
    // base plus .MDT or .RDT. This one puts the sequence number in front of the recorder name, so
    // 7 and V1234 give 7V1234.
    c.mddFileBase = (folder.path() / "data" / "7V1234").string();
    c.recorderFileBase = (folder.path() / "data" / "V1234").string();
    return c;
  }
  velmora::testkit::TempFolder folder;
};

TEST_F(StartLogTest, NewLogBeginsWithItsHeaderAndTheLineIsPadded) {
  ASSERT_TRUE(AppendStartLog(Context(), 0));
  const auto lines = FileLines(folder.path() / "log" / "QBXV.LOG");
  // A new log has four header lines before the first entry: file name, blank, column titles and
  // ruler.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "\tFilename: QBXV.LOG");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], "\t" + std::string(68, '-'));
  const std::string date = FormatDateTime("ddddd tt", Context().now, FormatSettings::Invariant());
  // The subtraction below is unsigned. A date text longer than 19 characters would wrap round to a
  // huge padding length, so the test stops here first.
  ASSERT_LE(date.size(), 19u);
  // The number is right-aligned in four characters and the date in nineteen, so columns line up
  // for short and long values alike. The result text follows after three spaces.
  EXPECT_EQ(lines[4], "\t   V1234" + std::string(5, ' ') + "   7" + std::string(2, ' ') +
                          std::string(19 - date.size(), ' ') + date + "   OK");
}

TEST_F(StartLogTest, LogLeftInTheProgramFolderIsMovedAndAppended) {
  // The stream is a temporary that closes at the end of this statement, so the old log is complete
  // on disk before the append looks for it.
  std::ofstream(folder.path() / "QBXV.LOG") << "old header\r\n";
  ASSERT_TRUE(AppendStartLog(Context(), 13));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "QBXV.LOG"));
  const auto lines = FileLines(folder.path() / "log" / "QBXV.LOG");
  // Two lines mean the moved file kept its own header and got no second one.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "old header");
  EXPECT_TRUE(lines[1].ends_with("   Error   Invalid start time"));
}

TEST_F(StartLogTest, ResultTextsByCode) {
  // Codes 6, 22 and 25 give an empty text, not a generic error, so their log lines end after the
  // date and its three spaces.
  const std::vector<std::pair<int, std::string>> cases = {{0, "OK"},
                                                          {7, "Error   Communication fault"},
                                                          {10, "Error   RID Comparison test failed"},
                                                          {14, "Error   Invalid start time"},
                                                          {16, "Error   ID Comparison test failed"},
                                                          {18, "Error   CLK Comparison test failed"},
                                                          {19, "Error   Page Erase failed"},
                                                          {20, "Error   Sector Erase failed"},
                                                          {6, ""},
                                                          {22, ""},
                                                          {25, ""}};
  for (const auto& [code, text] : cases) EXPECT_EQ(StartLogResultText(code), text) << code;
}

TEST_F(StartLogTest, FailureReportOfAPageEraseIsCopiedToTheRdt) {
  StartLogContext c = Context();
  c.erase.page = 12;
  const StartReportResult r = WriteStartErrorReport(c, 19);
  ASSERT_TRUE(r.reportWritten) << r.error;
  const auto lines = FileLines(c.mddFileBase + ".MDT");
  const std::string s46 = "\t" + std::string(46, '-');
  // The time line takes its tail from the output itself. Its label is 31 characters with the tab,
  // so substr(31) is the date text: the label and its place are tested here, the date is not.
  const std::vector<std::string> expected = {"\t",
                                             s46,
                                             "\tRecorder number             : V1234",
                                             "\tMeasurement sequence number : 7",
                                             "\tAttempted SNMS Date and Time: " + lines[4].substr(31),
                                             s46,
                                             "\t   There was an ERROR in the SNMS procedure",
                                             s46,
                                             "",
                                             "\t   The Page Erase operation failed",
                                             "\t   on page 12 / 255",
                                             s46,
                                             "",
                                             "\tPlease note that the recorder was NOT started !",
                                             "\t            Please try again."};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(FileLines(c.recorderFileBase + ".RDT"), expected);
  EXPECT_TRUE(FileLines(folder.path() / "log" / "QBXV.LOG").back().ends_with("Error   Page Erase failed"));
}

TEST_F(StartLogTest, CommunicationCodesNameTheExchange) {
  // A code may yield one line or two, so callers must use the size of the result and not assume a
  // fixed report length.
  EXPECT_EQ(FailureCodeLines(11, {}), (std::vector<std::string>{"\t   A communication error occured when",
                                                                "\t   clearing the RAM in the recorder"}));
  EXPECT_EQ(FailureCodeLines(10, {}), std::vector<std::string>{"\t   The RID comparison test failed !"});
  EXPECT_TRUE(FailureCodeLines(0, {}).empty());
  EXPECT_TRUE(FailureCodeLines(6, {}).empty());
  // Code 22 has a report line although StartLogResultText gives it no text; the two functions do
  // not cover the same codes.
  EXPECT_EQ(FailureCodeLines(22, {}), std::vector<std::string>{"\t   The Flash-1 Total Erase operation failed"});
}

TEST_F(StartLogTest, UndeletableOldReportIsReportedAndTheLogLineStillWritten) {
  StartLogContext c = Context();
  // A folder where the report should be cannot be removed as a file.
  std::filesystem::create_directories(c.mddFileBase + ".MDT/inside");
  const StartReportResult r = WriteStartErrorReport(c, 16);
  EXPECT_FALSE(r.reportWritten);
  EXPECT_NE(r.error.find("could not be removed"), std::string::npos) << r.error;
  // The log entry does not depend on the report: it is written although the .MDT failed, while the
  // .RDT copy is not made.
  EXPECT_TRUE(FileLines(folder.path() / "log" / "QBXV.LOG").back().ends_with("Error   ID Comparison test failed"));
  EXPECT_FALSE(std::filesystem::exists(c.recorderFileBase + ".RDT"));
}

// A failure before the recorder was named has no folder to write into: nothing may land
// in the current folder.
TEST_F(StartLogTest, FailureWithoutFileNamesWritesNoReportInTheCurrentFolder) {
  StartLogContext c = Context();
  // With an empty base, adding the extension would give the bare relative name .MDT, which
  // resolves against the current folder.
  c.mddFileBase.clear();
  c.recorderFileBase.clear();
  const auto before = std::filesystem::current_path();
  // The current folder belongs to the whole process. It is pointed at the temporary folder so that
  // a stray file would show up there, and put back before the checks.
  std::filesystem::current_path(folder.path());
  const StartReportResult r = WriteStartErrorReport(c, 16);
  std::filesystem::current_path(before);
  EXPECT_FALSE(r.reportWritten);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".MDT"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".RDT"));
  // The log is found through programDir, so it needs neither file base.
  EXPECT_TRUE(FileLines(folder.path() / "log" / "QBXV.LOG").back().ends_with("Error   ID Comparison test failed"));
}

}  // namespace
}  // namespace velmora::test
