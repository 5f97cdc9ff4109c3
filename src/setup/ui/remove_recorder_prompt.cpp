/*
 * Shows a modal prompt that cannot be closed until a count-down has run out. Prepare sets the
 * panel, button and timer for each showing, and TimerTimer enables the button at zero. That
 * enabled state is also the flag by which closeEvent and reject decide whether the window may
 * close.
 */
#include "setup/ui/remove_recorder_prompt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {
namespace {

// A recorder drawn as a capsule, with a cable leaving it or resting in its box.
QPixmap RecorderPicture(bool inBox) {
  QPixmap picture(160, 64);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 2));
  if (inBox) {
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(10, 14, 140, 44);
  } else {
    p.drawLine(110, 32, 156, 32);
  }
  p.setBrush(QColor(70, 110, 160));
  p.drawRoundedRect(20, 22, 90, 20, 10, 10);
  return picture;
}

// Panel and labels get Qt parents, so the dialog deletes them with itself.
QWidget* PromptPanel(QWidget* parent, bool inBox, const char* second) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  auto* image = new QLabel(panel);
  image->setPixmap(RecorderPicture(inBox));
  image->setAlignment(Qt::AlignHCenter);
  layout->addWidget(image);
  layout->addWidget(new QLabel("The recorder is now in measurement mode", panel));
  layout->addWidget(new QLabel(second, panel));
  return panel;
}

}  // namespace

TRemoveLogger::TRemoveLogger(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Remove Recorder");
  cablePnl_ = PromptPanel(this, false, "Unplug the cable from the recorder before closing this window");
  boxPnl_ = PromptPanel(this, true, "Remove the recorder from the communication box before closing this window");
  closeBtn_ = new QPushButton("OK [5]", this);
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cablePnl_);
  layout->addWidget(boxPnl_);
  layout->addWidget(closeBtn_, 0, Qt::AlignHCenter);
  connect(closeBtn_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
}

// isHidden reports the panel's own setting, so the answer is right even while the dialog is not on
// screen, when isVisible would be false.
bool TRemoveLogger::BoxPanelShown() const { return !boxPnl_->isHidden(); }

// Resets all state left by an earlier showing, so one dialog can be used repeatedly. Exactly one
// of the two panels ends up visible.
void TRemoveLogger::Prepare(bool boxType, int timeoutSeconds) {
  countDown_ = timeoutSeconds;
  closeBtn_->setText(QString("OK [%1]").arg(timeoutSeconds));
  closeBtn_->setEnabled(false);
  boxPnl_->setVisible(boxType);
  cablePnl_->setVisible(!boxType);
  timer_->start();
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
}

void TRemoveLogger::Open(bool boxType, int timeoutSeconds) {
  Prepare(boxType, timeoutSeconds);
  open();
}

void TRemoveLogger::Execute(bool boxType, int timeoutSeconds) {
  // Widgets may be used only on their own thread. The queued call enters Execute again there and
  // passes this test; a blocking queued call from the same thread would deadlock, hence the check
  // first.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, boxType, timeoutSeconds] { Execute(boxType, timeoutSeconds); }, Qt::BlockingQueuedConnection);
    return;
  }
  Prepare(boxType, timeoutSeconds);
  exec();
}

void TRemoveLogger::TimerTimer() {
  // With a timeout of 5 the ticks give 4, 3, 2, 1, 0, so OK is enabled after about five seconds.
  // The lower bound makes a timeout of 0 end at the first tick.
  countDown_ = std::max(0, countDown_ - 1);
  if (countDown_ > 0) {
    closeBtn_->setText(QString("OK [%1]").arg(countDown_));
    return;
  }
  timer_->stop();
  closeBtn_->setEnabled(true);
  closeBtn_->setText("OK");
  closeBtn_->setFocus();
}

void TRemoveLogger::closeEvent(QCloseEvent* event) {
  if (closeBtn_->isEnabled())
    event->accept();
  else
    event->ignore();
}

// Escape arrives here without a close event, so it needs the same lock as closeEvent.
void TRemoveLogger::reject() {
  if (closeBtn_->isEnabled()) QDialog::reject();
}

}  // namespace velmora
