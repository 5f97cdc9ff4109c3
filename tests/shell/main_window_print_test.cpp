// File > Print from the main window, offscreen: each kind of child window prints in its own
// way, read back from the PDF it writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "data/memory_chart_data.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Prints through the main window's File menu into PDF files and reads them back with the pdftotext
// tool, which must be installed. A test gives a child window a printer hook from PrintTo, makes
// that window the active one and then chooses the menu item, in this order, since the print goes
// to the active child. Printed returns the plain text for checks of the wording, while
// PrintedWords returns each word with its box for checks of size and overlap.
std::string RunCommand(const std::string& command) {
  std::string out;
  // The deleter closes the pipe on every way out and is not called for a null pipe, so a command
  // that could not be started gives an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buf;
  size_t n;
  while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// A printer hook that writes the printout to `pdf`.
std::function<void(const std::function<void(QPrinter&)>&)> PrintTo(const fs::path& pdf) {
  // The path is captured by value because the hook is stored in the window and runs after PrintTo
  // has returned.
  return [pdf](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // The printer lives only for this call, so the rendering has to finish before the hook
    // returns; after that the file can be read.
    render(printer);
  };
}

std::unique_ptr<test::MemoryChartData> ChartData(const std::string& path) {
  auto data = std::make_unique<test::MemoryChartData>();
  data->path = path;
  data->caption = "Harbour mooring";
  data->axes = {{"Temperature (°C)", 0x0000FF, false}};
  data->series = {{"Temp", 0x0000FF, 0, "Temp(°C)", 2}};
  const TDateTime start = EncodeDateTime({2026, 5, 10}, {8, 0, 0});
  // One reading a minute, since a day has 1440 minutes: row 2 is taken at 08:02 with the value
  // 12.0. The chart test looks for that time on the axis.
  for (int r = 0; r < 10; ++r) data->Add(start + r / 1440.0, {10.0 + r});
  return data;
}

class MainWindowPrintTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    CreateWindow(Asked::Text);
  }
  void TearDown() override {
    // The children are closed, and the events this causes handled, while the main window still
    // exists.
    window->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    window.reset();
  }
  void Activate(QWidget* child) {
    // The area manages frames, not the children themselves, so the frame holding the child has to
    // be found first.
    for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
      if (frame->widget() == child) {
        window->mdiArea()->setActiveSubWindow(frame);
        frame->resize(1000, 700);  // room for the whole chart
      }
    ASSERT_EQ(window->mdiArea()->currentSubWindow()->widget(), child);
  }
  void ChooseFilePrint() {
    // Whether Print is enabled depends on the active child, so the menus are brought up to date
    // first. A disabled action ignores a trigger, hence the assertion before it.
    window->RefreshMenus();
    QAction* print = window->action(MenuId::FilePrint);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
  }
  TTabularTextForm* OpenText() {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is opened. The leading tabs are there to be missing from the printout.
    std::ofstream(dir / "12C0042.MIT", std::ios::binary) << "\tFirst line\r\n\tSecond line\r\n";
    return TTabularTextForm::OpenTextFile((dir / "12C0042.MIT").string());
  }
  std::string Printed(const fs::path& pdf) {
    // No file means nothing was printed and gives an empty text, so searches in it fail with a
    // readable message.
    return fs::exists(pdf) ? RunCommand("pdftotext '" + pdf.string() + "' -") : "";
  }
};

TEST_F(MainWindowPrintTest, WithoutChildWindowsPrintIsDisabledAndDoesNothing) {
  window->RefreshMenus();
  EXPECT_FALSE(window->action(MenuId::FilePrint)->isEnabled());
  // Called directly because the disabled item would not pass the command on; the command itself
  // must cope with having no child.
  window->FilePrint1Execute();
  EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowPrintTest, TheActiveTextWindowPrintsItsPageWithoutTabs) {
  TTabularTextForm* text = OpenText();
  const fs::path pdf = dir / "text.pdf";
  text->runPrint = PrintTo(pdf);
  Activate(text);
  ChooseFilePrint();
  const std::string printed = Printed(pdf);
  EXPECT_NE(printed.find("12C0042.MIT"), std::string::npos) << printed;
  // The two lines follow each other directly, which would not match if a tab were printed before
  // the second.
  EXPECT_NE(printed.find("First line\nSecond line"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Page 1/1"), std::string::npos);
  EXPECT_NE(printed.find("Velmora"), std::string::npos);
  EXPECT_TRUE(asked.empty());
}

// The printout's heading names the edition that runs, as the window was started for it.
TEST_F(MainWindowPrintTest, TheTextPrintoutNamesTheRunningEdition) {
  const struct {
    TApplicationType edition;
    const char* name;
  } kCases[] = {{atFennick, "Fennick"}, {atQuorra, "Quorra"}, {atVelmora, "Velmora"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The old window goes before the program starts as another edition, so that the new one is
    // built entirely under it.
    window.reset();
    StartApplication(VelmoraValidLoggerTypes(), c.edition, ProgramSession(), ProgramSettings());
    CreateWindow(Asked::Text);
    TTabularTextForm* text = OpenText();
    const fs::path pdf = dir / (std::string(c.name) + ".pdf");
    text->runPrint = PrintTo(pdf);
    Activate(text);
    ChooseFilePrint();
    const std::string printed = Printed(pdf);
    EXPECT_NE(printed.find(c.name), std::string::npos) << printed;
    for (const char* other : {"Fennick", "Quorra", "Velmora"}) {
      // Compares the characters; two plain pointers could differ for equal names.
      if (std::string_view(other) != c.name) {
        EXPECT_EQ(printed.find(other), std::string::npos) << printed;
      }
    }
    text->close();
  }
}

TEST_F(MainWindowPrintTest, EachKindOfChartWindowPrintsThroughItsPrintButton) {
  // The tabbed chart window, a chart moved out of it and a chart window of its own.
  TTabularGraphForm* tabbed = TTabularGraphForm::OpenGraphFile(ChartData((dir / "12C0042.DAT").string()), false);
  TTabularGraphForm* source =
      TTabularGraphForm::OpenGraphFile(ChartData((dir / "Other" / "13D0007.DAT").string()), false);
  // Taken before the move, after which the frame belongs to the new window and no longer to the
  // source.
  TDataChartFrame* movedFrame = source->Frame(0);
  QWidget* moved = source->MoveToNewWindow();
  auto* own = new TDataChart(ChartData((dir / "14C0042.DAT").string()), false, FormatSettings::Invariant());
  ShowInHost(own);
  struct Case {
    const char* name;
    QWidget* child;
    TDataChartFrame* frame;
  };
  const Case cases[] = {{"tabbed", tabbed, tabbed->Frame(0)}, {"moved", moved, movedFrame}, {"own", own, own->Frame()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file for each case, so its existence proves that this very window printed.
    const fs::path pdf = dir / (std::string(c.name) + ".pdf");
    // A chart keeps its printer hook with the frame's command dialogs, not on the window as a text
    // does.
    c.frame->CommandDialogs().runPrint = PrintTo(pdf);
    Activate(c.child);
    ChooseFilePrint();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_NE(Printed(pdf).find("Harbour mooring"), std::string::npos) << Printed(pdf);
  }
  EXPECT_TRUE(asked.empty());
}

// The words of the PDF's pages with their boxes in points, as pdftotext -bbox gives them.
struct PrintedWord {
  double xMin, yMin, xMax, yMax;
  std::string text;
};
std::vector<PrintedWord> PrintedWords(const fs::path& pdf) {
  std::vector<PrintedWord> words;
  const std::string html = RunCommand("pdftotext -bbox '" + pdf.string() + "' -");
  // The first four groups are the box, the fifth the word itself.
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  return words;
}

TEST_F(MainWindowPrintTest, APrintedChartHoldsItsTitleAxesAndLabelsApartAtTheirPointSize) {
  auto* own = new TDataChart(ChartData((dir / "14C0042.DAT").string()), false, FormatSettings::Invariant());
  ShowInHost(own);
  const fs::path pdf = dir / "chart.pdf";
  own->Frame()->CommandDialogs().runPrint = PrintTo(pdf);
  Activate(own);
  ChooseFilePrint();
  const std::string printed = Printed(pdf);
  for (const char* text : {"Harbour mooring", "Measurement time: 2026-05-10", "Temperature (°C)", "08:02"})
    EXPECT_NE(printed.find(text), std::string::npos) << text << " missing from:\n" << printed;

  const std::vector<PrintedWord> words = PrintedWords(pdf);
  int timeLabels = 0, valueLabels = 0;
  for (const PrintedWord& w : words) {
    // Matches whole words such as 12 or 12.5. A time like 08:02 contains a colon and a date
    // contains dashes, so neither is counted as a value.
    if (std::regex_match(w.text, std::regex("[0-9]+([.][0-9]+)?"))) ++valueLabels;
    if (!std::regex_match(w.text, std::regex("[0-9][0-9]:[0-9][0-9]"))) continue;
    ++timeLabels;
    // A tick label of a 9 to 10 point font: neither blown up nor shrunk with the plot.
    EXPECT_GT(w.yMax - w.yMin, 5) << w.text;
    EXPECT_LT(w.yMax - w.yMin, 16) << w.text;
  }
  EXPECT_GE(timeLabels, 2);
  EXPECT_GE(valueLabels, 2) << "the temperature axis";
  // No two texts on the page drawn over each other.
  for (size_t i = 0; i < words.size(); ++i)
    for (size_t j = i + 1; j < words.size(); ++j) {
      const PrintedWord &a = words[i], &b = words[j];
      // Two boxes are apart if they are separated along either axis. Half a point of contact is
      // tolerated: a right edge at 100.3 and a left edge at 100 still count as apart.
      const bool apart = a.xMax <= b.xMin + 0.5 || b.xMax <= a.xMin + 0.5 || a.yMax <= b.yMin + 0.5 ||
                         b.yMax <= a.yMin + 0.5;
      EXPECT_TRUE(apart) << "\"" << a.text << "\" over \"" << b.text << "\"";
    }
  EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowPrintTest, ATextPrintoutWhileAnotherWindowIsActiveIsRefused) {
  TTabularTextForm* text = OpenText();
  const fs::path pdf = dir / "text.pdf";
  text->runPrint = PrintTo(pdf);
  TTabularGraphForm* chart = TTabularGraphForm::OpenGraphFile(ChartData((dir / "12C0042.DAT").string()), false);
  Activate(chart);
  // Called on the text itself, because the menu item would print the active chart instead.
  text->Print();
  EXPECT_EQ(asked, std::vector<std::string>{"Invalid window"});
  // The refusal comes before the printer hook is used, so no file appears.
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace velmora
