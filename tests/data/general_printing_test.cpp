// A text window's printout: US Letter pages numbered "Page n/N", read back from the PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/ui/general_printing.h"
#include "data/ui/tabular_forms.h"
#include "platform/temp_folder.h"
#include "qt_app.h"

namespace velmora {
namespace {

using testkit::TempFolder;
using testkit::WriteBytes;

// Returns what the command writes to its standard output. A pipe that cannot be opened gives an
// empty text, so searches in it fail; the pointer's deleter closes an open pipe with pclose.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buf;
  size_t n;
  while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

TEST(GeneralPrinting, TextOfThePrintout) {
  // The tab that starts a line goes, the one between C and D stays, and each CR LF becomes a
  // single line feed.
  EXPECT_EQ(GeneralPrintText(QStringLiteral("\tA\r\n\tB\r\nC\tD")), QStringLiteral("A\nB\nC\tD"));
}

TEST(GeneralPrinting, ALongTextWindowPrintsNumberedPages) {
  test::App();
  TempFolder folder;
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "Reading line " + std::to_string(i) + "\r\n";
  WriteBytes(folder / "12T1234.MIT", text);
  TTabularTextForm* form = TTabularTextForm::OpenTextFile((folder / "12T1234.MIT").string());
  const std::filesystem::path pdf = folder / "print.pdf";
  // Must be set before Print, which hands it the drawing as a callback; here that runs on a
  // printer writing a PDF file.
  form->runPrint = [&pdf](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    render(printer);
  };
  form->Print();
  std::filesystem::create_directories(folder / "pages");
  // One picture comes out for each page, so the number of PNG files is the page count; a low
  // resolution is enough for counting.
  RunCommand("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (folder / "pages" / "p").string() + "'");
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "pages"))
    pages += entry.path().extension() == ".png";
  EXPECT_GT(pages, 1);
  const std::string printed = RunCommand("pdftotext '" + pdf.string() + "' -");
  // With three pages this is "Page 3/3"; together with "Page 1/3" it shows that the first page
  // already knows the total.
  const std::string last = "Page " + std::to_string(pages) + "/" + std::to_string(pages);
  EXPECT_NE(printed.find("Page 1/" + std::to_string(pages)), std::string::npos) << printed;
  EXPECT_NE(printed.find(last), std::string::npos);
  EXPECT_NE(printed.find("12T1234.MIT"), std::string::npos);
  EXPECT_NE(printed.find("Reading line 150"), std::string::npos);
  EXPECT_NE(printed.find("Reading line 1\n"), std::string::npos);
  delete form;
}

// A line longer than the page goes on over the next printed lines, none of it cut; the
// window's context menu prints too.
TEST(GeneralPrinting, ALongLineWrapsThroughTheContextMenusPrint) {
  test::App();
  TempFolder folder;
  std::string line;
  // Each word with its blank takes 10 characters, so twelve of them and the last 9 make 129.
  for (int i = 1; i <= 12; ++i) line += std::string("col") + (i < 10 ? "0" : "") + std::to_string(i) + "____ ";
  line += "col13____";
  ASSERT_EQ(line.size(), 129u);
  WriteBytes(folder / "12T1234.RIT", "Header\r\n" + line + "\r\nFooter\r\n");
  TTabularTextForm* form = TTabularTextForm::OpenTextFile((folder / "12T1234.RIT").string());
  const std::filesystem::path pdf = folder / "print.pdf";
  form->runPrint = [&pdf](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    render(printer);
  };
  QStringList items;
  QAction* print = nullptr;
  for (QAction* action : form->TextPopup()->actions()) {
    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    if (action->text() == QStringLiteral("Print")) print = action;
  }
  EXPECT_EQ(items, (QStringList{"Copy", "Print", "-", "Close tab"}));
  // The test ends here if the menu has no Print, as the next step goes through the pointer.
  ASSERT_NE(print, nullptr);
  print->trigger();
  const std::string printed = RunCommand("pdftotext -layout '" + pdf.string() + "' -");
  // The words are looked for one by one, as the wrap may fall between two of them; a word cut at
  // the page's edge would not be found whole.
  for (int i = 1; i <= 13; ++i) {
    const std::string word = std::string("col") + (i < 10 ? "0" : "") + std::to_string(i) + "____";
    EXPECT_NE(printed.find(word), std::string::npos) << word << " is printed:\n" << printed;
  }
  EXPECT_NE(printed.find("Footer"), std::string::npos);
  delete form;
}

}  // namespace
}  // namespace velmora
