/*
 * Prints the text window's contents on US Letter pages. TTabularTextForm::Print gathers title,
 * heading, icon and text, from TheGeneralPrintSource when that is set and otherwise from the
 * window itself, and hands DrawGeneralPrinting as a callback to runPrint or to the print preview.
 * The drawing wraps all text into printed lines before it draws anything, because each footer
 * shows the total number of pages.
 */
#include "data/ui/general_printing.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "data/data_environment.h"
#include "data/date_time_text.h"
#include "data/ui/printable.h"
#include "data/ui/tabular_forms.h"

namespace velmora {

// Only one tab goes from the start of each line, so deeper indents keep the rest: "\tA\r\n\t\tB"
// becomes "A\n\tB". The first line has no line feed before it and needs its own test.
QString GeneralPrintText(QString text) {
  text.remove(QLatin1Char('\r'));
  text.replace(QStringLiteral("\n\t"), QStringLiteral("\n"));
  if (text.startsWith(QLatin1Char('\t'))) text.remove(0, 1);
  return text;
}

namespace {

QFont Font(const QString& family, double points, bool bold = false, bool italic = false) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// The printed lines of one text line: as many as it needs to fit `width`, each broken after
// the last blank that fits, or inside a word that alone is wider.
QStringList WrapLine(const QString& line, const QFontMetricsF& metrics, double width) {
  QStringList out;
  QString rest = line;
  const QRectF unbounded(0, 0, 1e9, 1e9);
  // Tabs are expanded here as in the final drawing; otherwise a line with tabs would measure too
  // narrow and run past the region.
  const auto fits = [&](qsizetype n) {
    return metrics.boundingRect(unbounded, Qt::TextExpandTabs, rest.left(n)).width() <= width;
  };
  // The size test lets a single character through even when it is wider than the region, so the
  // loop ends. An empty line skips the loop and is still added, which keeps blank lines.
  while (rest.size() > 1 && !fits(rest.size())) {
    // Binary search in which hi never fits. With 10 characters of which 6 fit, lo and hi go 1/10,
    // 5/10, 5/7, 6/7 and stop with lo at 6.
    qsizetype lo = 1, hi = rest.size();  // the first lo characters are printed on this line
    while (hi - lo > 1) {
      const qsizetype mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), lo - 1);
    // The blank stays at the end of the printed line: "abc defgh" with lo at 6 splits into "abc "
    // and "defgh". A blank at index 0 does not count, as it would give a line holding nothing
    // else.
    const qsizetype cut = blank > 0 ? blank + 1 : lo;
    out << rest.left(cut);
    rest = rest.mid(cut);
  }
  out << rest;
  return out;
}

}  // namespace

void DrawGeneralPrinting(QPrinter& printer, const GeneralPrintData& data, const QString& printedAt) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
  // Full page mode puts the origin at the paper's corner, so the inches below count from the
  // paper's edge.
  printer.setFullPage(true);
  QPainter painter(&printer);
  const double dpi = printer.logicalDpiX();
  auto rect = [dpi](double x, double y, double w, double h) { return QRectF(x * dpi, y * dpi, w * dpi, h * dpi); };

  QFont memoFont = Font(QStringLiteral("Lucida Console"), 9);
  memoFont.setStyleHint(QFont::Monospace);
  painter.setFont(memoFont);
  // Measured for the printer and divided by its resolution, so the height is in inches like the
  // rest of the layout.
  const double lineHeight = QFontMetricsF(memoFont, &printer).lineSpacing() / dpi;
  // A line wider than the region goes on over the next printed lines, as the memo wraps it.
  const QFontMetricsF metrics(memoFont, &printer);
  QStringList lines;
  for (const QString& text : data.memoText.split(QLatin1Char('\n'))) lines << WrapLine(text, metrics, 7.1 * dpi);
  // The region is 8.1 inches high; the first page gives 0.7 of it to the title band.
  const int firstPage = std::max(1, static_cast<int>(6.8 / lineHeight));
  const int laterPage = std::max(1, static_cast<int>(8.1 / lineHeight));
  const int rest = std::max(0, static_cast<int>(lines.size()) - firstPage);
  // Rounds the remaining lines up to whole pages. At 0.125 inches a line, page one holds 54 lines
  // and later ones 64, so 100 lines leave 46 and make 2 pages. An empty text still makes one.
  const int pages = 1 + (rest + laterPage - 1) / laterPage;

  // Runs on across the pages, so each page continues where the one before stopped.
  int line = 0;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) printer.newPage();
    painter.setPen(Qt::black);
    if (!data.appIcon.isNull()) painter.drawImage(rect(1.1, 0.8, 0.4, 0.4), data.appIcon);
    painter.setFont(Font(QStringLiteral("Arial"), 18, true, true));
    painter.drawText(rect(1.6, 0.9, 2.5, 0.4), Qt::AlignLeft | Qt::AlignTop, data.appTitle);
    painter.setFont(Font(QStringLiteral("Arial"), 11));
    painter.drawText(rect(4.3, 1.1, 3.6, 0.25), Qt::AlignRight | Qt::AlignTop, printedAt);
    painter.drawLine(rect(0.8, 1.3, 7.1, 0).topLeft(), rect(0.8, 1.3, 7.1, 0).topRight());
    painter.drawLine(rect(0.8, 10.0, 7.1, 0).topLeft(), rect(0.8, 10.0, 7.1, 0).topRight());
    painter.setFont(Font(QStringLiteral("Arial"), 12));
    painter.drawText(rect(4.4, 10.1, 3.5, 0.3), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1/%2").arg(page).arg(pages));
    double top = 1.8;
    if (page == 1) {
      painter.setFont(Font(QStringLiteral("Arial"), 16, true));
      painter.drawText(rect(0.8, top, 7.1, 0.7), Qt::AlignLeft | Qt::AlignTop, data.printTitle);
      top += 0.7;
    }
    // The heading, footer and title have changed the painter's font, so the memo font is set again
    // on each page.
    painter.setFont(memoFont);
    const int count = page == 1 ? firstPage : laterPage;
    for (int i = 0; i < count && line < lines.size(); ++i, ++line)
      painter.drawText(rect(0.8, top + i * lineHeight, 7.1, lineHeight),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, lines[line]);
  }
}

void TTabularTextForm::Print() {
  GeneralPrintData data;
  if (const GeneralPrintSource& source = TheGeneralPrintSource()) {
    // The main window answers for its active text window; another window prints nothing.
    std::optional<GeneralPrintData> row = source();
    if (!row) return;
    data = std::move(*row);
  } else {
    QString text;
    GetInfo(data.printTitle, text);
    data.memoText = GeneralPrintText(text);
    data.appTitle = QString::fromStdString(gDataEnvironment().applicationName);
    data.appIcon = windowIcon().pixmap(32, 32).toImage();
  }
  // Taken once before rendering, so every repaint of the preview shows the same time.
  const QString printedAt =
      QString::fromStdString(DateTimeFormat("ddddd tt", ChartFormatSettings()).Format(LocalNow()));
  // Holds references to locals of this call. They outlast the preview because exec returns only
  // when it closes; a runPrint must likewise be done with the callback before it returns.
  auto render = [&data, &printedAt](QPrinter& printer) { DrawGeneralPrinting(printer, data, printedAt); };
  if (runPrint) {
    runPrint(render);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&render](QPrinter* p) { render(*p); });
  preview.exec();
}

}  // namespace velmora
