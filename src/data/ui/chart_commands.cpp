// The chart's file commands: "Save Window Data", the CSV export and the workbook export.
#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <qcustomplot.h>
#include <QToolBar>

#include <algorithm>
#include <filesystem>

#include "core/recorder_families.h"
#include "data/data_environment.h"
#include "data/data_errors.h"
#include "data/date_time_text.h"
#include "data/series_view.h"
#include "data/ui/chart_file_opener.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/histogram_window.h"
#include "data/ui/series_plottable.h"
#include "data/histogram_statistics.h"
#include "data/window_data_export.h"
#include "data/workbook.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// Returns an empty string when the user cancels, which the callers take as the sign to stop. The
// filter argument is an index into the list separated by double semicolons.
std::string ChooseSaveFile(QWidget* parent, const QString& caption, const std::string& suggested,
                           const QString& filters, int filter) {
  const QStringList list = filters.isEmpty() ? QStringList() : filters.split(QStringLiteral(";;"));
  // An index past the end, or an empty filter list, leaves no filter preselected.
  QString selected = filter < list.size() ? list[filter] : QString();
  return QFileDialog::getSaveFileName(parent, caption, QString::fromStdString(suggested), filters, &selected)
      .toStdString();
}

}  // namespace

// Fills dialogs_ with the real dialogs and builds the tool bar. The commands reach the user
// through these functions, so a replacement must be installed after this call or it is
// overwritten.
void TDataChartFrame::AddCommandButtons() {
  dialogs_.chooseSaveFile = [this](const QString& caption, const std::string& suggested, const QString& filters,
                                   int filter) { return ChooseSaveFile(this, caption, suggested, filters, filter); };
  dialogs_.showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };

  auto add = [this](const char* name, const QString& text, const QString& hint, void (TDataChartFrame::*slot)()) {
    QAction* action = toolBar_->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
  };
  dialogs_.showHistogram = [](THistogramDialog1& dialog) { dialog.exec(); };
  dialogs_.runPrint = [this](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // Capturing render by reference works because exec blocks until the preview closes. The
    // preview may ask for the pages more than once, so render has to be repeatable.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&render](QPrinter* p) { render(*p); });
    preview.exec();
  };
  // The main window's "Print" presses the same button.
  connect(this, &TDataChartFrame::PrintRequested, this, &TDataChartFrame::PrintChart);
  // Buttons appear in the order they are added, so those of AddDialogCommands come before the
  // histogram button.
  AddDialogCommands(add);
  add("HistogramButton", QStringLiteral("Histogram"), QStringLiteral("Histogram Window"),
      &TDataChartFrame::HistogramButtonClick);
  add("SaveWindowData", QStringLiteral("Save Window Data"), QStringLiteral("Save Window Data"),
      &TDataChartFrame::SaveWindowDataClick);
  add("ExportExcelBtn", QStringLiteral("Export as Workbook"), QStringLiteral("Export as Workbook"),
      &TDataChartFrame::ExportExcelBtnClick);
  add("TZButton", QStringLiteral("Tessaro"), QStringLiteral("Open file in Tessaro"), &TDataChartFrame::TZButtonClick);
  csvExportBtn_ = add("CSVExportBtn", QStringLiteral("CSV"), QStringLiteral("Export data in window to CSV-file "),
                      &TDataChartFrame::CsvExportClick);
}

// Needs AddCommandButtons to have run, since it hides or shows the CSV button created there. The
// flag also changes the messages after saving and exporting.
void TDataChartFrame::SetInOwnWindow(bool own) {
  inOwnWindow_ = own;
  csvExportBtn_->setVisible(!own);
}

// Finds the rows inside the bottom axis's current range by searching the time column. Zooming or
// scrolling therefore decides what the window and CSV exports contain.
std::pair<int, int> TDataChartFrame::VisibleRows() const {
  SeriesView view;
  view.x = data_->XValues();
  view.count = data_->RowCount();
  const auto range = GetRange(Axis::Bottom);
  return {FirstAtOrAfter(view, range.min), LastAtOrBefore(view, range.max)};
}

namespace {

RowRange AsRowRange(std::pair<int, int> rows) { return {rows.first, rows.second}; }

}  // namespace

void TDataChartFrame::SaveWindowDataClick() {
  const fs::path source = data_->FilePath();
  const WindowDataName name = DefaultWindowDataName(source);
  try {
    std::error_code ignored;
    // The folder is made before the dialog opens so that the suggested path exists. A failure is
    // ignored here and the dialog is shown all the same.
    fs::create_directories(name.folder, ignored);
    const std::string chosen = dialogs_.chooseSaveFile(QStringLiteral("Save Window Data"), name.file.string(), {}, 0);
    if (chosen.empty()) return;
    const std::string savedAt = DateTimeFormat("ddddd tt", settings_).Format(LocalNow());
    // Gets the source path and a row range rather than the values held in memory, so row numbers
    // of the data set must match those of the file.
    SaveWindowData(source, chosen, AsRowRange(VisibleRows()), savedAt);
    // The confirmation appears only for a chart that is not in its own window; errors are shown in
    // both cases.
    if (!inOwnWindow_)
      dialogs_.showMessage(
          QStringLiteral("Save data in window to %1:  OK").arg(QString::fromStdString(source.extension().string())));
  } catch (const DataFileError& e) {
    dialogs_.showMessage(QString::fromStdString(e.what()));
  }
}

void TDataChartFrame::CsvExportClick() {
  const fs::path source = data_->FilePath();
  // Filter index 1 preselects the CSV entry, the second in the list.
  const std::string chosen =
      dialogs_.chooseSaveFile(QStringLiteral("Export data to CSV file"), DefaultCsvName(source).string(),
                              QStringLiteral("Excel Workbook (*.xlsx);;CSV file (*.csv)"), 1);
  if (chosen.empty()) return;
  try {
    ExportWindowCsv(source, chosen, AsRowRange(VisibleRows()), FHeader);
    dialogs_.showMessage(QStringLiteral("Export data to CSV file: OK"));
  } catch (const DataFileError& e) {
    dialogs_.showMessage(QString::fromStdString(e.what()));
  }
}

// Collects the chart's series, their active state and the visible time range, then runs the
// histogram dialog on them. The dialog lives on the stack, so showHistogram must not return before
// the dialog is finished with.
void TDataChartFrame::HistogramButtonClick() {
  const std::string path = data_->FilePath();
  CompassTiltQiDATGrafNr = HistogramKindCode(path, FRecorderType, IsHeartRateModel(FRecorderType));
  std::vector<HistogramSeries> list;
  for (int i = 0; i < SeriesCount(); ++i) {
    const SeriesPlottable* s = series_[static_cast<size_t>(i)];
    // The view is fetched when the dialog asks for it, not copied here. The captured pointer
    // requires the series to exist as long as the dialog does.
    list.push_back({s->name(), s->pen().color(), active_[static_cast<size_t>(i)], [s] { return s->View(); }});
  }
  const AxisRange range = GetRange(Axis::Bottom);
  THistogramDialog1 dialog(this);
  dialog.SetFormatSettings(settings_);
  // The zoom stack may be absent, which counts as not zoomed; otherwise a view index above 1 sets
  // the flag.
  dialog.Setup(path, std::move(list), zoomStack_ && zoomStack_->GetViewIndex() > 1, FDecimals, CompassTiltQiDATGrafNr,
               FRecorderType, range.min, range.max);
  dialogs_.showHistogram(dialog);
}

void TDataChartFrame::PrintChart() {
  dialogs_.runPrint([this](QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    printer.setFullPage(true);
    // The chart measures its texts in the screen's pixels: the page takes that resolution, so
    // the chart lays itself out for the printed area with its texts at their point size. The
    // page stays vector drawing whatever its resolution.
    printer.setResolution(chart_->logicalDpiX());
    // Print margins in percent of the page: left, top, right, bottom.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The chart gets 46 % of the width and 70 % of the height. Letter landscape at 96 dpi is 1056
    // by 816 pixels, so the drawing measures about 486 by 571. The resolution must be set before
    // the page is measured, because these are device pixels.
    const QRectF area(page.width() * 0.27, page.height() * 0.15, page.width() * (1 - 0.27 - 0.27),
                      page.height() * (1 - 0.15 - 0.15));
    QCPPainter painter(&printer);
    // toPainter draws from the origin, so the shift puts the chart inside the margins.
    painter.translate(area.topLeft());
    chart_->toPainter(&painter, qRound(area.width()), qRound(area.height()));
  });
  // Back to the window's own layout.
  chart_->replot(QCustomPlot::rpQueuedReplot);
}

// Exports the whole data set, not just the visible rows, into two sheets. DAT has one shared time
// column followed by a column per series, while XY gives each series its own pair of columns.
void TDataChartFrame::ExportExcelBtnClick() {
  fs::path suggested = data_->FilePath();
  suggested.replace_extension(".xlsx");
  const std::string chosen = dialogs_.chooseSaveFile(QStringLiteral("Export as Workbook"), suggested.string(),
                                                     QStringLiteral("Excel Workbook (*.xlsx)"), 0);
  if (chosen.empty()) return;
  TExcelWorkBook book;
  TExcelSheet& dat = book.CreateSheet("DAT");
  TExcelSheet& xy = book.CreateSheet("XY");
  dat.SetValue(std::string("Date & Time"), 0, 0);
  const auto x = data_->XValues();
  // Row 0 holds the headings. Series 2, for example, goes to column 3 of DAT and columns 4 and 5
  // of XY.
  for (int s = 0; s < SeriesCount(); ++s) {
    dat.SetValue(series_[static_cast<size_t>(s)]->name().toStdString(), 0, s + 1);
    xy.SetValue(std::string("X"), 0, 2 * s);
    xy.SetValue(std::string("Y"), 0, 2 * s + 1);
  }
  // Row by row, since a sheet is filled in ascending rows.
  for (int p = 0; p < data_->RowCount(); ++p) {
    // Sample p goes to row p + 1, below the headings, and the time is stored as a plain number of
    // days.
    dat.SetValue(x[static_cast<size_t>(p)], p + 1, 0);
    for (int s = 0; s < SeriesCount(); ++s) {
      xy.SetValue(x[static_cast<size_t>(p)], p + 1, 2 * s);
      // A null sample leaves its value cells unset in both sheets, but the time before it is
      // already written, so rows stay aligned across series.
      if (data_->IsNull(s, p)) continue;
      const double y = data_->YValues(s)[static_cast<size_t>(p)];
      dat.SetValue(y, p + 1, s + 1);
      xy.SetValue(y, p + 1, 2 * s + 1);
    }
  }
  // Nothing reaches the disk until SaveAs, after both sheets are complete.
  try {
    book.SaveAs(chosen);
    dialogs_.showMessage(inOwnWindow_ ? QStringLiteral("Export OK") : QStringLiteral("Export Data to WorkBook OK"));
  } catch (const DataFileError& e) {
    dialogs_.showMessage(QString::fromStdString(e.what()));
  }
}

}  // namespace velmora

namespace velmora {

// Hands over the path of the data file, not the chart's current window or zoom.
void TDataChartFrame::TZButtonClick() { OpenChartFileElsewhere(FilePath()); }

}  // namespace velmora
