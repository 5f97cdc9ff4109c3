/*
 * Checks the workbook writer at three levels: column letters, the XML of a single sheet, and a
 * whole saved file. The file is read back by a Python script, so a mistake shared by this
 * program's writing and reading code cannot hide. Rows and columns count from 0 in SetValue, while
 * the references in the file count rows from 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "data/data_errors.h"
#include "data/workbook.h"
#include "test_support.h"

using namespace velmora;

namespace {

// Returns what the command prints, or an empty string if the pipe cannot be opened. The exit
// status is dropped, so a failure has to show in the text.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

}  // namespace

class WorkbookTest : public velmora::test::DataFixture {};

TEST(WorkbookColumns, LettersOfColumns) {
  struct Case {
    int column;
    const char* letters;
  };
  // The letters count in base 26 without a zero: two letters cover 26 to 701, since 26 + 26 * 26 =
  // 702, and 702 is the first with three.
  for (const Case& c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{27, "AB"}, Case{51, "AZ"}, Case{52, "BA"},
                        Case{701, "ZZ"}, Case{702, "AAA"}})
    EXPECT_EQ(TExcelSheet::GetColText(c.column), c.letters);
  EXPECT_THROW(TExcelSheet::GetColText(-1), RangeError);
}

TEST(WorkbookSheet, WorksheetPartOfOneCell) {
  TExcelSheet sheet("DAT");
  sheet.SetValue(std::string("Date & Time"), 0, 0);
  const std::string xml = sheet.SaveToString();
  EXPECT_NE(xml.find("<dimension ref=\"A1:A1\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                     "Date &amp; Time</t></is></c></row>"),
            std::string::npos);
  EXPECT_THROW(sheet.SetValue(int64_t{1}, 25, 0), RangeError);
  EXPECT_THROW(sheet.SetValue(int64_t{1}, -1, 0), RangeError);
  // A control character is written as _xHHHH_. Text that already looks like such an escape gets
  // its first underscore escaped as _x005F_, so that it reads back as plain text.
  EXPECT_EQ(EscapeCellText("a\x01<b>_x0041_"), "a_x0001_&lt;b&gt;_x005F_x0041_");
}

TEST_F(WorkbookTest, AnIndependentReaderSeesEveryCell) {
  TExcelWorkBook book;
  TExcelSheet& dat = book.CreateSheet("DAT");
  dat.SetValue(std::string("Date & Time"), 0, 0);
  dat.SetValue(std::string("Temperature(°C)"), 0, 1);
  dat.SetValue(std::string("tab\tbell\x07<end>"), 0, 2);
  dat.SetValue(0.5, 1, 0);
  dat.SetValue(int64_t{-42}, 1, 2);  // (1, 1) stays empty: a gap
  dat.SetValue(1e20, 2, 26);
  dat.SetValue(int64_t{51}, 3, 51);
  dat.SetValue(int64_t{52}, 4, 52);
  dat.SetValue(int64_t{701}, 5, 701);
  dat.SetValue(std::monostate{}, 6, 0);  // a row of null cells writes nothing
  TExcelSheet& xy = book.CreateSheet("XY");
  xy.SetValue(std::string("X"), 0, 0);
  xy.SetValue(-12.25, 1, 0);
  book.SaveAs(Path("book.xlsx"));

  // The system's interpreter, which has the Debian packages, before any other on the path.
  const std::string python = velmora::test::FileExistsAt("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // Standard error joins the output, so a script that fails shows its message in the comparison
  // below.
  const std::string out =
      RunCommand(python + " " + std::string(VELMORA_TEST_DATA) + "/read_workbook.py " + Path("book.xlsx") + " 2>&1");
  // The script prints strings in escaped form, hence the doubled backslashes. Empty cells give no
  // line: B2 and A7 are absent.
  const std::string expected =
      "sheets DAT,XY\n"
      "DAT A1 s 'Date & Time'\n"
      "DAT B1 s 'Temperature(°C)'\n"
      "DAT C1 s 'tab\\tbell\\x07<end>'\n"
      "DAT A2 n 0.5\n"
      "DAT C2 n -42\n"
      "DAT AA3 n 1e+20\n"
      "DAT AZ4 n 51\n"
      "DAT BA5 n 52\n"
      "DAT ZZ6 n 701\n"
      "XY A1 s 'X'\n"
      "XY A2 n -12.25\n";
  EXPECT_EQ(out, expected);
}
