#pragma once
#include <QWidget>

class QScrollBar;
class QTableView;

namespace velmora {

class DataTableModel;

// The chart window's table: a view over the model and, when the model shows a window of a
// larger data set, a scroll bar of its own that spans every row. Moving near the window's edge
// (by keys, wheel or the view's own scrolling) moves the window, so a user scrolls through
// ten million rows as through ten. Rows here count from the data set's first row.
class TWindowedTable : public QWidget {
  Q_OBJECT
 public:
  explicit TWindowedTable(QWidget* parent = nullptr);

  void SetModel(DataTableModel* model);
  QTableView* View() const { return view_; }
  QScrollBar* RowBar() const { return bar_; }

  // The view's current row, -1 when none.
  int CurrentRow() const;
  // Makes `row` current (moving the window to it); scrolls it into the middle when `scroll`.
  void SetCurrentRow(int row, bool scroll);
  // The first row in sight.
  int TopRow() const;
  // Shows `row` at the top (moving the window when it is outside).
  void ScrollToRow(int row);
  // After the model took new rows.
  void Reloaded();

 signals:
  void CurrentRowChanged(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ViewScrolled(int value);
  void BarMoved(int top);
  // Moves the window so that `top` lies in its middle and shows `top` at the top.
  void Recentre(int top);
  void SelectModelRow(int modelRow);
  void ScrollViewTo(int value);
  int PageRows() const;
  void UpdateBar();

  QTableView* view_ = nullptr;
  QScrollBar* bar_ = nullptr;
  DataTableModel* model_ = nullptr;
  bool moving_ = false;
};

}  // namespace velmora
