// Data files opened through File > Import: a pasteurisation recorder's files in the
// pasteurisation edition show their pasteurisation results in a box on the chart, from the
// file's own settings line or, for a file of the numbered style, from its conversion report; a
// heart-rate recorder's histogram counts its quality index in its categories.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <qcustomplot.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "data/ui/histogram_window.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/series_plottable.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/wait_window.h"
#include "data/ui/windowed_table.h"
#include "main_window_fixture.h"
#include "posted_events.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ImportedChartTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    StartApplication(VelmoraValidLoggerTypes(), atFennick, ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = false;
    ProgramSession().gConnected = false;
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Nothing);
    window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
    gApplicationType = atVelmora;
  }
  // File > Import of `file`; the chart frame of its page, null when none opened.
  TDataChartFrame* Imported(const fs::path& file, const std::string& key) {
    window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
      return QStringList{QString::fromStdString(file.string())};
    };
    window->action(MenuId::FileImport)->trigger();
    auto* graph = dynamic_cast<TTabularGraphForm*>(gGraphFormList().Find(key));
    return graph ? graph->Frame(graph->PageCount() - 1) : nullptr;
  }
  // The text of the pasteurisation box of an imported file's chart.
  QString ImportedBox(const fs::path& file) {
    TDataChartFrame* frame = Imported(file, file.stem().string());
    return frame ? frame->PuAnnotationText() : QStringLiteral("no chart");
  }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

const std::string kGolden = std::string(VELMORA_TEST_DATA) + "/conversion/model2_pu/";

// The converted data file carries its settings line.
TEST_F(ImportedChartTest, AConvertedDataFileShowsItsPasteurisationBox) {
  fs::copy_file(kGolden + "M130.DAT", dir / "M130.DAT");
  EXPECT_EQ(ImportedBox(dir / "M130.DAT"),
            QStringLiteral("Reference temperature  (°C): 60\nPasteurisation results (PU): 18.10\n"
                           "Pasteurisation time   (min):   4.0\n2.45"));
}

// A data file of the numbered style (the DAT of a recorder's own `5-` name), rows of temperature only.
void WriteNumberedStyleFile(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << "#0\tDate-time:\t04.03.2024 10:20:30\r\n"
                                           "#1\tRecorder:\t5-" + file.stem().string() + "\r\n"
                                           "#2\tFile type:\t1\r\n"
                                           "#4\tChannels:\t1\r\n"
                                           "#5\tField separation:\t0\r\n"
                                           "#6\tDecimal point:\t1\r\n"
                                           "#7\tDate def.:\t0\t0\r\n"
                                           "#8\tTime def.:\t0\r\n"
                                           "1\t02.01.2024 12:00:00\t30.000\r\n"
                                           "2\t02.01.2024 12:01:00\t60.000\r\n";
}

// A numbered-style file of `rows` rows numbered from 1, without a "#D" line: from row 100 on
// every row line is 31 bytes long.
void WriteNumberedRows(const fs::path& file, int rows) {
  std::ofstream out(file, std::ios::binary);
  out << "#1\tRecorder:\t5-" << file.stem().string() << "\r\n#2\tFile type:\t1\r\n#4\tChannels:\t1\r\n"
      << "#5\tField separation:\t0\r\n#6\tDecimal point:\t1\r\n#7\tDate def.:\t0\t0\r\n#8\tTime def.:\t0\r\n";
  for (int n = 1; n <= rows; ++n) out << n << "\t02.01.2024 12:00:00\t1.000\r\n";
}

// The wait window's bar maximum each time the window comes up.
class ImportWaitBar : public QObject {
 public:
  ImportWaitBar() { MF().installEventFilter(this); }
  ~ImportWaitBar() override { MF().removeEventFilter(this); }
  std::vector<int> maxima;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &MF() && event->type() == QEvent::Show) maxima.push_back(MF().ProgressBar1->maximum());
    return false;
  }
};

// While a data file is read into the chart the wait bar runs up to the measurement number near
// the file's end (the first full line of its last 200 bytes), whether or not the file announces
// its row count in a "#D" line.
TEST_F(ImportedChartTest, TheWaitBarRunsUpToTheMeasurementNumberNearTheFilesEnd) {
  struct ImportBarCase {
    std::string name;
    std::function<void(const fs::path&)> write;
    int maximum;  // worked out by hand from the file's last 200 bytes
  };
  const std::vector<ImportBarCase> cases = {
      // 300 rows of 31 bytes: the last 200 bytes are 14 bytes of row 294, then rows 295 to 300.
      {"M136.DAT", [](const fs::path& f) { WriteNumberedRows(f, 300); }, 295},
      // Rows 4 to 7 take 188 bytes, so the window begins 12 bytes before row 4; the "#D" line's 7
      // is not what the bar counts to.
      {"M137.DAT", [](const fs::path& f) { fs::copy_file(kGolden + "M130.DAT", f); }, 4},
  };
  for (const ImportBarCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(dir / c.name);
    ImportWaitBar bar;
    ASSERT_NE(Imported(dir / c.name, fs::path(c.name).stem().string()), nullptr);
    EXPECT_EQ(bar.maxima, std::vector<int>{c.maximum});
  }
}

// File > Import offers files whose extension is in small letters too ("*.dat"), and the chosen
// file is the one whose rows the chart shows, whatever the case of its extension.
TEST_F(ImportedChartTest, AFileWhoseExtensionIsInSmallLettersOpensAsChosen) {
  for (const std::string name : {"M138.dat", "M139.Dat"}) {
    SCOPED_TRACE(name);
    WriteNumberedStyleFile(dir / name);
    TDataChartFrame* frame = Imported(dir / name, fs::path(name).stem().string());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Data().FilePath(), (dir / name).string());
    ASSERT_EQ(frame->Data().RowCount(), 2);
    EXPECT_EQ(frame->Data().YValues(0)[0], 30.0);
    EXPECT_EQ(frame->Data().YValues(0)[1], 60.0);
  }
}

// The box of the conversion report's block: its values stand trimmed, seven characters from the
// second after the colon.
const QString kReportBox = QStringLiteral(
    "Reference temperature  (°C): 60\nPasteurisation results (PU): 18.10\n"
    "Pasteurisation time   (min): 4.0\nMaximum Co2 (g/l): 2.45");

// A data file of the numbered style takes the block of its conversion report.
TEST_F(ImportedChartTest, ANumberedStyleDataFileTakesTheBlockOfItsConversionReport) {
  WriteNumberedStyleFile(dir / "M131.DAT");
  fs::copy_file(kGolden + "pasteurisation.CIT", dir / "M131.CIT");
  EXPECT_EQ(ImportedBox(dir / "M131.DAT"), kReportBox);
  // Without a report the next file shows no box.
  WriteNumberedStyleFile(dir / "M132.DAT");
  EXPECT_EQ(ImportedBox(dir / "M132.DAT"), QString());
}

// A conversion report copied from a system that ignores case, its extension in another case,
// still gives the data file its block and opens beside the chart.
TEST_F(ImportedChartTest, AReportWhoseExtensionIsInAnotherCaseStillGivesItsBlock) {
  for (const std::string report : {"M136.cit", "M137.Cit"}) {
    SCOPED_TRACE(report);
    const fs::path data = dir / (fs::path(report).stem().string() + ".DAT");
    WriteNumberedStyleFile(data);
    fs::copy_file(kGolden + "pasteurisation.CIT", dir / report);
    EXPECT_EQ(ImportedBox(data), kReportBox);
    EXPECT_NE(gTextFormList().Find(TabularKeyOf((dir / report).string())), nullptr) << "the report is shown";
  }
}

// After a change to a recorder type without pasteurisation its data file shows no box: the block
// the pasteurisation recorder's file left is not carried over to the next chart.
TEST_F(ImportedChartTest, AFileOfAnotherRecorderTypeShowsNoBoxOfTheFileBefore) {
  WriteNumberedStyleFile(dir / "M134.DAT");
  fs::copy_file(kGolden + "pasteurisation.CIT", dir / "M134.CIT");
  EXPECT_EQ(ImportedBox(dir / "M134.DAT"), kReportBox);
  window->mainForm()->SelectRecorderType(TarvikTDNr, false);
  WriteNumberedStyleFile(dir / "M135.DAT");
  EXPECT_EQ(ImportedBox(dir / "M135.DAT"), QString());
}

// View > Data Trend and Table > Data file (DAT) > Previous: the chosen file of a pasteurisation
// recorder shows the block of its conversion report as well.
TEST_F(ImportedChartTest, ThePreviousDataFileOfAPasteurisationRecorderShowsTheBoxOfItsReport) {
  WriteNumberedStyleFile(dir / "M133.DAT");
  fs::copy_file(kGolden + "pasteurisation.CIT", dir / "M133.CIT");
  std::string mask;
  window->choosePrevious = [&](const std::string&, const std::string& m) {
    mask = m;
    return (dir / "M133.DAT").string();
  };
  window->RefreshMenus();
  QAction* current = window->dataTrendCurrent(1);
  ASSERT_NE(current, nullptr);
  const QList<QAction*> items = static_cast<QMenu*>(current->parent())->actions();
  ASSERT_EQ(items.size(), 2);
  items[1]->trigger();  // "Previous"
  EXPECT_EQ(mask, "*.DAT");
  auto* graph = dynamic_cast<TTabularGraphForm*>(gGraphFormList().Find("M133"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Frame(graph->PageCount() - 1)->PuAnnotationText(), kReportBox);
}

// The heart-rate recorder's data file: its third series is the quality index, counted in its
// four categories, not in equal bins.
TEST_F(ImportedChartTest, AHeartRateFilesHistogramCountsTheQualityIndexInItsCategories) {
  gApplicationType = atVelmora;
  fs::copy_file(std::string(VELMORA_TEST_DATA) + "/conversion/model19_fw4/UHL190.DAT", dir / "UHL190.DAT");
  TDataChartFrame* frame = Imported(dir / "UHL190.DAT", "UHL190");
  ASSERT_NE(frame, nullptr);
  bool shown = false;
  frame->CommandDialogs().showHistogram = [&](THistogramDialog1& d) {
    shown = true;
    d.SelectSeries(3);
    EXPECT_EQ(d.BarLabels(), (QStringList{"0-Great", "1-Good", "2-Fair", "3-Poor"}));
    d.SelectSeries(2);  // the heart rate: equal bins
    EXPECT_EQ(d.BarLabels().size(), 5);
  };
  frame->findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  EXPECT_TRUE(shown);
}

// The histogram's printed report names the running edition, not the first edition's name.
TEST_F(ImportedChartTest, TheHistogramReportNamesTheRunningEdition) {
  fs::copy_file(kGolden + "M130.DAT", dir / "M130.DAT");
  TDataChartFrame* frame = Imported(dir / "M130.DAT", "M130");
  ASSERT_NE(frame, nullptr);
  QString title;
  frame->CommandDialogs().showHistogram = [&](THistogramDialog1& d) { title = d.ReportData().appTitle; };
  frame->findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  EXPECT_EQ(title, QStringLiteral("Fennick"));
}

// The CSV export writes in the data file's code page: a caption with a degree sign reads as the
// file wrote it (0xB0), not as two bytes of another encoding. Tab-separated with one date-time
// field: "Number;Date-Time" and the captions; the tabs of the rows become ";".
TEST_F(ImportedChartTest, TheCsvExportWritesTheCaptionsInTheDataFilesCodePage) {
  fs::copy_file(kGolden + "M130.DAT", dir / "M130.DAT");
  TDataChartFrame* frame = Imported(dir / "M130.DAT", "M130");
  ASSERT_NE(frame, nullptr);
  frame->CommandDialogs().chooseSaveFile = [&](const QString&, const std::string&, const QString&, int) {
    return (dir / "M130DAT.CSV").string();
  };
  frame->CommandDialogs().showMessage = [](const QString&) {};
  frame->findChild<QAction*>(QStringLiteral("CSVExportBtn"))->trigger();
  std::ifstream csv(dir / "M130DAT.CSV", std::ios::binary);
  std::string header, first;
  std::getline(csv, header);
  std::getline(csv, first);
  EXPECT_EQ(header, "Number;Date-Time;Temp(\xB0" "C);Press(Bar);Pasteur(PU);Co2(g/l)\r");
  EXPECT_EQ(first, "1;02.01.2024 12:00:00;30.000;1.000;0.00;2.45\r");
}

// The lines of a data file after its header, in file order, without their line ends.
std::vector<std::string> DataLinesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// An activity file repeats its measurement number on the rows of one activity record: the
// window's rows are saved and exported by their place in the file, not by their number.
TEST_F(ImportedChartTest, SavingAZoomedWindowOfRowsThatShareANumberTakesExactlyTheVisibleRows) {
  fs::copy_file(std::string(VELMORA_TEST_DATA) + "/conversion/model38_mode5/MAL385.ACT", dir / "MAL385.ACT");
  TDataChartFrame* frame = Imported(dir / "MAL385.ACT", "MAL385");
  ASSERT_NE(frame, nullptr);
  const std::vector<std::string> lines = DataLinesOf(dir / "MAL385.ACT");
  ASSERT_EQ(lines.size(), 7u);
  // Rows 1 and 2 (12:00:15 and 12:00:30), numbered 1 like rows 0 and 3.
  frame->BottomAxis()->setRange(EncodeDateTime({2024, 1, 2}, {12, 0, 10}), EncodeDateTime({2024, 1, 2}, {12, 0, 35}));
  std::string answer;
  std::vector<QString> messages;
  frame->CommandDialogs().chooseSaveFile = [&](const QString&, const std::string&, const QString&, int) {
    return answer;
  };
  frame->CommandDialogs().showMessage = [&](const QString& text) { messages.push_back(text); };

  answer = (dir / "window.ACT").string();
  frame->findChild<QAction*>(QStringLiteral("SaveWindowData"))->trigger();
  EXPECT_EQ(DataLinesOf(dir / "window.ACT"), (std::vector<std::string>{lines[1], lines[2]}));

  answer = (dir / "window.csv").string();
  frame->findChild<QAction*>(QStringLiteral("CSVExportBtn"))->trigger();
  std::ifstream csv(dir / "window.csv", std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(csv, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u) << "the column header and the two rows";
  EXPECT_EQ(rows[1], "1;02.01.2024 12:00:15.000;;;;600;0;800;0;0\r");
  EXPECT_EQ(rows[2], "1;02.01.2024 12:00:30.000;;;;0;-600;800;0;0\r");
  EXPECT_EQ(messages.size(), 2u);
}

// A right click on the table's rows or captions opens its column menu: every column but the
// marker, checked while shown. "Time" unchecked hides the column and the full table narrows by
// its width; checked again, the column comes back sized to its text and the table widens again.
TEST_F(ImportedChartTest, TheTablesColumnMenuHidesAColumnAndShowsItAgainSizedToItsText) {
  fs::copy_file(kGolden + "M130.DAT", dir / "M130.DAT");
  TDataChartFrame* frame = Imported(dir / "M130.DAT", "M130");
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test::DeliverPostedEvents());  // the full table once the page is shown
  QTableView* table = frame->Table();
  const int full = frame->TableWidth();
  const int timeWidth = table->columnWidth(2);
  ASSERT_GT(timeWidth, 0);
  ASSERT_EQ(frame->TablePanel()->width(), full);

  struct Opened {
    QStringList texts;
    QStringList checked;
    QAction* time = nullptr;
  };
  const auto rightClick = [](QWidget* on) {
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
    QApplication::sendEvent(on, &click);
    Opened opened;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return opened;
    for (QAction* item : menu->actions()) {
      opened.texts << item->text();
      if (item->isChecked()) opened.checked << item->text();
      if (item->text() == QStringLiteral("Time")) opened.time = item;
    }
    menu->close();
    return opened;
  };
  QStringList columns;
  for (int c = 1; c < table->model()->columnCount(); ++c)
    columns << table->model()->headerData(c, Qt::Horizontal).toString();
  ASSERT_GT(columns.size(), 2);

  Opened opened = rightClick(table->viewport());
  EXPECT_EQ(opened.texts, columns);
  EXPECT_EQ(opened.checked, columns);
  ASSERT_NE(opened.time, nullptr);
  opened.time->trigger();
  EXPECT_EQ(table->columnWidth(2), 0);
  EXPECT_EQ(frame->TableWidth(), full - timeWidth);
  EXPECT_EQ(frame->TablePanel()->width(), full - timeWidth);

  opened = rightClick(table->horizontalHeader()->viewport());
  EXPECT_EQ(opened.texts, columns);
  EXPECT_FALSE(opened.checked.contains(QStringLiteral("Time")));
  ASSERT_NE(opened.time, nullptr);
  opened.time->trigger();
  EXPECT_EQ(table->columnWidth(2), timeWidth);
  EXPECT_EQ(frame->TableWidth(), full);
  EXPECT_EQ(frame->TablePanel()->width(), full);
}

// A CTD recorder's file of the numbered style with trend type 22 and `channels` value columns;
// the value of row r, column c is r * 10 + c.
void WriteSixColumnTrendFile(const fs::path& file, int channels) {
  std::ofstream out(file, std::ios::binary);
  out << "#0\tDate-time:\t04.03.2024 10:20:30\r\n"
         "#1\tRecorder:\t5A1234\r\n"
         "#2\tFile type:\t1\r\n"
         "#4\tChannels:\t"
      << channels
      << "\r\n"
         "#5\tField separation:\t0\r\n"
         "#6\tDecimal point:\t1\r\n"
         "#7\tDate def.:\t0\t0\r\n"
         "#8\tTime def.:\t0\r\n"
         "#30\tTrend Type Number:\t22\r\n";
  for (int r = 1; r <= 2; ++r) {
    out << r << "\t02.01.2024 12:0" << r << ":00";
    for (int c = 1; c <= channels; ++c) out << "\t" << r * 10 + c << ".0";
    out << "\r\n";
  }
}

// Trend type 22 draws six columns, three on each of two axes, titled by their column titles: a
// file with fewer value columns leaves the columns it lacks empty (no line at 0), and the values
// of a file with more are not shown as further series.
TEST_F(ImportedChartTest, ATrendType22FileShowsItsSixColumnsAndNoOthers) {
  const QStringList titles = {QStringLiteral("Temp.(°C)"),  QStringLiteral("Press(bar)"), QStringLiteral("Salt()"),
                              QStringLiteral("Tilt(°)"),    QStringLiteral("Tilt-Z(°)"),  QStringLiteral("Heading(°)")};
  for (const int channels : {3, 8}) {
    SCOPED_TRACE(channels);
    const fs::path file = dir / ("A22" + std::to_string(channels) + ".DAT");
    WriteSixColumnTrendFile(file, channels);
    TDataChartFrame* frame = Imported(file, file.stem().string());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->SeriesCount(), 6);
    for (int s = 0; s < 6; ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(frame->Series(s)->name(), titles[s]);
      for (int row = 0; row < 2; ++row) {
        const bool given = s < channels;
        EXPECT_EQ(frame->Data().IsNull(s, row), !given);
        if (given) {
          EXPECT_EQ(frame->Data().YValues(s)[static_cast<size_t>(row)], (row + 1) * 10 + s + 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmora
