#include "core/ui/master_form.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {

TMasterForm::TMasterForm(QWidget* parent)
    : QDialog(parent), scroll_(new QScrollArea(this)), content_(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(content_);
  layout->addWidget(scroll_);
}

int TMasterForm::ShowModal() {
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return exec();
}

}  // namespace velmora
