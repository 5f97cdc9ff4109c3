/*
 * Shows a chart's series as a checkable list and passes each tick straight on to the chart.
 * SetChart fills the list, after which a changed item reaches Switch through itemChanged, whether
 * the user clicked it or a menu command set it. The row number serves as the series index, so the
 * list must keep the chart's order. OK and Cancel only end the dialog with their result.
 */
#include "data/ui/active_series_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/ui/data_chart_frame.h"
#include "data/ui/series_plottable.h"

namespace velmora {

TActiveSeriesListForm::TActiveSeriesListForm(QWidget* parent) : TMasterForm(parent) {
  auto* layout = new QVBoxLayout(content());
  ChartListBox1 = new QListWidget(content());
  ChartListBox1->setObjectName(QStringLiteral("ChartListBox1"));
  ChartListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ChartListBox1->setMinimumSize(260, 200);
  ChartListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(ChartListBox1, 1);
  PopupMenu = new QMenu(this);
  PopupMenu->addAction(QStringLiteral("All"), this, &TActiveSeriesListForm::All);
  PopupMenu->addAction(QStringLiteral("None"), this, &TActiveSeriesListForm::None);
  PopupMenu->addAction(QStringLiteral("Invert"), this, &TActiveSeriesListForm::Invert);
  connect(ChartListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->exec(ChartListBox1->viewport()->mapToGlobal(at)); });
  // Fires for any change to an item's data, not just its check mark; Switch then receives the
  // current state again.
  connect(ChartListBox1, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { Switch(ChartListBox1->row(item), item->checkState() == Qt::Checked); });
  LockColumnsChk = new QCheckBox(QStringLiteral("Only show active table columns"), content());
  LockColumnsChk->setObjectName(QStringLiteral("LockColumnsChk"));
  layout->addWidget(LockColumnsChk);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = new QPushButton(QStringLiteral("OK"), content());
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setAutoDefault(false);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), content());
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // Enter presses Cancel unless another button takes it, which is why OK gives up its
  // auto-default.
  CancelBtn->setDefault(true);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TActiveSeriesListForm::SetChart(TDataChartFrame* chart) {
  chart_ = chart;
  // Filling the list would otherwise emit itemChanged and send the states just read from the chart
  // back to it.
  const QSignalBlocker block(ChartListBox1);
  ChartListBox1->clear();
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    // Passing the list as parent appends the item and gives the list ownership.
    auto* item = new QListWidgetItem(chart->Series(i)->name(), ChartListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(chart->IsSeriesActive(i) ? Qt::Checked : Qt::Unchecked);
    item->setForeground(chart->Series(i)->pen().color());
    item->setSizeHint(QSize(0, 24));
  }
}

void TActiveSeriesListForm::Switch(int series, bool on) {
  // The chart is null until SetChart has run. It is not owned, so it must outlive its use here.
  if (chart_) chart_->SetSeriesActive(series, on);
}

void TActiveSeriesListForm::All() {
  // No call to Switch is needed, because each changed check state raises itemChanged.
  for (int i = 0; i < ChartListBox1->count(); ++i) ChartListBox1->item(i)->setCheckState(Qt::Checked);
}

void TActiveSeriesListForm::None() {
  for (int i = 0; i < ChartListBox1->count(); ++i) ChartListBox1->item(i)->setCheckState(Qt::Unchecked);
}

void TActiveSeriesListForm::Invert() {
  for (int i = 0; i < ChartListBox1->count(); ++i) {
    QListWidgetItem* item = ChartListBox1->item(i);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

}  // namespace velmora
