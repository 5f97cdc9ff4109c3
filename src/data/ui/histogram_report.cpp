/*
 * Draws the histogram report as one page, in inches from a region whose corner is 0.8 across and
 * 0.5 down. InchPainter converts the inches to device units and holds the current band's top;
 * NextBand only moves it down, so the bands have to be drawn in order, and each y counts from its
 * own band. The drawing does not set the page itself, so SetLetterPage has to run on the printer
 * beforehand.
 */
#include "data/ui/histogram_report.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace velmora {

namespace {

// Inches on the device, from the region's top left corner.
class InchPainter {
 public:
  // Painting on the device begins here and ends when the object is destroyed, so page settings
  // must be made earlier.
  InchPainter(QPagedPaintDevice& device, double left, double top)
      : painter_(&device), dpi_(device.logicalDpiX()), left_(left), top_(top) {}
  QRectF Rect(double x, double y, double w, double h) const {
    return {(left_ + x) * dpi_, (top_ + y) * dpi_, w * dpi_, h * dpi_};
  }
  void Text(double x, double y, double w, const QString& text, int points, bool bold = false, bool italic = false,
            Qt::Alignment align = Qt::AlignLeft) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    // The box is one and a half times the font size high, room for one line: 12 points give 0.25
    // inches.
    painter_.drawText(Rect(x, y, w, points / 72.0 * 1.5), align | Qt::AlignTop, text);
  }
  void Line(double x, double y, double w) {
    painter_.setPen(QPen(Qt::black, 1));
    painter_.drawLine(Rect(x, y, w, 0).topLeft(), Rect(x, y, w, 0).topRight());
  }
  void Image(double x, double y, double w, double h, const QImage& image) {
    if (!image.isNull()) painter_.drawImage(Rect(x, y, w, h), image);
  }
  // The pixmap is scaled to fill the rectangle, whatever its own proportions; a null one leaves
  // the space empty.
  void Pixmap(double x, double y, double w, double h, const QPixmap& pixmap) {
    if (!pixmap.isNull()) painter_.drawPixmap(Rect(x, y, w, h).toRect(), pixmap);
  }
  // The next band starts below this one.
  void NextBand(double height) { top_ += height; }

 private:
  QPainter painter_;
  double dpi_;
  double left_, top_;
};

}  // namespace

void SetLetterPage(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
  printer.setFullPage(true);
}

void DrawHistogramReport(QPagedPaintDevice& device, const HistogramReportData& data) {
  InchPainter p(device, 0.8, 0.5);
  // Header
  p.Line(0, 0.5, 7.1);
  p.Image(0.3, 0, 0.4, 0.4, data.appIcon);
  p.Text(0.8, 0.1, 2.5, data.appTitle, 18, true, true);
  p.Text(3.5, 0.3, 3.6, data.printedAt, 11, false, false, Qt::AlignRight);
  p.NextBand(1.0);
  p.Text(0.3, 0, 6.8, QStringLiteral("Histogram and Statistics"), 16, true);
  p.NextBand(0.6);
  p.Text(0.3, 0, 6.8, data.fileName, 12);
  p.Text(0.3, 0.3, 6.8, data.timeRange, 12);
  p.Text(0.3, 0.6, 6.8,
         QStringLiteral("Measurements: ") + data.dataRangeFrom + QStringLiteral(" to ") + data.dataRangeTo, 12);
  p.NextBand(0.9);
  p.Pixmap(0.2, 0.2, 6.1, 3.6, data.histoChart);
  p.NextBand(4.6);
  p.Text(0.3, 0, 6.8, QStringLiteral("Data Statistics"), 14, true, true);
  // The region's 0.5 and the bands 1.0, 0.6, 0.9, 4.6 and 0.5 put the statistics 8.1 inches down
  // the page.
  p.NextBand(0.5);
  // These names are the keys of data.labels; a key that is absent there prints as an empty cell.
  static constexpr const char* kGrid[3][3] = {{"MinLabel", "MaxLabel", "RangeLabel"},
                                              {"MeanLabel", "MedianLabel", "PointsLabel"},
                                              {"StdDevLabel", "VarianceLabel", "ModeLabel"}};
  // Left edge and width of each column. They adjoin at 2.5 and 4.8 and end at 7.1, the width of
  // the header line.
  static constexpr double kColumns[3][2] = {{0.3, 2.2}, {2.5, 2.3}, {4.8, 2.3}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.Text(kColumns[col][0], 0.3 * row, kColumns[col][1], data.labels.value(QString::fromLatin1(kGrid[row][col])),
             12);
}

}  // namespace velmora
