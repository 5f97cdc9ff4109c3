/*
 * Shows the histogram and statistics of one series at a time and prints them. Setup takes the
 * series and the displayed time range and selects a series; that choice, the bin mode and the bin
 * edits all end in SetupChart, which computes the bars and statistics and refreshes plot and
 * labels. selected_ counts from 1 and reaches series_, bins_ and decimals_ at selected_ - 1,
 * whereas the radio buttons' ids count from 0. While updating_ is set, changes to the bin fields
 * are not taken as user input. ReportData reads the finished labels and plot, so the printout
 * matches the window.
 */
#include "data/ui/histogram_window.h"

#include <qcustomplot.h>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <optional>

#include "data/data_environment.h"
#include "data/ui/category_axis_ticker.h"
#include "data/date_time_text.h"

namespace velmora {

namespace {

// The name serves both as the label's object name, by which it is found again, and as its key in
// the printed report.
struct LabelInfo {
  const char* name;
  const char* hint;
};
// The order here is the order in the window. A name changed here must also change in
// UpdateVisualStatistics and in the grid of the printed report.
constexpr LabelInfo kLabels[] = {{"MaxLabel", "The maximum value"},
                                 {"MinLabel", "The minimum value"},
                                 {"RangeLabel", "The maximum value"},
                                 {"PointsLabel", "Number of data points"},
                                 {"MeanLabel", "The average of the data"},
                                 {"MedianLabel", "The middle value of the data"},
                                 {"ModeLabel", "The most frequent value in the data"},
                                 {"StdDevLabel", "The standard deviation of the data"},
                                 {"VarianceLabel", "The variance of the data"}};

// Bar colours that read badly at full strength are replaced by softer ones.
QColor BarColour(QColor c) {
  // Leaves only red, green and blue: the opaque red 0xFFFF0000 compares as 0xFF0000.
  const QRgb rgb = c.rgb() & 0xFFFFFF;
  switch (rgb) {
    case 0xFF0000: return QColor(199, 54, 46);
    case 0x008000: return QColor(126, 196, 132);
    case 0xFF80FF: return QColor(255, 240, 245);
    case 0x0000FF: return QColor(65, 105, 225);
    default: return c;
  }
}

// SetupChart pairs these texts with the bars by position, so their order must be that of the
// default bars. An empty list tells it to label each bar with its bounds instead.
QStringList CategoryLabels(HistogramSeriesKind kind) {
  switch (kind) {
    case HistogramSeriesKind::Compass: return {"N", "E", "S", "W"};
    case HistogramSeriesKind::Pitch: return {"-90", "-60", QStringLiteral("±20"), "60", "90"};
    case HistogramSeriesKind::Roll: return {"-180", "-90", QStringLiteral("±20"), "90", "180"};
    case HistogramSeriesKind::QualityIndex: return {"0-Great", "1-Good", "2-Fair", "3-Poor"};
    case HistogramSeriesKind::FaultFlag: return {" OK  ", "Fault"};
    case HistogramSeriesKind::Equal: break;
  }
  return {};
}

// The user's number format without thousands separators: the labels read "###0.00", and an
// edit's "1.234" is never taken for 1234 where "." groups thousands.
QLocale PlainLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// A bar's value as its mark and the left axis show it: "0.###%" for percentages, "####" for
// counts (a zero count has no digit to show).
QString HistogramValueText(double value, bool counts) {
  if (counts) return value == 0 ? QString() : PlainLocale().toString(value, 'f', 0);
  // Starts from three decimals and drops trailing zeros, then a bare decimal point: 12.500 becomes
  // "12.5%" and 40.000 becomes "40%".
  QString text = PlainLocale().toString(value, 'f', 3);
  const QChar point = PlainLocale().decimalPoint().front();
  while (text.contains(point) && text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(point)) text.chop(1);
  return text + QLatin1Char('%');
}

// The left axis labels its values in the bars' format.
class HistogramValueTicker : public QCPAxisTicker {
 public:
  explicit HistogramValueTicker(bool counts) : counts_(counts) {}

 protected:
  // The locale, format and precision offered by the plot are ignored, so that the axis and the
  // marks agree.
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return HistogramValueText(tick, counts_);
  }

 private:
  bool counts_;
};

// Tries the user's number format first and then the C format, so where the decimal sign is a comma
// both "1,5" and "1.5" give 1.5. Empty or incomplete text gives no value.
std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = PlainLocale().toDouble(text.trimmed(), &ok);
  if (ok) return v;
  const double c = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? std::optional<double>(c) : std::nullopt;
}

}  // namespace

// Builds the widgets and connects them. The plot holds no bars until Setup has been called.
THistogramDialog1::THistogramDialog1(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Histogram and data statistics"));
  auto* layout = new QHBoxLayout(this);
  chart_ = new QCustomPlot(this);
  chart_->setObjectName(QStringLiteral("Chart1"));
  chart_->setMinimumSize(480, 360);
  // The new row above the axes holds the title, which SetupChart looks up again at row 0, column
  // 0.
  chart_->plotLayout()->insertRow(0);
  chart_->plotLayout()->addElement(0, 0, new QCPTextElement(chart_, QString()));
  bars1_ = new QCPBars(chart_->xAxis, chart_->yAxis);
  chart_->yAxis->setLabel(QStringLiteral("Points(%)"));
  connect(chart_, &QCustomPlot::plottableClick, this, [this] { Chart1ClickSeries(); });
  layout->addWidget(chart_, 1);

  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  selectBox_ = new QGroupBox(QStringLiteral("Select"), this);
  radioLayout_ = new QVBoxLayout(selectBox_);
  radioGroup_ = new QButtonGroup(this);
  // Button ids count from 0 and series numbers from 1.
  connect(radioGroup_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id + 1); });
  side->addWidget(selectBox_);

  auto* binBox = new QGroupBox(QStringLiteral("Bin Settings"), this);
  auto* binLayout = new QFormLayout(binBox);
  defaultRdo_ = new QRadioButton(QStringLiteral("Default"), binBox);
  userRdo_ = new QRadioButton(QStringLiteral("User"), binBox);
  defaultRdo_->setChecked(true);
  binLayout->addRow(defaultRdo_, userRdo_);
  binsEdit_ = new QLineEdit(binBox);
  minEdit_ = new QLineEdit(binBox);
  maxEdit_ = new QLineEdit(binBox);
  // Keys that cannot make a number are refused as they are typed (or pasted); a text on its
  // way to one ("-", "1e") is taken and keeps the bars until it is complete.
  const QRegularExpression count(QStringLiteral("[+-]?[0-9]{0,9}"));
  binsEdit_->setValidator(new QRegularExpressionValidator(count, binsEdit_));
  // Both decimal signs may be typed, since Number can fall back to the C format.
  const QRegularExpression number(QStringLiteral("[+-]?[0-9]*([.,][0-9]*)?([eE][+-]?[0-9]{0,3})?"));
  for (QLineEdit* e : {minEdit_, maxEdit_}) e->setValidator(new QRegularExpressionValidator(number, e));
  binLayout->addRow(QStringLiteral("Number of Bins"), binsEdit_);
  binLayout->addRow(QStringLiteral("Minimum"), minEdit_);
  binLayout->addRow(QStringLiteral("Maximum"), maxEdit_);
  // The two radio buttons exclude each other, so this one toggles whichever of them is clicked and
  // one connection is enough.
  connect(defaultRdo_, &QRadioButton::toggled, this, [this] { UserRdoClick(); });
  // textChanged is also emitted when the code sets the text, which is why RadioGroup1Click raises
  // updating_ first.
  for (QLineEdit* e : {binsEdit_, minEdit_, maxEdit_})
    connect(e, &QLineEdit::textChanged, this, [this] { BinsEditChange(); });
  side->addWidget(binBox);

  auto* statsBox = new QGroupBox(QStringLiteral("Data Statistics"), this);
  auto* statsLayout = new QVBoxLayout(statsBox);
  for (const LabelInfo& l : kLabels) {
    auto* label = new QLabel(statsBox);
    label->setObjectName(QString::fromLatin1(l.name));
    label->setToolTip(QString::fromLatin1(l.hint));
    statsLayout->addWidget(label);
  }
  side->addWidget(statsBox);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("CloseButton1"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  side->addWidget(close);
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("PrintButton"));
  connect(print, &QPushButton::clicked, this, &THistogramDialog1::PrintButtonClick);
  side->addWidget(print);
  // The default way to print is a preview. The dialog may ask for painting several times, and
  // render stays valid throughout because exec blocks until it closes.
  runPrint = [this](const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    SetLetterPage(printer);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&render](QPrinter* p) { render(*p); });
    preview.exec();
  };
  side->addStretch();
}

// Replaces everything an earlier call left and selects the first active series, or series 1 when
// none is active. It needs at least one series; decimals may be shorter, as Format then uses none.
void THistogramDialog1::Setup(const std::string& fileName, std::vector<HistogramSeries> series, bool isChartZoomed,
                              std::vector<int> decimals, int grafType, int recorderType, double axisMin,
                              double axisMax) {
  fileName_ = fileName;
  series_ = std::move(series);
  IsChartZoomed = isChartZoomed;
  decimals_ = std::move(decimals);
  grafType_ = grafType;
  recorderType_ = recorderType;
  axisMin_ = axisMin;
  axisMax_ = axisMax;
  // Empty bin settings make RadioGroup1Click fill in defaults from the new data when a series is
  // first selected.
  bins_.assign(series_.size(), Bin{});
  // buttons() returns a list of its own, so removing buttons from the group does not disturb the
  // loop.
  for (QAbstractButton* b : radioGroup_->buttons()) {
    radioGroup_->removeButton(b);
    delete b;
  }
  // A series number counted from 1, with 0 for none found: if only the second and third series are
  // active, it becomes 2.
  int first = 0;
  for (size_t i = 0; i < series_.size(); ++i) {
    auto* radio = new QRadioButton(series_[i].title, selectBox_);
    radio->setEnabled(series_[i].active);
    if (series_[i].active && first == 0) first = static_cast<int>(i) + 1;
    radioGroup_->addButton(radio, static_cast<int>(i));
    radioLayout_->addWidget(radio);
  }
  selectBox_->setEnabled(series_.size() > 1);
  selected_ = -1;
  SelectSeries(first == 0 ? 1 : first);
}

void THistogramDialog1::SelectSeries(int seriesNr) {
  // setChecked does not emit idClicked, which needs a real click, so the handler is called
  // directly afterwards.
  if (QAbstractButton* b = radioGroup_->button(seriesNr - 1)) b->setChecked(true);
  RadioGroup1Click(seriesNr);
}

// Finds the selected series' points within the displayed axis range, as 0-based indices with both
// ends included. {-1, -1} stands for no selection or no points, and callers test the first index
// for it.
std::pair<int, int> THistogramDialog1::DisplayedRange() const {
  if (selected_ < 1 || selected_ > static_cast<int>(series_.size())) return {-1, -1};
  const SeriesView v = series_[static_cast<size_t>(selected_ - 1)].view();
  const int first = FirstAtOrAfter(v, axisMin_);
  const int last = LastAtOrBefore(v, axisMax_);
  if (first >= v.count || last < first) return {-1, -1};
  return {first, last};
}

// Uses the selected series' number of decimals: with 2, 3.14159 reads "3.14". A series without an
// entry gets none.
QString THistogramDialog1::Format(double value) const {
  const int d = selected_ >= 1 && selected_ <= static_cast<int>(decimals_.size())
                    ? decimals_[static_cast<size_t>(selected_ - 1)]
                    : 0;
  return PlainLocale().toString(value, 'f', d);
}

QString THistogramDialog1::LabelText(const char* name) const {
  const QLabel* label = findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// Makes a series current and brings back its own bin settings, so values typed for one series
// survive a visit to another. The statistics come first because they supply the bounds not yet
// set.
void THistogramDialog1::RadioGroup1Click(int seriesNr) {
  if (seriesNr != selected_) selected_ = seriesNr;
  stats_ = CalculateHistogramStatistics(SelectedValues());
  // A reference into bins_, so the defaults filled in below are kept for the next visit.
  Bin& bin = bins_.at(static_cast<size_t>(selected_ - 1));
  // An empty text means not set, so a field the user cleared is also filled again on the next
  // selection. Fifteen significant digits keep the bound close to the data's value.
  if (bin.min.isEmpty()) bin.min = PlainLocale().toString(stats_.min, 'g', 15);
  if (bin.max.isEmpty()) bin.max = PlainLocale().toString(stats_.max, 'g', 15);
  if (bin.bins.isEmpty()) bin.bins = QStringLiteral("5");
  // Without this the first setText would run BinsEditChange, which would store the previous
  // series' minimum and maximum as this series' settings.
  updating_ = true;
  binsEdit_->setText(bin.bins);
  minEdit_->setText(bin.min);
  maxEdit_->setText(bin.max);
  userRdo_->setChecked(bin.user);
  defaultRdo_->setChecked(!bin.user);
  for (QLineEdit* e : {binsEdit_, minEdit_, maxEdit_}) e->setEnabled(bin.user);
  updating_ = false;
  SetupChart();
}

// Stores the bin mode with the series. The typed texts stay in the fields when they are disabled,
// so going back to user bins restores them.
void THistogramDialog1::UserRdoClick() {
  if (updating_ || selected_ < 1) return;
  for (QLineEdit* e : {binsEdit_, minEdit_, maxEdit_}) e->setEnabled(userRdo_->isChecked());
  bins_[static_cast<size_t>(selected_ - 1)].user = userRdo_->isChecked();
  SetupChart();
}

// Stores the texts even while they are incomplete; SetupChart decides whether they can be used
// yet.
void THistogramDialog1::BinsEditChange() {
  if (updating_ || selected_ < 1) return;
  bins_[static_cast<size_t>(selected_ - 1)] = {userRdo_->isChecked(), binsEdit_->text(), minEdit_->text(),
                                               maxEdit_->text()};
  SetupChart();
}

// Null points are left out, so there may be fewer values than the displayed range has rows. With
// nothing displayed the result is empty.
std::vector<double> THistogramDialog1::SelectedValues() const {
  std::vector<double> values;
  if (selected_ < 1) return values;
  const SeriesView v = series_[static_cast<size_t>(selected_ - 1)].view();
  if (auto [first, last] = DisplayedRange(); first >= 0)
    for (int i = first; i <= last; ++i)
      if (!v.IsNull(i)) values.push_back(v.Y(i));
  return values;
}

// Rebuilds bars, axes, marks, title and statistics for the selected series. Everything that can
// end it early comes before the first change, so the plot and labels are never left half updated.
void THistogramDialog1::SetupChart() {
  if (selected_ < 1) return;
  const HistogramSeries& s = series_[static_cast<size_t>(selected_ - 1)];
  const std::vector<double> values = SelectedValues();
  const bool user = userRdo_->isChecked();
  std::vector<HistogramBar> bars;
  const HistogramSeriesKind kind =
      user ? HistogramSeriesKind::Equal : HistogramSeriesKindOf(grafType_, selected_, recorderType_);
  if (user) {
    // A text that is no number yet (the user is typing) keeps the bars and labels as they are.
    const auto min = Number(minEdit_->text()), max = Number(maxEdit_->text());
    const auto count = Number(binsEdit_->text());
    // User bins divide any series by value, so a series with named categories also gets plain
    // ranges here.
    if (!min || !max || !count) return;
    bars = UserHistogramBars(values, *min, *max, static_cast<int>(*count));
  }
  // Covers all displayed values, including those outside the user's minimum and maximum. The
  // default bars need the result, so it comes before them.
  stats_ = CalculateHistogramStatistics(values);
  if (!user) bars = DefaultHistogramBars(kind, values, stats_);
  bars_ = bars;

  labels_ = CategoryLabels(kind);
  // Only bars without category names get here; with one decimal a bar from 0 to 2.5 is labelled
  // "0.0 - 2.5".
  if (labels_.isEmpty())
    for (const HistogramBar& b : bars_) labels_ << Format(b.lower) + QStringLiteral(" - ") + Format(b.upper);
  const bool counts = kind == HistogramSeriesKind::QualityIndex;
  counts_ = counts;
  // Default bars show their values; user bars keep the marks as the user left them.
  if (!user) marksOn_ = true;
  QVector<double> keys, heights;
  QStringList tickLabels;
  for (size_t i = 0; i < bars_.size(); ++i) {
    keys << static_cast<double>(i + 1);
    // Percentages relate to all displayed points: 3 of 12 give 25. The lower limit of 1 avoids a
    // division by zero when there are none.
    heights << (counts ? bars_[i].count : 100.0 * bars_[i].count / std::max(stats_.points, 1));
    tickLabels << labels_.value(static_cast<int>(i));
  }
  bars1_->setData(keys, heights);
  bars1_->setBrush(BarColour(s.color));
  chart_->xAxis->setTicker(QSharedPointer<CategoryAxisTicker>::create(tickLabels, *chart_->xAxis));
  // The bars stand at 1, 2, 3 and so on, so one unit more at each side keeps the outer ones clear
  // of the edges: five bars give 0 to 6.
  chart_->xAxis->setRange(0, static_cast<double>(bars_.size()) + 1);
  chart_->yAxis->setLabel(counts ? QStringLiteral("Points") : QStringLiteral("Points(%)"));
  chart_->yAxis->setTicker(QSharedPointer<HistogramValueTicker>::create(counts));
  // Fits the axis to the plotted heights, so the new bar data must already be set.
  chart_->yAxis->rescale();
  // Heights compare fairly only from zero. The upper end then grows by 12 %, from 50 to 56 for
  // example, and is at least 1 so that an empty plot has a usable axis.
  chart_->yAxis->setRangeLower(0);
  // Room above the highest bar for its mark.
  chart_->yAxis->setRangeUpper(std::max(1.0, chart_->yAxis->range().upper * 1.12));
  // Reads keys and heights back from bars1_, so it has to follow setData.
  ShowValueMarks();
  if (auto* title = qobject_cast<QCPTextElement*>(chart_->plotLayout()->element(0, 0))) title->setText(s.title);
  chart_->replot();
  UpdateVisualStatistics();
}

// Switches the marks for the current bars; the next default histogram turns them on again.
void THistogramDialog1::Chart1ClickSeries() {
  marksOn_ = !marksOn_;
  ShowValueMarks();
  chart_->replot();
}

void THistogramDialog1::ShowValueMarks() {
  // The plot owns its items and removeItem deletes them, so the pointers in marks_ are invalid
  // until the list is cleared.
  for (QCPItemText* mark : marks_) chart_->removeItem(mark);
  marks_.clear();
  if (!marksOn_) return;
  QCPBarsDataContainer::const_iterator bar = bars1_->data()->constBegin();
  for (; bar != bars1_->data()->constEnd(); ++bar) {
    auto* mark = new QCPItemText(chart_);
    // Anchored in axis coordinates at the top of the bar; the bottom alignment below makes the
    // text sit on it.
    mark->position->setCoords(bar->key, bar->value);
    mark->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    mark->setClipToAxisRect(false);
    mark->setPen(QPen(Qt::gray));
    mark->setBrush(QBrush(QColor(255, 255, 225)));
    mark->setPadding(QMargins(2, 1, 2, 1));
    mark->setText(HistogramValueText(bar->value, counts_));
    // A zero count has no text and would show as an empty box. The mark is hidden but kept, so
    // marks_ still has one entry per bar.
    mark->setVisible(!mark->text().isEmpty());
    marks_.push_back(mark);
  }
}

// One text per bar in bar order, empty for a hidden mark; the list is empty while the marks are
// off.
QStringList THistogramDialog1::ValueMarks() const {
  QStringList texts;
  for (const QCPItemText* mark : marks_) texts << mark->text();
  return texts;
}

// Writes stats_ into the labels, so stats_ must be current. The mode stays blank when the data has
// none.
void THistogramDialog1::UpdateVisualStatistics() {
  auto set = [this](const char* name, const QString& text) {
    findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
  };
  set("MaxLabel", "Max: " + Format(stats_.max));
  set("MinLabel", "Min: " + Format(stats_.min));
  set("RangeLabel", "Range: " + Format(stats_.range));
  set("PointsLabel", "Points: " + QString::number(stats_.points));
  set("MeanLabel", "Mean: " + Format(stats_.mean));
  set("MedianLabel", "Median: " + Format(stats_.median));
  set("ModeLabel", stats_.modeExists ? "Mode: " + Format(stats_.mode) : QStringLiteral("Mode: "));
  set("StdDevLabel", "Std. Dev: " + Format(stats_.stdDev));
  set("VarianceLabel", "Variance: " + Format(stats_.variance));
}

}  // namespace velmora

namespace velmora {

// Collects the report from what the window shows at this moment. When no points are displayed, the
// time range and the point numbers stay empty.
HistogramReportData THistogramDialog1::ReportData() const {
  HistogramReportData r;
  r.appTitle = QString::fromStdString(gDataEnvironment().applicationName);
  r.appIcon = windowIcon().pixmap(32, 32).toImage();
  r.fileName = QStringLiteral("File name: ") + QString::fromStdString(fileName_);
  const DateTimeFormat stamp("ddddd tt", settings_);
  if (auto [first, last] = DisplayedRange(); first >= 0) {
    const SeriesView v = series_[static_cast<size_t>(selected_ - 1)].view();
    r.timeRange = QStringLiteral("Time range: ") + QString::fromStdString(stamp.Format(v.X(first))) +
                  QStringLiteral(" to ") + QString::fromStdString(stamp.Format(v.X(last)));
    // Indices become point numbers counted from 1: 0 to 99 prints as 1 to 100.
    r.dataRangeFrom = QString::number(first + 1);
    r.dataRangeTo = QString::number(last + 1);
  }
  for (const LabelInfo& l : kLabels) r.labels.insert(QString::fromLatin1(l.name), LabelText(l.name));
  // Rendered at the widget's own size, so the proportions are those on screen until the report
  // scales the picture to its frame.
  r.histoChart = chart_->toPixmap(chart_->width(), chart_->height());
  r.printedAt = QString::fromStdString(stamp.Format(LocalNow()));
  return r;
}

void THistogramDialog1::PrintButtonClick() {
  // Gathered once, so every repaint of the preview draws the same data and printing time.
  const HistogramReportData data = ReportData();
  runPrint([&data](QPrinter& printer) {
    // Set again for each printer handed in, because a replaced runPrint may supply one without the
    // report's page.
    SetLetterPage(printer);
    DrawHistogramReport(printer, data);
  });
}

}  // namespace velmora
