/*
 * Asks a Yes/No question with a tick box and reduces the way it was closed to a yes flag and a
 * remember flag. Each button ends the dialog with its own code, so Execute can tell both from a
 * plain close.
 */
#include "shell/ui/remember_setting_question.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_box.h"

namespace velmora {

TAskUserRememberSetting::TAskUserRememberSetting(QWidget* parent, const QString& caption, const QString& text)
    : QDialog(parent), remember_(new QCheckBox(QString::fromUtf8(kRememberSetting), this)) {
  setWindowTitle(caption);
  remember_->setObjectName(QStringLiteral("RememberChk"));
  auto* question = new QLabel(text, this);
  question->setObjectName(QStringLiteral("TextLbl"));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* yes = buttons->addButton(QDialogButtonBox::Yes);
  QPushButton* no = buttons->addButton(QDialogButtonBox::No);
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, [this] { done(IDYES); });
  connect(no, &QPushButton::clicked, this, [this] { done(IDNO); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addWidget(remember_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // sized to the question
}

RememberAnswer TAskUserRememberSetting::Execute() {
  // The dialog can be executed again, and a tick from an earlier run must not carry over.
  remember_->setChecked(false);
  const int result = exec();  // Rejected (0) when the window is closed
  // Ticked and No gives {false, true}; ticked and then Escape gives {false, false}.
  const bool answered = result == IDYES || result == IDNO;
  return RememberAnswer{result == IDYES, answered && remember_->isChecked()};
}

}  // namespace velmora
