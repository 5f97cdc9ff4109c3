// The chart frame's file commands through its tool bar, offscreen: "Save Window Data" with its
// default names, the CSV export of the visible window and the workbook export.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <array>
#include <cstdio>

#include "core/date_time.h"
#include "data/ui/data_chart_frame.h"
#include "data/window_data_export.h"
#include "memory_chart_data.h"
#include "qt_app.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
// TDateTime counts in days, so a minute is 1/1440.
constexpr double kCommandsMinute = 1.0 / 1440;
const TDateTime kCommandsStart = EncodeDateTime({2026, 5, 10}, {8, 0, 0});

// The process number and the test name keep tests that run side by side apart, and leftovers under
// the same name are removed first. Create it only inside a running test, since current_test_info()
// is null elsewhere. Declared before the Fixture, it is destroyed after it, so the folder outlives
// the frame.
struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("velmora_chart_cmd_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened reads as
// an empty text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(WindowDataNames, NumberedCopiesInTheFolderOfTheLeadingNumber) {
  TempDir dir;
  const fs::path data = dir.path / "15T1234.DAT";
  WindowDataName first = DefaultWindowDataName(data);
  EXPECT_EQ(first.folder, dir.path / "15");
  EXPECT_EQ(first.file, dir.path / "15" / "1$15T1234.DAT");
  Touch(first.file);
  EXPECT_EQ(DefaultWindowDataName(data).file, dir.path / "15" / "2$15T1234.DAT");
  // Saving from a copy: the number goes, no further subfolder, the next free number.
  EXPECT_EQ(DefaultWindowDataName(first.file).file, dir.path / "15" / "2$15T1234.DAT");
  EXPECT_EQ(DefaultWindowDataName(dir.path / "T1234.DAT").file, dir.path / "1$T1234.DAT");
  // The leading digits are read as a number, so 007 leads to folder 7.
  EXPECT_EQ(DefaultWindowDataName(dir.path / "007A.DAT").file, dir.path / "7" / "1$007A.DAT");
  // A number before a hyphen is dropped like one before a dollar sign, and here too no subfolder
  // is added for the 15 behind it.
  EXPECT_EQ(DefaultWindowDataName(dir.path / "1-15T1234.DAT").file, dir.path / "1$15T1234.DAT");
  EXPECT_EQ(DefaultCsvName(dir.path / "15T1234.DAT"), dir.path / "15T1234DAT.CSV");
}

// A data set of a file with a blank line where number 4 would stand (a blank line is no row):
// rows carry the numbers 1, 2, 3, 5, 6, ... and the rows are the file's data lines in order.
struct SkippingData : test::MemoryChartData {
  uint32_t MeasurementNumber(int row) const override { return static_cast<uint32_t>(row < 3 ? row + 1 : row + 2); }
};

constexpr int kRows = 20;

// The minute follows the row and not the number: number 5 is row 3 and stands at 08:03, which
// matches the time the chart gets for that row. Number 7 carries "___" in place of a depth.
std::string DataLine(int number, bool blank) {
  const int minute = number < 4 ? number - 1 : number - 2;
  char text[96];
  std::snprintf(text, sizeof text, "%d%c10/05/2026%c08:%02d:00%c%.2f%c%s", number, blank ? ' ' : '\t',
                blank ? ' ' : '\t', minute, blank ? ' ' : '\t', 10.0 + number, blank ? ' ' : '\t',
                number == 7 ? "___" : std::to_string(number).c_str());
  return text;
}

// Field separation is 1 for blanks and 0 for tabs and must agree with the separators DataLine
// writes. The #0 line holds a date in 2020, so that a test can tell whether saving replaced it.
std::string Header(bool blank) {
  return std::string("#B\tCreated:\t10/05/2026 09:00:00\r\n#0\tDate-time:\t01/01/2020 00:00:00\r\n") +
         "#5\tField separation:\t" + (blank ? "1" : "0") + "\r\n#2\tDate & Time:\t0\r\n";
}

// Writes the data file, builds a chart data set with the same rows and shows the frame, then puts
// recording functions in place of the dialogs. The application object has to exist before any
// widget, so test::App() comes first. The functions capture this, so a Fixture must stay where it
// was built.
struct Fixture {
  explicit Fixture(const fs::path& folder, bool blank = true) {
    test::App();
    file = folder / "15T1234.DAT";
    std::ofstream out(file, std::ios::binary);
    out << Header(blank);
    // One number more than kRows is written, because number 4 becomes the blank line: 21 lines
    // hold 20 rows.
    for (int n = 1; n <= kRows + 1; ++n) out << (n == 4 ? std::string("  ") : DataLine(n, blank)) << "\r\n";
    out.close();
    auto data = std::make_unique<SkippingData>();
    data->path = file.string();
    data->axes = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, true}};
    data->series = {{"Temp", 0x0000FF, 0, "Temp(°C)", 2}, {"Depth", 0xFF0000, 1, "Depth(m)", 0}};
    // The chart's values deliberately differ from those in the file: row 4 is 14 here, but the
    // file's line, number 6, says 16.00. The results thus show which source a command used.
    for (int r = 0; r < kRows; ++r) data->Add(kCommandsStart + r * kCommandsMinute, {10.0 + r, r == 5 ? NAN : r * 1.0});
    frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
    frame->resize(1200, 700);
    frame->show();
    frame->FormShow();
    QApplication::processEvents();
    // Takes the place of the save dialog: it notes what was offered and returns the prepared
    // answer, where an empty text means that the user cancelled.
    frame->CommandDialogs().chooseSaveFile = [this](const QString& caption, const std::string& suggested,
                                                    const QString& filters, int filter) {
      offered.push_back(suggested);
      offeredFilter = filters.split(QStringLiteral(";;")).value(filter);
      (void)caption;
      return answer;
    };
    frame->CommandDialogs().showMessage = [this](const QString& text) { messages.push_back(text); };
  }
  // Zooms the time axis to rows first..last.
  void Zoom(int first, int last) {
    // A quarter of a minute is added at both ends, so that rounding cannot lose the outer rows,
    // while the neighbouring rows a full minute away stay outside.
    frame->BottomAxis()->setRange(kCommandsStart + first * kCommandsMinute - kCommandsMinute / 4, kCommandsStart + last * kCommandsMinute + kCommandsMinute / 4);
  }
  // Actions are found by object name, so renaming one in the frame breaks these tests. The ASSERT
  // leaves only this function, and the calling test goes on.
  void Trigger(const char* name) {
    QAction* action = frame->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  fs::path file;
  std::unique_ptr<TDataChartFrame> frame;
  std::vector<std::string> offered;
  QString offeredFilter;
  std::string answer;
  std::vector<QString> messages;
};

TEST(ChartCommands, SaveWindowDataCopiesHeaderAndTheZoomedRowsByTheirPlace) {
  TempDir dir;
  Fixture f(dir.path);
  f.Zoom(3, 5);  // rows numbered 5, 6 and 7
  f.answer = (dir.path / "15" / "1$15T1234.DAT").string();
  f.Trigger("SaveWindowData");
  ASSERT_EQ(f.offered.size(), 1u);
  EXPECT_EQ(f.offered[0], f.answer);
  EXPECT_TRUE(fs::is_directory(dir.path / "15"));
  const std::string saved = Read(f.answer);
  const std::string expectedTail = "#5\tField separation:\t1\r\n#2\tDate & Time:\t0\r\n" + DataLine(5, true) + "\r\n" +
                                   DataLine(6, true) + "\r\n" + DataLine(7, true) + "\r\n";
  // The first 35 characters end just after "#0", before the part of that line which depends on the
  // time of saving. The rest is therefore compared from the end.
  EXPECT_EQ(saved.substr(0, 35), "#B\tCreated:\t10/05/2026 09:00:00\r\n#0");
  EXPECT_EQ(saved.find("01/01/2020"), std::string::npos) << "the #0 line holds the time of saving";
  EXPECT_NE(saved.find("#0\tDate-time:\t"), std::string::npos);
  // Without this check a file that is too short would make the subtraction below wrap around.
  ASSERT_GE(saved.size(), expectedTail.size());
  EXPECT_EQ(saved.substr(saved.size() - expectedTail.size()), expectedTail);
  EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("Save data in window to .DAT:  OK")});

  // The next save offers the next number; cancelling writes nothing.
  f.answer.clear();
  f.Trigger("SaveWindowData");
  EXPECT_EQ(f.offered.back(), (dir.path / "15" / "2$15T1234.DAT").string());
  EXPECT_FALSE(fs::exists(dir.path / "15" / "2$15T1234.DAT"));
}

TEST(ChartCommands, CsvExportOfTheVisibleRowsWithSeparateDateAndTime) {
  TempDir dir;
  Fixture f(dir.path);
  f.Zoom(4, 5);  // numbers 6 and 7; 7 misses its depth
  f.answer = (dir.path / "out.csv").string();
  f.Trigger("CSVExportBtn");
  EXPECT_EQ(f.offered.at(0), (dir.path / "15T1234DAT.CSV").string());
  EXPECT_EQ(f.offeredFilter, QStringLiteral("CSV file (*.csv)"));
  // The temperatures 16.00 and 17.00 are those of the file's lines; the chart itself holds 14 and
  // 15 for these rows. The "___" of number 7 becomes an empty field, with its separator kept.
  EXPECT_EQ(Read(f.answer),
            "Number;Date;Time;Temp(\xB0" "C);Depth(m)\r\n"  // the captions in the file's code page
            "6;10/05/2026;08:04:00;16.00;6\r\n"
            "7;10/05/2026;08:05:00;17.00;\r\n");
  EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("Export data to CSV file: OK")});
}

TEST(ChartCommands, CsvExportWithTabsAndDateTimeTogether) {
  TempDir dir;
  { Fixture f(dir.path, false); }
  // The same file with "Date & Time: 1" and tab separators.
  std::string text = Read(dir.path / "15T1234.DAT");
  text.replace(text.find("Date & Time:\t0"), 14, "Date & Time:\t1");
  std::ofstream(dir.path / "15T1234.DAT", std::ios::binary) << text;
  Fixture g(dir.path, false);
  // The constructor of g has just written the file again with "Date & Time: 0", so the changed
  // text has to go in after it. This works because the export reads the header when the command
  // runs.
  std::ofstream(g.file, std::ios::binary) << text;
  g.Zoom(0, 0);
  g.answer = (dir.path / "tab.csv").string();
  g.Trigger("CSVExportBtn");
  EXPECT_EQ(Read(g.answer), "Number;Date-Time;Temp(\xB0" "C);Depth(m)\r\n1;10/05/2026;08:00:00;11.00;1\r\n");
}

TEST(ChartCommands, AHeaderDigitThatIsNoNumberIsReportedAndWritesNothing) {
  TempDir dir;
  Fixture f(dir.path);
  std::string text = Read(f.file);
  text.replace(text.find("separation:\t1"), 13, "separation:\tx");
  std::ofstream(f.file, std::ios::binary) << text;
  f.answer = (dir.path / "bad.csv").string();
  f.Trigger("CSVExportBtn");
  EXPECT_FALSE(fs::exists(f.answer));
  // This stops the test before messages[0] could reach into an empty list.
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_TRUE(f.messages[0].startsWith(QStringLiteral("Invalid header line in data file")));
}

TEST(ChartCommands, WorkbookExportWritesBothSheets) {
  TempDir dir;
  Fixture f(dir.path);
  f.answer = (dir.path / "book.xlsx").string();
  f.Trigger("ExportExcelBtn");
  EXPECT_EQ(f.offered.at(0), (dir.path / "15T1234.xlsx").string());
  ASSERT_TRUE(fs::exists(f.answer));
  EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("Export Data to WorkBook OK")});

  // Read back by openpyxl, not by the writer: every row, whatever the zoom; nulls stay empty.
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string out;
  {
    // pclose runs on every way out of the block, including a failed ASSERT. Error output is merged
    // into the text, so a failing check that prints it also shows why the script failed.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen((python + " " VELMORA_TEST_DATA "/read_workbook.py " + f.answer + " 2>&1").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  }
  // The line end belongs to the search, so "DAT C6 n 4" does not match a cell holding 40.
  auto has = [&out](const std::string& line) { return out.find(line + "\n") != std::string::npos; };
  EXPECT_TRUE(has("sheets DAT,XY")) << out;
  EXPECT_TRUE(has("DAT A1 s 'Date & Time'"));
  EXPECT_TRUE(has("DAT B1 s 'Temp'"));
  EXPECT_TRUE(has("DAT C1 s 'Depth'"));
  // Row 1 holds the captions, so data row r stands in sheet row r + 2 and the last one, 19, in row
  // 21. Its value is 10 + 19 = 29, the chart's own; the file's line says 31.00. Row 5 has no
  // depth, which is why C7 must be missing.
  EXPECT_TRUE(has("DAT B21 n 29") || has("DAT B21 n 29.0")) << out;
  EXPECT_TRUE(has("DAT C6 n 4") || has("DAT C6 n 4.0"));
  EXPECT_EQ(out.find("DAT C7 "), std::string::npos) << "a null point leaves its cell empty";
  EXPECT_EQ(out.find("DAT D"), std::string::npos);
  EXPECT_TRUE(has("XY D1 s 'Y'"));
  EXPECT_EQ(out.find("XY D7 "), std::string::npos);
  // No fifth column may appear: two series take four columns on this sheet.
  EXPECT_EQ(out.find("XY E"), std::string::npos);
}

TEST(ChartCommands, PrintChartDrawsTheChartOnOnePage) {
  TempDir dir;
  Fixture f(dir.path);
  const fs::path pdf = dir.path / "chart.pdf";
  // Replaces the print dialog and hands the drawing function a printer that writes a PDF, so that
  // the pages can be examined afterwards.
  f.frame->CommandDialogs().runPrint = [&pdf](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    render(printer);
  };
  f.Trigger("PrintBtn");
  const fs::path pages = dir.path / "pages";
  fs::create_directories(pages);
  std::string out;
  // Returns what the command prints, or an empty text if it could not be started.
  auto run = [](const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> buf;
    size_t n;
    while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) text.append(buf.data(), n);
    return text;
  };
  // pdftoppm writes one image per page, so the number of PNG files is the number of pages; the low
  // resolution does not affect that.
  run("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (pages / "p").string() + "'");
  int count = 0;
  for (const auto& entry : fs::directory_iterator(pages)) count += entry.path().extension() == ".png";
  EXPECT_EQ(count, 1);
  const std::string text = run("pdftotext '" + pdf.string() + "' -");
  // pdftotext finds only real text, so this also shows that the caption was not printed merely as
  // part of a picture.
  EXPECT_NE(text.find("Caption"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
