/*
 * Presents a data set as table cells whose text is formatted on demand. While Windowed() holds,
 * the view sees a slice of at most kWindowRows rows starting at first_, so a view row is the data
 * row minus first_; data() adds it back, and CellText and SetCurrentRow take data rows. The row
 * count is cached in rows_, so appended rows stay out of the table until Reload runs.
 */
#include "data/ui/data_table_model.h"

#include <algorithm>
#include <cmath>

#include "core/date_time_text.h"
#include "data/window_statistics.h"

namespace velmora {
namespace {

// Keeps a tenth of the component's distance from white, rounded down: 0 gives 229, 100 gives 239
// and 255 stays 255.
int Tinted(int component) { return std::min(255, static_cast<int>(std::trunc(255 - (255 - component) * 0.1))); }

const QString kMarker = QStringLiteral("\u25B6");

}  // namespace

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QColor TableTint(uint32_t color) { return TableTint(ToQColor(color)); }

QColor TableTint(const QColor& c) { return QColor(Tinted(c.red()), Tinted(c.green()), Tinted(c.blue())); }

// An unchanged tint returns early, which spares the view a repaint of the column.
void DataTableModel::SetSeriesColor(int series, const QColor& color) {
  if (series < 0 || series >= static_cast<int>(tints_.size())) return;
  const QColor tint = TableTint(color);
  if (tints_[static_cast<size_t>(series)] == tint) return;
  tints_[static_cast<size_t>(series)] = tint;
  const int column = series + kFirstDataColumn;
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::BackgroundRole});
}

DataTableModel::DataTableModel(const ChartData& data, FormatSettings settings, QObject* parent)
    : QAbstractTableModel(parent), data_(data), settings_(std::move(settings)) {
  for (int i = 0; i < data_.SeriesCount(); ++i) {
    series_.push_back(data_.Series(i));
    tints_.push_back(TableTint(series_.back().color));
  }
  rows_ = data_.RowCount();
}

void DataTableModel::Reload() {
  const int rows = data_.RowCount();
  if (rows == rows_) return;
  if (rows > kWindowThreshold) {
    // A window's rows stay where they are; only the rows it may reach grow.
    beginResetModel();
    rows_ = rows;
    first_ = ClampedFirst(first_);
    endResetModel();
    return;
  }
  first_ = 0;
  // An append is announced as an insert so the view keeps its selection; a first fill or a shrink
  // resets the model.
  if (rows > rows_ && rows_ > 0) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
}

// The upper bound keeps the last window full, ending on the final row. It reads rows_, so Reload
// updates that before clamping.
int DataTableModel::ClampedFirst(int first) const {
  if (!Windowed()) return 0;
  return std::clamp(first, 0, rows_ - kWindowRows);
}

// Moving resets the model, which clears a view's selection, so a request that clamps to the
// present start does nothing.
void DataTableModel::MoveWindow(int first) {
  first = ClampedFirst(first);
  if (first == first_) return;
  beginResetModel();
  first_ = first;
  endResetModel();
}

// Turns a data row into a view row, or -1 outside the window: with first_ at 100, row 130 gives 30
// and row 99 gives -1.
int DataTableModel::WindowRow(int row) const {
  const int local = row - first_;
  return local >= 0 && local < rowCount() ? local : -1;
}

// Both the old and the new row are repainted so the marker moves. A row outside the window needs
// no signal, because CellText compares data rows when it comes into view.
void DataTableModel::SetCurrentRow(int row) {
  const int old = WindowRow(current_);
  current_ = row;
  const int now = WindowRow(row);
  if (old >= 0) emit dataChanged(index(old, 0), index(old, columnCount() - 1));
  if (now >= 0) emit dataChanged(index(now, 0), index(now, columnCount() - 1));
}

int DataTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return Windowed() ? std::min(kWindowRows, rows_ - first_) : TotalRows();
}

int DataTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(series_.size()) + kFirstDataColumn;
}

QString DataTableModel::ColumnCaption(int column) const {
  if (column == 1) return QStringLiteral("Number");
  if (column == 2) return QStringLiteral("Time");
  if (column >= kFirstDataColumn)
    return QString::fromStdString(series_[static_cast<size_t>(column - kFirstDataColumn)].columnCaption);
  return {};
}

QString DataTableModel::CellText(int row, int column) const {
  if (column == 0) return row == current_ ? kMarker : QString();
  // Must precede the reads below, which index the data by row.
  if (row >= rows_) return QStringLiteral("N/A");
  if (column == 1) return QString::number(data_.MeasurementNumber(row));
  if (column == 2)
    return QString::fromStdString(FormatDateTime("ddddd tt", data_.XValues()[static_cast<size_t>(row)], settings_));
  const int series = column - kFirstDataColumn;
  if (data_.IsNull(series, row)) return {};
  return QString::fromStdString(FormatDecimals(data_.YValues(series)[static_cast<size_t>(row)],
                                               series_[static_cast<size_t>(series)].decimals,
                                               settings_.decimalSeparator));
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return CellText(first_ + index.row(), index.column());
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      // Tints are held per series, so the marker, number and time columns have none, and rows past
      // the data stay plain.
      if (index.column() >= kFirstDataColumn && first_ + index.row() < rows_)
        return tints_[static_cast<size_t>(index.column() - kFirstDataColumn)];
      return {};
    default: return {};
  }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return ColumnCaption(section);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  return {};
}

}  // namespace velmora
