// The chart's dialog commands: series list, title and axis clicks, chart editor and templates.
#include <qcustomplot.h>

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

#include "data/ui/active_series_list.h"
#include "data/ui/axis_settings_dialog.h"
#include "data/ui/chart_editor.h"
#include "data/ui/chart_templates_dialog.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"

namespace velmora {

// Fills the hooks through which the click handlers open their dialogs, then registers the three
// button commands with `add`. The handlers call the hooks without checking them, so this must run
// before the first click. Title and axis clicks use the hooks too but get no button here.
void TDataChartFrame::AddDialogCommands(
    const std::function<QAction*(const char*, const QString&, const QString&, void (TDataChartFrame::*)())>& add) {
  dialogs_.showTemplates = [](TGMTChartTemplates& dialog) { dialog.ShowModal(); };
  dialogs_.showSeriesList = [](TActiveSeriesListForm& dialog) { return dialog.ShowModal(); };
  dialogs_.showAxisSettings = [](TAxisSettingsDlg& dialog) { return dialog.ShowModal(); };
  dialogs_.showChartEditor = [](TChartEditor& dialog) { return dialog.ShowModal(); };
  // Cancelling gives back the value passed in, so a caller can store the answer without asking
  // whether the user pressed OK.
  dialogs_.inputBox = [this](const QString& caption, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    return ok ? answer : value;
  };
  add("SeriesBtn", QStringLiteral("Series"), QStringLiteral("Active Series List"), &TDataChartFrame::SeriesBtnClick);
  add("EditBtn", QStringLiteral("Chart Edit"), QStringLiteral("Chart Edit"), &TDataChartFrame::EditBtnClick);
  add("TemplatesButton", QStringLiteral("Templates"), QStringLiteral("Templates"),
      &TDataChartFrame::TemplatesButtonClick);
}

void TDataChartFrame::SeriesBtnClick() {
  TActiveSeriesListForm dialog(this);
  dialog.setWindowTitle(QStringLiteral("Series List"));
  dialog.SetChart(this);
  // The check boxes act on the chart at once, also when the list is then cancelled.
  if (dialogs_.showSeriesList(dialog) == QDialog::Accepted) {
    // With the lock ticked, the column of an inactive series gets width 0 and so disappears;
    // without it each series keeps its column, active or not.
    const bool onlyActive = dialog.LockColumnsChk->isChecked();
    for (int i = 0; i < SeriesCount(); ++i) {
      const bool active = active_[static_cast<size_t>(i)];
      // Runs for each active series in turn, so the last active one is the final call.
      if (active) SetCursorSeries(i);
      const int column = i + DataTableModel::kFirstDataColumn;
      if (active || !onlyActive)
        ShowTableColumn(column);  // sized to its texts, also a column that had no rows to measure
      else
        table_->setColumnWidth(column, 0);
    }
    // The column widths have just changed, so the table's own width has to follow. In partial mode
    // the user's width is an upper limit: 300 chosen with 180 needed gives 180.
    if (tableMode_ == TableMode::Full)
      ApplyTableWidth(TableWidth());
    else if (tableMode_ == TableMode::Partial)
      ApplyTableWidth(std::min(userTableWidth_, TableWidth()));
  }
  ArrangeCustomAxes();
  Redraw();
}

void TDataChartFrame::DataChartClickTitle() {
  const QString line = TitleLine0();
  SetTitleLine0(dialogs_.inputBox(QStringLiteral("Chart Title"), QStringLiteral("Enter New Chart Title:"), line));
  Redraw();
}

// Handles the time axis and the value axes alike; they differ in where the title is kept, which
// flag tells that a zoom holds them, and how they are refitted.
void TDataChartFrame::DataChartClickAxis(QCPAxis* axis) {
  if (!axis) return;
  const bool isDateTime = axis == chart_->xAxis;
  AxisScale scale = ScaleOf(axis);
  // A zoomed, panned or restored view holds its axes at fixed ends: the dialog shows them so,
  // and OK leaves them to the zoom unless the user changes the scale.
  const bool heldByZoom = isDateTime ? !bottomAuto_ : !verticalAuto_;
  // Only this local copy becomes fixed; the stored scale stays automatic. It is also what the
  // result is compared with below.
  if (scale.automatic && heldByZoom) scale = {false, false, false, axis->range().lower, axis->range().upper};
  AxisSettings settings;
  // The time axis label also contains dates, so the user edits just the prefix; a value axis is
  // edited by its whole label.
  settings.title = isDateTime ? QString::fromStdString(BottomAxisPreFix) : axis->label();
  settings.isDateTime = isDateTime;
  settings.offerGrid = false;
  settings.grid = axis->grid()->visible();
  settings.automatic = scale.automatic;
  settings.autoMax = scale.autoMax;
  settings.autoMin = scale.autoMin;
  settings.min = axis->range().lower;
  settings.max = axis->range().upper;
  TAxisSettingsDlg dialog(settings_, this);
  dialog.ShowDialog(settings);
  if (dialogs_.showAxisSettings(dialog) == QDialog::Accepted) {
    const AxisSettings r = dialog.Result();
    if (isDateTime)
      BottomAxisPreFix = r.title.toStdString();
    else
      axis->setLabel(r.title);
    // The number of an automatic end does not count, since only fixed ends are used. Example: an
    // automatic axis zoomed to 10..20 is offered as fixed 10..20; OK without edits compares equal,
    // SetScale is skipped and the axis is still stored as automatic.
    const bool sameScale = r.automatic == scale.automatic && r.autoMin == scale.autoMin &&
                           r.autoMax == scale.autoMax && (r.autoMin || r.min == settings.min) &&
                           (r.autoMax || r.max == settings.max);
    if (!(heldByZoom && sameScale)) {
      // SetScale moves only fixed ends, so a scale that is now automatic needs the refit that
      // follows.
      SetScale(axis, {r.automatic, r.autoMin, r.autoMax, r.min, r.max});
      if (r.automatic) {
        if (isDateTime)
          RescaleBottomToData();
        else
          FitVerticalAxesToVisibleData();
      }
    }
  }
  // The time-axis title and labels follow at the next drawing.
  if (axis == chart_->xAxis) RecentreCursor();
  Redraw();
}

// The editor reads the chart's look in its constructor and changes nothing by itself; the edits
// reach the chart only through ApplyToChart after OK. The cursor is recentred after Cancel too,
// but not while the chart is paged, when the cursor rests.
void TDataChartFrame::EditBtnClick() {
  Redraw();
  TChartEditor editor(*this, this);
  if (dialogs_.showChartEditor(editor) == QDialog::Accepted) editor.ApplyToChart();
  if (maxPointsPerPage_ < 1) RecentreCursor();
  Redraw();
}

void TDataChartFrame::TemplatesButtonClick() {
  TGMTChartTemplates dialog(this);
  dialog.Setup(this, FRecorderType, SeriesCount(), BottomAxisPreFix);
  dialogs_.showTemplates(dialog);
  // Taken over however the dialog was closed, because selecting a template there can already
  // change the prefix without loading it.
  BottomAxisPreFix = dialog.BottomPrefix();
  Redraw();
}

}  // namespace velmora
