#pragma once
#include <QImage>
#include <QString>

class QPrinter;

namespace velmora {

// The one row the general text printout shows.
struct GeneralPrintData {
  QString printTitle;
  QString appTitle;
  QImage appIcon;
  QString memoText;
};

// The text as printed: carriage returns removed, a tab after a line feed dropped, and a leading
// tab removed.
QString GeneralPrintText(QString text);

// Draws the text printout on US Letter pages (inches as the layout gives), each with the
// application's heading, the date of printing and "Page n/N"; the title on the first page.
void DrawGeneralPrinting(QPrinter& printer, const GeneralPrintData& data, const QString& printedAt);

}  // namespace velmora
