/*
 * Builds a captioned grid of exclusive radio buttons whose group ids are the item positions, and
 * passes user clicks on as Clicked.
 */
#include "calibration/ui/radio_group.h"

#include <QGridLayout>

namespace velmora {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QGridLayout(this);
  // Rounded up, then filled column by column: 5 items in 2 columns give 3 rows, and item 3 heads
  // the second column.
  const int rows = (int(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i]);
    group_->addButton(button, i);
    layout->addWidget(button, i % rows, i / rows);
  }
  connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItemIndex(int index) {
  if (auto* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // No item: none checked.
  group_->setExclusive(false);
  // An exclusive group would refuse to uncheck its checked button.
  for (auto* button : group_->buttons()) button->setChecked(false);
  group_->setExclusive(true);
}

}  // namespace velmora
