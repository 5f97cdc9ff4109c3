/*
 * Draws the series of one data set over time beside a table of the same rows, and keeps the
 * chart's cursor and the table's current row on the same record. The constructor builds the
 * widgets and fills series, axes and columns; FormShow later adds the zoom history and fits table
 * and axes once the window is laid out. Incoming rows go through LoadData2Series, which hands the
 * series fresh views and rescales only the axes still marked automatic by bottomAuto_ and
 * verticalAuto_; zooming and panning clear those marks. Handlers change ranges or the cursor index
 * and then ask for a replot, whose before and after signals bring the axis title, grid step,
 * cursor line, zoom buttons and statistics up to date.
 */
#include "data/ui/data_chart_frame.h"

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QRubberBand>
#include <QSplitter>
#include <QTableView>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>

#include "core/date_time_text.h"
#include "data/ui/data_table_model.h"
#include "data/ui/windowed_table.h"
#include "data/ui/series_plottable.h"
#include "data/ui/time_axis_ticker.h"

namespace velmora {
namespace {

constexpr int kAxisGap = 20;          // between two stacked axes
constexpr int kFirstAxisOffset = 10;  // from the plot's right edge to the first axis
constexpr int kAxisEndOffset = 5;     // pixels left free above and below the data
constexpr int kCursorGrab = 5;        // pixels either side of the cursor that grab it
constexpr int kClickSlack = 4;        // a drag shorter than this is a click
// The share of the time window added or cut at each of its two ends per wheel event.
constexpr double kWheelStep = 0.15;
constexpr int kStatisticsLabelWidth = 200;

const QColor kCursorColor(0, 0, 128);  // navy

void StyleAxis(QCPAxis* axis, const QColor& color) {
  QPen pen(color);
  axis->setBasePen(pen);
  axis->setTickPen(pen);
  axis->setSubTickPen(pen);
  axis->setLabelColor(color);
  axis->setTickLabelColor(color);
  // Width 0 gives a cosmetic pen, which stays one pixel wide at any scale.
  QPen grid(color, 0, Qt::DotLine);
  axis->grid()->setPen(grid);
}

// The chart bar's buttons: two pixels less on each side than the desktop style gives them, so
// that every command stands on the bar at a 1366 px screen's width.
class CompactToolButtonStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    // The width never falls below that of the contents: for contents of 30 a styled width of 38
    // becomes 34, while 32 becomes 30 and not 28.
    if (type == CT_ToolButton) s.rwidth() = std::max(size.width(), s.width() - 4);
    return s;
  }
};

}  // namespace

// The order of the calls matters. The series must exist before they are loaded, the axes before
// SetupSeries places series on them, and FHeader and FDecimals need their size before it writes to
// them. The column widths are measured after that, because they need the decimals, and the
// vertical scaling runs last because it looks for the series on each custom axis.
TDataChartFrame::TDataChartFrame(std::unique_ptr<ChartData> data, bool isHatFile, FormatSettings settings,
                                 QWidget* parent)
    : QWidget(parent), data_(std::move(data)), isHatFile_(isHatFile), settings_(std::move(settings)) {
  BuildLayout();
  CreateSeries();
  LoadData2Series();
  const int columns = data_->SeriesCount();
  FHeader.resize(static_cast<size_t>(columns));
  FDecimals.resize(static_cast<size_t>(columns));
  CreateAxes();
  title_->setText(QString::fromStdString(data_->ChartCaption() + "\n" + data_->ChartSubTitle()));
  SetupSeries();
  ShowPuAnnotation();
  FRecorderType = data_->RecorderType();
  // Only the low byte of the setting is kept: 0x0103 gives 3.
  CompassTiltQiDATGrafNr = data_->HistogramSetting() & 0xFF;
  IsOnLineGraph = false;
  FColumnWitdh.assign(static_cast<size_t>(columns), 0);
  InitColumnWidths();
  RescaleBottomToData();
  RescaleVerticalToData();
  // The first load takes an empty chart's cursor along to the last row; a new chart starts on the
  // first row instead.
  if (data_->RowCount() > 0) PlaceCursor(0);
}

TDataChartFrame::~TDataChartFrame() {
  // The zoom history was given this frame as its chart, and its range accessors go through chart_,
  // so it is dropped while the plot still exists.
  zoomStack_.reset();
  // The chart and table read the data set; they go before it.
  delete chart_;
  chart_ = nullptr;
  // The table and the model are child objects, deleted only by the base class destructor, after
  // the members of this class are gone. Taking the model off the table here keeps the table from
  // asking it for rows in between.
  tablePanel_->SetModel(nullptr);
}

void TDataChartFrame::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  toolBar_ = new QToolBar(this);
  // Every command stands on the bar at a 1366 px screen's width: no grip (the bar does not move
  // anyway), no room between the buttons beyond their own.
  toolBar_->setMovable(false);
  toolBar_->layout()->setSpacing(0);
  toolBar_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar_);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  // The table panel is never collapsed by the splitter; with its minimum width of 1 it can still
  // shrink to a single pixel, which is what the hidden mode uses.
  splitter_->setChildrenCollapsible(false);
  chart_ = new QCustomPlot(splitter_);
  chart_->setMinimumWidth(20);
  chart_->setNoAntialiasingOnDrag(true);
  chart_->setPlottingHint(QCP::phFastPolylines, true);
  chart_->setPlottingHint(QCP::phCacheLabels, true);
  // The plot's own dragging, zooming and selecting stay off, because the mouse handlers of this
  // frame do that work and would otherwise compete with them.
  chart_->setInteractions(QCP::Interactions());
  // The new row pushes the axis rectangle down to row 1 and leaves row 0 free for the title.
  chart_->plotLayout()->insertRow(0);
  title_ = new QCPTextElement(chart_, QString(), QFont(QStringLiteral("Times New Roman"), 11));
  chart_->plotLayout()->addElement(0, 0, title_);
  chart_->axisRect()->setAutoMargins(QCP::msAll);
  chart_->xAxis->setLabel(QStringLiteral("Time"));
  // The axis owns the ticker through the shared pointer set below; ticker_ is a plain pointer that
  // stays valid only as long as the axis keeps this ticker.
  ticker_ = new TimeAxisTicker(settings_, *chart_->xAxis);
  chart_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(ticker_));
  chart_->xAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
  chart_->xAxis->grid()->setVisible(true);
  // CreateSeries puts the series on this hidden axis first, and SetupSeries then moves them to
  // their custom axes.
  chart_->yAxis->setVisible(false);
  chart_->yAxis->setRange(0, 1);
  chart_->yAxis->grid()->setVisible(false);
  chart_->yAxis2->setVisible(false);
  chart_->yAxis2->setOffset(kFirstAxisOffset);
  chart_->xAxis2->setVisible(false);
  chart_->installEventFilter(this);
  connect(title_, &QCPTextElement::clicked, this, [this] { DataChartClickTitle(); });
  connect(chart_, &QCustomPlot::axisClick, this, [this](QCPAxis* axis) { DataChartClickAxis(axis); });
  // Both handlers belong to each replot: what the first one sets, such as the tick step and the
  // cursor line, is drawn in the same pass, and the second one sees the ranges that were drawn.
  connect(chart_, &QCustomPlot::beforeReplot, this, [this] { DataChartBeforeDrawAxes(); });
  connect(chart_, &QCustomPlot::afterReplot, this, [this] { DataChartAfterDraw(); });
  connect(chart_, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) { ChartMousePress(e); });
  connect(chart_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { ChartMouseMove(e); });
  connect(chart_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) { ChartMouseRelease(e); });
  rubberBand_ = new QRubberBand(QRubberBand::Rectangle, chart_);

  cursor_ = new QCPItemLine(chart_);
  cursor_->setPen(QPen(kCursorColor));
  cursor_->start->setType(QCPItemPosition::ptPlotCoords);
  cursor_->end->setType(QCPItemPosition::ptPlotCoords);
  // The time is a plot coordinate but the height is a share of the axis rectangle, so the line
  // from 0 to 1 spans the full height whatever the vertical ranges are.
  cursor_->start->setTypeY(QCPItemPosition::ptAxisRectRatio);
  cursor_->end->setTypeY(QCPItemPosition::ptAxisRectRatio);
  cursor_->setVisible(false);

  tablePanel_ = new TWindowedTable(splitter_);
  tablePanel_->setMinimumWidth(1);
  table_ = tablePanel_->View();
  table_->installEventFilter(this);
  table_->setMinimumWidth(1);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(22);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A column is hidden by giving it width 0, and the menu, TableWidth and GrowColumnsToRows read
  // that width as the hidden state. A larger minimum would break this.
  table_->horizontalHeader()->setMinimumSectionSize(0);
  table_->horizontalHeader()->setStretchLastSection(false);
  table_->setWordWrap(false);
  model_ = new DataTableModel(*data_, settings_, this);
  tablePanel_->SetModel(model_);
  // CursorMoved sets syncing_ while it moves the table itself, so only a row chosen in the table
  // or through SelectTableRow reaches TableRowSelected.
  connect(tablePanel_, &TWindowedTable::CurrentRowChanged, this, [this](int row) {
    if (!syncing_) TableRowSelected(row);
  });
  // The column menu opens on the rows and on the captions; the frame keeps every other right click.
  columnPopup_ = new QMenu(this);
  columnPopup_->setObjectName(QStringLiteral("ColumnPop"));
  connect(columnPopup_, &QMenu::aboutToShow, this, [this] { ColumnPopPopup(); });
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { columnPopup_->popup(table_->viewport()->mapToGlobal(at)); });
  QHeaderView* captions = table_->horizontalHeader();
  captions->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(captions, &QWidget::customContextMenuRequested, this,
          [this, captions](const QPoint& at) { columnPopup_->popup(captions->viewport()->mapToGlobal(at)); });
  // Both widgets are children of the splitter already; adding them in this order puts the chart at
  // index 0 and the table at index 1. The stretch factors go by index, so they have to follow.
  // With 1 and 0 the chart takes the extra room when the window grows.
  splitter_->addWidget(chart_);
  splitter_->addWidget(tablePanel_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  // The signal comes from a drag of the handle and not from setSizes, so the other table modes do
  // not end up here. The dragged width is remembered for the partial mode, capped at what the
  // columns need, and FitTablePanel takes back any room beyond that.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    tableMode_ = TableMode::Partial;
    userTableWidth_ = std::min(tablePanel_->width(), TableWidth());
    FitTablePanel();
    tableFullBtn_->setEnabled(true);
    tableUserBtn_->setEnabled(false);
    tableHideBtn_->setEnabled(true);
  });
  layout->addWidget(splitter_, 1);

  statistics_ = new QGroupBox(QStringLiteral("Statistics"), this);
  statistics_->setToolTip(QStringLiteral("Click on Chart Series to see statistics"));
  auto* stats = new QHBoxLayout(statistics_);
  stats->setContentsMargins(6, 2, 6, 2);
  maxLabel_ = new QLabel(QStringLiteral("Max:"), statistics_);
  minLabel_ = new QLabel(QStringLiteral("Min:"), statistics_);
  aveLabel_ = new QLabel(QStringLiteral("Average"), statistics_);
  // 200 pixels apart where the window has room; down to their texts where it has not, so that
  // two charts tiled side by side still fit the screen.
  for (QLabel* label : {maxLabel_, minLabel_, aveLabel_}) {
    label->setMaximumWidth(kStatisticsLabelWidth);
    stats->addWidget(label, 1);
  }
  stats->addStretch(1);
  rowNavigator_ = new QWidget(statistics_);
  rowNavigator_->setObjectName(QStringLiteral("GridNavigator"));
  auto* rows = new QHBoxLayout(rowNavigator_);
  rows->setContentsMargins(0, 0, 0, 0);
  stats->addWidget(rowNavigator_);
  auto navigation = [&](const QString& text, const QString& hint, auto step) {
    auto* button = new QToolButton(rowNavigator_);
    button->setText(text);
    button->setToolTip(hint);
    connect(button, &QToolButton::clicked, this, step);
    rows->addWidget(button);
  };
  navigation(QStringLiteral("|<"), QStringLiteral("First record"), [this] { SelectTableRow(0); });
  navigation(QStringLiteral("<"), QStringLiteral("Prior record"), [this] {
    if (CurrentTableRow() > 0) SelectTableRow(CurrentTableRow() - 1);
  });
  navigation(QStringLiteral(">"), QStringLiteral("Next record"), [this] {
    if (CurrentTableRow() < model_->TotalRows() - 1) SelectTableRow(CurrentTableRow() + 1);
  });
  navigation(QStringLiteral(">|"), QStringLiteral("Last record"), [this] { SelectTableRow(model_->TotalRows() - 1); });
  layout->addWidget(statistics_);
  BuildToolBar();
  // This has to wait for BuildToolBar, since findChildren sees only buttons that exist. setStyle
  // does not take ownership, so the style gets this frame as its parent, and the extension button
  // that the tool bar makes for itself is left as it is.
  auto* compact = new CompactToolButtonStyle;
  compact->setParent(this);
  for (QToolButton* b : toolBar_->findChildren<QToolButton*>())
    if (b->objectName() != QLatin1String("qt_toolbar_ext_button")) b->setStyle(compact);
}

void TDataChartFrame::BuildToolBar() {
  auto addButton = [&](const QString& text, const QString& hint, auto slot) {
    QAction* action = toolBar_->addAction(text);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };

  horizontalPopup_ = new QMenu(this);
  connect(horizontalPopup_, &QMenu::aboutToShow, this, [this] {
    // The menu is filled anew each time it opens, so it lists the series active at that moment
    // under their current names.
    horizontalPopup_->clear();
    auto item = [&](const QString& text, int tag, bool checked) {
      QAction* a = horizontalPopup_->addAction(text);
      a->setCheckable(true);
      a->setChecked(checked);
      connect(a, &QAction::triggered, this, [this, tag] { HorizontalGridItem(tag); });
    };
    // Tag 0 switches the grid off and tag i + 1 stands for series i, so series 2 carries tag 3;
    // HorizontalGridItem takes the 1 off again.
    item(QStringLiteral("Off"), 0, StatSeriesNr == -1);
    for (int i = 0; i < SeriesCount(); ++i)
      if (active_[static_cast<size_t>(i)]) item(series_[static_cast<size_t>(i)]->name(), i + 1, i == StatSeriesNr);
  });
  horizGridBtn_ = new QToolButton(toolBar_);
  horizGridBtn_->setText(QStringLiteral("H-Grid"));
  horizGridBtn_->setToolTip(QStringLiteral("Horizontal Gridlines"));
  horizGridBtn_->setCheckable(true);
  horizGridBtn_->setChecked(true);
  // With InstantPopup a press opens the menu and does not toggle the button, so its checked look
  // changes only when a handler sets it to show whether the grid is on.
  horizGridBtn_->setPopupMode(QToolButton::InstantPopup);
  horizGridBtn_->setMenu(horizontalPopup_);
  toolBar_->addWidget(horizGridBtn_);

  verticalPopup_ = new QMenu(this);
  // An action group is exclusive by default, so choosing one entry unchecks the one before; the
  // group starts on tag 6.
  auto* verticalGroup = new QActionGroup(verticalPopup_);
  const std::pair<const char*, int> verticalItems[] = {{"Off", 0}, {"Auto", 6}, {"Minute", 1}, {"Hour", 2},
                                                       {"Day", 3}, {"Week", 4}, {"Month", 5},  {"Year", 7}};
  for (auto [text, tag] : verticalItems) {
    QAction* a = verticalPopup_->addAction(QString::fromLatin1(text));
    a->setCheckable(true);
    a->setChecked(tag == 6);
    verticalGroup->addAction(a);
    // A lambda cannot portably capture a structured binding before C++20, so the tag is copied
    // into a variable of the lambda's own.
    connect(a, &QAction::triggered, this, [this, tag = tag] { VerticalGridItem(tag); });
  }
  vertGridBtn_ = new QToolButton(toolBar_);
  vertGridBtn_->setText(QStringLiteral("V-Grid"));
  vertGridBtn_->setToolTip(QStringLiteral("Vertical Gridlines"));
  vertGridBtn_->setCheckable(true);
  vertGridBtn_->setChecked(true);
  vertGridBtn_->setPopupMode(QToolButton::InstantPopup);
  vertGridBtn_->setMenu(verticalPopup_);
  toolBar_->addWidget(vertGridBtn_);

  pointsBtn_ = addButton(QStringLiteral("Points"), QStringLiteral("Data Point Marker"),
                         [this](bool on) { SetPointMarkers(on); });
  pointsBtn_->setCheckable(true);
  AddCommandButtons();
  BuildPageNavigator();
  QAction* print = addButton(QStringLiteral("Print"), QStringLiteral("Print Chart"), [this] { emit PrintRequested(); });
  print->setObjectName(QStringLiteral("PrintBtn"));
  toolBar_->addSeparator();
  zoomOutBtn_ = addButton(QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), [this] { ZoomOut(); });
  zoomInBtn_ = addButton(QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), [this] { ZoomIn(); });
  // Fits the vertical axes only; the time window stays as it is.
  addButton(QStringLiteral("Fit"), QString(), [this] {
    FitVerticalAxesToVisibleData();
    ArrangeCustomAxes();
    Redraw();
  });
  addButton(QStringLiteral("Reset Zoom"), QStringLiteral("Reset Zoom"), [this] { UndoZoom(); });
  // There is no zoom history until FormShow creates one, and UpdateZoomButtons sets both buttons
  // after each draw from then on.
  zoomOutBtn_->setEnabled(false);
  zoomInBtn_->setEnabled(false);
  toolBar_->addSeparator();
  tableFullBtn_ = addButton(QStringLiteral("Full"), QStringLiteral("Display table completely"),
                            [this] { SetTableMode(TableMode::Full); });
  tableUserBtn_ = addButton(QStringLiteral("Partial"), QStringLiteral("Partial table display"),
                            [this] { SetTableMode(TableMode::Partial); });
  tableHideBtn_ =
      addButton(QStringLiteral("Hide"), QStringLiteral("Hide table"), [this] { SetTableMode(TableMode::Hidden); });
  tableUserBtn_->setEnabled(false);
}

// --- series and axes ---------------------------------------------------------------------

void TDataChartFrame::CreateSeries() {
  const int count = data_->SeriesCount();
  // One list of null marks per series; it stays empty for a series whose marks are read directly
  // from the data set.
  nulls_.assign(static_cast<size_t>(count), {});
  for (int i = 0; i < count; ++i) {
    // The plot owns a plottable built on its axes, so series_ holds plain pointers that end with
    // chart_.
    auto* s = new SeriesPlottable(chart_->xAxis, chart_->yAxis);
    series_.push_back(s);
    active_.push_back(true);
  }
  cursorSeries_ = 0;
}

void TDataChartFrame::CreateAxes() {
  // The axes are stored in the data set's order, so customAxes_[k] is axis k, the number by which
  // SetupSeries looks them up.
  for (int k = 0; k < data_->AxisCount(); ++k) {
    const ChartAxisInfo info = data_->Axis(k);
    QCPAxis* axis = chart_->axisRect()->addAxis(QCPAxis::atRight);
    axis->setLabel(QString::fromStdString(info.caption));
    StyleAxis(axis, ToQColor(info.color));
    axis->grid()->setVisible(false);
    // Only the drawing direction flips; the range itself still runs from its lower to its upper
    // value, so the scaling code needs no case for inverted axes.
    axis->setRangeReversed(info.inverted);
    axis->setPadding(kAxisGap / 2);
    axis->setLabelPadding(2);
    customAxes_.push_back(axis);
  }
}

// The pasteurisation results of the data set in a box at the chart's top right, on only while
// the data set carries them. The maximum CO2 line stands as the data set gives it.
void TDataChartFrame::ShowPuAnnotation() {
  const ChartPuSettings pu = data_->PuSettings();
  if (!pu.active) return;
  puBox_ = new QCPItemText(chart_);
  puBox_->setClipToAxisRect(false);
  // The ratio 1, 0 is the top right corner of the axis rectangle. The alignment pins the box's own
  // top right corner there, so the box stays put at every zoom.
  puBox_->position->setType(QCPItemPosition::ptAxisRectRatio);
  puBox_->position->setCoords(1, 0);
  puBox_->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
  puBox_->setTextAlignment(Qt::AlignLeft);
  puBox_->setPadding(QMargins(6, 4, 6, 4));
  puBox_->setPen(QPen(Qt::black));
  puBox_->setBrush(QBrush(Qt::white));
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  puBox_->setText(QStringLiteral("Reference temperature  (°C): ") + q(pu.tempLimit) +
                  QStringLiteral("\nPasteurisation results (PU): ") + q(pu.pu) +
                  QStringLiteral("\nPasteurisation time   (min): ") + q(pu.puTime) + QStringLiteral("\n") +
                  q(pu.maxCo2));
}

QString TDataChartFrame::PuAnnotationText() const { return puBox_ ? puBox_->text() : QString(); }

void TDataChartFrame::SetupSeries() {
  for (int i = 0; i < SeriesCount(); ++i) {
    const ChartSeriesInfo info = data_->Series(i);
    SeriesPlottable* s = series_[static_cast<size_t>(i)];
    s->setName(QString::fromStdString(info.caption));
    s->setPen(QPen(ToQColor(info.color)));
    // A series whose axis number fits no custom axis stays on the hidden left axis, with its range
    // of 0 to 1, and takes no part in the vertical scaling, which walks the custom axes only.
    if (info.axis >= 0 && info.axis < CustomAxisCount()) s->setValueAxis(customAxes_[static_cast<size_t>(info.axis)]);
    FHeader[static_cast<size_t>(i)] = info.columnCaption;
    // Only the low byte counts as the number of decimals: 0x0102 gives 2.
    FDecimals[static_cast<size_t>(i)] = info.decimals & 0xFF;
  }
}

void TDataChartFrame::ArrangeCustomAxes() {
  // An axis draws labels only while a shown series stands on it; the others leave no gap.
  for (QCPAxis* axis : customAxes_) {
    bool used = false;
    for (int i = 0; i < SeriesCount(); ++i)
      used = used || (active_[static_cast<size_t>(i)] && series_[static_cast<size_t>(i)]->valueAxis() == axis);
    axis->setVisible(used);
  }
}

// --- loading -----------------------------------------------------------------------------

void TDataChartFrame::LoadData2Series() {
  if (series_.empty()) return;
  // Read before SetView replaces the view, because the cursor test further down compares against
  // the count from before this load.
  const int oldCount = series_[0]->View().count;
  const int rows = data_->RowCount();
  // Spans own nothing, so growing the data set may leave the old ones pointing at freed memory.
  // That is why every load gives each series a new view, even if only one row was added.
  const std::span<const double> x = rows > 0 ? data_->XValues() : std::span<const double>();
  for (int i = 0; i < SeriesCount(); ++i) {
    const std::span<const double> y = rows > 0 ? data_->YValues(i) : std::span<const double>();
    // The data set's own marks are read where they are; a copy is kept only of marks it
    // answers one by one.
    if (const std::span<const uint8_t> own = rows > 0 ? data_->NullMarks(i) : std::span<const uint8_t>();
        own.size() >= static_cast<size_t>(rows) && rows > 0) {
      // Swapping with an empty vector gives the memory back, which clear() would not do.
      std::vector<uint8_t>().swap(nulls_[static_cast<size_t>(i)]);
      series_[static_cast<size_t>(i)]->SetView({x, y, own, rows});
      continue;
    }
    auto& marks = nulls_[static_cast<size_t>(i)];
    // Null marks are only added: rows loaded before keep theirs.
    const int from = std::min(loadedRows_, std::min(rows, static_cast<int>(marks.size())));
    marks.resize(static_cast<size_t>(rows), 0);
    if (rows > from) data_->CopyNullMarks(i, from, rows, marks.data() + from);
    // The view points into marks, so it is set after the resize, which may move the vector's
    // memory. The vector must not change until the next load replaces the view.
    series_[static_cast<size_t>(i)]->SetView({x, y, marks, rows});
  }
  // The old count is kept so that GrowColumnsToRows measures only the rows added since.
  const int before = loadedRows_;
  loadedRows_ = rows;
  model_->Reload();
  GrowColumnsToRows(before, rows);
  tablePanel_->Reloaded();
  if (bottomAuto_) RescaleBottomToData();
  if (verticalAuto_) RescaleVerticalToData();
  // The cursor follows incoming rows while it stands on the last point; an empty chart's cursor
  // stands on none, so the first rows take it along too.
  if (cursorIndex_ == oldCount - 1 && rows > oldCount) PlaceCursor(rows - 1);
  ArrangeCustomAxes();
  // Only a chart window of its own (the online view) refits as rows arrive.
  if (IsOnLineGraph) {
    // The refit depends on the exact row count: with a gChartRefreshEvery of 50 it happens at 3,
    // 10, 50, 100 and so on, and a load that goes from 9 straight to 11 rows passes over the one
    // at 10. The test for a positive value also prevents a division by zero.
    if (data_->OnlineMeasurementRuns() &&
        (rows == 3 || rows == 10 || (gChartRefreshEvery > 0 && rows % gChartRefreshEvery == 0)))
      FitVerticalAxesToVisibleData();
    // UndoZoom sets this flag on an online chart; it asks for one refit and is used up here.
    if (gRefitVerticalAxes) {
      FitVerticalAxesToVisibleData();
      gRefitVerticalAxes = false;
    }
  }
  // The columns may have grown during this load, so the full table needs its panel width set
  // again.
  if (tableMode_ == TableMode::Full) ApplyTableWidth(TableWidth());
  // Queued replots are merged, so several loads in one pass of the event loop draw the chart once.
  if (isVisible()) chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TDataChartFrame::RescaleBottomToData() {
  bool found = false;
  if (series_.empty()) return;
  const QCPRange r = series_[0]->getKeyRange(found);
  // Time is counted in days, so 1.0 / 86400 is one second: a single point gets a window one second
  // wide instead of an empty one.
  if (found) chart_->xAxis->setRange(r.lower, r.upper > r.lower ? r.upper : r.lower + 1.0 / 86400);
  // While paging is on, the page shown decides the window, so it comes after the full range.
  if (maxPointsPerPage_ > 0) ShowPage(page_);
  ApplyFixedEnds(chart_->xAxis);
}

void TDataChartFrame::RescaleVerticalToData() {
  // Takes the whole data of each axis, hidden series included, whereas
  // FitVerticalAxesToVisibleData looks only at active series inside the time window. An axis whose
  // series have no values keeps its range.
  for (QCPAxis* axis : customAxes_) {
    bool any = false;
    QCPRange total;
    for (SeriesPlottable* s : series_) {
      if (s->valueAxis() != axis) continue;
      bool found = false;
      const QCPRange r = s->getValueRange(found);
      if (!found) continue;
      total = any ? QCPRange(std::min(total.lower, r.lower), std::max(total.upper, r.upper)) : r;
      any = true;
    }
    if (any) {
      // The pad is kAxisEndOffset pixels turned into axis units: values from 0 to 100 on a height
      // of 500 pixels give 1, so the axis runs from -1 to 101. The lower bound of 50 keeps the pad
      // moderate while the plot has no real height yet.
      const double pad = std::max(total.size(), 1e-9) * kAxisEndOffset / std::max(50, chart_->axisRect()->height());
      // A flat line has no height to scale to, so it gets one unit on each side.
      if (total.size() == 0) total = QCPRange(total.lower - 1, total.upper + 1);
      axis->setRange(total.lower - pad, total.upper + pad);
    }
    ApplyFixedEnds(axis);
  }
}

void TDataChartFrame::FitVerticalAxesToVisibleData() {
  // Only the ranges change here, not verticalAuto_: while that mark is set, the next load first
  // scales to the whole data again.
  const QCPRange window = chart_->xAxis->range();
  for (QCPAxis* axis : customAxes_) {
    bool any = false;
    QCPRange total;
    for (int i = 0; i < SeriesCount(); ++i) {
      SeriesPlottable* s = series_[static_cast<size_t>(i)];
      // Hidden series are left out, so switching off a series with large values lets the others on
      // its axis use the height at the next fit.
      if (s->valueAxis() != axis || !active_[static_cast<size_t>(i)]) continue;
      const RangeExtremes e = WindowExtremes(s->View(), s->Summary(), window.lower, window.upper);
      if (e.count == 0) continue;
      total = any ? QCPRange(std::min(total.lower, e.min), std::max(total.upper, e.max)) : QCPRange(e.min, e.max);
      any = true;
    }
    if (any) {
      // The flat case is widened before the pad is taken: a constant 20 becomes 19 to 21, and on a
      // height of 500 pixels the pad of 0.02 makes it 18.98 to 21.02.
      if (total.size() == 0) total = QCPRange(total.lower - 1, total.upper + 1);
      const double pad = total.size() * kAxisEndOffset / std::max(50, chart_->axisRect()->height());
      axis->setRange(total.lower - pad, total.upper + pad);
    }
    ApplyFixedEnds(axis);
  }
}

// --- showing and drawing -----------------------------------------------------------------

void TDataChartFrame::FormShow() {
  bottomAuto_ = true;
  // Each showing starts a new history. Before the first one zoomStack_ is null, which is why the
  // zoom methods test it.
  zoomStack_ = std::make_unique<TViewStack>(static_cast<ViewStackChart&>(*this));
  // The partial mode starts with at least 200 pixels, even if the panel has not been given its
  // width yet.
  userTableWidth_ = std::max(tablePanel_->width(), 200);
  ArrangeCustomAxes();
  if (!customAxes_.empty()) {
    // The first axis shows its grid from the start, in the colour of series 0, which matches the
    // checked look of the grid button.
    customAxes_[0]->grid()->setVisible(true);
    if (!series_.empty()) customAxes_[0]->grid()->setPen(QPen(series_[0]->pen().color(), 0, Qt::DotLine));
  }
  // After the window is laid out: full table, fitted axes.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The splitter has its real width only after the layout has run, and this call is queued
        // to wait for that. With this frame as its receiver, the call is dropped if the frame is
        // destroyed first.
        SetTableMode(TableMode::Full);
        ArrangeCustomAxes();
        FitVerticalAxesToVisibleData();
        Redraw();
      },
      Qt::QueuedConnection);
}

void TDataChartFrame::FormActivate() { chart_->replot(QCustomPlot::rpQueuedReplot); }

// Paints at once, so the after-draw handler has already updated buttons and statistics when this
// returns, unlike the queued replots used for cursor moves and incoming rows.
void TDataChartFrame::Redraw() { chart_->replot(QCustomPlot::rpImmediateRefresh); }

void TDataChartFrame::DataChartBeforeDrawAxes() {
  const QCPRange r = chart_->xAxis->range();
  const std::string from = FormatDateTime("ddddd", r.lower, settings_);
  const std::string to = FormatDateTime("ddddd", r.upper, settings_);
  chart_->xAxis->setLabel(QString::fromStdString(BottomAxisTitle(BottomAxisPreFix, from, to)));
  // The tick step has to be chosen here, before the plot works out the ticks for this drawing.
  ZoomCalculations(r.size());
  // The line is drawn only while the chart is not split into pages and the cursor stands on a
  // point. Its place is derived afresh from cursorIndex_ each time, so moving the cursor needs no
  // more than a new index and a replot.
  if (cursorOn_ && maxPointsPerPage_ < 1 && cursorIndex_ >= 0 && !series_.empty()) {
    const double x = CursorX();
    cursor_->start->setCoords(x, 0);
    cursor_->end->setCoords(x, 1);
    cursor_->setVisible(true);
  } else {
    cursor_->setVisible(false);
  }
}

void TDataChartFrame::DataChartAfterDraw() {
  if (zoomStack_) zoomStack_->RefreshView();
  // The buttons and the statistics labels are widgets outside the plot, so changing them here
  // calls for no second replot.
  UpdateZoomButtons();
  UpdateStatistics();
}

void TDataChartFrame::ZoomCalculations(double timeInterval) {
  // A step chosen from the grid menu holds at every zoom; only the automatic mode follows the
  // width of the window.
  if (!FVerticalGridAuto) return;
  ticker_->SetStep(ZoomStep(timeInterval));
}

const TimeAxisStep& TDataChartFrame::BottomStep() const { return ticker_->Step(); }

QCPAxis* TDataChartFrame::BottomAxis() const { return chart_->xAxis; }

QString TDataChartFrame::ChartTitle() const { return title_->text(); }

void TDataChartFrame::UpdateStatistics() {
  // A span needs bools lying side by side in memory, so the flags are copied into a plain array
  // first.
  const std::unique_ptr<bool[]> shown(new bool[active_.size() + 1]);
  for (size_t i = 0; i < active_.size(); ++i) shown[i] = active_[i];
  const int s = StatisticsSeries(StatSeriesNr, std::span<const bool>(shown.get(), active_.size()));
  StatisticsBox box;
  if (s < 0) {
    box = NoSeriesStatistics();
  } else {
    const SeriesPlottable* series = series_[static_cast<size_t>(s)];
    const QCPRange window = chart_->xAxis->range();
    const RangeExtremes e = WindowExtremes(series->View(), series->Summary(), window.lower, window.upper);
    box = StatisticsTexts(e, series->View(), series->name().toStdString(), FDecimals[static_cast<size_t>(s)],
                          ticker_->Step().format, settings_);
  }
  // Without a caption in the result the box keeps the title it had.
  if (box.caption) statistics_->setTitle(QString::fromStdString(*box.caption));
  maxLabel_->setText(QString::fromStdString(box.max));
  minLabel_->setText(QString::fromStdString(box.min));
  aveLabel_->setText(QString::fromStdString(box.average));
  // A text longer than the labels' spacing widens its label rather than being cut.
  for (QLabel* label : {maxLabel_, minLabel_, aveLabel_})
    label->setMaximumWidth(std::max(kStatisticsLabelWidth, label->sizeHint().width()));
}

QString TDataChartFrame::StatisticsCaption() const { return statistics_->title(); }
QString TDataChartFrame::MaxText() const { return maxLabel_->text(); }
QString TDataChartFrame::MinText() const { return minLabel_->text(); }
QString TDataChartFrame::AverageText() const { return aveLabel_->text(); }

// --- the zoom history's view of the axes ---------------------------------------------------

AxisRange TDataChartFrame::GetRange(Axis axis) const {
  // Whatever is not left, right or bottom falls to the top axis; SetRange maps the axes the same
  // way.
  const QCPAxis* a = axis == Axis::Left     ? chart_->yAxis
                     : axis == Axis::Right  ? chart_->yAxis2
                     : axis == Axis::Bottom ? chart_->xAxis
                                            : chart_->xAxis2;
  return {a->range().lower, a->range().upper};
}

void TDataChartFrame::SetRange(Axis axis, AxisRange range) {
  QCPAxis* a = axis == Axis::Left     ? chart_->yAxis
               : axis == Axis::Right  ? chart_->yAxis2
               : axis == Axis::Bottom ? chart_->xAxis
                                      : chart_->xAxis2;
  a->setRange(range.min, range.max);
  // A time window set from outside must survive the next load, so the automatic scaling of the
  // bottom axis ends here.
  if (axis == Axis::Bottom) bottomAuto_ = false;
}

AxisRange TDataChartFrame::GetCustomRange(int index) const {
  // The index is not checked; it must lie between 0 and CustomAxisCount() - 1.
  const QCPRange r = customAxes_[static_cast<size_t>(index)]->range();
  return {r.lower, r.upper};
}

void TDataChartFrame::SetCustomRange(int index, AxisRange range) {
  customAxes_[static_cast<size_t>(index)]->setRange(range.min, range.max);
  // One custom range set from outside ends the automatic scaling of all the vertical axes, as they
  // share a single mark.
  verticalAuto_ = false;
}

// --- zoom and pan --------------------------------------------------------------------------

void TDataChartFrame::UpdateZoomButtons() {
  // An online chart offers no steps through the history, whatever the history holds.
  const bool out = !IsOnLineGraph && zoomStack_ && zoomStack_->CanZoomOut();
  const bool in = !IsOnLineGraph && zoomStack_ && zoomStack_->CanZoomIn();
  zoomOutBtn_->setEnabled(out);
  zoomInBtn_->setEnabled(in);
}

bool TDataChartFrame::ZoomOutEnabled() const { return zoomOutBtn_->isEnabled(); }
bool TDataChartFrame::ZoomInEnabled() const { return zoomInBtn_->isEnabled(); }

void TDataChartFrame::ZoomToPixels(const QRect& rect) {
  // A rectangle may be drawn from any corner; after this, left and top are the smaller pixel
  // values.
  const QRect r = rect.normalized();
  const double xmin = chart_->xAxis->pixelToCoord(r.left());
  const double xmax = chart_->xAxis->pixelToCoord(r.right());
  QCPRange bottom(std::min(xmin, xmax), std::max(xmin, xmax));
  if (!series_.empty()) {
    // The window snaps to the points of the cursor's series when it holds two of them.
    const SeriesView& s = series_[static_cast<size_t>(cursorSeries_)]->View();
    const int first = FirstAtOrAfter(s, bottom.lower), last = LastAtOrBefore(s, bottom.upper);
    // With points at 10, 11, 12 and so on, a window drawn from 10.2 to 14.7 becomes 11 to 14. With
    // fewer than two points inside, the drawn edges are used as they are.
    if (first < last) bottom = QCPRange(s.X(first), s.X(last));
  }
  chart_->xAxis->setRange(bottom);
  bottomAuto_ = false;
  // The line stays off until every range is set and the cursor has found a point for the new
  // window; it is switched on again below.
  cursorOn_ = false;
  for (QCPAxis* axis : customAxes_) {
    // Pixels count downwards, so the bottom edge is the smaller value on a normal axis and the
    // larger one on an inverted axis; taking minimum and maximum covers both.
    const double a = axis->pixelToCoord(r.bottom()), b = axis->pixelToCoord(r.top());
    axis->setRange(std::min(a, b), std::max(a, b));
  }
  verticalAuto_ = false;
  // The history reads the axes through GetRange and GetCustomRange, so the view is pushed only
  // after all of them are set.
  if (zoomStack_) zoomStack_->PushView();
  UpdateZoomButtons();
  if (cursorIndex_ >= 0) {
    const double x = CursorX();
    if (x < bottom.lower || x > bottom.upper)
      RecentreCursor();
    else
      MoveCursorToX(x);
  }
  cursorOn_ = true;
  UpdateStatistics();
  ArrangeCustomAxes();
  Redraw();
}

void TDataChartFrame::UndoZoom() {
  if (zoomStack_) zoomStack_->PopView(0);
  if (pointsBtn_->isChecked()) {
    // setChecked does not emit triggered, so the markers have to be switched off by a call of
    // their own.
    pointsBtn_->setChecked(false);
    SetPointMarkers(false);
  }
  // Every axis becomes automatic again, ends fixed in the axis dialog included.
  scales_.clear();
  // SetRange and SetCustomRange clear these marks when the history puts a view back, so they are
  // set after PopView and not before.
  bottomAuto_ = true;
  verticalAuto_ = true;
  RescaleBottomToData();
  RescaleVerticalToData();
  UpdateZoomButtons();
  ArrangeCustomAxes();
  // RescaleVerticalToData gives each axis with values a range first; this then tightens the axes
  // that have an active series in the window.
  FitVerticalAxesToVisibleData();
  if (IsOnLineGraph) gRefitVerticalAxes = true;
  RecentreCursor();
  Redraw();
}

void TDataChartFrame::ZoomOut() {
  if (!zoomStack_) return;
  // The index stands one past the view shown, because PopView counts from 0: with an index of 3
  // the view shown is 2, zooming out asks for 1 and zooming in asks for 3. There is no range check
  // here; the buttons are enabled only when a step is possible.
  zoomStack_->PopView(zoomStack_->GetViewIndex() - 2);
  UpdateZoomButtons();
  AfterScroll();
}

void TDataChartFrame::ZoomIn() {
  if (!zoomStack_) return;
  zoomStack_->PopView(zoomStack_->GetViewIndex());
  UpdateZoomButtons();
  AfterScroll();
}

void TDataChartFrame::WheelZoom(int delta) {
  const QCPRange r = chart_->xAxis->range();
  // Only the sign of delta counts. A window of 10 days moves each end by 1.5 days, giving 13 days
  // outwards or 7 inwards. One step in and one step out do not cancel: 7 days grow to 9.1.
  const double d = delta <= 0 ? r.size() * kWheelStep : -r.size() * kWheelStep;
  chart_->xAxis->setRange(r.lower - d, r.upper + d);
  bottomAuto_ = false;
  AfterScroll();
}

void TDataChartFrame::ScrollBy(double days) {
  const QCPRange r = chart_->xAxis->range();
  // Both ends move by the same amount, so the span is kept; a negative number of days goes back in
  // time.
  chart_->xAxis->setRange(r.lower + days, r.upper + days);
  bottomAuto_ = false;
  AfterScroll();
}

void TDataChartFrame::AfterScroll() {
  // The cursor is settled before the drawing, which takes the line's place from cursorIndex_.
  RecentreCursor();
  ArrangeCustomAxes();
  Redraw();
}

// --- cursor and table ----------------------------------------------------------------------

double TDataChartFrame::CursorX() const {
  // The 0 only stands in for "no cursor" and is a valid time as well, so callers test cursorIndex_
  // or the line's visibility before they rely on the result.
  if (cursorIndex_ < 0 || series_.empty()) return 0;
  return series_[static_cast<size_t>(cursorSeries_)]->View().X(cursorIndex_);
}

void TDataChartFrame::SetCursorSeries(int series) {
  if (series < 0 || series >= SeriesCount()) return;
  // The index belongs to the old series, so its time is read before the switch and the nearest
  // point of the new series is looked up from that time.
  const double x = CursorX();
  const bool had = cursorIndex_ >= 0;
  cursorSeries_ = series;
  if (had) MoveCursorToX(x);
}

void TDataChartFrame::PlaceCursor(int index) {
  // The index is taken unchecked, so the caller must pass a point that exists; MoveCursorToX gets
  // one from NearestPoint.
  cursorIndex_ = index;
  CursorMoved(false);
}

void TDataChartFrame::MoveCursorToX(double x) {
  if (series_.empty()) return;
  const int i = NearestPoint(series_[static_cast<size_t>(cursorSeries_)]->View(), x);
  // No point was found, so the cursor stays where it is.
  if (i < 0) return;
  PlaceCursor(i);
}

void TDataChartFrame::RecentreCursor() {
  if (series_.empty() || cursorIndex_ < 0) return;
  const QCPRange r = chart_->xAxis->range();
  const double x = CursorX();
  // With a window from 10 to 20 and the cursor at 5, it jumps to the point nearest 15. A cursor
  // inside the window is left alone.
  if (x < r.lower || x > r.upper) MoveCursorToX((r.lower + r.upper) / 2);
  cursorOn_ = true;
}

void TDataChartFrame::CursorMoved(bool fromTable) {
  if (fromTable || cursorIndex_ < 0) return;
  // A point index serves directly as a table row, because the view of each series covers all
  // loaded rows, null ones included.
  const int row = cursorIndex_;
  // The model learns the row before the table does, so TableRowSelected would find it already
  // current and return, even without syncing_.
  model_->SetCurrentRow(row);
  syncing_ = true;
  tablePanel_->SetCurrentRow(row, !table_->hasFocus());
  syncing_ = false;
}

int TDataChartFrame::CurrentTableRow() const { return model_->CurrentRow(); }

void TDataChartFrame::SelectTableRow(int row) {
  // The last-record button passes TotalRows() - 1, which is -1 for an empty table and ends here.
  if (row < 0 || row >= model_->TotalRows()) return;
  // syncing_ is left unset on purpose of this path: the table's signal runs on into
  // TableRowSelected, which takes the chart's cursor along.
  tablePanel_->SetCurrentRow(row, false);
}

void TDataChartFrame::TableRowSelected(int row) {
  if (row == model_->CurrentRow()) return;
  model_->SetCurrentRow(row);
  // Rows beyond the data rows can be selected in the table but have no point on the chart, so the
  // cursor stays.
  if (row >= model_->DataRows() || series_.empty()) return;
  // The cursor follows the table on the time of series 0, without echoing back.
  const double x = series_[0]->View().X(row);
  const int i = NearestPoint(series_[static_cast<size_t>(cursorSeries_)]->View(), x);
  // The index is written directly, since PlaceCursor would move the table again in the middle of
  // its own selection.
  if (i >= 0) cursorIndex_ = i;
  const QCPRange r = chart_->xAxis->range();
  if (x < r.lower || x > r.upper) {
    // The window keeps its width and centres on the row: with 10 to 20 shown, a row at time 30
    // gives 25 to 35.
    chart_->xAxis->setRange(x - r.size() / 2, x + r.size() / 2);
    bottomAuto_ = false;
    AfterScroll();
  } else {
    chart_->replot(QCustomPlot::rpQueuedReplot);
  }
}

// --- table panel -----------------------------------------------------------------------------

void TDataChartFrame::InitColumnWidths() {
  table_->setColumnWidth(0, 16);
  table_->setColumnWidth(1, ColumnTextWidth(1));
  table_->setColumnWidth(2, ColumnTextWidth(2));
  // A data column without points keeps the default width until it is shown again.
  for (int i = 0; i < SeriesCount(); ++i) {
    if (series_[static_cast<size_t>(i)]->View().count == 0) continue;
    FColumnWitdh[static_cast<size_t>(i)] = ColumnTextWidth(i + DataTableModel::kFirstDataColumn);
    table_->setColumnWidth(i + DataTableModel::kFirstDataColumn, FColumnWitdh[static_cast<size_t>(i)]);
  }
}

int TDataChartFrame::ColumnTextWidth(int column) const {
  const QFontMetrics fm(table_->font());
  const QFontMetrics header(table_->horizontalHeader()->font());
  const int caption = header.horizontalAdvance(model_->ColumnCaption(column)) + 12;
  if (column == 1) return std::max(50, caption);
  // Only the first row's text is measured here, with 110 pixels as the least width.
  if (column == 2) return std::max(110, fm.horizontalAdvance(model_->CellText(0, 2)) + 12);
  const SeriesPlottable* s = series_[static_cast<size_t>(column - DataTableModel::kFirstDataColumn)];
  if (s->View().count == 0) return std::max(caption, fm.horizontalAdvance(model_->CellText(0, column)) + 12);
  // Null cells hold no value worth measuring; the summary leaves them out.
  const RangeExtremes e = s->Summary().Extremes(s->View(), 0, s->View().count - 1);
  int width = caption;
  // The two extremes stand for the whole column, so no row needs to be read one by one. The
  // minimum counts too, because -12.5 takes more room than 9.0.
  for (double value : {e.max, e.min}) {
    const std::string text = FormatDecimals(
        value, FDecimals[static_cast<size_t>(column - DataTableModel::kFirstDataColumn)], settings_.decimalSeparator);
    width = std::max(width, fm.horizontalAdvance(QString::fromStdString(text)) + 12);
  }
  return width;
}

// The rows that came since the last load (an online window's readings) widen the shown columns
// their values no longer fit; the full table widens with them at the end of the load.
void TDataChartFrame::GrowColumnsToRows(int from, int to) {
  if (FColumnWitdh.size() != series_.size() || from >= to) return;  // at creation InitColumnWidths measures
  const QFontMetrics fm(table_->font());
  const QFontMetrics header(table_->horizontalHeader()->font());
  for (int i = 0; i < SeriesCount(); ++i) {
    const int column = i + DataTableModel::kFirstDataColumn;
    if (table_->columnWidth(column) == 0) continue;  // hidden: nothing of it is shown
    const SeriesPlottable* s = series_[static_cast<size_t>(i)];
    // The end is inclusive: rows added from 100 up to a count of 103 are measured as 100 to 102.
    const RangeExtremes e = s->Summary().Extremes(s->View(), from, to - 1);
    if (e.count == 0) continue;
    // A reference into the stored widths, which TableWidth adds up, so the new width must be
    // written here as well as to the table. The stored width only grows.
    int& known = FColumnWitdh[static_cast<size_t>(i)];
    int width = std::max(known, header.horizontalAdvance(model_->ColumnCaption(column)) + 12);
    for (double value : {e.max, e.min}) {
      const std::string text = FormatDecimals(value, FDecimals[static_cast<size_t>(i)], settings_.decimalSeparator);
      width = std::max(width, fm.horizontalAdvance(QString::fromStdString(text)) + 12);
    }
    if (width == known) continue;
    known = width;
    table_->setColumnWidth(column, width);
  }
}

void TDataChartFrame::ShowTableColumn(int column) {
  int width = ColumnTextWidth(column);
  if (column >= DataTableModel::kFirstDataColumn) {
    // Hiding a column leaves its stored width alone, so it comes back at least as wide as it was.
    int& known = FColumnWitdh[static_cast<size_t>(column - DataTableModel::kFirstDataColumn)];
    known = std::max(known, width);
    width = known;
  }
  table_->setColumnWidth(column, width);
}

void TDataChartFrame::ColumnPopPopup() {
  columnPopup_->clear();
  // Starts at 1, so column 0 is not offered for hiding.
  for (int column = 1; column < model_->columnCount(); ++column) {
    QAction* item = columnPopup_->addAction(model_->ColumnCaption(column));
    item->setCheckable(true);
    item->setChecked(table_->columnWidth(column) > 0);
    connect(item, &QAction::triggered, this, [this, column](bool shown) { ColumnPopItemClick(column, shown); });
  }
}

void TDataChartFrame::ColumnPopItemClick(int column, bool shown) {
  if (!shown) {
    table_->setColumnWidth(column, 0);
    // The panel gives up the room of the hidden column only if it is now wider than the remaining
    // columns need.
    FitTablePanel();
    return;
  }
  ShowTableColumn(column);
  // In the hidden mode the panel stays closed; the column has its width ready for when the table
  // is shown again.
  if (tableMode_ == TableMode::Full)
    ApplyTableWidth(TableWidth());
  else if (tableMode_ == TableMode::Partial)
    ApplyTableWidth(std::min(userTableWidth_, TableWidth()));
}

int TDataChartFrame::TableWidth() const {
  // Besides the columns, one pixel per column and 40 more are added. Widths of 16, 50 and 110, two
  // data columns of 60 and a column count of 5 give 176 + 5 + 40 + 120 = 341.
  int width = table_->columnWidth(0) + table_->columnWidth(1) + table_->columnWidth(2) + model_->columnCount() + 40;
  for (int i = 0; i < SeriesCount(); ++i)
    if (table_->columnWidth(i + DataTableModel::kFirstDataColumn) > 0) width += FColumnWitdh[static_cast<size_t>(i)];
  return width;
}

void TDataChartFrame::ApplyTableWidth(int width) {
  // The total is raised to leave the chart at least 40, never a negative size. A splitter of 1000
  // and a width of 300 give 700 and 300; a splitter of 200 gives 40 and 300, which the splitter
  // then fits into its real width.
  const int total = std::max(splitter_->width(), width + 40);
  splitter_->setSizes({total - width, width});
}

void TDataChartFrame::FitTablePanel() {
  // This only ever narrows the panel; one already smaller than the columns keeps its width.
  if (tablePanel_->width() >= TableWidth()) ApplyTableWidth(TableWidth());
}

void TDataChartFrame::SetTableMode(TableMode mode) {
  tableMode_ = mode;
  switch (mode) {
    case TableMode::Full: ApplyTableWidth(TableWidth()); break;
    case TableMode::Partial: ApplyTableWidth(std::min(userTableWidth_, TableWidth())); break;
    // The panel is not hidden as a widget but pressed down to its minimum width of one pixel.
    case TableMode::Hidden: ApplyTableWidth(1); break;
  }
  tableFullBtn_->setEnabled(mode != TableMode::Full);
  tableUserBtn_->setEnabled(mode != TableMode::Partial);
  tableHideBtn_->setEnabled(mode != TableMode::Hidden);
}

// --- grid menus and series -------------------------------------------------------------------

void TDataChartFrame::VerticalGridItem(int tag) {
  vertGridBtn_->setChecked(false);
  FVerticalGridAuto = false;
  TimeAxisStep step;
  if (tag == 0) {
    // Off removes only the lines: the tick labels remain, and their step goes on following the
    // zoom.
    FVerticalGridAuto = true;
    chart_->xAxis->grid()->setVisible(false);
  } else if (FixedGridStep(tag, step)) {
    // FVerticalGridAuto is false by now, so the redraw below does not replace this step.
    ticker_->SetStep(step);
    vertGridBtn_->setChecked(true);
    chart_->xAxis->grid()->setVisible(true);
  } else {
    // The automatic entry and any tag that FixedGridStep does not take end up here.
    FVerticalGridAuto = true;
    ZoomCalculations(chart_->xAxis->range().size());
    vertGridBtn_->setChecked(true);
    chart_->xAxis->grid()->setVisible(true);
  }
  Redraw();
}

void TDataChartFrame::HorizontalGridItem(int tag) {
  horizGridBtn_->setChecked(false);
  for (QCPAxis* axis : customAxes_) axis->grid()->setVisible(false);
  // Tag 0 leaves -1 here, which means no chosen series for the menu and for UpdateStatistics.
  StatSeriesNr = tag - 1;
  if (tag > 0 && StatSeriesNr < SeriesCount()) {
    horizGridBtn_->setChecked(true);
    SeriesPlottable* s = series_[static_cast<size_t>(StatSeriesNr)];
    // Several series can share the axis, so its grid takes the colour of the one chosen.
    s->valueAxis()->grid()->setPen(QPen(s->pen().color(), 0, Qt::DotLine));
    s->valueAxis()->grid()->setVisible(true);
    UpdateStatistics();
  }
  Redraw();
}

void TDataChartFrame::SetSeriesActive(int series, bool active) {
  if (series < 0 || series >= SeriesCount()) return;
  // The flag and the plottable's visibility must change together: the plot draws by visibility,
  // while axes, fitting, menu and statistics go by active_.
  active_[static_cast<size_t>(series)] = active;
  series_[static_cast<size_t>(series)]->setVisible(active);
  ArrangeCustomAxes();
  Redraw();
}

void TDataChartFrame::SetPointMarkers(bool on) {
  for (SeriesPlottable* s : series_) s->SetPointMarkers(on);
  Redraw();
}

// --- mouse -------------------------------------------------------------------------------------

bool TDataChartFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_ && event->type() == QEvent::Wheel) {
    ChartWheel(static_cast<QWheelEvent*>(event));
    // Returning true keeps the event from the plot, so one turn of the wheel is not handled twice.
    return true;
  }
  if (inOwnWindow_ && (watched == chart_ || watched == table_))
    FollowMouseFocus(*static_cast<QWidget*>(watched), *event);
  return QWidget::eventFilter(watched, event);
}

// In a window of its own the chart and the table take the keys while the mouse is over them,
// and hand them back to the window when it leaves.
void TDataChartFrame::FollowMouseFocus(QWidget& watched, const QEvent& event) {
  if (event.type() == QEvent::Enter)
    watched.setFocus(Qt::MouseFocusReason);
  else if (event.type() == QEvent::Leave && parentWidget())
    parentWidget()->setFocus(Qt::MouseFocusReason);
}

// The right button pans the chart; a menu popping up would take the drag.
void TDataChartFrame::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void TDataChartFrame::ChartMousePress(QMouseEvent* event) {
  dragStart_ = event->pos();
  if (event->button() == Qt::RightButton) {
    drag_ = Drag::Pan;
    // The range at the press is kept, and each move works from it, so rounding does not add up
    // over a long drag.
    panStartMin_ = chart_->xAxis->range().lower;
    panStartMax_ = chart_->xAxis->range().upper;
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // A press within kCursorGrab pixels takes the cursor: with the line at 300, a press at 305 grabs
  // it and one at 306 starts a zoom. Visibility is tested first, because CursorX returns 0 without
  // a cursor.
  if (cursor_->visible() && std::abs(chart_->xAxis->coordToPixel(CursorX()) - event->pos().x()) <= kCursorGrab) {
    drag_ = Drag::Cursor;
    return;
  }
  drag_ = Drag::Zoom;
  rubberBand_->setGeometry(QRect(dragStart_, QSize()));
  rubberBand_->show();
}

void TDataChartFrame::ChartMouseMove(QMouseEvent* event) {
  switch (drag_) {
    case Drag::Cursor:
      MoveCursorToX(chart_->xAxis->pixelToCoord(event->pos().x()));
      chart_->replot(QCustomPlot::rpQueuedReplot);
      break;
    case Drag::Zoom: rubberBand_->setGeometry(QRect(dragStart_, event->pos()).normalized()); break;
    case Drag::Pan: {
      const double perPixel = (panStartMax_ - panStartMin_) / std::max(1, chart_->axisRect()->width());
      // Dragging to the right shows earlier data: 10 days over 500 pixels are 0.02 days per pixel,
      // so 50 pixels to the right shift the window by -1 day.
      const double shift = -(event->pos().x() - dragStart_.x()) * perPixel;
      chart_->xAxis->setRange(panStartMin_ + shift, panStartMax_ + shift);
      bottomAuto_ = false;
      chart_->replot(QCustomPlot::rpQueuedReplot);
      break;
    }
    case Drag::None: break;
  }
}

void TDataChartFrame::ChartMouseRelease(QMouseEvent* event) {
  // The state is reset before anything else, so no later path can leave a drag running.
  const Drag drag = drag_;
  drag_ = Drag::None;
  rubberBand_->hide();
  const QPoint delta = event->pos() - dragStart_;
  if (drag == Drag::Pan) {
    // The moves only shifted the window; here the cursor is brought back into it if it was left
    // outside.
    AfterScroll();
  } else if (drag == Drag::Zoom) {
    // Both directions must stay within the slack: 4 by 4 pixels is still a click and moves the
    // cursor, while 5 by 0 is a zoom rectangle.
    if (std::abs(delta.x()) <= kClickSlack && std::abs(delta.y()) <= kClickSlack) {
      MoveCursorToX(chart_->xAxis->pixelToCoord(event->pos().x()));
      chart_->replot(QCustomPlot::rpQueuedReplot);
    } else if (delta.x() < 0) {
      UndoZoom();  // a rectangle dragged backwards
    } else {
      ZoomToPixels(QRect(dragStart_, event->pos()));
    }
  }
}

void TDataChartFrame::ChartWheel(QWheelEvent* event) {
  // A sideways swipe or the end of a touchpad scroll turns no wheel: the window keeps its span.
  if (const int turn = event->angleDelta().y(); turn != 0) WheelZoom(turn);
  event->accept();
}

}  // namespace velmora
