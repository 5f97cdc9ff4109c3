#include "core/ui/master_form.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Room the window manager takes above a window for its title bar.
constexpr int kTitleBarAllowance = 40;

// Layouts keep their size until shown: controls shown or hidden since would not count.
void RefreshLayouts(QWidget& top) {
  const QList<QWidget*> inner = top.findChildren<QWidget*>();
  for (auto it = inner.rbegin(); it != inner.rend(); ++it)
    if (QLayout* layout = (*it)->layout()) layout->activate();
  if (QLayout* layout = top.layout()) layout->activate();
}

}  // namespace

TMasterForm::TMasterForm(QWidget* parent)
    : QDialog(parent), scroll_(new QScrollArea(this)), content_(new QWidget), footer_(new QWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(content_);
  layout->addWidget(scroll_);
  layout->addWidget(footer_);
  footer_->hide();
}

void TMasterForm::PlaceButtons(QLayout* row) {
  footer_->setLayout(row);
  footer_->show();
}

QSize TMasterForm::sizeHint() const {
  ensurePolished();  // the controls' sizes as they will be drawn
  RefreshLayouts(*content_);
  QSize wanted = content_->sizeHint();
  if (!footer_->isHidden()) {
    const QSize footer = footer_->sizeHint();
    wanted = QSize(std::max(wanted.width(), footer.width()), wanted.height() + footer.height());
  }
  wanted = wanted.expandedTo(QDialog::sizeHint());
  const QScreen* screen = this->screen();
  if (!screen) return wanted;
  const QSize room = screen->availableSize() - QSize(0, kTitleBarAllowance);
  // Controls taller than the screen scroll: the bar takes its width beside them.
  if (wanted.height() > room.height()) wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return wanted.boundedTo(room);
}

// Qt gives a new window at most two thirds of the screen; a dialog that has not set
// its own size takes what it needs of the whole screen instead, so its controls are
// not scrolled for nothing.
int TMasterForm::exec() {
  if (!testAttribute(Qt::WA_Resized)) resize(sizeHint());
  return QDialog::exec();
}

int TMasterForm::ShowModal() {
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return exec();
}

}  // namespace velmora
