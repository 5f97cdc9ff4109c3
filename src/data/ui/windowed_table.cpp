/*
 * Lets a table view scroll through a data set of which the model holds only a window of rows. A
 * data set row is the model's WindowFirst() plus the view's row, and the methods convert between
 * the two. Scrolling the view arrives in ViewScrolled and dragging the outer bar in BarMoved; both
 * call Recentre when the window has to move, and each updates the other side without an echo. The
 * shared flag moving_ marks scrolling and selection done by this class, so that they are not taken
 * for the user's.
 */
#include "data/ui/windowed_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "data/ui/data_table_model.h"

namespace velmora {
namespace {

// The window moves once the top row comes this close to either of its ends.
constexpr int kEdgeRows = DataTableModel::kWindowRows / 4;

}  // namespace

TWindowedTable::TWindowedTable(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new QTableView(this);
  // Makes the view's scroll bar count rows, not pixels; TopRow, ViewScrolled and ScrollViewTo use
  // its value as a row number.
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view_->installEventFilter(this);
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->hide();
  layout->addWidget(view_, 1);
  layout->addWidget(bar_);
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { ViewScrolled(v); });
  connect(bar_, &QScrollBar::valueChanged, this, [this](int top) { BarMoved(top); });
}

void TWindowedTable::SetModel(DataTableModel* model) {
  // The model stays owned by the caller and has to outlive its use here. The connection below
  // comes after setModel, which gives the view a new selection model.
  model_ = model;
  view_->setModel(model);
  if (!model) return;
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!moving_ && current.isValid()) emit CurrentRowChanged(model_->WindowFirst() + current.row());
  });
  // A reset makes a new selection model only when the model changes; the current row is ours
  // to restore after a window move.
  Reloaded();
}

int TWindowedTable::PageRows() const {
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  return std::max(1, view_->viewport()->height() / rowHeight);
}

int TWindowedTable::CurrentRow() const {
  const QModelIndex current = view_->currentIndex();
  return current.isValid() && model_ ? model_->WindowFirst() + current.row() : -1;
}

int TWindowedTable::TopRow() const { return model_ ? model_->WindowFirst() + view_->verticalScrollBar()->value() : 0; }

void TWindowedTable::UpdateBar() {
  const bool windowed = model_ && model_->Windowed();
  view_->setVerticalScrollBarPolicy(windowed ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  bar_->setVisible(windowed);
  if (!windowed) return;
  const QSignalBlocker block(bar_);
  // The highest value puts the last full page in sight: 10000 rows at 16 per page give 9984.
  // Signals are blocked, since setting the value would otherwise call BarMoved.
  bar_->setRange(0, std::max(0, model_->TotalRows() - PageRows()));
  bar_->setPageStep(PageRows());
  bar_->setValue(TopRow());
}

void TWindowedTable::Reloaded() {
  const int current = model_ ? model_->CurrentRow() : -1;
  if (model_ && model_->Windowed() && current >= 0) SelectModelRow(model_->WindowRow(current));
  UpdateBar();
}

void TWindowedTable::SelectModelRow(int modelRow) {
  if (modelRow < 0) return;
  // Keeps a restored selection from being emitted as CurrentRowChanged. The flag is cleared below
  // rather than put back, so a caller can't count on it staying set across this call.
  moving_ = true;
  view_->selectionModel()->setCurrentIndex(model_->index(modelRow, 1),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  moving_ = false;
}

void TWindowedTable::Recentre(int top) {
  // Read before the window moves, because the view's index means another data set row afterwards.
  // If the row falls outside the new window, SelectModelRow gets a negative row and selects
  // nothing.
  const int current = CurrentRow();
  moving_ = true;
  model_->MoveWindow(top - DataTableModel::kWindowRows / 2);
  // The view lays out the new rows now, so that its scroll range covers them.
  view_->doItemsLayout();
  moving_ = false;
  SelectModelRow(model_->WindowRow(current));
  // WindowFirst() is read again after the move, so `top` lands right wherever the window came to
  // start.
  ScrollViewTo(top - model_->WindowFirst());
}

void TWindowedTable::ScrollViewTo(int value) {
  // Not blocked: the view moves its row header on the scroll bar's signal.
  moving_ = true;
  view_->verticalScrollBar()->setValue(value);
  moving_ = false;
}

void TWindowedTable::ViewScrolled(int value) {
  if (moving_ || !model_ || !model_->Windowed()) return;
  const int top = model_->WindowFirst() + value;
  // For a window of 1000 rows kEdgeRows would be 250, so values below 250 or above 750 move it.
  // The second conditions stop this at the data set's ends, where no rows lie beyond.
  const bool nearStart = value < kEdgeRows && model_->WindowFirst() > 0;
  const bool nearEnd =
      value > model_->rowCount() - kEdgeRows && model_->WindowFirst() + model_->rowCount() < model_->TotalRows();
  if (nearStart || nearEnd) Recentre(top);
  const QSignalBlocker block(bar_);
  bar_->setValue(top);
}

void TWindowedTable::BarMoved(int top) {
  if (!model_ || !model_->Windowed()) return;
  const int local = top - model_->WindowFirst();
  // The whole page has to fit in the window. With 1000 rows loaded and 16 per page, local row 984
  // still scrolls the view, while 985 moves the window.
  if (local < 0 || local + PageRows() > model_->rowCount()) {
    Recentre(top);
    return;
  }
  ScrollViewTo(local);
}

void TWindowedTable::ScrollToRow(int row) {
  if (!model_) return;
  if (!model_->Windowed()) {
    view_->scrollTo(model_->index(row, 1), QAbstractItemView::PositionAtTop);
    return;
  }
  // BarMoved does the actual scrolling. The bar limits the value to its range, so a row on the
  // last page shows that page.
  bar_->setValue(row);
}

void TWindowedTable::SetCurrentRow(int row, bool scroll) {
  if (!model_ || row < 0 || row >= model_->TotalRows()) return;
  // After Recentre the row has a new place in the window, so WindowRow is asked again below.
  // moving_ is clear by then, so a change of current row is emitted.
  if (model_->WindowRow(row) < 0) Recentre(row);
  const QModelIndex index = model_->index(model_->WindowRow(row), 1);
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (scroll) view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TWindowedTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateBar();
}

bool TWindowedTable::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Home and Ctrl+End reach the data set's ends, not the window's.
  if (watched == view_ && event->type() == QEvent::KeyPress && model_ && model_->Windowed()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
      if (key->key() == Qt::Key_Home) {
        SetCurrentRow(0, true);
        return true;
      }
      if (key->key() == Qt::Key_End) {
        // Returning true keeps the key from the view, which would go to the end of the window
        // instead.
        SetCurrentRow(model_->TotalRows() - 1, true);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
