#include "core/ui/master_form.h"

#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {

TMasterForm::TMasterForm(QWidget* parent) : QDialog(parent), scroll_(new QScrollArea(this)), content_(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(content_);
  layout->addWidget(scroll_);
}

QSize TMasterForm::sizeHint() const {
  const QSize wanted = content_->sizeHint().expandedTo(QDialog::sizeHint());
  const QScreen* screen = this->screen();
  return screen ? wanted.boundedTo(screen->availableSize()) : wanted;
}

int TMasterForm::ShowModal() {
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return exec();
}

}  // namespace velmora
