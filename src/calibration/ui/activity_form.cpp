/*
 * A dialog for editing a list of activity levels, an acceleration limit and, for some recorder
 * types, a correction switch. Execute copies the settings into the widgets and levels_, runs the
 * dialog, and writes them back only when it is accepted. In between, levels_ is the working copy:
 * edits, clicks on an X and the Default button change it, and Refresh then rebuilds the whole grid
 * from it. The grid is therefore a view, and its row numbers map to list positions by a fixed
 * offset of 2.
 */
#include "calibration/ui/activity_form.h"

#include <QBrush>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <limits>

namespace velmora {

namespace {

const QColor kWrongOrderBackground(0xFF, 0xC7, 0xCE);  // light red
const QColor kWrongOrderText(0x9C, 0x00, 0x06);        // dark red

// Fifteen significant digits keep large whole levels readable; the default of six would show
// 1000000 as 1e+06.
QString Number(double value) { return QString::number(value, 'g', 15); }

// A level's editor starts with its value; the entry row's starts empty, "Add new line" being
// its caption and no value to edit.
class LevelEditorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The entry row is recognised by being the last one, so Refresh must keep it at the bottom.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && index.row() == index.model()->rowCount() - 1)
      line->clear();
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
};

// The caller must place the returned item in the table, which then owns it. Cells that are not
// editable are not selectable either, but they stay enabled so that a click on an X is still
// reported.
QTableWidgetItem* TableCell(const QString& text, bool centred, bool editable) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(centred ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
  item->setFlags(editable ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable) : Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TActivityForm::TActivityForm(QWidget* parent)
    : TMasterForm(parent),
      DrawGrid1(new QTableWidget),
      TiltBoundarySpn(new QSpinBox),
      DefaultBtn(new QPushButton(QStringLiteral("Default"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      EAavCorrectionChk(new QCheckBox(QStringLiteral("Use AvgEA and MaxEA correction (0.5Hz min Fs)"))) {
  setObjectName(QStringLiteral("ActivityForm"));
  setWindowTitle(QStringLiteral("Activity Reconvert Definition"));
  DrawGrid1->setColumnCount(4);
  DrawGrid1->horizontalHeader()->hide();
  DrawGrid1->verticalHeader()->hide();
  DrawGrid1->setToolTip(QStringLiteral(
      "Type the maximum value for each level\nPress the X to remove a line\nTo add a new line write a value in "
      "the bottom row\nOn exit incorrect values will be reordered"));
  DrawGrid1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // The table does not take ownership of a delegate; passing the grid as parent ties its lifetime
  // to the grid.
  DrawGrid1->setItemDelegateForColumn(1, new LevelEditorDelegate(DrawGrid1));
  // The range matches uint16_t, so the cast in Execute loses nothing.
  TiltBoundarySpn->setRange(0, std::numeric_limits<uint16_t>::max());
  DefaultBtn->setToolTip(QStringLiteral("Reset to default values"));

  auto* levelsBox = new QGroupBox(QStringLiteral("Activity Levels"));
  (new QVBoxLayout(levelsBox))->addWidget(DrawGrid1);
  auto* limitBox = new QGroupBox(QStringLiteral("External Acceleration Limit (EAL)"));
  auto* limitRow = new QHBoxLayout(limitBox);
  limitRow->addWidget(new QLabel(QStringLiteral("Limit (mg)")));
  limitRow->addWidget(TiltBoundarySpn);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DefaultBtn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(levelsBox);
  layout->addWidget(limitBox);
  layout->addWidget(EAavCorrectionChk);
  layout->addLayout(buttons);

  connect(DrawGrid1, &QTableWidget::cellChanged, this, &TActivityForm::CellEdited);
  connect(DrawGrid1, &QTableWidget::cellClicked, this, &TActivityForm::CellClicked);
  // Only the widgets and the working copy are reset here, so Cancel still discards the defaults.
  // The correction check box keeps its state.
  connect(DefaultBtn, &QPushButton::clicked, this, [this] {
    TiltBoundarySpn->setValue(30);
    TActivityCategory defaults;
    defaults.Default();
    levels_ = defaults.Levels();
    Refresh();
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TActivityForm::Refresh() {
  // Filling cells emits cellChanged. While this flag is set CellEdited ignores the signal;
  // otherwise the rebuild would be taken for user input and queue further rebuilds.
  refreshing_ = true;
  const int n = int(levels_.size());
  DrawGrid1->clearContents();
  // The three extra rows are the headings, the open range above the first level, and the entry row
  // at the bottom.
  DrawGrid1->setRowCount(n + 3);
  const auto set = [this](int row, int column, QTableWidgetItem* item) { DrawGrid1->setItem(row, column, item); };
  set(0, 0, TableCell({}, true, false));
  set(0, 1, TableCell(QStringLiteral("Input max VAR"), true, false));
  set(0, 2, TableCell(QStringLiteral("VAR(minute)"), true, false));
  set(0, 3, TableCell(QStringLiteral("ACT"), true, false));
  set(1, 0, TableCell({}, true, false));
  set(1, 1, TableCell(QStringLiteral("N/A"), false, false));
  set(1, 2, TableCell(n > 0 ? QStringLiteral("> ") + Number(levels_[0]) : QString(), false, false));
  set(1, 3, TableCell(QString::number(n), false, false));
  // Row r shows levels_[r - 2], with the levels expected from highest to lowest. Levels 100, 50,
  // 20 give "> 100" with ACT 3 in row 1, then "51..100" with 2, "21..50" with 1 and "<= 20" with
  // 0.
  for (int r = 2; r <= n + 1; ++r) {
    const double level = levels_[size_t(r - 2)];
    set(r, 0, TableCell(n > 1 ? QStringLiteral("X") : QString(), true, false));
    set(r, 1, TableCell(Number(level), false, true));
    QTableWidgetItem* range;
    if (r <= n) {
      const double below = levels_[size_t(r - 1)];
      range = TableCell(Number(below + 1) + QStringLiteral("..") + Number(level), false, false);
      // A level that is not above the next one, equal values included, leaves an empty range; it
      // is marked but stays in the list.
      if (below >= level) {
        range->setBackground(kWrongOrderBackground);
        range->setForeground(kWrongOrderText);
      }
    } else {
      range = TableCell(QStringLiteral("<= ") + Number(level), false, false);
    }
    set(r, 2, range);
    set(r, 3, TableCell(QString::number(n - r + 1), false, false));
  }
  set(n + 2, 0, TableCell({}, true, false));
  set(n + 2, 1, TableCell(QStringLiteral("Add new line"), true, true));
  set(n + 2, 2, TableCell(QStringLiteral("N/A"), true, false));
  set(n + 2, 3, TableCell(QStringLiteral("N/A"), true, false));
  DrawGrid1->resizeColumnsToContents();
  refreshing_ = false;
}

// Takes a typed value into levels_. The rebuild is queued because Refresh deletes the cell items,
// and the table is still handling the change of one of them when this slot runs.
void TActivityForm::CellEdited(int row, int column) {
  if (refreshing_ || column != 1 || row < 2) return;
  bool ok = false;
  const qlonglong value = DrawGrid1->item(row, column)->text().trimmed().toLongLong(&ok);
  const int n = int(levels_.size());
  if (ok) {
    // Row n + 2 is the entry row, one past the last level. Its value is appended whatever its
    // size, so it can show up as out of order.
    if (row == n + 2)
      levels_.push_back(double(value));
    else
      levels_[size_t(row - 2)] = double(value);
  }
  // Text that is not a whole number is dropped: the grid shows the list again.
  QMetaObject::invokeMethod(
      this, [this] { Refresh(); }, Qt::QueuedConnection);
}

// Removes the level of a clicked X. With fewer than two levels nothing is removed, in step with
// Refresh, which shows no X then; the last level can be changed but not deleted.
void TActivityForm::CellClicked(int row, int column) {
  const int n = int(levels_.size());
  if (column != 0 || row < 2 || row > n + 1 || n < 2) return;
  levels_.erase(levels_.begin() + (row - 2));
  Refresh();
}

bool TActivityForm::Execute(ActivitySettings& settings, int recorderType) {
  TiltBoundarySpn->setValue(settings.limit);
  levels_ = settings.levels.Levels();
  Refresh();
  const bool correction = HasActivityCorrection(recorderType);
  // For a recorder type without the correction the box is hidden, and settings.correction is
  // neither shown nor written back.
  EAavCorrectionChk->setVisible(correction);
  if (correction) EAavCorrectionChk->setChecked(settings.correction);
  if (ShowModal() != QDialog::Accepted) return false;
  settings.limit = uint16_t(TiltBoundarySpn->value());
  // The old levels are cleared first, since the loop adds the complete edited list and not just
  // the changes.
  settings.levels.Reset();
  for (double level : levels_) settings.levels.Add(level);
  if (correction) settings.correction = EAavCorrectionChk->isChecked();
  return true;
}

}  // namespace velmora
