// Raw data files with lines that are not numbers: what the conversion tells the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/conversion_report.h"
#include "conversion/model2_job.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF as written, and an existing file is replaced. The stream closes on
// return, so a conversion started next finds the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class RawFaultsTest : public test::ConversionFolderTest {
 protected:
  RawFaultsTest() : ConversionFolderTest("velmora_rawfaults_") {}
};

// Model 2 reads three values a record: six lines make two records.
TEST_F(RawFaultsTest, AFileOfNothingButGarbageIsAFailureAndKeepsTheEarlierOutputs) {
  ConversionJob job = test::Model2Job(dir, env);
  // 1e9 and -- count as not numbers too, which makes all six lines corrupt and leaves both records
  // without a valid value.
  WriteFile(dir / "M123.DAD", "x1\r\n--\r\nabc\r\n?\r\n1e9\r\nzz\r\n");
  WriteFile(dir / "M123.DAT", "earlier data");
  const ConversionResult r = ConvertDad(job);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failureCaption, "Conversion Error");
  EXPECT_EQ(r.failureText,
            "The raw data file holds no valid measurement: 6 value(s) are not numbers, the first in line 1. "
            "No data file was written.");
  // The user sees exactly one message, with the same text that the result carries.
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].text, r.failureText);
  EXPECT_EQ(test::ReadFile(dir / "M123.DAT"), "earlier data");
  // The failure must not leave a new output beside the earlier .DAT either.
  EXPECT_FALSE(fs::exists(dir / "M123.OOR"));
}

// A file cut short inside its first record holds no measurement at all: a failure, not an
// empty data set reported as converted.
TEST_F(RawFaultsTest, AFileEndingInsideItsFirstRecordIsAFailureAndKeepsTheEarlierOutputs) {
  // One value, two values, and two with the last line unterminated. The 3 without a line end still
  // counts as a value, so each text is one or two short of the three that a record needs.
  for (const char* raw : {"2\r\n", "2\r\n3\r\n", "2\r\n3"}) {
    SCOPED_TRACE(raw);
    ConversionJob job = test::Model2Job(dir, env);
    WriteFile(dir / "M123.DAD", raw);
    WriteFile(dir / "M123.DAT", "earlier data");
    const ConversionResult r = ConvertDad(job);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failureCaption, "Conversion Error");
    EXPECT_EQ(r.failureText,
              "The raw data file holds no whole measurement: it ends inside the first one. No data file was written.");
    EXPECT_EQ(test::ReadFile(dir / "M123.DAT"), "earlier data");
  }
}

TEST_F(RawFaultsTest, ACorruptLineIsCountedInTheResultAndTheReport) {
  ConversionJob job = test::Model2Job(dir, env);
  // Seven records; line 5 (the second record's second value) is not a number.
  WriteFile(dir / "M123.DAD",
            "220\r\n100\r\n5\r\n64\r\n2O8\r\n118\r\n164\r\n247\r\n246\r\n208\r\n0\r\n7\r\n"
            "10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n70\r\n80\r\n90\r\n");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  EXPECT_EQ(r.rawRead.corruptValues, 1);
  EXPECT_EQ(r.rawRead.firstCorruptLine, 5);
  EXPECT_EQ(r.rawRead.records, 7);
  EXPECT_EQ(r.rawRead.validRecords, 6);

  ConversionReportInputs in = ReportInputsFor(job, r);
  TChannelStatistics stats = r.statistics;
  const std::string report = ConversionInfoText(in, stats);
  EXPECT_NE(report.find("\tRaw data: 1 value(s) not a number, replaced (first in line 5)\r\n"), std::string::npos)
      << report;
}

TEST_F(RawFaultsTest, ACleanFileReportsNothing) {
  ConversionJob job = test::Model2Job(dir, env);
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion/model2/M123.DAD", dir / "M123.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.rawRead.Clean());
  EXPECT_EQ(r.rawRead.validRecords, 7);
  ConversionReportInputs in = ReportInputsFor(job, r);
  TChannelStatistics stats = r.statistics;
  // The text searched for is the start of the line that the previous test finds, so its absence
  // shows that a clean read adds no such line to the report.
  EXPECT_EQ(ConversionInfoText(in, stats).find("Raw data:"), std::string::npos);
}

}  // namespace
