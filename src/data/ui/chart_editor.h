#pragma once
#include <QString>

#include <vector>

#include "core/ui/master_form.h"
#include "data/chart_template.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velmora {

class TDataChartFrame;

// "Edit chart": the series (title, colour, line, shown, axis), the chart title, the axes
// (title, inverted, grid lines) and paging of a data chart. The chart takes the edits on OK.
class TChartEditor : public TMasterForm {
  Q_OBJECT
 public:
  explicit TChartEditor(TDataChartFrame& chart, QWidget* parent = nullptr);

  // Gives the chart what the editor holds (run on OK).
  void ApplyToChart();

  struct SeriesRow {
    QLineEdit* title;
    QPushButton* colour;
    QDoubleSpinBox* width;
    QComboBox* style;
    QCheckBox* visible;
    QComboBox* axis;
  };
  struct AxisRow {
    QLineEdit* title;
    QCheckBox* inverted;
    QCheckBox* grid;
  };
  QTabWidget* Tabs;
  std::vector<SeriesRow> SeriesRows;
  std::vector<AxisRow> AxisRows;
  QPlainTextEdit* TitleText;
  QCheckBox* BottomGrid;
  QSpinBox* PointsPerPage;

 private:
  QWidget* BuildSeriesPage();
  QWidget* BuildTitlePage();
  QWidget* BuildAxesPage();
  QWidget* BuildPagingPage();
  void SetColour(QPushButton* button, uint32_t rgb);

  TDataChartFrame& chart_;
  ChartLook look_;
};

}  // namespace velmora
