#pragma once
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "data/histogram_statistics.h"
#include "data/ui/histogram_report.h"
#include "data/series_view.h"

class QButtonGroup;
class QCustomPlot;
class QCPBars;
class QCPItemText;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QVBoxLayout;

namespace velmora {

// A chart series as the histogram reads it.
struct HistogramSeries {
  QString title;
  QColor color;
  bool active = true;
  // The series' points where the chart holds them now: a live chart's rows go on arriving under
  // the open window, and the room they outgrow moves them.
  std::function<SeriesView()> view;
};

// "Histogram and data statistics": how the values in view of one chart series are distributed,
// with their statistics, default or user bins per series.
class THistogramDialog1 : public QDialog {
  Q_OBJECT
 public:
  struct Bin {
    bool user = false;
    QString bins, min, max;
  };

  explicit THistogramDialog1(QWidget* parent = nullptr);
  // Fills the window; the caller shows it (exec). `axisMin`..`axisMax` is the chart's view.
  void Setup(const std::string& fileName, std::vector<HistogramSeries> series, bool isChartZoomed,
             std::vector<int> decimals, int grafType, int recorderType, double axisMin, double axisMax);

  void SelectSeries(int seriesNr);
  int SelectedSeriesNr() const { return selected_; }
  const HistogramStatistics& Statistics() const { return stats_; }
  const std::vector<HistogramBar>& Bars() const { return bars_; }
  QStringList BarLabels() const { return labels_; }
  // The value marks over the bars, one per bar; empty while the marks are off.
  QStringList ValueMarks() const;
  QString LabelText(const char* name) const;
  QLineEdit* BinsEdit() const { return binsEdit_; }
  QLineEdit* MinEdit() const { return minEdit_; }
  QLineEdit* MaxEdit() const { return maxEdit_; }
  QRadioButton* UserRdo() const { return userRdo_; }
  QRadioButton* DefaultRdo() const { return defaultRdo_; }
  QCustomPlot* Chart() const { return chart_; }
  // The displayed range of the selected series: first..last point, -1 when none.
  std::pair<int, int> DisplayedRange() const;
  const std::string& FileName() const { return fileName_; }
  bool IsChartZoomed = false;

  void SetFormatSettings(FormatSettings settings) { settings_ = std::move(settings); }
  // The report's data as the window shows it now.
  HistogramReportData ReportData() const;
  // "Print": runs the preview with printing; `render` draws the report on the chosen printer.
  // Tests print to a PDF file instead.
  std::function<void(const std::function<void(QPrinter&)>& render)> runPrint;
  void PrintButtonClick();

 private:
  void RadioGroup1Click(int seriesNr);
  void UserRdoClick();
  void BinsEditChange();
  std::vector<double> SelectedValues() const;
  void SetupChart();
  void UpdateVisualStatistics();
  QString Format(double value) const;
  // Chart1ClickSeries: a click on a bar shows or hides the value marks.
  void Chart1ClickSeries();
  void ShowValueMarks();

  QButtonGroup* radioGroup_ = nullptr;
  QVBoxLayout* radioLayout_ = nullptr;
  QGroupBox* selectBox_ = nullptr;
  QRadioButton* defaultRdo_ = nullptr;
  QRadioButton* userRdo_ = nullptr;
  QLineEdit* binsEdit_ = nullptr;
  QLineEdit* minEdit_ = nullptr;
  QLineEdit* maxEdit_ = nullptr;
  QCustomPlot* chart_ = nullptr;
  QCPBars* bars1_ = nullptr;

  std::string fileName_;
  FormatSettings settings_ = FormatSettings::Invariant();
  std::vector<HistogramSeries> series_;
  std::vector<int> decimals_;
  std::vector<Bin> bins_;
  int grafType_ = 0;
  int recorderType_ = 0;
  double axisMin_ = 0, axisMax_ = 0;
  int selected_ = -1;
  bool updating_ = false;
  HistogramStatistics stats_;
  std::vector<HistogramBar> bars_;
  QStringList labels_;
  // Bar heights are counts (quality index) rather than percentages.
  bool counts_ = false;
  bool marksOn_ = true;
  std::vector<QCPItemText*> marks_;
};

}  // namespace velmora
