#pragma once
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace velmora {

// The one row of data the printed histogram report shows.
struct HistogramReportData {
  QString appTitle;
  QImage appIcon;
  QString fileName;       // "File name: ..."
  QString timeRange;      // "Time range: ... to ..."
  QString dataRangeFrom;  // 1-based point numbers
  QString dataRangeTo;
  QMap<QString, QString> labels;  // "MinLabel" .. "VarianceLabel": the statistics texts
  QPixmap histoChart;
  QString printedAt;  // date and time of printing
};

// Sets a printer to the report's page: US Letter, portrait, no margins of the device's own.
void SetLetterPage(QPrinter& printer);
// Draws the report "HistogramReport" (one US Letter page, measures in inches) on `device`.
void DrawHistogramReport(QPagedPaintDevice& device, const HistogramReportData& data);

}  // namespace velmora
