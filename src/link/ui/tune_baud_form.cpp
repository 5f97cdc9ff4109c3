/*
 * Edits a baud step through seven radio buttons whose group ids, 0 to 6, are the stored BaudIndex
 * values. The object is held by reference and must outlive the dialog; it is written on OK alone,
 * so Cancel leaves it as it was.
 */
#include "link/ui/tune_baud_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

TFormTuneBaudrate::TFormTuneBaudrate(QWidget* owner, TxObject& object)
    : QDialog(owner),
      RadioGroupBaudrateOptions(new QGroupBox(QStringLiteral("Baud Options:"))),
      ButtonOK(new QPushButton(QStringLiteral("OK"))),
      ButtonCancel(new QPushButton(QStringLiteral("Cancel"))),
      items_(new QButtonGroup(this)),
      FxObject(object) {
  setObjectName(QStringLiteral("FormTuneBaudrate"));
  setWindowTitle(QStringLiteral("Tune Baud"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* list = new QVBoxLayout(RadioGroupBaudrateOptions);
  // A caption's position is the value stored, its offset plus 3: "Slow (-3)" is 0, "Normal " is 3,
  // "Fast (+2)" is 5. Reordering them would change what a stored step means.
  const char* captions[] = {"Slow (-3)", "Slow (-2)", "Slow (-1)", "Normal ", "Fast (+1)", "Fast (+2)", "Fast (+3)"};
  for (int i = 0; i < 7; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(captions[i]));
    items_->addButton(button, i);
    list->addWidget(button);
  }
  // A step above 6 has no button, so the dialog then opens with nothing selected.
  if (auto* selected = items_->button(FxObject.BaudIndex)) selected->setChecked(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  ButtonOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroupBaudrateOptions);
  layout->addLayout(buttons);
  // The step is stored before accept, so a caller that sees Accepted finds it already in the
  // object.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    ButtonOKClick();
    accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QRadioButton* TFormTuneBaudrate::Item(int index) const { return qobject_cast<QRadioButton*>(items_->button(index)); }

int TFormTuneBaudrate::ItemIndex() const { return items_->checkedId(); }

void TFormTuneBaudrate::ButtonOKClick() {
  // No step selected keeps the one the object had.
  if (ItemIndex() >= 0) FxObject.BaudIndex = uint16_t(ItemIndex());
}

}  // namespace velmora
