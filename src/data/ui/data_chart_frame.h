#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "data/chart_data.h"
#include "data/chart_template.h"
#include "data/time_axis_steps.h"
#include "data/view_stack.h"
#include "data/window_statistics.h"

class QCustomPlot;
class QCPAxis;
class QCPItemLine;
class QCPItemText;
class QCPTextElement;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QRubberBand;
class QSplitter;
class QTableView;
class QToolBar;
class QToolButton;
class QMouseEvent;
class QPrinter;
class QWheelEvent;

namespace velmora {

class DataTableModel;
class TWindowedTable;
class TActiveSeriesListForm;
class TAxisSettingsDlg;
class TChartEditor;
class TGMTChartTemplates;
class THistogramDialog1;
class SeriesPlottable;
class TimeAxisTicker;

// The chart-and-table view of one data set: every series on its own vertical axis stacked on
// the right, a time axis labelled by the visible span, a cursor that snaps to the points of
// one series and follows the table, zoom with history, pan, wheel zoom and the statistics of
// the visible window. It owns the data set.
class TDataChartFrame : public QWidget, private ViewStackChart {
  Q_OBJECT
 public:
  enum class TableMode { Full, Partial, Hidden };

  TDataChartFrame(std::unique_ptr<ChartData> data, bool isHatFile, FormatSettings settings, QWidget* parent = nullptr);
  ~TDataChartFrame() override;

  // Run by the owner once the frame is placed: zoom history, axes, full table.
  void FormShow();
  void FormActivate();
  // Takes the rows appended to the data set since the last load.
  void LoadData2Series();
  void UpdateStatistics();
  void ZoomCalculations(double timeInterval);

  // Zoom and pan, as the mouse and the tool bar drive them.
  void ZoomToPixels(const QRect& rect);
  void UndoZoom();
  void ZoomOut();
  void ZoomIn();
  void WheelZoom(int delta);
  void ScrollBy(double days);
  void FitVerticalAxesToVisibleData();

  // Cursor and table.
  void SetCursorSeries(int series);
  int CursorSeries() const { return cursorSeries_; }
  void MoveCursorToX(double x);
  int CursorIndex() const { return cursorIndex_; }
  double CursorX() const;
  // The table's current row (0 = first data row); -1 when none.
  int CurrentTableRow() const;
  void SelectTableRow(int row);
  void SetTableMode(TableMode mode);
  TableMode GetTableMode() const { return tableMode_; }
  int TableWidth() const;
  // The table's column menu: one checked item per shown column; a click shows or hides it.
  QMenu* ColumnMenu() const { return columnPopup_; }

  // The grid menus.
  void VerticalGridItem(int tag);
  void HorizontalGridItem(int tag);
  void SetSeriesActive(int series, bool active);
  void SetPointMarkers(bool on);

  bool IsOnLineGraph = false;
  // Rows between vertical rescalings while an online measurement runs; the online window sets
  // it from its interval.
  uint16_t gChartRefreshEvery = 20;
  int StatSeriesNr = 0;
  std::string BottomAxisPreFix = "Measurement time:";

  QCustomPlot* DataChart() const { return chart_; }
  QCPAxis* BottomAxis() const;
  QCPAxis* CustomAxis(int index) const { return customAxes_.at(static_cast<size_t>(index)); }
  int CustomAxisCount() const override { return static_cast<int>(customAxes_.size()); }
  SeriesPlottable* Series(int index) const { return series_.at(static_cast<size_t>(index)); }
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  const TimeAxisStep& BottomStep() const;
  QString ChartTitle() const;
  // The pasteurisation box at the chart's top right; empty while it is off.
  QString PuAnnotationText() const;
  QString StatisticsCaption() const;
  QString MaxText() const;
  QString MinText() const;
  QString AverageText() const;
  QTableView* Table() const { return table_; }
  TWindowedTable* TablePanel() const { return tablePanel_; }
  DataTableModel* TableModel() const { return model_; }
  const TViewStack* ZoomStack() const { return zoomStack_.get(); }
  const ChartData& Data() const { return *data_; }
  bool ZoomOutEnabled() const;
  bool ZoomInEnabled() const;
  std::string FilePath() const { return data_->FilePath(); }
  // Re-lays the chart and draws it now.
  void Redraw();

  // File choosers and messages of the tool bar's commands; tests answer them without a dialog.
  struct Dialogs {
    // The chosen file, empty when cancelled; `filter` is the index of the filter selected first.
    std::function<std::string(const QString& caption, const std::string& suggested, const QString& filters, int filter)>
        chooseSaveFile;
    std::function<void(const QString& text)> showMessage;
    // Shows the filled histogram window (modal).
    std::function<void(THistogramDialog1& dialog)> showHistogram;
    // Runs the print preview; `render` draws on the printer chosen there.
    std::function<void(const std::function<void(QPrinter&)>& render)> runPrint;
    // The modal dialogs of the tool bar and of clicks on the chart; each answers the dialog's result.
    std::function<void(TGMTChartTemplates& dialog)> showTemplates;
    std::function<int(TActiveSeriesListForm& dialog)> showSeriesList;
    std::function<int(TAxisSettingsDlg& dialog)> showAxisSettings;
    std::function<int(TChartEditor& dialog)> showChartEditor;
    // An input box: the answer, or `value` itself when cancelled.
    std::function<QString(const QString& caption, const QString& prompt, const QString& value)> inputBox;
  };
  Dialogs& CommandDialogs() { return dialogs_; }
  // The window version shows no message after "Save Window Data".
  void SetInOwnWindow(bool own);

  // Tool bar commands.
  void SaveWindowDataClick();
  void CsvExportClick();
  void ExportExcelBtnClick();
  void HistogramButtonClick();
  // "Print Chart": the chart on a US Letter page through the print preview.
  void PrintChart();
  // Rows of series 0 inside the bottom axis range: first..last, first > last when none.
  std::pair<int, int> VisibleRows() const;
  // "Templates": the template dialog for this chart; the time-axis prefix may come back changed.
  void TemplatesButtonClick();
  // "Open file in Tessaro": the data set's file goes to the analysis application.
  void TZButtonClick();
  // The series list: series on and off at once, the table's columns and the cursor on OK.
  void SeriesBtnClick();
  // A click on the chart title or on an axis.
  void DataChartClickTitle();
  void DataChartClickAxis(QCPAxis* axis);
  // "Chart Edit": the chart editor.
  void EditBtnClick();
  bool IsSeriesActive(int series) const { return active_.at(static_cast<size_t>(series)); }

  // The chart's appearance without its data, and a look taken over: series and axes by index,
  // the data untouched.
  ChartLook TemplateLook() const;
  void ApplyLook(const ChartLook& look);

  // How an axis is scaled: automatic, or with a fixed end or both. Fitting keeps fixed ends.
  struct AxisScale {
    bool automatic = true, autoMin = true, autoMax = true;
    double min = 0, max = 1;
  };
  AxisScale ScaleOf(const QCPAxis* axis) const;
  void SetScale(QCPAxis* axis, const AxisScale& scale);
  // Chart title, line 0, as the title click and the editor change it.
  QString TitleLine0() const;
  void SetTitleLine0(const QString& text);
  void SetChartTitle(const QString& text);
  // Points per page; below 1 all points on one page (the row navigator and cursor work).
  int MaxPointsPerPage() const { return maxPointsPerPage_; }
  void SetMaxPointsPerPage(int points);
  int Page() const { return page_; }
  int PageCount() const;
  void ShowPage(int page);
  bool RowNavigatorEnabled() const;

 signals:
  void PrintRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A right click outside the table opens no menu, not even the host window's.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FollowMouseFocus(QWidget& watched, const QEvent& event);
  void ShowPuAnnotation();
  // ViewStackChart
  AxisRange GetRange(Axis axis) const override;
  void SetRange(Axis axis, AxisRange range) override;
  AxisRange GetCustomRange(int index) const override;
  void SetCustomRange(int index, AxisRange range) override;

  void BuildLayout();
  void BuildToolBar();
  void AddCommandButtons();
  void AddDialogCommands(
      const std::function<QAction*(const char*, const QString&, const QString&, void (TDataChartFrame::*)())>& add);
  void CreateSeries();
  void CreateAxes();
  void SetupSeries();
  void InitColumnWidths();
  // The width a column takes when shown: wide enough for its caption and its texts.
  int ColumnTextWidth(int column) const;
  void ShowTableColumn(int column);
  void GrowColumnsToRows(int from, int to);
  void ColumnPopPopup();
  void ColumnPopItemClick(int column, bool shown);
  void ArrangeCustomAxes();
  void DataChartBeforeDrawAxes();
  void DataChartAfterDraw();
  void UpdateZoomButtons();
  void RecentreCursor();
  void AfterScroll();
  void CursorMoved(bool fromTable);
  void PlaceCursor(int index);
  void TableRowSelected(int row);
  void RescaleBottomToData();
  void RescaleVerticalToData();
  void FitTablePanel();
  void ApplyTableWidth(int width);

  void ChartMousePress(QMouseEvent* event);
  void ChartMouseMove(QMouseEvent* event);
  void ChartMouseRelease(QMouseEvent* event);
  void ChartWheel(QWheelEvent* event);

  std::unique_ptr<ChartData> data_;
  bool isHatFile_ = false;
  FormatSettings settings_;
  std::vector<std::vector<uint8_t>> nulls_;
  int loadedRows_ = 0;

  QToolBar* toolBar_ = nullptr;
  QCustomPlot* chart_ = nullptr;
  QCPTextElement* title_ = nullptr;
  QCPItemText* puBox_ = nullptr;
  TimeAxisTicker* ticker_ = nullptr;
  QCPItemLine* cursor_ = nullptr;
  QSplitter* splitter_ = nullptr;
  TWindowedTable* tablePanel_ = nullptr;
  QTableView* table_ = nullptr;
  DataTableModel* model_ = nullptr;
  QGroupBox* statistics_ = nullptr;
  QLabel* maxLabel_ = nullptr;
  QLabel* minLabel_ = nullptr;
  QLabel* aveLabel_ = nullptr;
  QRubberBand* rubberBand_ = nullptr;
  QMenu* verticalPopup_ = nullptr;
  QMenu* horizontalPopup_ = nullptr;
  QMenu* columnPopup_ = nullptr;
  QToolButton* horizGridBtn_ = nullptr;
  QToolButton* vertGridBtn_ = nullptr;
  QAction* pointsBtn_ = nullptr;
  QAction* zoomOutBtn_ = nullptr;
  QAction* zoomInBtn_ = nullptr;
  QAction* tableFullBtn_ = nullptr;
  QAction* tableUserBtn_ = nullptr;
  QAction* tableHideBtn_ = nullptr;

  std::vector<SeriesPlottable*> series_;
  std::vector<QCPAxis*> customAxes_;
  std::vector<bool> active_;
  std::vector<std::string> FHeader;
  std::vector<int> FDecimals;
  std::vector<int> FColumnWitdh;
  int FRecorderType = 0;
  int CompassTiltQiDATGrafNr = 0;
  bool FVerticalGridAuto = true;
  std::unique_ptr<TViewStack> zoomStack_;
  Dialogs dialogs_;
  bool inOwnWindow_ = false;
  std::map<const QCPAxis*, AxisScale> scales_;
  int maxPointsPerPage_ = 0;
  int page_ = 1;
  QWidget* rowNavigator_ = nullptr;
  QWidget* pageNavigator_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  void BuildPageNavigator();
  void ApplyFixedEnds(QCPAxis* axis);
  QAction* csvExportBtn_ = nullptr;

  int cursorSeries_ = 0;
  int cursorIndex_ = -1;
  bool cursorOn_ = true;
  bool syncing_ = false;
  bool bottomAuto_ = true;
  bool verticalAuto_ = true;
  // Set by an undo-zoom of an online chart; the next load refits its vertical axes.
  bool gRefitVerticalAxes = false;
  TableMode tableMode_ = TableMode::Partial;
  int userTableWidth_ = 0;

  enum class Drag { None, Cursor, Zoom, Pan };
  Drag drag_ = Drag::None;
  QPoint dragStart_;
  double panStartMin_ = 0, panStartMax_ = 0;
};

}  // namespace velmora
