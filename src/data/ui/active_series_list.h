#pragma once
#include "core/ui/master_form.h"

class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;

namespace velmora {

class TDataChartFrame;

// "Series List": one line per series of the chart with a check box that switches the series
// on and off at once; OK tells the caller to adjust the table and cursor.
class TActiveSeriesListForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TActiveSeriesListForm(QWidget* parent = nullptr);

  // The chart whose series the list shows.
  void SetChart(TDataChartFrame* chart);
  // The pop-up menu's items.
  void All();
  void None();
  void Invert();

  QListWidget* ChartListBox1;
  QMenu* PopupMenu;
  QCheckBox* LockColumnsChk;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 private:
  void Switch(int series, bool on);
  TDataChartFrame* chart_ = nullptr;
};

}  // namespace velmora
