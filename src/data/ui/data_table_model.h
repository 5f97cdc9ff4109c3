#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <algorithm>
#include <vector>

#include "core/format_settings.h"
#include "data/chart_data.h"

namespace velmora {

// The rows of a data set as a table: row marker, "Number", "Time" and one column per data
// column. Cells are made when the view asks for them, so any number of rows costs nothing until
// it is scrolled into view. An empty data set shows one row of "N/A".
//
// Above kWindowThreshold rows the model shows a window of kWindowRows rows starting at
// WindowFirst(): a view's row header keeps eight bytes per row it is shown, so ten million
// rows would cost 80 MB before one is drawn. Model rows are window rows; every other row
// number here (CellText, SetCurrentRow, CurrentRow) counts from the data set's first row.
class DataTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kFirstDataColumn = 3;
  static constexpr int kWindowThreshold = 200'000;
  static constexpr int kWindowRows = 20'000;

  DataTableModel(const ChartData& data, FormatSettings settings, QObject* parent = nullptr);

  // Takes the data set's row count after a load.
  void Reload();
  // The row of the cursor: it carries the marker.
  void SetCurrentRow(int row);
  int CurrentRow() const { return current_; }
  int DataRows() const { return rows_; }
  // The rows a user can move through: the data set's rows, or the one "N/A" row.
  int TotalRows() const { return std::max(rows_, 1); }

  bool Windowed() const { return rows_ > kWindowThreshold; }
  int WindowFirst() const { return first_; }
  // Moves the window so that it starts at `first` (clamped); the model is reset.
  void MoveWindow(int first);
  // The model row of a data-set row, -1 when outside the window.
  int WindowRow(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A series' colour as the chart now shows it: its column's cells take its tint.
  void SetSeriesColor(int series, const QColor& color);

  // The text of a cell, as painted.
  QString CellText(int row, int column) const;
  QString ColumnCaption(int column) const;

 private:
  const ChartData& data_;
  FormatSettings settings_;
  std::vector<ChartSeriesInfo> series_;
  std::vector<QColor> tints_;
  int ClampedFirst(int first) const;

  int rows_ = 0;
  int first_ = 0;
  int current_ = -1;
};

// A series colour at 10 % strength, as the table tints its cells.
QColor TableTint(uint32_t color);
QColor TableTint(const QColor& color);
// A data-set colour (red in the low byte) as a QColor.
QColor ToQColor(uint32_t color);

}  // namespace velmora
